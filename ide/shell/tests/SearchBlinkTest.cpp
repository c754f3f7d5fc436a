// The search and editing commands of the main window as velloran builds it, on a copy of the
// shipped example, their dialogs answered as a user answers them.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <filesystem>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/debugger/windows/BreakPoints.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/search/FindInFiles.h"
#include "ide/search/FindResults.h"
#include "ide/search/GotoLine.h"
#include "ide/search/MacroEditor.h"
#include "ide/search/ReplaceDlg.h"
#include "ide/search/SearchDlg.h"
#include "ide/search/tests/ModalScript.h"
#include "ide/shell/MainEdit.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainMarks.h"
#include "ide/shell/MainSearch.h"
#include "ide/shell/MainSideWindows.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Fixture that runs the main window over a private copy of the Blink example. A test queues the
// answers to its dialogs in a TModalScript, then fires a command through Press or Trigger and
// reads the outcome from the editor. The answers have to be queued first, because the checks after
// a command expect its dialogs to be finished with.
class BlinkSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests edit and reopen the unit, so they work on a copy in a scratch folder and the
    // shipped example keeps its bytes.
    std::filesystem::copy_file(std::string(VEL_SOURCE_DIR) + "/examples/Blink/Blink.vrsc",
                               Folder.Path() + "Blink.vrsc");
    std::filesystem::create_directory(Exe.Path() + "Macros");
    // Two empty macros, put in place before the window is created. The lower case "macro2"
    // matters: the macro test expects the next new name to be Macro3, so a name differing only in
    // case has to count as taken.
    for (const char* name : {"Macro1.mac", "macro2.mac"}) WriteFileBytes(Exe.Path() + "Macros/" + name, "");
    Window = CreateMainWindow(Exe.Path(), {Folder.Path() + "Blink.vrsc"});
    Window->resize(900, 600);
    Window->show();
    Editor = Window->Files().GetActiveEditor();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use Editor
    // without checking it.
    ASSERT_NE(Editor, nullptr);
  }
  TEditorControl& Control() const { return *Editor->SrcEditor(); }
  // The main window's action that the keys trigger.
  void Press(const QKeySequence& keys) const {
    // UpdateAll runs first because the loop below goes by isEnabled, which has to reflect the
    // present caret, selection and search state.
    Window->Actions().UpdateAll();
    // The action is triggered directly and no key event is sent. A disabled action with the same
    // shortcut is passed over, and the first enabled one ends the search.
    for (QAction* action : Window->findChildren<QAction*>())
      if (action->shortcut() == keys && action->isEnabled()) return action->trigger();
    // This failure is not fatal: the test carries on, so later expectations may fail as a
    // consequence of it.
    ADD_FAILURE() << "no enabled action for " << keys.toString().toStdString();
  }
  void Trigger(const char* id) const {
    Window->Actions().UpdateAll();
    QAction* action = Window->Actions().Find(id);
    // A failed ASSERT leaves this helper alone; the calling test continues with its next
    // statement.
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
  }
  static void ClickOk(QDialog& dialog) {
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  }
  // A step that fills the Find dialog and confirms it.
  static testing::TModalScript::TStep Find(const char* text, bool fromCaret, bool backward = false) {
    // The step runs after Find has returned, so it captures by value. For the text that copies
    // just the pointer, which is enough for the string literals passed here.
    return [=](QDialog& dialog) {
      // Casting to a reference throws std::bad_cast if a different dialog opens, so steps queued
      // in the wrong order show up at once.
      auto& find = dynamic_cast<TfrmSearch&>(dialog);
      find.cbSearchText->setEditText(text);
      // Unchecked, the search starts at an end of the text: the beginning when going forward, the
      // end when going backward.
      find.cbSearchFromCursor->setChecked(fromCaret);
      (backward ? find.rbBackward : find.rbForward)->setChecked(true);
      ClickOk(dialog);
    };
  }
  static testing::TModalScript::TStep Answer(int result) {
    return [result](QDialog& dialog) { dynamic_cast<TfrmReplaceDlg&>(dialog).Button(result)->click(); };
  }
  // Line and column, both counted from 1. After a forward match the caret is behind the last
  // character, after a backward match it is on the first.
  std::pair<int, int> Caret() const { return {Control().CaretLine(), Control().CaretColumn()}; }

  vel::testing::TScratchFolder Exe, Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  // Declared after the folders and the dialog scope, so it is destroyed before them and the window
  // closes while its files and the recording dialogs still exist.
  std::unique_ptr<TfrmMain> Window;
  // Not owned. Control and Caret read through it, so a test that moves on to another file has to
  // point it there first.
  TfrmEditor* Editor = nullptr;
};

TEST_F(BlinkSearch, FindStartsAtTheTextsEndsAndFindNextFollowsTheCaret) {
  Control().SetCaret(10, 1);
  testing::TModalScript script;
  script.Then(Find("PORTB", false));
  Press(QKeySequence(Qt::CTRL | Qt::Key_F));
  EXPECT_EQ(Caret(), std::make_pair(3, 29));  // the comment's, not line 10's
  EXPECT_EQ(Control().SelectedBytes(), "PORTB");
  Press(QKeySequence(Qt::Key_F3));
  EXPECT_EQ(Caret(), std::make_pair(7, 8));
  Press(QKeySequence(Qt::Key_F3));
  EXPECT_EQ(Caret(), std::make_pair(10, 10));
  // Find Previous turns Find Next backwards too.
  Press(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  EXPECT_EQ(Caret(), std::make_pair(7, 3));
  Press(QKeySequence(Qt::Key_F3));
  EXPECT_EQ(Caret(), std::make_pair(3, 24));
  EXPECT_TRUE(Dialogs.Calls().empty());

  // Two answers for two openings of the dialog. The lower case "portb" still has to match PORTB.
  script.Then(Find("portb", false, true)).Then(Find("xyz", true));
  Press(QKeySequence(Qt::CTRL | Qt::Key_F));
  EXPECT_EQ(Caret(), std::make_pair(10, 18));  // backwards from the end: the last one
  Press(QKeySequence(Qt::CTRL | Qt::Key_F));
  // The message goes to the recording dialogs, so it needs no step in the script, and the empty
  // list checked earlier makes this the first call.
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Kind, "ShowError");
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Text not found.");
  EXPECT_EQ(Dialogs.Calls()[0].Content, "'xyz' was not found");
  EXPECT_EQ(Dialogs.Calls()[0].Details, "'xyz' was not found");
  EXPECT_TRUE(script.Done());
}

// Typed into the text control, as a user types.
void TypeIntoBlink(TEditorControl& control, std::string_view text) {
  for (const char c : text) {
    // The character serves as key code and as text. Qt's letter keys have the codes of the
    // capitals, so for "end" it is the text that names the letter.
    QKeyEvent press(QEvent::KeyPress, c, Qt::NoModifier, QString(QChar(c)));
    QCoreApplication::sendEvent(&control, &press);
  }
}

TEST_F(BlinkSearch, IncrementalSearchHandsItsTextToFindNext) {
  const std::string original = Control().TextBytes();
  // Both starting states are needed: the search makes the control read-only while it runs, and
  // only a control that was read-only before shows that the old state is restored and not simply
  // cleared.
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only" : "writable");
    Control().setReadOnly(readOnly);
    Control().SetCaret(5, 1);
    Press(QKeySequence(Qt::CTRL | Qt::Key_E));
    ASSERT_TRUE(Editor->IncrementalSearch);
    EXPECT_TRUE(Control().isReadOnly());
    TypeIntoBlink(Control(), "POR");
    EXPECT_EQ(Control().SelectedBytes(), "POR");
    EXPECT_EQ(Caret(), std::make_pair(7, 6));
    Press(QKeySequence(Qt::Key_F3));
    EXPECT_FALSE(Editor->IncrementalSearch);
    EXPECT_EQ(Control().SelectedBytes(), "POR");
    EXPECT_EQ(Caret(), std::make_pair(10, 8));
    EXPECT_EQ(Control().isReadOnly(), readOnly);
    // The typed letters went to the search and none of them into the text, even where the control
    // was writable before.
    EXPECT_EQ(Control().TextBytes(), original);
  }
  // Ctrl+E again ends the search; Find Previous during one finds its match again.
  Control().setReadOnly(false);
  Control().SetCaret(11, 1);
  Press(QKeySequence(Qt::CTRL | Qt::Key_E));
  TypeIntoBlink(Control(), "end");
  EXPECT_EQ(Caret(), std::make_pair(12, 6));
  Press(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  EXPECT_TRUE(Editor->IncrementalSearch);
  EXPECT_EQ(Caret(), std::make_pair(12, 6));
  Press(QKeySequence(Qt::CTRL | Qt::Key_E));
  EXPECT_FALSE(Editor->IncrementalSearch);
  EXPECT_FALSE(Control().isReadOnly());
  EXPECT_TRUE(Dialogs.Calls().empty());
}

TEST_F(BlinkSearch, ReplaceAsksForEachInstanceAndSumsUp) {
  const std::string original = Control().TextBytes();
  // Declared before the script, whose summary step writes to it through a reference.
  std::string summary;
  const auto replace = [](QDialog& dialog) {
    auto& replace = dynamic_cast<TfrmReplace&>(dialog);
    replace.cbSearchText->setEditText("PORTB");
    replace.cbReplaceText->setEditText("LATB");
    replace.cbSearchFromCursor->setChecked(false);
    ClickOk(dialog);
  };
  const auto readSummary = [&](QDialog& dialog) {
    auto& prompt = dynamic_cast<TfrmReplaceDlg&>(dialog);
    // Mode 0 tells the closing summary from the questions, which use the same dialog class.
    EXPECT_EQ(prompt.Mode(), 0);
    summary = FromQ(prompt.lblContent()->text());
    prompt.Button(rdCancel)->click();
  };
  testing::TModalScript script;
  // One step per dialog in the order they open: the Replace dialog, the question for the first
  // instance, the summary. Cancelling still brings up the summary, with one instance found and
  // none replaced.
  script.Then(replace).Then(Answer(rdCancel)).Then(readSummary);
  Press(QKeySequence(Qt::CTRL | Qt::Key_R));
  EXPECT_EQ(summary, "Found 1, replaced 0 instances.");
  EXPECT_EQ(Control().TextBytes(), original);

  script.Then(replace)
      .Then([](QDialog& dialog) {
        EXPECT_EQ(dynamic_cast<TfrmReplaceDlg&>(dialog).lblInstruction()->text(),
                  "Do you want to replace this instance of 'PORTB'?");
        // Answer builds a step and it is run here on the spot, so that the check and the click use
        // the same dialog. Queued separately, the click would wait for the next one.
        Answer(rdNo)(dialog);
      })
      .Then(Answer(rdYesToAll))
      .Then(readSummary);
  Press(QKeySequence(Qt::CTRL | Qt::Key_R));
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(summary, "Found 4, replaced 3 instances.");
  EXPECT_EQ(Caret(), std::make_pair(7, 7));  // after the instance answered with "Yes to all"
  EXPECT_EQ(Control().LineText(10), "    LATB := not LATB;");
  EXPECT_NE(Control().LineText(3).find("PORTB"), std::string::npos);
  // A single undo has to bring back all three replacements.
  Trigger("actUndo");
  EXPECT_EQ(Control().TextBytes(), original);
}

TEST_F(BlinkSearch, FindInFilesListsTheLineAndGotoAndNavigationReturn) {
  testing::TModalScript script;
  script.Then([&](QDialog& dialog) {
    auto& find = dynamic_cast<TfrmFindInFiles&>(dialog);
    find.ComboBoxTextToFind->setEditText("Delay_ms");
    find.WhereButtons[TfrmFindInFiles::wsDirectories]->setChecked(true);
    find.ComboBoxPath->setEditText(QString::fromStdString(Folder.Path()));
    find.ComboBoxMask->setEditText("*.vrsc");
    ClickOk(dialog);
  });
  Press(QKeySequence(Qt::ALT | Qt::Key_F3));
  TfrmFindResults& results = Window->Search().FindResults();
  ASSERT_EQ(results.Count(), 1);
  const QTreeWidgetItem* row = results.SearchResults()->topLevelItem(0);
  // Line and column of the match; four blanks come before Delay_ms, so it starts in column 5.
  EXPECT_EQ(row->text(0), "11/5");
  EXPECT_EQ(row->text(1), "    Delay_ms(250);");
  EXPECT_EQ(row->text(2), QString::fromStdString(Folder.Path() + "Blink.vrsc"));
  EXPECT_EQ(results.Status()->text(), "1 match");
  EXPECT_TRUE(results.ContextView()->toPlainText().contains("Delay_ms(250);"));
  // Refresh Search runs the same search over the open files and over the current one.
  for (const int where : {TfrmFindInFiles::wsOpenFiles, TfrmFindInFiles::wsCurrentFile}) {
    // Only the place to search is changed. The dialog keeps the text from the first search and is
    // not opened again, so no step is queued.
    Window->Search().FindInFilesDialog().WhereButtons[where]->setChecked(true);
    Trigger("actFindInFilesAgain");
    ASSERT_EQ(results.Count(), 1) << where;
    EXPECT_EQ(results.SelectedRow(), 0);
  }
  Control().SetCaret(1, 1);
  results.GotoButton()->click();
  // Delay_ms has eight characters from column 5, so the caret ends in column 13.
  EXPECT_EQ(Caret(), std::make_pair(11, 13));
  EXPECT_EQ(Control().SelectedBytes(), "Delay_ms");

  Control().SetCaret(2, 1);
  script.Then([](QDialog& dialog) {
    dynamic_cast<TfrmGotoLine&>(dialog).LineEdit()->setValue(11);
    ClickOk(dialog);
  });
  Press(QKeySequence(Qt::CTRL | Qt::Key_G));
  EXPECT_EQ(Caret(), std::make_pair(11, 1));
  Press(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Left));
  EXPECT_EQ(Caret(), std::make_pair(2, 1));
  Press(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Right));
  EXPECT_EQ(Caret(), std::make_pair(11, 1));
  EXPECT_TRUE(Window->NavigationForward.empty());
  EXPECT_EQ(Window->NavigationBack.size(), 1u);
}

TEST_F(BlinkSearch, EditorsMacrosAndBreakpointsFollowTheCommands) {
  std::string lines;
  for (int i = 1; i <= 30; ++i) lines += Joined("line ", std::to_string(i)) + "\n";
  WriteFileBytes(Folder.Path() + "Long.vrsc", lines);
  ASSERT_EQ(Window->OpenFile(Folder.Path() + "Long.vrsc"), true);
  TfrmEditor* longEditor = Window->Files().GetActiveEditor();
  ASSERT_NE(longEditor, Editor);
  Press(QKeySequence(Qt::CTRL | Qt::Key_Tab));
  EXPECT_EQ(Window->Files().GetActiveEditor(), Editor);  // the last wraps to the first
  Press(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Tab));
  EXPECT_EQ(Window->Files().GetActiveEditor(), longEditor);

  // Breakpoints on lines 5, 7 and 19; lines 5 to 9 go.
  TfrmBreakPoints& points = Window->Marks().BreakPoints();
  for (int line : {5, 7, 19}) {
    // The breakpoint window and the editor each keep their own record, so both are set here and
    // both are checked after the deletion.
    points.ToggleBreakpoint("Long.vrsc", line, line);
    longEditor->ToggleBreakpoint(line);
  }
  TEditorControl& text = *longEditor->SrcEditor();
  text.setSelection(4, 0, 9, 0);
  Trigger("actDelete");
  EXPECT_EQ(text.LineText(5), "line 10");
  ASSERT_EQ(points.Rows().Count(), 1);
  // Five lines are gone, so the breakpoint on 19 moves to 14; those on 5 and 7 disappear with
  // their lines.
  EXPECT_EQ(points.Rows().Row(0).Line, 14);
  EXPECT_EQ(points.Rows().Caption(0), "14");
  EXPECT_EQ(longEditor->FindBreakpoint(14), 14);

  // A new macro beside Macro1 and macro2; recorded typing plays back as one undo step.
  // One "Macros" page holds the list and the macro actions; "Macro Editor" shows it.
  TfrmMacroEditor& macros = Window->SideWindows().MacroEditor();
  const QList<QDockWidget*> docks = Window->findChildren<QDockWidget*>("{22FAB700-E364-47B6-8C95-603B22AEAF86}");
  ASSERT_EQ(docks.size(), 1);
  EXPECT_EQ(docks[0]->windowTitle(), "Macros");
  EXPECT_EQ(docks[0]->widget(), &macros);
  Trigger("actViewMacroEditor");
  EXPECT_TRUE(docks[0]->isVisible());
  const QToolBar* tools = macros.findChild<QToolBar*>();
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->actions().size(), 5);
  EXPECT_TRUE(tools->actions().contains(Window->Actions().Find("actPlayMacro")));
  Trigger("actNewMacro");
  EXPECT_EQ(macros.SelectedName(), "Macro3");
  text.SetCaret(1, 1);
  Trigger("actStartRecordingMacro");
  EXPECT_EQ(Window->Edit().RecordingState(), 1);
  for (const char* key : {"a", "b"}) {
    // The key code is worked out from the capital, so 'b' gives Key_A + 1, which is Key_B, while
    // the text stays lower case.
    QKeyEvent press(QEvent::KeyPress, key[0] - 'a' + Qt::Key_A, Qt::NoModifier, key);
    QCoreApplication::sendEvent(&text, &press);
  }
  Trigger("actStopRecordingMacro");
  EXPECT_EQ(Window->Edit().RecordingState(), 0);
  EXPECT_EQ(text.LineText(1), "abline 1");
  text.SetCaret(2, 1);
  Trigger("actPlayMacro");
  EXPECT_EQ(text.LineText(2), "abline 2");
  Trigger("actUndo");
  EXPECT_EQ(text.LineText(2), "line 2");
  EXPECT_EQ(text.LineText(1), "abline 1");

  // Title case of the selection.
  text.SetCaret(3, 1);
  text.setSelection(2, 0, 2, 6);
  Trigger("actDoTitleCase");
  EXPECT_EQ(text.LineText(3), "Line 3");

  // A recording whose editor closes is dropped: nothing is written.
  const std::string recorded = Exe.Path() + "Macros/Macro3.mac";
  std::string before;
  ASSERT_TRUE(ReadFileBytes(recorded, before));
  Trigger("actStartRecordingMacro");
  Window->Files().CloseEditor(Folder.Path() + "Long.vrsc");
  // Trigger also asserts that the command is enabled, so stopping has to remain possible after the
  // recorded editor has closed.
  Trigger("actStopRecordingMacro");
  EXPECT_EQ(Window->Edit().RecordingState(), 0);
  ASSERT_FALSE(Dialogs.Calls().empty());
  EXPECT_EQ(Dialogs.Calls().back().Instruction, "Cannot save macro");
  std::string after;
  ASSERT_TRUE(ReadFileBytes(recorded, after));
  EXPECT_EQ(after, before);
}

// A line with tabs on disk: the editor shows each tab as blanks, and the match is found, listed
// and selected at the editor's column, whether the file was open or not.
TEST_F(BlinkSearch, FindInFilesSelectsTheMatchOnALineWithTabs) {
  // Limit occurs twice on the line, yet one row is expected: the results list the line once, at
  // its first match.
  WriteFileBytes(Folder.Path() + "Tabbed.vrsc", "unit Tabbed;\n\tconst\tLimit = 3;\t{ Limit }\nend.\n");
  testing::TModalScript script;
  const auto search = [&](QDialog& dialog) {
    auto& find = dynamic_cast<TfrmFindInFiles&>(dialog);
    find.ComboBoxTextToFind->setEditText("Limit");
    find.WhereButtons[TfrmFindInFiles::wsDirectories]->setChecked(true);
    find.ComboBoxPath->setEditText(QString::fromStdString(Folder.Path()));
    find.ComboBoxMask->setEditText("*.vrsc");
    ClickOk(dialog);
  };
  for (int pass = 0; pass < 2; ++pass) {  // the file closed, then open
    script.Then(search);
    Press(QKeySequence(Qt::ALT | Qt::Key_F3));
    TfrmFindResults& results = Window->Search().FindResults();
    ASSERT_EQ(results.Count(), 1);
    // Each tab stands for eight blanks, not for a jump to the next tab stop: 8 + 5 for "const" + 8
    // is 21, so Limit starts in column 22. With stops every eight columns it would be 17.
    EXPECT_EQ(results.SearchResults()->topLevelItem(0)->text(0), "2/22") << pass;
    results.SelectRow(0);
    results.GotoButton()->click();
    // The first pass opens the file through the Goto button, so Editor is pointed at it before
    // Control and Caret are read. It then stays open for the second pass.
    Editor = Window->Files().GetActiveEditor();
    ASSERT_NE(Editor, nullptr);
    EXPECT_TRUE(EndsText("Tabbed.vrsc", Editor->FileName));
    EXPECT_EQ(Control().SelectedBytes(), "Limit") << pass;
    EXPECT_EQ(Caret(), std::make_pair(2, 27)) << pass;
  }
}

}  // namespace
}  // namespace vel::ide
