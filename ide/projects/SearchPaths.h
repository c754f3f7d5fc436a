// TfrmSearchPaths: the docked panel that edits the active project's custom search folders. The
// main window fills its two lists from the project and applies them back; the panel only edits
// the lists and asks whether a folder may go.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

class QAction;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace vel {
class TStringList;
}

namespace vel::ide {

class TfrmSearchPaths final : public QWidget {
 public:
  enum TPathKind { pkSources = 0, pkHeaders = 1 };

  // One list with its edit box and actions.
  struct TPathList {
    TPathKind Kind = pkSources;
    QWidget* Part = nullptr;  // children of the panel
    QTreeWidget* List = nullptr;
    QLineEdit* Edit = nullptr;
    QAction* Add = nullptr;
    QAction* Replace = nullptr;
    QAction* Remove = nullptr;
    QAction* RemoveInvalid = nullptr;
  };

  explicit TfrmSearchPaths(QWidget* parent = nullptr);

  // The folders as the user sees them; an object slot of 1 marks a relative folder.
  void SetPaths(TPathKind kind, const TStringList& folders);
  TStringList Paths(TPathKind kind) const;
  TPathList& Part(TPathKind kind) { return FParts[kind]; }
  bool Modified() const { return FModified; }

  // The buttons.
  void Apply();
  void Restore();
  void Ok();
  // The pop-up menu, on the list that has the focus (the sources list when neither has).
  void Cut();
  void CopyToClipboard();
  void Paste();
  void SelectAll();

  QPushButton* ApplyButton() const { return FApply; }
  std::string ProjectFolder;  // with its trailing "/"; relative source folders are drawn against it

  std::function<void()> OnApplySearchPaths;
  std::function<void()> OnRestoreSearchPaths;
  std::function<void()> OnCloseSearchPaths;
  // False when a file of the active project lies in the folder.
  std::function<bool(const std::string& folder)> CanRemoveSearchPath;
  // The folder dialog, starting in a folder; empty when cancelled.
  std::function<std::string(const std::string& startFolder)> PromptFolder;

  // Whether a caption names an existing folder, as the list draws it.
  bool FolderExists(TPathKind kind, const std::string& caption) const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreatePart(TPathKind kind, QSplitter& splitter);
  void UpdateActions(TPathList& part);
  void SetModified(bool modified);
  bool Listed(const TPathList& part, const std::string& caption) const;
  QTreeWidgetItem* AppendItem(TPathList& part, const std::string& caption);
  void AddPath(TPathList& part);
  void ReplacePath(TPathList& part);
  void RemovePaths(TPathList& part);
  void RemoveInvalidPaths(TPathList& part);
  void ChooseFolder(TPathList& part);
  void SelectionChanged(TPathList& part);
  TPathList& FocusedPart();

  std::array<TPathList, 2> FParts{};
  QPushButton* FApply = nullptr;  // child
  bool FModified = false;
};

}  // namespace vel::ide
