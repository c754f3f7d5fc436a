// The main window's bookmarks and breakpoints: the two docked windows, their files beside the
// project (".bmk", ".brk") written with the project and read when it becomes active, the editor
// state file of each editor, and the commands that add, edit, remove and open the marks of the
// active editor.
#pragma once

#include <QObject>
#include <cstdint>
#include <map>
#include <string>

#include "ide/debugger/BreakPoints.h"
#include "ide/editor/BookmarkList.h"

class QAction;
class QDockWidget;
class QKeySequence;

namespace vel {
class TProject;
}

namespace vel::ide {

class TfrmBookmarks;
class TfrmBreakPoints;
class TfrmEditor;
class TfrmMain;
class TMainFiles;
class TMainProjects;

class TMainMarks final : public QObject {
 public:
  TMainMarks(TfrmMain& main, TMainFiles& files, TMainProjects& projects);
  ~TMainMarks() override;
  TMainMarks(const TMainMarks&) = delete;
  TMainMarks& operator=(const TMainMarks&) = delete;

  TfrmBookmarks& Bookmarks() const { return *FBookmarks; }
  TfrmBreakPoints& BreakPoints() const { return *FBreakPoints; }
  QDockWidget* BookmarksDock() const { return FBookmarksDock; }
  QDockWidget* BreakPointsDock() const { return FBreakPointsDock; }

  // Where the editors' states are kept: the user's configuration folder, so that the folders of
  // the sources stay as they are.
  std::string EditorStateFolder;
  void SaveEditorState(TfrmEditor& editor) const;
  void RestoreEditorState(TfrmEditor& editor) const;
  // Both return 0 when at least one entry was taken, else -1.
  int32_t LoadBookmarks();
  int32_t LoadBreakpoints();
  void RestoreEditorBookmarks(TfrmEditor& editor) const;
  void RestoreEditorBreakpoints(TfrmEditor& editor) const;
  // -1 without an editor; see NextBookmarkNumber.
  int32_t NextBookmarkNumber(const TfrmEditor* editor) const;
  void ToggleBreakpointAtCaret();
  // The caret line of the editor (a click in its marker margin put the caret there).
  void ToggleBreakpointIn(TfrmEditor& editor);
  // A double click on a row of the breakpoints window: its file at its line.
  void OpenBreakpointRow(int row);

  // The commands.
  void actAddBookmarkExecute();
  void actEditBookmarkExecute();
  void actRemoveBookmarkExecute();
  void actRemoveAllExecute();
  void actGotoBookmarkExecute();
  void actDeleteBreakPointExecute();
  void actClearBreakpointsExecute();

 private:
  void CreateWindows();
  void CreateActions();
  QAction* AddAction(const char* id, const char* caption, const QKeySequence& shortcut);
  void WireProjects();
  void WireFiles();
  TProject* ActiveProject() const;
  // The windows' rows are the project's marks: it is the active project.
  bool HoldsMarksOf(const TProject& project) const;
  bool IsOpen(const TProject* project) const;
  // The windows take the project's marks: those kept when it stopped being active, else its
  // files. The marks of the project they held are kept, unsaved changes included.
  void ShowMarksOf(TProject& project);
  // Forgets what belongs to projects that are no longer open.
  void ForgetClosedProjects();
  // Marks and rows changed: the project is to be saved.
  void SetProjectModified() const;
  TfrmEditor* ActiveTextEditor() const;
  TfrmEditor* EditorOfShortName(const std::string& shortName) const;
  void ShowDock(QDockWidget* dock) const;

  TfrmMain& FMain;
  TMainFiles& FFiles;
  TMainProjects& FProjects;
  QDockWidget* FBookmarksDock = nullptr;    // child of the main window
  QDockWidget* FBreakPointsDock = nullptr;  // child of the main window
  TfrmBookmarks* FBookmarks = nullptr;      // child of its dock
  TfrmBreakPoints* FBreakPoints = nullptr;  // child of its dock
  struct TKeptMarks {
    TBookmarkList Bookmarks;
    TBreakPoints Breakpoints;
  };
  const TProject* FHolder = nullptr;              // the project whose marks the windows show
  std::map<std::string, TKeptMarks> FKept;        // by project file: projects not active
};

}  // namespace vel::ide
