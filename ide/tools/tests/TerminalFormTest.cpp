// The terminal window driven as the user drives it: over a port in memory, and over the real
// serial-port layer on a pseudo-terminal whose master side stands for the board.
#include "ide/tools/TerminalForm.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ide/common/QtText.h"
#include "ide/common/tests/QtTestApp.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/tools/tests/FakeSerialPort.h"
#include "ide/tools/tests/FileText.h"
#include "ide/tools/tests/PseudoTerminal.h"
#include "platform/IniFile.h"
#include "tests/support/StateWait.h"

namespace vel::ide {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test builds the window with `Create`, then works its widgets, found by object name, with
// mouse and key events, and reads the outcome back from buttons and memos. Built without a port,
// the window opens the pseudo-terminal path typed into its combo, and the test acts as the board
// at the master side. Built with a fake port, the window owns it and the test keeps a reference to
// set failures and read what was written. `Create` has to come first, as the helpers look into
// `Form`. Bytes and errors arrive through the event loop, so their effects are waited for with
// `WaitFor`.
class TerminalFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the folders of different tests apart; what an aborted run left behind
    // is removed before use.
    Folder =
        fs::temp_directory_path() /
        ("terminal-form-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  // A null port makes the form use the real serial-port layer. The ASSERT leaves only this helper,
  // so a test goes on after a window that was not exposed.
  void Create(std::unique_ptr<TSerialPort> port = nullptr) {
    Form = std::make_unique<TfrmTerminal>(nullptr, std::move(port));
    Form->resize(900, 700);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get(), vel::testing::StateWaitMs));
  }
  template <typename T>
  T* Child(const char* name) const {
    // The lookup needs both the type and the object name to match. A miss is reported with the
    // name, but the null still goes to the caller, so pass only names that exist.
    T* child = Form->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  void Click(const char* name) { QTest::mouseClick(Child<QAbstractButton>(name), Qt::LeftButton); }
  // Replaces the field's text by key presses, so the form sees the same edits as from a user.
  // Delete empties the field even when `text` is empty and no key follows.
  void Type(const char* name, const std::string& text) {
    QLineEdit* edit = Child<QLineEdit>(name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, ToQ(text));
  }
  // The first key replaces the selected text, so the old path goes only if `path` is not empty.
  void TypePort(const std::string& path) {
    QComboBox* combo = Child<QComboBox>("PortCombo");
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), ToQ(path));
  }
  QString Text(const char* memo) const { return Child<QPlainTextEdit>(memo)->toPlainText(); }
  // Runs the event loop until `done`.
  static bool WaitFor(const std::function<bool()>& done) { return vel::testing::WaitForState(done); }
  // Counts only lines that begin with the prefix. A failed open writes two lines, the detail and
  // the error, and counts as one.
  int ErrorLines() const {
    int count = 0;
    for (const QString& line : Text("MsgMemo").split('\n'))
      if (line.startsWith("Error: ")) ++count;
    return count;
  }
  // The port's state as the user sees it; the tests on a pseudo-terminal have no port object to
  // ask.
  bool Open() const { return Child<QPushButton>("DisconnectBtn")->isEnabled(); }
  // The first button with this exact caption is taken, whatever its group, so a caption must be
  // unique in the form.
  QRadioButton* Radio(const char* caption) const {
    for (QRadioButton* radio : Form->findChildren<QRadioButton*>())
      if (radio->text() == caption) return radio;
    ADD_FAILURE() << caption;
    return nullptr;
  }
  void ClickRadio(const char* caption) { QTest::mouseClick(Radio(caption), Qt::LeftButton); }

  fs::path Folder;
  // Members are destroyed in reverse order: the form goes first, then the scope that refers to the
  // recorder, then the recorder.
  testing::TRecordingDialogs Dialogs;
  TDialogsScope DialogsScope{Dialogs};
  std::unique_ptr<TfrmTerminal> Form;
};

TEST_F(TerminalFormTest, ThePseudoTerminalCarriesTextBothWays) {
  const testing::TPty pty;
  ASSERT_FALSE(pty.SlavePath.empty());
  Create();
  TypePort(pty.SlavePath);
  Click("ConnectBtn");
  ASSERT_TRUE(Open()) << Text("MsgMemo").toStdString();
  EXPECT_TRUE(Text("MsgMemo").contains(ToQ("Connected to " + pty.SlavePath)));
  // Both sides of a pseudo-terminal share one set of line settings, so the master shows what the
  // form set on the slave.
  termios settings{};
  ASSERT_EQ(tcgetattr(pty.Master(), &settings), 0);
  // The form's defaults: 9600 baud, 8 data bits, no parity and, with CSTOPB clear, one stop bit.
  EXPECT_EQ(cfgetospeed(&settings), B9600);
  EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB), 0u);
  // The modem lines a pseudo-terminal lacks leave the pins off and the port open.
  QTest::qWait(120);
  EXPECT_TRUE(Open());
  EXPECT_FALSE(Child<QWidget>("CTSOn")->isVisible());

  // The option adds CR LF to the sent text, so the two letters arrive as four bytes.
  Click("AppendNewLineCheckBox");
  Type("SendEdit", "Hi");
  QTest::keyClick(Child<QLineEdit>("SendEdit"), Qt::Key_Return);
  EXPECT_EQ(pty.Read(4), "Hi\r\n");
  EXPECT_TRUE(WaitFor([&] { return Text("SendMemo").startsWith("Hi"); }));

  // The format applies to the bytes that follow: A is 0x41 and B is 0x42, each with a blank after
  // it. The whole memo is compared, so nothing may have been received earlier.
  ClickRadio("HEX");
  pty.Write("AB");
  EXPECT_TRUE(WaitFor([&] { return Text("RcvMemo") == "0x41 0x42 "; })) << Text("RcvMemo").toStdString();
}

TEST_F(TerminalFormTest, AFourMegabyteBurstArrivesWholeInTheLogAndTheView) {
  testing::TPty pty;
  ASSERT_FALSE(pty.SlavePath.empty());
  Create();
  TypePort(pty.SlavePath);
  Type("LogFileEdit", (Folder / "burst.log").string());
  Click("ConnectBtn");
  ASSERT_TRUE(Open());
  Click("LogToFileBtn");
  ASSERT_EQ(Child<QPushButton>("LogToFileBtn")->text(), "Stop Logging");
  std::string data;
  // The size is tested before each line is added, so the data ends with a whole line, a little
  // over 4 MiB. The line numbers make a lost or swapped piece visible.
  for (int line = 0; data.size() < 4 * 1024 * 1024; ++line)
    data += "line " + std::to_string(line) + " of the burst: 0123456789abcdefghijklmnopqrstuvwxyz\r\n";
  // The kernel's buffer is far smaller than the burst, so writing can finish only while the form
  // reads. On this thread the write would block the event loop that has to empty the buffer.
  std::thread board([&] { pty.Write(data); });
  // The log begins with the line end of the empty line that was open when the first byte came.
  const std::string expected = "\r\n" + data;
  const fs::path log = Folder / "burst.log";
  const bool whole = WaitFor([&] { return fs::file_size(log) >= expected.size(); });
  // Joined before the ASSERT below: a failed ASSERT returns, and destroying a thread not yet
  // joined ends the whole process.
  board.join();
  Click("LogToFileBtn");
  ASSERT_TRUE(whole);
  // Compared inside EXPECT_TRUE, so a failure does not print two texts of 4 MiB.
  EXPECT_TRUE(testing::FileText(log) == expected);
  // A text with n line ends has n + 1 blocks, the last one empty.
  EXPECT_EQ(Child<QPlainTextEdit>("RcvMemo")->blockCount(), std::count(data.begin(), data.end(), '\n') + 1);
}

TEST_F(TerminalFormTest, AClosedMasterClosesThePortOnceAndTheWindowGoesOn) {
  testing::TPty pty;
  ASSERT_FALSE(pty.SlavePath.empty());
  Create();
  TypePort(pty.SlavePath);
  Click("ConnectBtn");
  ASSERT_TRUE(Open());
  // Closing the master hangs up the slave, as when a board is unplugged.
  pty.CloseMaster();
  EXPECT_TRUE(WaitFor([&] { return !Open(); }));
  // Time for a second report: an error raised again after the port closed would raise the count
  // above 1.
  QTest::qWait(100);
  EXPECT_EQ(ErrorLines(), 1) << Text("MsgMemo").toStdString();
  EXPECT_TRUE(Child<QPushButton>("ConnectBtn")->isEnabled());
  EXPECT_TRUE(Child<QComboBox>("PortCombo")->isEnabled());
  // Usable: a new board on a new pair.
  const testing::TPty next;
  TypePort(next.SlavePath);
  Click("ConnectBtn");
  EXPECT_TRUE(Open());
}

TEST_F(TerminalFormTest, AFileGoesOutWholeInChunksOf1024Bytes) {
  const testing::TPty pty;
  ASSERT_FALSE(pty.SlavePath.empty());
  Create();
  std::string lines;
  // Each line has 97 letters, one digit and CR LF, which makes 100 bytes and 3000 in all. In
  // chunks of 1024 bytes that is two full ones and a rest of 952.
  for (int i = 0; i < 30; ++i)
    lines += std::string(97, static_cast<char>('a' + i % 26)) + std::to_string(i % 10) + "\r\n";
  ASSERT_EQ(lines.size(), 3000u);
  std::ofstream(Folder / "send.txt", std::ios::binary) << lines;
  Type("SendFileEdit", (Folder / "send.txt").string());
  // With this option on, each line of the file must still arrive with exactly one CR LF.
  Click("AppendNewLineCheckBox");
  TypePort(pty.SlavePath);
  Click("ConnectBtn");
  ASSERT_TRUE(Open());
  std::string arrived;
  // The board reads while the click sends. `arrived` belongs to this thread until the join, so it
  // is not looked at earlier.
  std::thread board([&] { arrived = pty.Read(3000); });
  Click("SendFromFileBtn");
  board.join();
  EXPECT_TRUE(arrived == lines) << arrived.size();
  EXPECT_EQ(Child<QPushButton>("SendFromFileBtn")->text(), "Start Sending");
}

TEST_F(TerminalFormTest, LoggingIntoAFolderThatTakesNoFileStaysOff) {
  auto port = std::make_unique<TFakeSerialPort>();
  Create(std::move(port));
  // /proc takes no new file even from root, whom a folder without write permission would not stop.
  Type("LogFileEdit", "/proc/terminal-test.log");
  Click("LogToFileBtn");
  EXPECT_EQ(Child<QPushButton>("LogToFileBtn")->text(), "Start Logging");
  EXPECT_TRUE(Child<QLineEdit>("LogFileEdit")->isEnabled());
  EXPECT_TRUE(Text("MsgMemo").contains("Log file /proc/terminal-test.log cannot be opened/created."));
  // /dev/full can be opened and fails only when written to, so logging starts here.
  Type("LogFileEdit", "/dev/full");
  Click("LogToFileBtn");
  ASSERT_EQ(Child<QPushButton>("LogToFileBtn")->text(), "Stop Logging");
}

// Over the port in memory: what the fake records.
TEST_F(TerminalFormTest, TheButtonsFollowThePortAndTheirFailures) {
  // The form takes over the port, but the object stays where it is, so the reference is good for
  // as long as the form lives.
  auto owned = std::make_unique<TFakeSerialPort>();
  TFakeSerialPort& port = *owned;
  // Set before the form is built, because the combo is expected to list the ports from the start.
  port.Ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
  Create(std::move(owned));
  QComboBox* ports = Child<QComboBox>("PortCombo");
  EXPECT_EQ(ports->count(), 2);
  EXPECT_EQ(ports->currentText(), "/dev/ttyS0");

  // A port that cannot be opened: the dialog, the detail line, one error line.
  port.OpenError = "Permission denied";
  Click("ConnectBtn");
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "Port Error");
  EXPECT_EQ(Dialogs.Calls()[0].Content, "Communication port could not be opened.");
  EXPECT_EQ(Dialogs.Calls()[0].Details, "Communication port '/dev/ttyS0' could not be opened.");
  EXPECT_EQ(Text("MsgMemo"),
            "Communication port '/dev/ttyS0' could not be opened.\nError: Permission denied");
  EXPECT_FALSE(Open());

  port.OpenError.clear();
  Click("ConnectBtn");
  ASSERT_TRUE(Open());
  EXPECT_FALSE(ports->isEnabled());
  EXPECT_EQ(port.Settings.BaudRate, 9600);
  // A code that is no number is a typing slip: reported, the port stays open.
  QSpinBox* ascii = Child<QSpinBox>("AsciiEdit");
  // The box takes no such text from the keyboard; a text set past its validator stands for it.
  ascii->findChild<QLineEdit*>()->setText("x");
  Click("AsciiSendButton");
  EXPECT_TRUE(Open());
  // One line from the failed open above and one from the code that is no number.
  EXPECT_EQ(ErrorLines(), 2);
  // 66 is the code of the letter B.
  ascii->selectAll();
  QTest::keyClicks(ascii, "66");
  Click("AsciiSendButton");
  EXPECT_EQ(port.Written, "B");

  // Send as typing: only what was added goes out.
  Click("SendAsTypingCB");
  QLineEdit* edit = Child<QLineEdit>("SendEdit");
  edit->setFocus();
  // Typing sends "a" and "b", Backspace and Home send nothing, and the "x" put in front goes out
  // alone. With the earlier "B" that makes "Babx".
  QTest::keyClicks(edit, "ab");
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(edit, Qt::Key_Home);
  QTest::keyClicks(edit, "x");
  EXPECT_EQ(port.Written, "Babx");

  // An empty file sends nothing and the button comes back.
  std::ofstream(Folder / "empty.txt").flush();
  Type("SendFileEdit", (Folder / "empty.txt").string());
  // The calls are counted, so even a write of zero bytes would be noticed.
  const int writes = port.Writes;
  Click("SendFromFileBtn");
  EXPECT_EQ(port.Writes, writes);
  EXPECT_EQ(Child<QPushButton>("SendFromFileBtn")->text(), "Start Sending");

  // Hardware flow control hides RTS and DTR; without CTS nothing is sent.
  Click("DisconnectBtn");
  EXPECT_TRUE(Text("MsgMemo").endsWith("Disconnected from /dev/ttyS0"));
  ASSERT_TRUE(ports->isEnabled());
  // Chosen while the port is closed; connecting then hands the choice to the port's settings.
  Child<QComboBox>("FlowControlCB")->setCurrentIndex(1);
  EXPECT_FALSE(Child<QWidget>("RtsOff")->isVisible());
  Click("ConnectBtn");
  EXPECT_EQ(port.Settings.FlowControl, TFlowControl::Hardware);
  // The field still holds "xa", but CTS has not been reported, so the four bytes written earlier
  // stay the only ones.
  Click("SendBtn");
  EXPECT_EQ(port.Written.size(), 4u);
  // The test stands in for the port's line watch and reports CTS through the form's callback.
  port.OnLines(TModemLines{.Cts = true});
  EXPECT_TRUE(Child<QWidget>("CTSOn")->isVisible());
  // Sending as typing is switched off first, otherwise the characters of "#41" would go out one by
  // one before the button is pressed.
  Click("SendAsTypingCB");
  Click("SupportASCIICB");
  Type("SendEdit", "#41");
  Click("SendBtn");
  EXPECT_EQ(port.Written, "BabxA");
}

TEST_F(TerminalFormTest, TheSpinEditsClampIntoTheirRanges) {
  Create(std::make_unique<TFakeSerialPort>());
  QSpinBox* ascii = Child<QSpinBox>("AsciiEdit");
  QSpinBox* repeat = Child<QSpinBox>("RepeatAdvSpinEdit");
  ascii->selectAll();
  QTest::keyClicks(ascii, "300");
  repeat->selectAll();
  QTest::keyClicks(repeat, "0");
  // The correction may come after the keys, so it is waited for. The result is not tested here, as
  // the checks below show the actual values on a timeout.
  vel::testing::WaitForState([&] { return ascii->value() == 255 && repeat->value() == 1; });
  EXPECT_EQ(ascii->value(), 255);
  EXPECT_EQ(repeat->value(), 1);
}

TEST_F(TerminalFormTest, SettingsComeBackAndThePortDoesNot) {
  auto owned = std::make_unique<TFakeSerialPort>();
  Create(std::move(owned));
  Click("AddTimeRcvCB");
  ClickRadio("DEC");
  ClickRadio("LF (0x0A)");
  Child<QComboBox>("BaudCombo")->setCurrentIndex(12);
  Type("SendEdit", "hello");
  TypePort("/dev/pts/99");
  // The settings stay in memory and are all that passes from the first form to the second.
  TIniFile settings;
  Form->SaveSettings(settings);
  Form.reset();
  Create(std::make_unique<TFakeSerialPort>());
  Form->LoadSettings(settings);
  EXPECT_TRUE(Child<QCheckBox>("AddTimeRcvCB")->isChecked());
  EXPECT_TRUE(Radio("DEC")->isChecked());
  EXPECT_TRUE(Radio("LF (0x0A)")->isChecked());
  EXPECT_EQ(Child<QComboBox>("BaudCombo")->currentText(), "115200 bps");
  EXPECT_EQ(Child<QLineEdit>("SendEdit")->text(), "hello");
  EXPECT_EQ(Child<QComboBox>("PortCombo")->currentText(), "");
  // DEC is index 2 of its group; the default of -1 would show a missing key.
  EXPECT_EQ(settings.ReadInteger("frmTerminal", "DataFormatGrp_ItemIndex", -1), 2);
  EXPECT_FALSE(settings.SaveToText().find("pts") != std::string::npos);
}

}  // namespace
}  // namespace vel::ide
