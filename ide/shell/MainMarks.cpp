/*
 * Keeps bookmarks and breakpoints in step between three places: the two list windows, the open
 * editors and the files beside the project. The list windows show the marks of one project, the
 * holder, while marks of other open projects wait in FKept. Hooks set on the file and project
 * managers drive the loading, saving and restoring. Actions change the list and the editor
 * together and then flag the project as modified. Caret position and folds are stored separately,
 * one state per edited file.
 */
#include "ide/shell/MainMarks.h"

#include <QAction>
#include <QDockWidget>
#include <QKeySequence>
#include <QStandardPaths>
#include <QTreeWidget>
#include <algorithm>

#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/debugger/BreakPointFile.h"
#include "ide/debugger/windows/BreakPoints.h"
#include "ide/editor/BookmarkFile.h"
#include "ide/editor/BookmarkList.h"
#include "ide/editor/Bookmarks.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/EditorStateFile.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainDebug.h"
#include "ide/shell/MainDebugCommands.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

// The order matters: CreateActions adds its actions to the list windows, so CreateWindows has to
// come first, and the hooks are wired last because their callbacks use those windows.
TMainMarks::TMainMarks(TfrmMain& main, TMainFiles& files, TMainProjects& projects)
    : EditorStateFolder(FromQ(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)) +
                        "/EditorState/"),
      FMain(main),
      FFiles(files),
      FProjects(projects) {
  CreateWindows();
  CreateActions();
  WireProjects();
  WireFiles();
}

// The hooks capture this object but live in the file and project managers, which are held by
// reference here. They are emptied so that neither manager calls into a destroyed object.
TMainMarks::~TMainMarks() {
  FFiles.OnEditorOpened = nullptr;
  FFiles.OnEditorClosing = nullptr;
  FProjects.ProjectManager().Main.SaveBreakpoints = nullptr;
  FProjects.ProjectManager().Main.SaveBookmarks = nullptr;
  FProjects.Hooks.EmptyBookmarks = nullptr;
  FProjects.Hooks.EmptyBreakpoints = nullptr;
  FProjects.Hooks.LoadProjectMarks = nullptr;
}

void TMainMarks::CreateWindows() {
  FBookmarksDock = new QDockWidget("Bookmarks", &FMain);
  FBookmarksDock->setObjectName("BookmarksDock");
  FBookmarks = new TfrmBookmarks(FBookmarksDock);
  FBookmarks->setObjectName("frmBookmarks");
  FBookmarksDock->setWidget(FBookmarks);
  FBreakPointsDock = new QDockWidget("Breakpoints", &FMain);
  FBreakPointsDock->setObjectName("BreakPointsDock");
  FBreakPoints = new TfrmBreakPoints(FBreakPointsDock);
  FBreakPoints->setObjectName("frmBreakPoints");
  FBreakPointsDock->setWidget(FBreakPoints);
  FMain.addDockWidget(Qt::BottomDockWidgetArea, FBookmarksDock);
  FMain.tabifyDockWidget(FBookmarksDock, FBreakPointsDock);
  FBookmarksDock->hide();
  FBreakPointsDock->hide();
  FBookmarks->OnOpenRow = [this] { actGotoBookmarkExecute(); };
  FBookmarks->OnRemoveBookmark = [this] { actRemoveBookmarkExecute(); };
  FBreakPoints->OnDeleteBreakPoint = [this] { actDeleteBreakPointExecute(); };
  FBreakPoints->OnOpenRow = [this](int row) { OpenBreakpointRow(row); };
  // A callback without a change is ignored, since toggling the editor's mark then would put it out
  // of step with the list. The row's file may be closed; the project is still flagged as modified.
  FBreakPoints->SetOnCheck([this](int row, bool changed) {
    if (!changed) return;
    const TBreakPoint& point = FBreakPoints->Rows().Row(row);
    if (TfrmEditor* editor = EditorOfShortName(point.FileName)) {
      editor->ToggleBreakpointEnabled(static_cast<int32_t>(point.Line));
      editor->SrcEditor()->SetCaret(static_cast<int32_t>(point.Line), 1);
    }
    SetProjectModified();
  });
}

QAction* TMainMarks::AddAction(const char* id, const char* caption, const QKeySequence& shortcut) {
  QAction* action = FMain.Actions().Add(id, caption);
  action->setShortcut(shortcut);
  // With application scope the shortcut also works while another window of the program, such as a
  // floating dock, has the focus.
  action->setShortcutContext(Qt::ApplicationShortcut);
  return action;
}

void TMainMarks::CreateActions() {
  auto hasEditor = [this](QAction& a) { a.setEnabled(FFiles.GetActiveEditor() != nullptr); };
  auto hasTextEditor = [this](QAction& a) { a.setEnabled(ActiveTextEditor() != nullptr); };
  auto rowSelected = [this](QAction& a) {
    a.setEnabled(FFiles.GetActiveEditor() != nullptr && FBookmarks->SelectedRow() >= 0);
  };
  // One row per command: the loop below registers the action, its update handler and the member
  // function it runs, so a new command needs only a new row.
  struct TCommand {
    const char* Id;
    const char* Caption;
    QKeySequence Shortcut;
    void (TMainMarks::*Execute)();
    TActionRegistry::TUpdateHandler Update;
  };
  const TCommand commands[] = {
      {"actRemoveAll",
       "Remove All Bookmarks",
       {},
       &TMainMarks::actRemoveAllExecute,
       [this](QAction& a) { a.setEnabled(FBookmarks->Rows().Count() > 0); }},
      {"actAddBookmark", "Add Bookmark", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_A),
       &TMainMarks::actAddBookmarkExecute, hasTextEditor},
      {"actRemoveBookmark", "Remove Bookmark", {}, &TMainMarks::actRemoveBookmarkExecute, rowSelected},
      {"actEditBookmark", "Edit Bookmark", {}, &TMainMarks::actEditBookmarkExecute, rowSelected},
      {"actGotoBookmark", "Goto Bookmark", {}, &TMainMarks::actGotoBookmarkExecute, rowSelected},
      {"actToggleBreakpoint", "Toggle Breakpoint", QKeySequence(Qt::Key_F5),
       &TMainMarks::ToggleBreakpointAtCaret, hasEditor},
      {"actClearBreakpoints", "Clear Breakpoints", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F5),
       &TMainMarks::actClearBreakpointsExecute,
       [this](QAction& a) { a.setEnabled(FBreakPoints->Rows().Count() > 0); }},
      {"actDeleteBreakPoint",
       "Delete Break Point",
       {},
       &TMainMarks::actDeleteBreakPointExecute,
       [this](QAction& a) { a.setEnabled(FBreakPoints->Rows().Count() > 0); }},
  };
  for (const TCommand& c : commands) {
    QAction* action = AddAction(c.Id, c.Caption, c.Shortcut);
    FMain.Actions().SetUpdateHandler(c.Id, c.Update);
    // The member pointer is copied into the lambda because the table is a local that is gone when
    // the action fires.
    connect(action, &QAction::triggered, this, [this, execute = c.Execute] { (this->*execute)(); });
    // The id decides the window, and the search is case-sensitive. "actGotoBookmark" goes to the
    // bookmarks tool bar, "actDeleteBreakPoint" to the breakpoints menu; "actRemoveAll" lacks the
    // word and is therefore named explicitly.
    if (std::string_view(c.Id).find("Bookmark") != std::string_view::npos ||
        std::string_view(c.Id) == "actRemoveAll")
      FBookmarks->AddToolBarAction(action);
    else
      FBreakPoints->AddMenuAction(action);
  }
}

void TMainMarks::WireProjects() {
  TProjectManagerServices& services = FProjects.ProjectManager().Main;
  // The windows hold the active project's marks; another project's files keep its own.
  services.SaveBreakpoints = [this](const TProject& project, const std::string& fileName) {
    // A project that is neither active nor kept has no marks in memory, so the hook writes nothing
    // for it.
    if (HoldsMarksOf(project))
      FBreakPoints->SaveToFile(fileName);
    else if (const auto kept = FKept.find(project.ProjectFileName); kept != FKept.end())
      SaveBreakpoints(kept->second.Breakpoints, fileName);
  };
  services.SaveBookmarks = [this](const TProject& project, const std::string& fileName) {
    if (HoldsMarksOf(project))
      FBookmarks->SaveToFile(fileName);
    else if (const auto kept = FKept.find(project.ProjectFileName); kept != FKept.end())
      SaveBookmarks(kept->second.Bookmarks, fileName);
  };
  // After a close: the windows keep the marks of a project that is still open.
  FProjects.Hooks.EmptyBookmarks = [this] {
    ForgetClosedProjects();
    if (FHolder == nullptr) FBookmarks->Clear();
  };
  FProjects.Hooks.EmptyBreakpoints = [this] {
    ForgetClosedProjects();
    if (FHolder == nullptr) FBreakPoints->Clear();
  };
  FProjects.Hooks.LoadProjectMarks = [this](TProject& project) {
    // The lists must be filled first, because the editors take their marks from the list rows.
    ShowMarksOf(project);
    for (const TMainFiles::TEntry& entry : FFiles.Editors()) {
      if (entry.Editor->IsPicture) continue;
      RestoreEditorBreakpoints(*entry.Editor);
      RestoreEditorBookmarks(*entry.Editor);
    }
  };
}

void TMainMarks::WireFiles() {
  FFiles.OnEditorOpened = [this](TfrmEditor& editor) {
    if (editor.IsPicture) return;
    // The callback refers to the editor that stores it, so the reference lives as long as the
    // callback does.
    editor.OnToggleBreakpointAtCaret = [this, &editor] { ToggleBreakpointIn(editor); };
    RestoreEditorState(editor);
    RestoreEditorBookmarks(editor);
    RestoreEditorBreakpoints(editor);
  };
  FFiles.OnEditorClosing = [this](TfrmEditor& editor) {
    if (editor.IsPicture) return;
    // State is saved only for a file that exists on disk. The breakpoint rows are left alone, so
    // reopening the file restores its breakpoints from them.
    if (FileExists(editor.FileName)) SaveEditorState(editor);
    FBookmarks->RemoveFileBookmarks(editor.FileName);
  };
}

bool TMainMarks::HoldsMarksOf(const TProject& project) const {
  return &project == ActiveProject();
}

// Only addresses are compared and the argument is never dereferenced, so a pointer to a project
// that has already been destroyed can be passed.
bool TMainMarks::IsOpen(const TProject* project) const {
  return project != nullptr && std::ranges::any_of(FProjects.ProjectManager().Projects(),
                                                   [project](const auto& open) { return open.get() == project; });
}

// Swaps the lists to another project without losing unsaved marks. With A shown and B loaded, A's
// rows are copied to FKept and B's are read from its files; going back to A keeps B's rows and
// takes A's from FKept. Calling it again for the current holder reads the files anew.
void TMainMarks::ShowMarksOf(TProject& project) {
  // IsOpen has to be asked before the holder's file name is read, since a closed project's pointer
  // may dangle.
  if (FHolder != &project && IsOpen(FHolder)) {
    TKeptMarks& kept = FKept[FHolder->ProjectFileName];
    kept.Bookmarks.Clear();
    for (int row = 0; row < FBookmarks->Rows().Count(); ++row) {
      const TBookMark& mark = FBookmarks->Rows().Row(row);
      kept.Bookmarks.AddBookmark(mark.Line, mark.Number, mark.FileName, mark.Comment);
    }
    kept.Breakpoints.Clear();
    for (int row = 0; row < FBreakPoints->Rows().Count(); ++row)
      kept.Breakpoints.Add(FBreakPoints->Rows().Row(row));
  }
  // Has to be computed before FHolder is overwritten, or it would always be false.
  const bool switching = FHolder != &project;
  FHolder = &project;
  ForgetClosedProjects();
  const auto kept = FKept.find(project.ProjectFileName);
  if (switching && kept != FKept.end()) {
    FBookmarks->SetRows(kept->second.Bookmarks);
    FBreakPoints->SetRows(kept->second.Breakpoints);
    // The entry is erased once its rows are back in the windows, so that no stale second copy
    // remains. This comes after both SetRows calls, which read from it.
    FKept.erase(kept);
    return;
  }
  LoadBookmarks();
  LoadBreakpoints();
}

// Drops a holder that is no longer open, then the kept marks whose project file name matches no
// open project. Callers rely on FHolder being either null or open afterwards.
void TMainMarks::ForgetClosedProjects() {
  if (!IsOpen(FHolder)) FHolder = nullptr;
  std::erase_if(FKept, [this](const auto& entry) {
    return std::ranges::none_of(FProjects.ProjectManager().Projects(),
                                [&entry](const auto& open) { return open->ProjectFileName == entry.first; });
  });
}

TProject* TMainMarks::ActiveProject() const {
  return FProjects.ProjectManager().ActiveProject();
}

void TMainMarks::SetProjectModified() const {
  if (ActiveProject() != nullptr) FProjects.Active().SetModified();
}

TfrmEditor* TMainMarks::ActiveTextEditor() const {
  TfrmEditor* editor = FFiles.GetActiveEditor();
  return editor != nullptr && !editor->IsPicture ? editor : nullptr;
}

// Breakpoint rows carry a file name without its folder, so only that part is compared. The first
// matching text editor wins; null means the file is not open.
TfrmEditor* TMainMarks::EditorOfShortName(const std::string& shortName) const {
  for (const TMainFiles::TEntry& entry : FFiles.Editors())
    if (!entry.Editor->IsPicture && SameText(ExtractFileName(entry.Editor->FileName), shortName))
      return entry.Editor;
  return nullptr;
}

void TMainMarks::ShowDock(QDockWidget* dock) const {
  dock->show();
  dock->raise();
}

void TMainMarks::SaveEditorState(TfrmEditor& editor) const {
  const TEditorControl& control = *editor.SrcEditor();
  TEditorState state;
  state.Line = control.CaretLine();
  state.Column = control.CaretColumn();
  // Only collapsed regions are recorded, by their first line; an open fold needs no entry.
  for (const TFoldRegion* region : control.Folds().FoldRegions())
    if (region->Collapsed) state.FoldedLines.push_back(region->StartLine);
  // The qualified name is needed because the member function of the same name hides the free one.
  if (!vel::ide::SaveEditorState(EditorStateFolder, editor.FileName, state))
    Dialogs().ShowError(
        "Cannot save editor state",
        "File \"" + EditorStateFileName(EditorStateFolder, editor.FileName) + "\" could not be written.",
        "The file on disk was left as it was.");
}

void TMainMarks::RestoreEditorState(TfrmEditor& editor) const {
  const std::optional<TEditorState> state = LoadEditorState(EditorStateFolder, editor.FileName);
  if (!state) return;
  // The check keeps a line from being added twice when it is already marked as collapsed.
  for (const int32_t line : state->FoldedLines)
    if (!editor.Markers().CollapsedLines.HasLine(line)) editor.Markers().CollapsedLines.AddKey(line);
  editor.SrcEditor()->SetCaret(state->Line, state->Column);
}

// The list is cleared even when no project is active, and -1 is then returned. The file sits
// beside the project file and differs only in extension: Blink with any extension gives Blink.bmk.
int32_t TMainMarks::LoadBookmarks() {
  FBookmarks->Clear();
  const TProject* project = ActiveProject();
  if (project == nullptr) return -1;
  return FBookmarks->LoadFromFile(ChangeFileExt(project->ProjectFileName, ".bmk"));
}

int32_t TMainMarks::LoadBreakpoints() {
  FBreakPoints->Clear();
  const TProject* project = ActiveProject();
  if (project == nullptr) return -1;
  return FBreakPoints->LoadFromFile(ChangeFileExt(project->ProjectFileName, ".brk"),
                                    ChangeFileExt(project->ProjectFileName, ".lst"));
}

void TMainMarks::RestoreEditorBookmarks(TfrmEditor& editor) const {
  // A number below zero means a bookmark without a number, so the last argument is true only for
  // numbered ones.
  for (const TBookMark* mark : FBookmarks->Rows().RowsOfFile(editor.FileName))
    editor.AddBookmark(mark->Line, mark->Number, mark->FileName, mark->Comment, mark->Number >= 0);
  editor.RefreshMarkers();
}

void TMainMarks::RestoreEditorBreakpoints(TfrmEditor& editor) const {
  // Clearing first makes the call repeatable: the editor ends up with exactly the rows that match,
  // with no leftovers. Rows of type 2 are advanced breakpoints and are skipped, as they belong to
  // no source line.
  editor.ClearBreakpoints();
  const std::string shortName = ExtractFileName(editor.FileName);
  const TBreakPoints& rows = FBreakPoints->Rows();
  for (int row = 0; row < rows.Count(); ++row)
    if (rows.Row(row).Type != 2 && SameText(rows.Row(row).FileName, shortName))
      editor.AddBreakpointLine(static_cast<int32_t>(rows.Row(row).Line), rows.Row(row).Enabled);
  editor.RefreshMarkers();
}

// Without an editor the result is -1, the same value callers treat as "no number".
int32_t TMainMarks::NextBookmarkNumber(const TfrmEditor* editor) const {
  return editor == nullptr ? -1 : vel::ide::NextBookmarkNumber(editor->Markers());
}

void TMainMarks::ToggleBreakpointAtCaret() {
  if (TfrmEditor* editor = ActiveTextEditor()) ToggleBreakpointIn(*editor);
}

void TMainMarks::ToggleBreakpointIn(TfrmEditor& editor) {
  const TProject* project = ActiveProject();
  if (project == nullptr) return;
  const TEditorControl& control = *editor.SrcEditor();
  const int32_t fileLine = control.CaretLine();
  const int32_t row = control.LineToRow(fileLine);
  const std::string shortName = ExtractFileName(editor.FileName);
  // In a source file the breakpoint is recorded by its line. In the project's listing it is
  // recorded by the negated address, so a line at address 288 passes -288. A listing line without
  // an address ends in a warning before the list or the editor has changed.
  if (!SameText(editor.FileName, ChangeFileExt(project->ProjectFileName, ".lst"))) {
    FBreakPoints->ToggleBreakpoint(shortName, row, fileLine);
  } else {
    const std::optional<int64_t> address = ListingLineAddress(control.LineText(fileLine));
    if (!address) {
      Dialogs().AskWarning("Warning", "Can not set break point at this line.", "");
      return;
    }
    FBreakPoints->ToggleBreakpoint(shortName, row, -*address);
  }
  // The list was toggled above and the editor holds its own mark, so both must be toggled together
  // or they would disagree.
  editor.ToggleBreakpoint(row);
  editor.RefreshMarkers();
  ShowDock(FBreakPointsDock);
  SetProjectModified();
}

void TMainMarks::actAddBookmarkExecute() {
  TfrmEditor* editor = ActiveTextEditor();
  if (editor == nullptr) return;
  TEditorControl& control = *editor->SrcEditor();
  int32_t line = control.CaretLine();
  std::string comment = control.LineText(line);
  if (!FBookmarks->EditDialog(line, control.LineCount(), comment)) return;
  const int32_t number = NextBookmarkNumber(editor);
  // A negative number means none was available. The bookmark is still added to the list and the
  // editor, just without a numbered mark in the control.
  if (number >= 0) control.SetBookMark(number, line);
  // The list takes the comment before the file name, the editor call below takes them the other
  // way round. Both are strings, so the compiler would not notice a swap.
  FBookmarks->AddBookmark(line, number, comment, editor->FileName);
  editor->AddBookmark(line, number, editor->FileName, comment, false);
  editor->RefreshMarkers();
  ShowDock(FBookmarksDock);
  SetProjectModified();
}

void TMainMarks::actEditBookmarkExecute() {
  const int row = FBookmarks->SelectedRow();
  if (row < 0) return;
  TfrmEditor* editor = FFiles.FindEditor(FBookmarks->Rows().Row(row).FileName);
  if (editor == nullptr) return;
  FBookmarks->EditSelected(editor->SrcEditor()->CaretLine());
  SetProjectModified();
}

void TMainMarks::actRemoveBookmarkExecute() {
  const int row = FBookmarks->SelectedRow();
  if (row < 0) return;
  // A copy, because the row is deleted below. The numbered mark in the control and the bookmark in
  // the editor are separate and both have to go. If the file is not open, the row stays.
  const TBookMark mark = FBookmarks->Rows().Row(row);
  TfrmEditor* editor = FFiles.FindEditor(mark.FileName);
  if (editor == nullptr) return;
  if (mark.Number >= 0) editor->SrcEditor()->ClearBookMark(mark.Number);
  editor->RemoveBookmark(mark.Line);
  FBookmarks->DeleteSelected();
  SetProjectModified();
}

// Takes the first row until none is left. Unlike the single removal, it also deletes rows whose
// file is not open, as there is no editor to update for them.
void TMainMarks::actRemoveAllExecute() {
  while (FBookmarks->Rows().Count() > 0) {
    const TBookMark mark = FBookmarks->Rows().Row(0);
    if (TfrmEditor* editor = FFiles.FindEditor(mark.FileName)) {
      editor->RemoveBookmark(mark.Line);
      if (mark.Number >= 0) editor->SrcEditor()->ClearBookMark(mark.Number);
    }
    FBookmarks->DeleteRow(0);
  }
  SetProjectModified();
}

void TMainMarks::actGotoBookmarkExecute() {
  const int row = FBookmarks->SelectedRow();
  if (row < 0) return;
  const TBookMark mark = FBookmarks->Rows().Row(row);
  // The current position has to be pushed before the jump, which may change both the active editor
  // and its caret.
  if (TfrmEditor* active = ActiveTextEditor())
    FMain.PushNavigationPoint(TNavigationDesc(active->FileName, active->SrcEditor()->CaretLine(),
                                              active->SrcEditor()->CaretColumn()),
                              true);
  FFiles.SelectInFile(mark.FileName, mark.Line, 1, 0, false);
}

// An advanced breakpoint has no file to open.
void TMainMarks::OpenBreakpointRow(int row) {
  if (row < 0 || row >= FBreakPoints->Rows().Count()) return;
  const TBreakPoint point = FBreakPoints->Rows().Row(row);
  const TProject* project = ActiveProject();
  if (point.FileName.empty() || project == nullptr) return;
  const TfrmEditor* editor = EditorOfShortName(point.FileName);
  // The row holds only a short name. An open editor supplies the full path; otherwise the file is
  // looked for in the project folder, whose name must end with a separator because the two are
  // simply joined.
  const std::string fileName = editor != nullptr ? editor->FileName : project->ProjectFolder + point.FileName;
  if (TfrmEditor* active = ActiveTextEditor())
    FMain.PushNavigationPoint(TNavigationDesc(active->FileName, active->SrcEditor()->CaretLine(),
                                              active->SrcEditor()->CaretColumn()),
                              true);
  FFiles.SelectInFile(fileName, static_cast<int32_t>(point.Line), 1, 0, false);
}

void TMainMarks::actDeleteBreakPointExecute() {
  const int row = FBreakPoints->SelectedRow();
  if (row < 0) return;
  const TBreakPoint point = FBreakPoints->Rows().Row(row);
  // An advanced breakpoint is the in-circuit debugger's: its own window edits it.
  if (point.Type == 2) {
    QAction* advanced = FMain.Actions().Find("actAdvancedBreakpoints");
    if (advanced != nullptr && advanced->isEnabled() && FMain.DebugCommands().IsHardwareDebugging())
      advanced->trigger();
    return;
  }
  // A closed file has no editor mark to remove; the row alone is deleted, and the breakpoint does
  // not return when the file is opened later.
  if (TfrmEditor* editor = EditorOfShortName(point.FileName)) {
    editor->ToggleBreakpoint(static_cast<int32_t>(point.Line));
    editor->RefreshMarkers();
  }
  FBreakPoints->DeleteRow(row);
  SetProjectModified();
}

void TMainMarks::actClearBreakpointsExecute() {
  // Clears the marks in all open text editors, whichever project they belong to.
  for (const TMainFiles::TEntry& entry : FFiles.Editors()) {
    if (entry.Editor->IsPicture) continue;
    entry.Editor->ClearBreakpoints();
    entry.Editor->RefreshMarkers();
  }
  FBreakPoints->Clear();
  const TMainDebugCommands& debug = FMain.DebugCommands();
  // Advanced breakpoints are cleared through the session only while a PIC18 in-circuit session is
  // active and has set the hook.
  if (FMain.DebugSessionActive && debug.Kind() == TDebuggerKind::Pic18Icd &&
      debug.Session.ClearAdvancedBreakpoints)
    debug.Session.ClearAdvancedBreakpoints();
  SetProjectModified();
}

}  // namespace vel::ide
