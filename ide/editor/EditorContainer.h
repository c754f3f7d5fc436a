// TfrmEditorContainer: the main window's central site that holds one tab per open editor. It
// creates the editor window of a file, shows the modified state on the tab and asks its owner
// whether a tab may close.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ide/editor/EditorControl.h"

class QTabWidget;

namespace vel::ide {

class TfrmEditor;

// Image indices of an editor tab.
inline constexpr int iiUnmodified = 114;
inline constexpr int iiModified = 115;

class TfrmEditorContainer final : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmEditorContainer(QWidget* parent = nullptr);
  ~TfrmEditorContainer() override;

  // A new tab with the editor of the file (loaded when it exists, else a new file that starts
  // modified); nullptr when the editor cannot be created or the file not loaded.
  TfrmEditor* OpenEditor(const std::string& fileName, uint8_t kind);
  // The editor that owns the focused text control, else the one of the current tab.
  TfrmEditor* GetActiveEditor() const;

  int PageCount() const;
  TfrmEditor* Page(int index) const;
  int PageIndex(const TfrmEditor& editor) const;  // -1 when the editor has no tab
  void ActivatePage(TfrmEditor& editor);
  // Removes the editor's tab and frees the editor.
  void FreePage(TfrmEditor& editor);
  // The start page on a tab of its own, in front; the container owns it until its tab closes.
  void ShowStartPage(QWidget* page, std::string_view caption);
  QWidget* StartPage() const { return FStartPage; }
  void SetCaption(TfrmEditor& editor, std::string_view caption);
  std::string Caption(const TfrmEditor& editor) const;
  int ImageIndex(const TfrmEditor& editor) const;
  QTabWidget* Tabs() const { return FTabs; }

  // The gutter of a new text editor: a gradient from the style's second tool-bar colour to its
  // first, set by the main window with the style.
  TEditorControl::TGutterColours StyleGutter{.Gradient = true};

  // Set by the main window.
  std::function<void()> OnActiveEditorChanged;
  // The tab's close button: the owner decides and frees the page; without it the page goes.
  std::function<void(TfrmEditor& editor)> OnCloseQuery;
  // The start page's tab closes: the owner forgets the page, which is then freed.
  std::function<void()> OnStartPageClosing;
  std::function<void(TfrmEditor& editor, int mark, bool placed)> OnBookmarkChanged;
  std::function<void(const std::string& fileName)> OnOpenFile;  // dropped on an editor's text
  // The editor options for a new text editor, once its highlighter is chosen.
  std::function<void(TfrmEditor& editor)> ApplyEditorOptions;

 private:
  TfrmEditor* CreatePage(const std::string& fileName, uint8_t kind);
  bool LoadText(TfrmEditor& editor, const std::string& fileName);
  void UpdateTabState(TfrmEditor& editor);

  void CloseStartPage();

  QTabWidget* FTabs = nullptr;    // child
  QWidget* FStartPage = nullptr;  // on a tab, or nullptr
};

}  // namespace vel::ide
