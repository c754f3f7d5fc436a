/*
 * Registers the main window's editing, navigation and macro commands and keeps the marker windows
 * level with the text. The constructor fills the action registry first, then hooks into the
 * notices of the files and the editor container. Text commands look up the active editor anew at
 * each call, so no editor pointer is kept between calls. A bookmark notice updates the bookmarks
 * window and the editor together; a line shift moves rows of the bookmarks and breakpoints
 * windows. Line handlers are attached as an editor opens, so this object has to exist before the
 * editors it should follow.
 */
#include "ide/shell/MainEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QKeySequence>

#include "ide/common/Dialogs.h"
#include "ide/common/LineShift.h"
#include "ide/debugger/windows/BreakPoints.h"
#include "ide/editor/BookmarkList.h"
#include "ide/editor/Bookmarks.h"
#include "ide/editor/EditorContainer.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/search/MacroEditor.h"
#include "ide/search/TextCase.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainMarks.h"
#include "ide/shell/MainSideWindows.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

// The side windows must be built before this object: the macro list is bound by reference and the
// dock pointer is dereferenced without a test, and the macro actions made in the body use both.
TMainEdit::TMainEdit(TfrmMain& main, TMainFiles& files, TMainMarks& marks)
    : FMain(main),
      FFiles(files),
      FMarks(marks),
      FMacros(main.SideWindows().MacroEditor()),
      FMacrosDock(*main.SideWindows().MacrosDock()) {
  CreateActions();
  CreateMacroActions();
  WireEditors();
}

// Takes back the notices that capture this object. The files' notice gets its former handler
// again, which is right only when handlers are removed in the reverse order of their adding: one
// chained on top later would be dropped here. Open editors may live on, so their line handlers are
// cleared one by one.
TMainEdit::~TMainEdit() {
  FFiles.Container().OnBookmarkChanged = nullptr;
  FFiles.OnEditorOpened = std::move(FPreviousEditorOpened);
  for (const TMainFiles::TEntry& entry : FFiles.Editors()) {
    entry.Editor->OnLinesShifting = nullptr;
    entry.Editor->OnLinesShifted = nullptr;
  }
}

// An empty key sequence leaves the action without a shortcut. The action is returned so that the
// caller can connect it; the id is also the key under which its update handler is set.
QAction* TMainEdit::AddAction(const char* id, const char* caption, const QKeySequence& shortcut) {
  QAction* action = FMain.Actions().Add(id, caption);
  action->setShortcut(shortcut);
  return action;
}

// Null both without an editor and when the active one shows a picture, so a single null test in
// the commands covers the two cases.
TfrmEditor* TMainEdit::ActiveTextEditor() const {
  TfrmEditor* editor = FFiles.GetActiveEditor();
  return editor != nullptr && !editor->IsPicture ? editor : nullptr;
}

// Works in groups: the table of plain editor commands, then indent, delete, case conversion and
// movement, whose handlers do not fit the table's form. An update handler decides when an action
// is enabled; the triggered handler does the work.
void TMainEdit::CreateActions() {
  using TRun = void (*)(TfrmEditor & editor);
  using TTest = bool (*)(const TfrmEditor& editor);
  // Run and Enabled are plain function pointers, which lambdas without captures convert to. They
  // can therefore be copied into the handlers below and stay valid after this local table is gone.
  struct TCommand {
    const char* Id;
    const char* Caption;
    QKeySequence Shortcut;
    TRun Run;
    TTest Enabled;  // beside an active editor
  };
  const auto always = [](const TfrmEditor&) { return true; };
  // Shared by Cut, Delete and the case commands, which all change the selected text. Later
  // handlers capture it by value because they run long after this method has returned.
  const auto writableSelection = [](const TfrmEditor& e) {
    return !e.SrcEditor()->isReadOnly() && e.SrcEditor()->hasSelectedText();
  };
  const TCommand commands[] = {
      {"actUndo",
       "&Undo",
       {},
       [](TfrmEditor& e) { e.SrcEditor()->undo(); },
       [](const TfrmEditor& e) { return e.SrcEditor()->isUndoAvailable(); }},
      {"actRedo", "Redo", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z),
       [](TfrmEditor& e) { e.SrcEditor()->redo(); },
       [](const TfrmEditor& e) { return e.SrcEditor()->isRedoAvailable(); }},
      {"actCut", "Cu&t", {}, [](TfrmEditor& e) { e.SrcEditor()->cut(); }, writableSelection},
      {"actCopy",
       "&Copy",
       {},
       [](TfrmEditor& e) { e.SrcEditor()->copy(); },
       [](const TfrmEditor& e) { return e.SrcEditor()->hasSelectedText(); }},
      {"actPaste",
       "Paste",
       {},
       [](TfrmEditor& e) { e.SrcEditor()->paste(); },
       [](const TfrmEditor& e) { return !e.SrcEditor()->isReadOnly(); }},
      {"actSelectAll", "Select &All", {}, [](TfrmEditor& e) { e.SrcEditor()->selectAll(); }, always},
      {"actDoCommentCode", "Comment", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Period),
       [](TfrmEditor& e) { e.CommentSelection(); }, always},
      {"actDoUncommentCode", "Uncomment", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Comma),
       [](TfrmEditor& e) { e.UncommentSelection(); }, always},
      {"actIndentCode", "Indent", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_I),
       [](TfrmEditor& e) { e.IndentCode(); }, always},
      {"actOutdentCode", "Outdent", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_U),
       [](TfrmEditor& e) { e.OutdentCode(); }, always},
      {"actDoGotoDelimer", "Goto Delimiter", QKeySequence(Qt::ALT | Qt::Key_G),
       [](TfrmEditor& e) {
         // The command may be started from a menu while another widget has the focus, so the
         // editor is given the focus and the caret scrolled into view after the jump.
         e.GotoMatchingPair();
         e.SrcEditor()->setFocus();
         e.SrcEditor()->ensureCursorVisible();
       },
       always},
      {"ActSelectDelimiter", "Select To Delimiter", QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_G),
       [](TfrmEditor& e) { e.SelectToMatchingPair(); }, always},
      {"actFoldRegion", "Fold Region", QKeySequence(Qt::ALT | Qt::Key_Left),
       [](TfrmEditor& e) { e.SrcEditor()->FoldAtCaret(true); },
       [](const TfrmEditor& e) { return e.SrcEditor()->hasFocus(); }},
      {"actUnfoldRegion", "Unfold Region", QKeySequence(Qt::ALT | Qt::Key_Right),
       [](TfrmEditor& e) { e.SrcEditor()->FoldAtCaret(false); },
       [](const TfrmEditor& e) { return e.SrcEditor()->hasFocus(); }},
  };
  // The clipboard is followed by its notices rather than asked on every update.
  const auto clipboardChanged = [this] { FClipboardHasText = !QApplication::clipboard()->text().isEmpty(); };
  // Called once by hand, since the signal tells only of later changes: without it, Paste would
  // stay disabled for text already on the clipboard at start.
  clipboardChanged();
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, clipboardChanged);
  for (const TCommand& c : commands) {
    QAction* action = AddAction(c.Id, c.Caption, c.Shortcut);
    // Paste alone depends on something outside the editor. Its table entry tests for a writable
    // editor, and this flag adds the clipboard test: a writable editor with no text on the
    // clipboard still leaves Paste disabled.
    const bool paste = std::string_view(c.Id) == "actPaste";
    FMain.Actions().SetUpdateHandler(c.Id, [this, enabled = c.Enabled, paste](QAction& a) {
      const TfrmEditor* editor = ActiveTextEditor();
      a.setEnabled(editor != nullptr && enabled(*editor) && (!paste || FClipboardHasText));
    });
    // The editor is looked up again here, not taken from the update handler, because another one
    // may have become active since the action was last updated.
    connect(action, &QAction::triggered, this, [this, run = c.Run] {
      if (TfrmEditor* editor = ActiveTextEditor()) run(*editor);
    });
  }
  // Without a key of their own: Tab and Shift+Tab stay with the text and the dialogs.
  for (const auto& [id, caption, indent] : {std::tuple{"actIncreaseIndent", "Increase Indent", true},
                                            std::tuple{"actDecreaseIndent", "Decrease Indent", false}}) {
    // Same work as actIndentCode and actOutdentCode. No update handler is set for these two, so
    // the null test is what makes them do nothing without a text editor.
    connect(AddAction(id, caption, {}), &QAction::triggered, this, [this, increase = indent] {
      if (TfrmEditor* editor = ActiveTextEditor()) increase ? editor->IndentCode() : editor->OutdentCode();
    });
  }
  QAction* del = AddAction("actDelete", "&Delete", {});
  FMain.Actions().SetUpdateHandler("actDelete", [this, writableSelection](QAction& a) {
    const TfrmEditor* editor = ActiveTextEditor();
    a.setEnabled(editor != nullptr && writableSelection(*editor));
  });
  // Tests the selection again at the time of the call, since the enabled state is only as fresh as
  // the last update.
  connect(del, &QAction::triggered, this, [this] {
    if (TfrmEditor* editor = ActiveTextEditor(); editor != nullptr && editor->SrcEditor()->hasSelectedText())
      editor->SrcEditor()->removeSelectedText();
  });
  // Convert takes the selected bytes and returns the new ones, so another conversion needs just
  // one more row here. The shortcut is Ctrl+Alt with the row's key.
  struct TCase {
    const char* Id;
    const char* Caption;
    Qt::Key Key;
    std::string (*Convert)(std::string_view);
  };
  for (const TCase& c : {TCase{"actDoUpperCase", "Uppercase", Qt::Key_U, &AsciiUpperCase},
                         TCase{"actDoLowerCase", "Lowercase", Qt::Key_L, &AsciiLowerCase},
                         TCase{"actDoTitleCase", "Titlecase", Qt::Key_T, &TitleCaseText}}) {
    QAction* action = AddAction(c.Id, c.Caption, QKeySequence(Qt::CTRL | Qt::ALT | c.Key));
    FMain.Actions().SetUpdateHandler(c.Id, [this, writableSelection](QAction& a) {
      const TfrmEditor* editor = ActiveTextEditor();
      a.setEnabled(editor != nullptr && writableSelection(*editor));
    });
    connect(action, &QAction::triggered, this, [this, convert = c.Convert] { ConvertSelection(convert); });
  }
  // Next and Previous stay enabled even with one editor or none; ActivateNeighbour does the
  // checking and returns without a change.
  const auto enabled = [](QAction& a) { a.setEnabled(true); };
  struct TViewCommand {
    const char* Id;
    const char* Caption;
    QKeySequence Shortcut;
    void (TMainEdit::*Execute)();
  };
  const TViewCommand moves[] = {
      {"actNextEditor", "Next Editor", QKeySequence(Qt::CTRL | Qt::Key_Tab),
       &TMainEdit::actNextEditorExecute},
      {"actPreviousEditor", "Previous Editor", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Tab),
       &TMainEdit::actPreviousEditorExecute},
      {"actNavigateBack", "Navigate Back", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Left),
       &TMainEdit::actNavigateBackExecute},
      {"actNavigateForward", "Navigate Forward", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Right),
       &TMainEdit::actNavigateForwardExecute},
  };
  // Execute is a pointer to a member function, copied into the handler and called on this object,
  // so the local table need not outlive the loop.
  for (const TViewCommand& c : moves) {
    QAction* action = AddAction(c.Id, c.Caption, c.Shortcut);
    connect(action, &QAction::triggered, this, [this, execute = c.Execute] { (this->*execute)(); });
  }
  FMain.Actions().SetUpdateHandler("actNextEditor", enabled);
  FMain.Actions().SetUpdateHandler("actPreviousEditor", enabled);
  FMain.Actions().SetUpdateHandler("actNavigateBack",
                                   [this](QAction& a) { a.setEnabled(!FMain.NavigationBack.empty()); });
  FMain.Actions().SetUpdateHandler("actNavigateForward",
                                   [this](QAction& a) { a.setEnabled(!FMain.NavigationForward.empty()); });
}

// The recording state drives the enabling: while it is 1 only Stop Recording is enabled among the
// five recording and list commands, so the list cannot be changed or played through them in the
// middle of a recording.
void TMainEdit::CreateMacroActions() {
  const auto idle = [this](QAction& a) { a.setEnabled(FRecordingState == 0); };
  // For the commands that act on the macro selected in the list. New Macro needs no selection and
  // uses the idle test alone.
  const auto selectedIdle = [this](QAction& a) {
    a.setEnabled(FRecordingState == 0 && !FMacros.SelectedName().empty());
  };
  struct TCommand {
    const char* Id;
    const char* Caption;
    void (TMainEdit::*Execute)();
    TActionRegistry::TUpdateHandler Update;
  };
  // In the order of the macro list's tool bar.
  const TCommand commands[] = {
      {"actStartRecordingMacro", "Start Recording", &TMainEdit::actStartRecordingMacroExecute, selectedIdle},
      {"actStopRecordingMacro", "Stop Recording", &TMainEdit::actStopRecordingMacroExecute,
       [this](QAction& a) { a.setEnabled(FRecordingState == 1); }},
      {"actPlayMacro", "Play Macro", &TMainEdit::actPlayMacroExecute, selectedIdle},
      {"actNewMacro", "New Macro", &TMainEdit::actNewMacroExecute, idle},
      {"actDeleteMacro", "Delete Macro", &TMainEdit::actDeleteMacroExecute, selectedIdle},
  };
  for (const TCommand& c : commands) {
    QAction* action = AddAction(c.Id, c.Caption, {});
    FMain.Actions().SetUpdateHandler(c.Id, c.Update);
    connect(action, &QAction::triggered, this, [this, execute = c.Execute] { (this->*execute)(); });
    // The same action object serves the registry and the macro list's tool bar, so one update
    // handler governs both, and the table's order becomes the order of the buttons.
    FMacros.AddToolBarAction(action);
  }
  QAction* view = AddAction("actViewMacroEditor", "Macro Editor", {});
  view->setCheckable(true);
  // A checkable action has already toggled when it is triggered, so the argument is the wanted
  // visibility. Raising brings the dock to the front when it shares its place with others as tabs.
  connect(view, &QAction::triggered, this, [this](bool shown) {
    FMacrosDock.setVisible(shown);
    if (shown) FMacrosDock.raise();
  });
  // Reads the dock itself rather than remembering the last click, so the check mark also follows
  // when the window is shown or closed in another way.
  FMain.Actions().SetUpdateHandler("actViewMacroEditor",
                                   [this](QAction& a) { a.setChecked(FMacrosDock.isVisible()); });
}

void TMainEdit::WireEditors() {
  FFiles.Container().OnBookmarkChanged = [this](TfrmEditor& editor, int mark, bool set) {
    BookmarkChanged(editor, mark, set);
  };
  // The handler set earlier is kept and called first by the new one; simply assigning would cut
  // off whoever was listening before.
  FPreviousEditorOpened = std::move(FFiles.OnEditorOpened);
  FFiles.OnEditorOpened = [this](TfrmEditor& editor) {
    if (FPreviousEditorOpened) FPreviousEditorOpened(editor);
    // Holds the editor by reference, which works because the handler is stored in that same editor
    // and goes with it. Breakpoint rows move on the first notice, bookmark rows on the second.
    editor.OnLinesShifting = [this, &editor](int32_t first, int32_t delta) {
      ShiftBreakpointEntries(editor, first, delta);
    };
    editor.OnLinesShifted = [this, &editor](int32_t first, int32_t delta) {
      ShiftBookmarkEntries(editor, first, delta);
    };
  };
}

// Reads the selection's ends before the replacement, because replacing the text changes the
// selection.
void TMainEdit::ConvertSelection(std::string (*convert)(std::string_view)) {
  TfrmEditor* editor = ActiveTextEditor();
  if (editor == nullptr) return;
  TEditorControl& control = *editor->SrcEditor();
  int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
  control.getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
  control.ReplaceSelectionBytes(convert(control.SelectedBytes()));
  // The old ends fit only when the conversion keeps the length of the text: "abc" selected from
  // column 4 to 7 becomes "ABC" at 4 to 7. A conversion that adds or removes characters would need
  // new ends.
  control.setSelection(lineFrom, indexFrom, lineTo, indexTo);
}

// Steps through the files' list of editors in its order and wraps at both ends. It asks for the
// active editor directly, so pictures take part too.
void TMainEdit::ActivateNeighbour(int step) {
  const std::vector<TMainFiles::TEntry>& editors = FFiles.Editors();
  const TfrmEditor* active = FFiles.GetActiveEditor();
  if (editors.size() < 2 || active == nullptr) return;
  const auto count = static_cast<int>(editors.size());
  for (int i = 0; i < count; ++i) {
    if (editors[static_cast<std::size_t>(i)].Editor != active) continue;
    // Adding count keeps the left side of % from going negative. With 3 editors, a step of -1 from
    // index 0 gives (0 - 1 + 3) % 3 = 2, the last one; a step of 1 from index 2 gives 6 % 3 = 0.
    FFiles.ActivateEditor(editors[static_cast<std::size_t>((i + step + count) % count)].Path);
    return;
  }
}

void TMainEdit::actNextEditorExecute() {
  ActivateNeighbour(1);
}

void TMainEdit::actPreviousEditorExecute() {
  ActivateNeighbour(-1);
}

// Takes the newest entry off the list, records where the caret is now, and only then jumps, as the
// jump would lose the present position.
void TMainEdit::actNavigateBackExecute() {
  if (FMain.NavigationBack.empty()) return;
  // Ownership moves to this local first, so the entry outlives its removal from the list and is
  // still there for the jump at the end.
  const std::unique_ptr<TNavigationDesc> entry = std::move(FMain.NavigationBack.back());
  FMain.NavigationBack.pop_back();
  // With a picture or no editor active there is no caret to record; the jump still takes place.
  if (const TfrmEditor* editor = ActiveTextEditor())
    FMain.PushNavigationPoint(TNavigationDesc(editor->FileName, editor->SrcEditor()->CaretLine(),
                                              editor->SrcEditor()->CaretColumn()),
                              false);
  FMain.GotoFileLine(entry->FileName, entry->Line, entry->Column);
}

// Mirror of actNavigateBackExecute: it takes from the forward list and passes true instead of
// false when recording the present position.
void TMainEdit::actNavigateForwardExecute() {
  if (FMain.NavigationForward.empty()) return;
  const std::unique_ptr<TNavigationDesc> entry = std::move(FMain.NavigationForward.back());
  FMain.NavigationForward.pop_back();
  if (const TfrmEditor* editor = ActiveTextEditor())
    FMain.PushNavigationPoint(TNavigationDesc(editor->FileName, editor->SrcEditor()->CaretLine(),
                                              editor->SrcEditor()->CaretColumn()),
                              true);
  FMain.GotoFileLine(entry->FileName, entry->Line, entry->Column);
}

void TMainEdit::actNewMacroExecute() {
  FMacros.NewMacro();
}

// The state is 1 before StartRecording is called and falls back to 0 when there is no text editor
// or the start is refused. The focus then goes to the editor, so that typing lands there.
void TMainEdit::actStartRecordingMacroExecute() {
  TfrmEditor* editor = ActiveTextEditor();
  FRecordingState = 1;
  if (editor == nullptr || !FMacros.StartRecording(*editor->SrcEditor())) FRecordingState = 0;
  if (editor != nullptr) editor->SrcEditor()->setFocus();
}

void TMainEdit::actStopRecordingMacroExecute() {
  // The name is taken before the recording ends, for use in the message. The state is 0 before
  // saving, so a failed save still ends the recording.
  const std::string name = FMacros.SelectedName();
  FRecordingState = 0;
  if (!FMacros.StopRecording())
    Dialogs().ShowError("Cannot save macro", "The macro \"" + name + "\" could not be written.", "");
}

void TMainEdit::actPlayMacroExecute() {
  if (TfrmEditor* editor = ActiveTextEditor()) FMacros.PlayMacro(*editor->SrcEditor());
}

void TMainEdit::actDeleteMacroExecute() {
  FMacros.DeleteMacro();
}

// Carries a bookmark set or cleared in an editor over to the bookmarks window and the editor's own
// list, then redraws the markers. Pictures have no bookmarks and are left out.
void TMainEdit::BookmarkChanged(TfrmEditor& editor, int mark, bool set) {
  if (editor.IsPicture) return;
  const TEditorControl& control = *editor.SrcEditor();
  TfrmBookmarks& window = FMarks.Bookmarks();
  if (set) {
    const int32_t line = control.BookMarkLine(mark);
    const std::string comment = control.LineText(control.CaretLine());
    window.AddBookmark(line, mark, comment, editor.FileName);
    editor.AddBookmark(line, mark, editor.FileName, comment, false);
  } else {
    // The mark has left its line already: the row of its number tells the line.
    for (int row = 0; row < window.Rows().Count(); ++row) {
      const TBookMark& entry = window.Rows().Row(row);
      // Each file may use the same mark numbers, so the number alone does not identify a row; the
      // file name has to match as well.
      if (entry.Number != mark || !SameFileName(entry.FileName, editor.FileName)) continue;
      // The line is copied because entry refers into the list, and the removal that follows may
      // invalidate it; the second removal still needs the number.
      const int32_t line = entry.Line;
      window.RemoveBookmark(line, editor.FileName);
      editor.RemoveBookmark(line);
      break;
    }
  }
  editor.RefreshMarkers();
}

// Bookmarks and breakpoints of the editor's file follow the editor's own rule; those of the
// deleted lines go.
void TMainEdit::ShiftBookmarkEntries(const TfrmEditor& editor, int32_t first, int32_t delta) {
  TfrmBookmarks& window = FMarks.Bookmarks();
  // Runs from the last row to the first because rows are deleted on the way. Deleting row 2 of 4
  // moves row 3 down to 2, which has been visited already; going upwards would skip it.
  for (int row = window.Rows().Count() - 1; row >= 0; --row) {
    const TBookMark& mark = window.Rows().Row(row);
    if (!SameFileName(mark.FileName, editor.FileName)) continue;
    const int32_t moved = ShiftMarkerLine(mark.Line, first, delta);
    // ShiftMarkerLine answers 0 for a marker whose line was deleted. Rows with an unchanged line
    // are left untouched.
    if (moved == 0)
      window.DeleteRow(row);
    else if (moved != mark.Line)
      window.SetRowLine(row, moved);
  }
}

// Same walk as for the bookmarks, but only over rows of Type 0; other rows keep their line values.
void TMainEdit::ShiftBreakpointEntries(const TfrmEditor& editor, int32_t first, int32_t delta) {
  TfrmBreakPoints& window = FMarks.BreakPoints();
  // Breakpoint rows are matched by the file name without its folder, unlike bookmark rows, which
  // are compared with the editor's full FileName.
  const std::string shortName = ExtractFileName(editor.FileName);
  for (int row = window.Rows().Count() - 1; row >= 0; --row) {
    const TBreakPoint& point = window.Rows().Row(row);
    if (point.Type != 0 || !SameText(point.FileName, shortName)) continue;
    const auto line = static_cast<int32_t>(point.Line);
    const int32_t moved = ShiftMarkerLine(line, first, delta);
    if (moved == 0)
      window.DeleteRow(row);
    else if (moved != line)
      window.SetRowLine(row, moved);
  }
}

// Back and Forward end here. While JumpsEnabled is false the call does nothing.
void TfrmMain::GotoFileLine(const std::string& fileName, int32_t line, int32_t column) {
  if (JumpsEnabled) FFiles->SelectInFile(fileName, line, column, 0, false);
}

}  // namespace vel::ide
