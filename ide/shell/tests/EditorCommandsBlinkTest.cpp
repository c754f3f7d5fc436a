// Editor commands in the main window as velloran builds it, on a copy of the shipped example:
// the keys reach the editor's own handling and the file is saved by the action bound to Ctrl+S.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <filesystem>

#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Drives one editor of a real main window with synthetic key events and compares its text with the
// file on disk. SetUp copies the example into a scratch folder and opens the copy, so saving
// leaves the shipped source alone. A test takes the original bytes from Disk(), edits through
// Key() and saves through the action that ShortcutAction() finds. The expected text is derived
// from those original bytes, so it follows the example except where a test names a line or column.
class BlinkEditorCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(VEL_SOURCE_DIR) + "/examples/Blink/Blink.vrsc",
                               Folder.Path() + "Blink.vrsc");
    Window = CreateMainWindow(Exe.Path(), {Folder.Path() + "Blink.vrsc"});
    Window->resize(900, 600);
    Window->show();
    Editor = Window->Files().GetActiveEditor();
    ASSERT_NE(Editor, nullptr);
  }
  std::string Disk() const {
    std::string bytes;
    ReadFileBytes(Folder.Path() + "Blink.vrsc", bytes);
    return bytes;
  }
  // sendEvent returns after the editor has handled the press, so callers can check the text on the
  // next line. No release is sent.
  void Key(int key, Qt::KeyboardModifiers modifiers, const QString& text) const {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(Editor->SrcEditor(), &press);
  }
  // The main window's action that the shortcut triggers.
  QAction* ShortcutAction(const QKeySequence& keys) const {
    // Must come before the search: a match that is still disabled is passed over, and the caller
    // would get null.
    Window->Actions().UpdateAll();
    for (QAction* action : Window->findChildren<QAction*>())
      if (action->shortcut() == keys && action->isEnabled()) return action;
    return nullptr;
  }

  // Members are destroyed in reverse order, so the window goes first, while its folders and the
  // dialog recorder still exist.
  vel::testing::TScratchFolder Exe, Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
  TfrmEditor* Editor = nullptr;
};

TEST_F(BlinkEditorCommands, CtrlSlashCommentsTheCaretLineAndCtrlSSavesIt) {
  const std::string original = Disk();
  TEditorControl& control = *Editor->SrcEditor();
  ASSERT_EQ(control.LineText(7), "  PORTB := 0;");
  control.SetCaret(7, 5);
  Key(Qt::Key_Slash, Qt::ControlModifier, "/");
  EXPECT_EQ(control.LineText(7), "//  PORTB := 0;");
  EXPECT_EQ(control.CaretLine(), 8);
  EXPECT_TRUE(Editor->IsModified());
  EXPECT_EQ(Disk(), original);

  QAction* save = ShortcutAction(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_NE(save, nullptr);
  save->trigger();
  EXPECT_FALSE(Editor->IsModified());
  std::string expected = original;
  expected.insert(expected.find("  PORTB := 0;"), "//");
  EXPECT_EQ(Disk(), expected);
}

TEST_F(BlinkEditorCommands, SynchronousEditRenamesThePortAsOneUndoStep) {
  const std::string original = Disk();
  TEditorControl& control = *Editor->SrcEditor();
  control.setSelection(5, 0, 12, 0);  // lines 6 to 12
  Key(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier, {});
  // Qt's key codes for capital letters equal their character codes, so each char serves as both
  // key and text.
  for (const char c : std::string("LATB")) Key(c, Qt::NoModifier, QString(QChar(c)));
  const std::string renamed = StringReplaceAll(original, "PORTB :=", "LATB :=");
  ASSERT_EQ(control.TextBytes(), StringReplaceAll(renamed, "not PORTB", "not LATB"));
  EXPECT_NE(control.TextBytes().find("TRISB := 0;"), std::string::npos);

  // A single undo has to take back all four typed letters in every renamed place.
  Key(Qt::Key_Z, Qt::ControlModifier, {});
  EXPECT_EQ(control.TextBytes(), original);

  // Read after the undo, because the comment key acts on whichever line the undo left the caret.
  const int32_t line = control.CaretLine();
  const std::string caretLine = control.LineText(line);
  Key(Qt::Key_Slash, Qt::ControlModifier, "/");
  EXPECT_EQ(control.LineText(line), "//" + caretLine);
  QAction* save = ShortcutAction(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_NE(save, nullptr);
  save->trigger();
  EXPECT_EQ(Disk(), control.TextBytes());
  std::string expected = original;
  // With the line break in the search, a longer line that merely begins with the same text does
  // not match.
  expected.insert(expected.find(caretLine + "\n"), "//");
  EXPECT_EQ(Disk(), expected);
}

}  // namespace
}  // namespace vel::ide
