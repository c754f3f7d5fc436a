// The USART terminal in the real main window: Ctrl+T shows its page, hiding the page closes the
// port, the log and the repeats, and its settings outlive a restart while the port does not.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainTerminal.h"
#include "ide/shell/tests/MenuPath.h"
#include "ide/tools/TerminalForm.h"
#include "ide/tools/tests/FileText.h"
#include "ide/tools/tests/PseudoTerminal.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Members are destroyed in reverse order, so Window goes first, while the dialogs scope and both
// scratch folders still exist. Page belongs to Window and is only borrowed; Start must look it up
// again for each new window.
class TerminalPage : public ::testing::Test {
 protected:
  void Start() {
    Window = CreateMainWindow(Exe.Path());
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get(), vel::testing::StateWaitMs));
    Page = Window->findChild<QDockWidget*>("{7541D8A8-547B-4232-BF83-1F75940EB1B9}");
    ASSERT_NE(Page, nullptr);
  }
  // The old window is destroyed before Start creates the next one, so the two never overlap. Both
  // get the same Exe folder, which is how settings pass from one to the other. Widget pointers
  // taken before this call are invalid after it.
  void Restart() {
    Window->close();
    Window.reset();
    Start();
  }
  // Actions are refreshed first because Qt does not fire the shortcut of a disabled action. The
  // key toggles the page, so the tests use this both to show and to hide it.
  void PressCtrlT() {
    Window->Actions().UpdateAll();
    QTest::keyClick(Window.get(), Qt::Key_T, Qt::ControlModifier);
    vel::testing::ProcessPendingEvents();
  }
  template <typename T>
  T* Child(const char* name) const {
    T* child = Page->findChild<T*>(name);
    // EXPECT and not ASSERT, since ASSERT can only be used in functions returning void.
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  void Click(const char* name) { QTest::mouseClick(Child<QAbstractButton>(name), Qt::LeftButton); }
  // Sends key presses instead of calling setText, because QLineEdit emits textEdited only for user
  // input. Delete clears the old text even when the new text is empty.
  void Type(QLineEdit* edit, const std::string& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, ToQ(text));
  }
  // Reads the port's state from the user's side: the port counts as open while Disconnect can be
  // pressed.
  bool Open() const { return Child<QPushButton>("DisconnectBtn")->isEnabled(); }

  vel::testing::TScratchFolder Exe;
  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
  QDockWidget* Page = nullptr;
};

TEST_F(TerminalPage, HidingThePageClosesPortLogAndRepeats) {
  Start();
  EXPECT_FALSE(Page->isVisible());
  QAction* item = testing::MenuItem(*Window, {"Tools", "USART Terminal"});
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+T"));
  PressCtrlT();
  ASSERT_TRUE(Page->isVisible());
  EXPECT_EQ(Page->windowTitle(), " Quarnex Usart Terminal");
  EXPECT_EQ(Page->widget()->property("HelpKeyword").toString(), "Terminal");

  // The test keeps one end of the pseudo terminal and plays the board; the page opens the other
  // end by its path.
  const testing::TPty pty;
  ASSERT_FALSE(pty.SlavePath.empty());
  Type(Child<QComboBox>("PortCombo")->lineEdit(), pty.SlavePath);
  const std::string log = Folder.Path() + "terminal.log";
  Type(Child<QLineEdit>("LogFileEdit"), log);
  Type(Child<QLineEdit>("SendEdit"), "R");
  // No send button is pressed in this test, so each "R" that reaches the board comes from the
  // repeats.
  QTest::mouseClick(Child<QCheckBox>("RepeatSendingCheckBox"), Qt::LeftButton);
  Click("ConnectBtn");
  ASSERT_TRUE(Open());
  Click("LogToFileBtn");
  ASSERT_EQ(Child<QPushButton>("LogToFileBtn")->text(), "Stop Logging");
  pty.Write("x");
  // The byte travels through the port asynchronously, so the test waits until it is displayed
  // before going on to hide the page and read the log.
  ASSERT_TRUE(vel::testing::WaitForState(
      [&] { return Child<QPlainTextEdit>("RcvMemo")->toPlainText().contains('x'); }));
  // The repeats reach the board while the page shows.
  std::string repeats = pty.Read(1);
  EXPECT_EQ(repeats, "R");

  PressCtrlT();
  EXPECT_FALSE(Page->isVisible());
  EXPECT_FALSE(Open());
  EXPECT_EQ(Child<QPushButton>("LogToFileBtn")->text(), "Start Logging");
  // The log holds a line break and the received "x"; the "R" sent in the meantime is not in it.
  EXPECT_EQ(testing::FileText(log), "\r\nx");
  // Takes out the repeats already buffered when the port closed. Without this the next read could
  // return an old "R" and fail although the repeats had stopped.
  pty.Read(4096, std::chrono::milliseconds(50));
  EXPECT_EQ(pty.Read(1, std::chrono::milliseconds(1500)), "");

  // Esc in the page hides it the same way.
  PressCtrlT();
  ASSERT_TRUE(Page->isVisible());
  // Connects without typing the port again, so the hidden page must have kept its name.
  Click("ConnectBtn");
  ASSERT_TRUE(Open());
  // The key goes to an edit inside the page, not to the page itself.
  QTest::keyClick(Child<QLineEdit>("SendEdit"), Qt::Key_Escape);
  EXPECT_FALSE(Page->isVisible());
  EXPECT_FALSE(Open());
}

TEST_F(TerminalPage, SettingsSurviveARestartAndThePortDoesNot) {
  Start();
  PressCtrlT();
  ASSERT_TRUE(Page->isVisible());
  Type(Child<QLineEdit>("SendEdit"), "AT");
  QTest::mouseClick(Child<QCheckBox>("AppendNewLineCheckBox"), Qt::LeftButton);
  QComboBox* baud = Child<QComboBox>("BaudCombo");
  baud->setFocus();
  // One step down from the rate a fresh settings folder starts with. The ASSERT below makes sure
  // the choice really changed before it is compared after the restart.
  QTest::keyClick(baud, Qt::Key_Down);
  ASSERT_EQ(baud->currentText(), "14400 bps");
  Type(Child<QComboBox>("PortCombo")->lineEdit(), "/dev/pts/77");
  Restart();
  // Checked before Ctrl+T is pressed again, so the values must be in place once the window is
  // created. The baud combo is looked up anew because the earlier pointer died with the old
  // window.
  EXPECT_EQ(Child<QLineEdit>("SendEdit")->text(), "AT");
  EXPECT_TRUE(Child<QCheckBox>("AppendNewLineCheckBox")->isChecked());
  EXPECT_EQ(Child<QComboBox>("BaudCombo")->currentText(), "14400 bps");
  PressCtrlT();
  EXPECT_NE(Child<QComboBox>("PortCombo")->currentText(), "/dev/pts/77");
  // The combo alone could hide a stored port by ignoring it, so the settings file is searched too.
  EXPECT_EQ(testing::FileText(Exe.Path() + "settings.ini").find("/dev/pts/77"), std::string::npos);
}

}  // namespace
}  // namespace vel::ide
