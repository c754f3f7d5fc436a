// The comment and indentation commands on an editor's text, and their keys.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

#include "ide/common/QtText.h"
#include "ide/common/tests/QtTestApp.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"

namespace vel::ide {
namespace {

constexpr const char* CommandsText =
    "begin\r\n"          // 1
    "  A := 1;\r\n"      // 2
    "    //B := 2;\r\n"  // 3
    "  C := 3;\r\n"      // 4
    "end.\r\n";          // 5

class EditorCommands : public ::testing::Test {
 protected:
  void SetUp() override { Control().SetTextBytes(CommandsText); }
  TEditorControl& Control() { return *Editor.SrcEditor(); }
  void Select(int32_t lineFrom, int32_t columnFrom, int32_t lineTo, int32_t columnTo) {
    // The tests count lines and columns from one, as SetCaret does, while setSelection counts from
    // zero.
    Control().setSelection(lineFrom - 1, columnFrom - 1, lineTo - 1, columnTo - 1);
  }
  void Undo() { Control().undo(); }
  void Key(int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    // sendEvent delivers the key before it returns, so its effect can be checked on the next line.
    QCoreApplication::sendEvent(&Control(), &press);
  }

  TfrmEditor Editor;
};

TEST_F(EditorCommands, CommentsBySelectionAndStyle) {
  Select(2, 1, 3, 1);  // line 2 with its line break
  Editor.CommentSelection();
  EXPECT_EQ(Control().LineText(2), "{A := 1;}    //B := 2;");
  Undo();
  EXPECT_EQ(Control().TextBytes(), CommandsText);

  Editor.SetCommentStyle(1);
  // Style 1 marks whole lines, and the slashes go in front of the indentation.
  Select(2, 1, 4, 10);
  Editor.CommentSelection();
  EXPECT_EQ(Control().LineText(2), "//  A := 1;");
  EXPECT_EQ(Control().LineText(4), "//  C := 3;");
  Undo();

  // Style 9 does not exist and falls back to 0, the braces. With no selection the caret line still
  // gets slashes, whatever the style.
  Editor.SetCommentStyle(9);
  EXPECT_EQ(Editor.CommentStyle, 0);
  Control().SetCaret(4, 3);
  Editor.CommentSelection();
  EXPECT_EQ(Control().LineText(4), "//  C := 3;");
}

TEST_F(EditorCommands, UncommentKeepsTextOutsideTheMarks) {
  Control().SetTextBytes("a; {b;} c;\r\n");
  // The text has ten characters, so column 11 selects up to its end but not the line break.
  Select(1, 1, 1, 11);
  Editor.UncommentSelection();
  EXPECT_EQ(Control().LineText(1), "a; b; c;");

  Control().SetTextBytes(CommandsText);
  Control().SetCaret(3, 8);
  Editor.UncommentSelection();
  // Uncommenting without a selection drops the four leading blanks together with the slashes.
  // Toggling the same line with Ctrl+Slash keeps them.
  EXPECT_EQ(Control().LineText(3), "B := 2;");
  Undo();
  EXPECT_EQ(Control().TextBytes(), CommandsText);
}

TEST_F(EditorCommands, CtrlSlashTogglesTheCaretLineAndMovesDown) {
  int changes = 0;
  Editor.OnTextChanged = [&changes](TfrmEditor&) { ++changes; };
  Control().SetCaret(2, 5);
  Key(Qt::Key_Slash, Qt::ControlModifier);
  EXPECT_EQ(Control().LineText(2), "//  A := 1;");
  EXPECT_EQ(Control().CaretLine(), 3);
  EXPECT_EQ(Control().CaretColumn(), 1);
  EXPECT_GT(changes, 0);
  Key(Qt::Key_Slash, Qt::ControlModifier);
  EXPECT_EQ(Control().LineText(3), "    B := 2;");
}

TEST_F(EditorCommands, TabIndentsTheSelectedLinesAsOneUndoStep) {
  Control().setIndentationWidth(2);
  Select(2, 3, 4, 1);  // ends in the first column of line 4: lines 2 and 3
  Key(Qt::Key_Tab, Qt::NoModifier);
  EXPECT_EQ(Control().LineText(2).substr(0, 5), "    A");
  EXPECT_EQ(Control().LineText(3).substr(0, 7), "      /");
  EXPECT_EQ(Control().LineText(4), "  C := 3;");
  EXPECT_TRUE(Control().hasSelectedText());
  // One undo has to restore both lines, so indenting may not leave one step for each line.
  Undo();
  EXPECT_EQ(Control().TextBytes(), CommandsText);

  Select(2, 3, 3, 4);
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Control().LineText(2), "A := 1;");
  EXPECT_EQ(Control().LineText(3), "  //B := 2;");
  Undo();
  EXPECT_EQ(Control().TextBytes(), CommandsText);
}

}  // namespace
}  // namespace vel::ide

namespace vel::ide {
namespace {

class IncrementalSearching : public EditorCommands {
 protected:
  void Type(const QString& text) {
    for (QChar c : text) {
      // Qt's key codes for Latin letters are those of the capitals, so the code is taken from the
      // upper case form while the event text keeps the typed case.
      QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(&Control(), &press);
    }
  }
  std::string Message() const { return FromQ(Editor.SearchMessage()->text()); }
};

TEST_F(IncrementalSearching, FindsFromTheCaretLineAndKeepsTheLastMatch) {
  Control().SetCaret(2, 5);
  Editor.SetIncrementalSearch(true);
  // The text is locked during the search, so typed characters extend the search text and do not
  // end up in the source.
  EXPECT_TRUE(Control().isReadOnly());
  Type("c :");
  EXPECT_EQ(Control().SelectedBytes(), "C :");
  EXPECT_EQ(Control().CaretLine(), 4);
  EXPECT_EQ(Editor.IncrementalText, "c :");
  EXPECT_EQ(Message(), "Finding Text: <b>c :</b>");

  Type("x");  // unfound: the previous match stays
  EXPECT_EQ(Editor.IncrementalText, "c :");
  EXPECT_EQ(Control().SelectedBytes(), "C :");
  EXPECT_NE(Message().find("Not found"), std::string::npos);
  EXPECT_EQ(Control().TextBytes(), CommandsText);

  // The unfound x was never kept, so Backspace removes the colon and leaves "c ".
  Key(Qt::Key_Backspace, Qt::NoModifier);
  EXPECT_EQ(Editor.IncrementalText, "c ");
  Key(Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(Editor.IncrementalSearch);
  EXPECT_FALSE(Control().isReadOnly());
  EXPECT_FALSE(Editor.SearchMessage()->isVisible());
}

TEST_F(IncrementalSearching, AReadOnlyTextStaysReadOnly) {
  Control().SetTextBytes("if a<b then\r\n");
  Control().setReadOnly(true);
  Editor.SetIncrementalSearch(true);
  Type("<b");
  // The message is shown as rich text, so a typed "<" must be escaped or it would be read as the
  // start of a tag.
  EXPECT_EQ(Message(), "Finding Text: <b>&lt;b</b>");
  // The text holds "<b" but not "<b>", so the message keeps the last match and adds the notice.
  Type(">");
  EXPECT_EQ(Message(), "Finding Text: <b>&lt;b</b><br><font color=\"red\"><b>Not found</b></font>");
  EXPECT_EQ(Control().TextBytes(), "if a<b then\r\n");
  // Ending the search restores the read-only state from before it began and does not simply unlock
  // the text.
  Editor.SetIncrementalSearch(false);
  EXPECT_TRUE(Control().isReadOnly());
}

}  // namespace
}  // namespace vel::ide
