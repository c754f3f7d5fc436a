// TfrmCompareList: the "File Compare List" window. Page 0 lists the files of the last generation
// whose merge needs the user, each with the merge worker that keeps its comparison; every file
// opens as a merge-editor page of its own.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/merge/MergeFiles.h"

class QAction;
class QLineEdit;
class QTabWidget;
class QTreeWidget;

namespace vel::designer {

class TfrmMergeEdits;

class TfrmCompareList final : public QWidget {
 public:
  explicit TfrmCompareList(QWidget* parent = nullptr);
  ~TfrmCompareList() override;

  // Empties the list and frees every page; a page holding an unsaved manual merge asks first.
  void Clear();
  // Lists the file; the list keeps its worker.
  void AddFile(TMergedFile file);
  int Count() const { return static_cast<int>(FFiles.size()); }
  const TMergedFile& File(int index) const { return FFiles.at(static_cast<std::size_t>(index))->File; }
  // The row selected, -1 for none.
  int Selected() const;
  void Select(int index);
  // Opens the selected file on its page and activates it.
  void Open();
  // Gives the file its page without activating it.
  void OpenNodePage(int index);
  // A merge editor saved the path: a merge result goes on to the file handler.
  void FileSaved(const std::string& path);
  void SetFileOpenHandler(std::function<void(const std::string& path)> handler) { FFileHandler = std::move(handler); }
  // The editor of the active page; nullptr on page 0.
  TfrmMergeEdits* CurrentEditor() const { return FCurrent; }
  TfrmMergeEdits* Editor(int index) const { return FFiles.at(static_cast<std::size_t>(index))->Editor; }
  QAction* Action(const char* name) const;
  // Re-evaluates which actions are enabled.
  void UpdateActions();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct TListedFile {
    TMergedFile File;
    TfrmMergeEdits* Editor = nullptr;  // owned by its page
    int Page = 0;                      // 0: no page yet
  };

  QAction* AddAction(const char* name, const char* caption, const QKeySequence& shortcut, const char* hintTitle,
                     const char* hintNote, std::function<void()> run);
  void CreatePage(int index);
  // Frees every page after page 0 with its editor.
  void DropPages();
  void PageChanged(int page);
  void ClosePage(int page);
  // Asks whether to save an editor's manual merge; Yes saves it.
  void AskSave(TfrmMergeEdits& editor);
  void NextOrPrevious(bool next);
  void CopyTo(bool left);
  void CopyAllTo(bool left);
  void CopySingleLineTo(bool left);
  void SaveAll();
  void UpdateTexts();

  QLineEdit* FUserFolder;
  QLineEdit* FMergedFolder;
  QTreeWidget* FTree;
  QTabWidget* FPages;
  std::vector<std::unique_ptr<TListedFile>> FFiles;
  TfrmMergeEdits* FCurrent = nullptr;
  std::function<void(const std::string& path)> FFileHandler;
};

// The row text of a listed file in the messages: its name and the conflicts to merge, or why it
// was not merged.
std::string CompareListText(const TMergedFile& file);

}  // namespace vel::designer
