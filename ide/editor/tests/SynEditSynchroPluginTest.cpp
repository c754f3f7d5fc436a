// Synchronous editing in an editor window: groups of a selected block, the edits made in every
// occurrence, the mode as one undo step, and how it ends.
#include "ide/editor/SynEditSynchroPlugin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QToolButton>

#include "ide/common/QtText.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/TokenizerThread.h"

namespace vel::ide {
namespace {

// Foo occurs four times in three spellings and Bar three times, while Once occurs a single time
// and so forms no group.
constexpr const char* SynchroText =
    "var Foo, Bar, Once: byte;\r\n"  // 1
    "begin\r\n"                      // 2
    "  Foo := foo + Bar;\r\n"        // 3
    "  Bar := FOO;\r\n"              // 4
    "end.\r\n";                      // 5

// Drives a shown editor window through key events, as a user would. Tests select a block, start
// the mode, and then compare the text, the groups and the caret.
class SynchronousEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    Editor.resize(600, 300);
    Editor.show();
    Control().SetTextBytes(SynchroText);
  }
  TEditorControl& Control() { return *Editor.SrcEditor(); }
  TSynEditSynchroPlugin& Synchro() { return Editor.SynchroPlugin(); }
  // Lines from 1, columns from 1.
  void Select(int32_t fromLine, int32_t fromColumn, int32_t toLine, int32_t toColumn) {
    // The control counts lines and columns from 0. The end column is exclusive, so (5, 5) on
    // "end." selects the line up to its break.
    Control().setSelection(fromLine - 1, fromColumn - 1, toLine - 1, toColumn - 1);
  }
  // Lets the selection reach the tokenizer and its result come back.
  bool WaitReady() {
    QCoreApplication::processEvents();
    Synchro().Tokenizer().WaitIdle();
    // A second round is needed, because the tokenizer works apart from this thread and its result
    // is taken over only when events run.
    QCoreApplication::processEvents();
    return Synchro().Ready();
  }
  // The event is delivered before sendEvent returns, so the effect of a key can be checked at
  // once.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&Control(), &press);
  }
  void Type(const QString& text) {
    // Qt's key codes for letters are those of the upper-case characters, so "y" is sent as
    // Qt::Key_Y with the text "y".
    for (QChar c : text) Key(c.toUpper().unicode(), Qt::NoModifier, QString(c));
  }
  void Shortcut() { Key(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier); }
  // Joins the text of each group with commas. The spelling is that of the first occurrence, so
  // Foo, foo and FOO show as "Foo".
  std::string Groups() {
    std::string groups;
    const TTokenContainer& container = Synchro().Tokenizer().Container();
    for (int i = 0; i < container.Count(); ++i) groups += (i > 0 ? "," : "") + container.Value(i)->Text;
    return groups;
  }

  TfrmEditor Editor;
};

TEST_F(SynchronousEditing, GroupsRepeatedIdentifiersOnly) {
  struct TCase {
    const char* Text;
    bool CaseSensitive;
    const char* Groups;  // empty: no button and the shortcut does nothing
  };
  // With case sensitivity on, the three spellings of Foo are three names that occur once each.
  // Reserved words and type names form no group even when repeated. In the fourth row x stands
  // alone once, and the x in _x does not count towards it.
  const TCase cases[] = {
      {"Foo foo FOO Once", false, "Foo"},
      {"Foo foo FOO Once", true, ""},
      {"begin BEGIN Byte byte integer Integer end End sfr SFR", false, ""},
      {"A1 a1 _x _x x", false, "A1,_x"},
      {"Alpha := Beta;", false, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Synchro().SetCaseSensitive(c.CaseSensitive);
    Control().SetTextBytes(c.Text);
    Control().selectAll();
    const bool grouped = *c.Groups != '\0';
    EXPECT_EQ(WaitReady(), grouped);
    EXPECT_EQ(Synchro().GutterButton()->isVisible(), grouped);
    Shortcut();
    EXPECT_EQ(Synchro().Active(), grouped);
    if (grouped) {
      EXPECT_EQ(Groups(), c.Groups);
    }
    // The second shortcut leaves the mode where it was on, and again does nothing where there were
    // no groups.
    Shortcut();
    EXPECT_FALSE(Synchro().Active());
  }
}

TEST_F(SynchronousEditing, EditsEveryOccurrenceAsOneUndoStep) {
  Select(1, 1, 5, 5);
  // Sent without WaitReady(), so starting the mode must not depend on the tokenizer having already
  // reported.
  Shortcut();
  ASSERT_TRUE(Synchro().Active());
  EXPECT_EQ(Groups(), "Foo,Bar");
  // Starting selects the first occurrence of the first group, which is why typing replaces the
  // name instead of adding to it.
  EXPECT_EQ(Control().SelectedBytes(), "Foo");

  Type("Xyz");  // replaces the selected occurrence, then inserts
  EXPECT_EQ(Control().LineText(1), "var Xyz, Bar, Once: byte;");
  EXPECT_EQ(Control().LineText(3), "  Xyz := Xyz + Bar;");
  EXPECT_EQ(Control().LineText(4), "  Bar := Xyz;");
  EXPECT_EQ(Control().CaretColumn(), 8);

  Key(Qt::Key_Tab);
  EXPECT_EQ(Synchro().GroupIndex(), 1);
  EXPECT_EQ(Control().SelectedBytes(), "Bar");
  Key(Qt::Key_Tab);  // wraps
  EXPECT_EQ(Synchro().GroupIndex(), 0);
  // There are two groups, so going back from group 0 wraps to group 1.
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Synchro().GroupIndex(), 1);

  Control().SetCaret(3, 10);  // the start of the second occurrence on line 3
  QCoreApplication::processEvents();
  EXPECT_EQ(Synchro().GroupIndex(), 0);
  // At the start of an occurrence Backspace would remove a character outside the name, so nothing
  // may change.
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Control().LineText(3), "  Xyz := Xyz + Bar;");
  Key(Qt::Key_Delete);
  EXPECT_EQ(Control().LineText(3), "  yz := yz + Bar;");
  EXPECT_EQ(Control().LineText(1), "var yz, Bar, Once: byte;");
  // The caret moves from 10 to 9 although the deletion was to its right, because the earlier
  // occurrence on the same line also lost a character.
  EXPECT_EQ(Control().CaretColumn(), 9);

  // One undo takes back the typing and the deletion together, and it ends the mode.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(Synchro().Active());
  EXPECT_EQ(Control().TextBytes(), SynchroText);
}

TEST_F(SynchronousEditing, CutsAndPastesInEveryOccurrence) {
  Select(3, 1, 4, 14);
  Shortcut();
  ASSERT_TRUE(Synchro().Active());
  EXPECT_EQ(Control().SelectedBytes(), "Foo");
  // The clipboard gets the name once, not once for each occurrence. The emptied occurrences must
  // still be tracked, since the paste below fills them again.
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(FromQ(QApplication::clipboard()->text()), "Foo");
  EXPECT_EQ(Control().LineText(3), "   :=  + Bar;");
  EXPECT_EQ(Control().LineText(4), "  Bar := ;");
  EXPECT_EQ(Control().LineText(1), "var Foo, Bar, Once: byte;");  // outside the block
  QApplication::clipboard()->setText("Baz");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Control().LineText(3), "  Baz := Baz + Bar;");
  EXPECT_EQ(Control().LineText(4), "  Bar := Baz;");
}

TEST_F(SynchronousEditing, EndsWhenTheCaretLeavesTheBlockOrOnEsc) {
  Select(3, 1, 4, 14);
  // Needed here because the button shows only once the groups are known, unlike the shortcut,
  // which is sent at once elsewhere.
  ASSERT_TRUE(WaitReady());
  QToolButton& button = *Synchro().GutterButton();
  EXPECT_TRUE(button.isVisible());
  button.click();
  ASSERT_TRUE(Synchro().Active());
  EXPECT_TRUE(button.isChecked());
  Control().SetCaret(1, 1);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Synchro().Active());
  EXPECT_FALSE(button.isVisible());

  Select(3, 1, 4, 14);
  Shortcut();
  ASSERT_TRUE(Synchro().Active());
  // Esc ends the mode directly from the key, with no further events to run.
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Synchro().Active());
}

// A change the mode does not make itself, such as a line break, ends it first.
TEST_F(SynchronousEditing, AnOtherChangeEndsTheMode) {
  Select(3, 1, 4, 14);
  Shortcut();
  ASSERT_TRUE(Synchro().Active());
  // The line break is sent with its text, as a real Return key would be.
  Key(Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_FALSE(Synchro().Active());
}

}  // namespace
}  // namespace vel::ide
