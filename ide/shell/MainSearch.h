// The main window's search commands over the active editor and files on disk: Find, Find Next,
// Find Previous, Replace with its prompt and summary, the editor's incremental search, Find In
// Files with its results window, and Go To Line.
#pragma once

#include <QObject>
#include <memory>
#include <string>

class QAction;
class QDockWidget;
class QKeySequence;

namespace vel {
class TIniFile;
}

namespace vel::ide {

class TfrmEditor;
class TfrmFindInFiles;
class TfrmFindResults;
class TfrmGotoLine;
class TfrmMain;
class TfrmReplace;
class TfrmReplaceDlg;
class TfrmSearch;
class TMainFiles;

class TMainSearch final : public QObject {
 public:
  TMainSearch(TfrmMain& main, TMainFiles& files);
  ~TMainSearch() override;
  TMainSearch(const TMainSearch&) = delete;
  TMainSearch& operator=(const TMainSearch&) = delete;

  TfrmSearch& SearchDialog() const { return *FSearch; }
  TfrmReplace& ReplaceDialog() const { return *FReplace; }
  TfrmReplaceDlg& ReplacePrompt() const { return *FReplacePrompt; }
  TfrmFindInFiles& FindInFilesDialog() const { return *FFindInFiles; }
  TfrmFindResults& FindResults() const { return *FFindResults; }
  QDockWidget* FindResultsDock() const { return FFindResultsDock; }
  TfrmGotoLine& GotoLineDialog() const { return *FGotoLine; }

  // The results window's layout in the main window's settings.
  void LoadSettings(const TIniFile& settings);
  void SaveSettings(TIniFile& settings) const;

  void DoFind();
  void DoFindNext();
  void DoFindPrevious();
  void DoReplace();
  void ToggleIncrementalSearch();
  void actFindInFilesExecute();
  void actFindInFilesAgainExecute();
  void actGotoExecute();

 private:
  void CreateActions();
  QAction* AddAction(const char* id, const char* caption, const QKeySequence& shortcut);
  TfrmEditor* ActiveTextEditor() const;
  // The selection, else the word at the caret.
  static std::string SearchPrefill(TfrmEditor& editor);
  void ReportNotFound(const std::string& text) const;
  // Runs the search the dialog is set for, then selects the first row.
  void RunFindInFiles();

  TfrmMain& FMain;
  TMainFiles& FFiles;
  std::unique_ptr<TfrmSearch> FSearch;
  std::unique_ptr<TfrmReplace> FReplace;
  std::unique_ptr<TfrmReplaceDlg> FReplacePrompt;
  std::unique_ptr<TfrmGotoLine> FGotoLine;
  QDockWidget* FFindResultsDock = nullptr;  // child of the main window
  TfrmFindResults* FFindResults = nullptr;  // child of its dock
  std::unique_ptr<TfrmFindInFiles> FFindInFiles;
};

}  // namespace vel::ide
