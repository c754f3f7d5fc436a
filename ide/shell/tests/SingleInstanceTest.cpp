/*
 * Tests how a second start hands its command line to an instance that is already running, from the
 * byte encoding up to real velloran processes. The fixture takes the lock, then listens, and
 * passes what arrives on to a main window. Child processes get the same instance name through
 * VELLORAN_INSTANCE, so they find the lock held by this test. Names end in the process id, which
 * keeps test processes running side by side apart.
 */
#include "ide/shell/SingleInstance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QEventLoop>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "ide/common/QtText.h"
#include "ide/common/tests/QtTestApp.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/shell/MainForm.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

TEST(CommandLine, EncodesEachParameterWithItsZeroAndAFinalOne) {
  const std::string data = EncodeCommandLine({"abcdef", "ghijkl"});
  // Two parameters of 6 bytes with a zero each make 14; the closing zero makes 15.
  EXPECT_EQ(data.size(), 15U);
  // The length is given because a string built from the bare literal would end at its first zero.
  EXPECT_EQ(data, std::string("abcdef\0ghijkl\0\0", 15));
  EXPECT_EQ(EncodeCommandLine({}), std::string(1, '\0'));
  const std::vector<std::string> decoded{"abcdef", "ghijkl"};
  EXPECT_EQ(DecodeCommandLine(data), decoded);
  EXPECT_TRUE(DecodeCommandLine(std::string(1, '\0')).empty());
  const std::vector<std::string> unterminated{"a\xE9", "b"};
  // The last parameter is kept although both its zero and the final one are absent, and the byte
  // E9, not valid UTF-8 here, passes unchanged.
  EXPECT_EQ(DecodeCommandLine(std::string("a\xE9\0b", 4)), unterminated);
}

// A running first instance: a main window whose opened files are recorded.
class FirstInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FInstance.TryLock());
    // Files that reach the default opener are only recorded; a project takes another way and does
    // not show up in FOpened.
    FMain.FileOpeners().SetDefault([this](const std::string& f) { FOpened.push_back(f); });
    ASSERT_TRUE(FInstance.Listen({.CopyData = [this](std::string_view d) { return FMain.WMCopyData(d); },
                                  .RestoreInstance =
                                      [this] {
                                        ++FRestored;
                                        FMain.WMRestoreInstance();
                                      }}));
  }

  // Runs velloran as a second instance while the event loop serves it; its exit code.
  int RunSecondInstance(const QStringList& args, const QString& workingFolder = {}) {
    // The child needs answers from this thread, so the wait runs an event loop; a blocking
    // waitForFinished would leave its requests unserved. After 30 seconds the loop ends anyway,
    // and the state check then reports the child still running.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELLORAN_INSTANCE", ToQ(FName));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
    QEventLoop loop;
    // Connected before the start, so that even a child that ends quickly stops the loop.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    process.start(VEL_BIN_DIR "/velloran", args);
    loop.exec();
    EXPECT_EQ(process.state(), QProcess::NotRunning);
    // A crashed child gives -1, which cannot pass for the expected 0.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }

  // The order of these members counts: the dialogs are redirected before the window is created,
  // FInstance needs FName, and FMain refers to the window made just above it.
  vel::testing::TScratchFolder FFolder;
  testing::TRecordingDialogs FDialogs;  // the projects handed over name no known device
  TDialogsScope FScope{FDialogs};
  std::string FName = "VelloranTest" + std::to_string(getpid());
  TSingleInstance FInstance{FName};
  std::unique_ptr<TfrmMain> FMainWindow = CreateMainWindow(FFolder.Path());
  TfrmMain& FMain = *FMainWindow;
  std::vector<std::string> FOpened;
  int FRestored = 0;
};

TEST_F(FirstInstance, SecondStartHandsOverItsFilesInOrderAndEnds) {
  const std::string first = FFolder.Write("First.vrsc", "unit First;");
  const std::string third = FFolder.Write("sub/Third.vrprj", "[DEVICE]");
  const QStringList args{ToQ(first), ToQ(FFolder.Path() + "Missing.vrsc"), ToQ(third)};
  EXPECT_EQ(RunSecondInstance(args), 0);
  // Missing.vrsc does not exist and is dropped without failing the hand-over.
  EXPECT_EQ(FOpened, std::vector<std::string>{first});
  ASSERT_TRUE(FMain.ActiveProject());
  EXPECT_EQ(FMain.ActiveProject()->FileName, third);  // a project becomes the active one
  // One restore for the whole start, not one for each file.
  EXPECT_EQ(FRestored, 1);
}

TEST_F(FirstInstance, RelativeNamesAreTakenFromTheSecondStartsFolder) {
  const std::string unit = FFolder.Write("Rel.vrsc", "unit Rel;");
  EXPECT_EQ(RunSecondInstance({"Rel.vrsc"}, ToQ(FFolder.Path())), 0);
  ASSERT_EQ(FOpened.size(), 1U);
  // This process stays in its own folder, so the full path can only match if the sender's folder
  // was applied.
  EXPECT_EQ(FOpened[0], unit);
}

TEST_F(FirstInstance, SecondStartWithoutFilesOnlyRestores) {
  // Minimized first, so that the restore has a visible effect to check.
  FMain.showMinimized();
  EXPECT_EQ(RunSecondInstance({}), 0);
  EXPECT_TRUE(FOpened.empty());
  EXPECT_EQ(FRestored, 1);
  EXPECT_FALSE(FMain.isMinimized());
  EXPECT_TRUE(FMain.isVisible());
}

TEST_F(FirstInstance, BrokenMessagesAreRefusedWithoutHarm) {
  QLocalSocket peer;
  peer.connectToServer(QString::fromStdString(FInstance.SocketPath()));
  ASSERT_TRUE(peer.waitForConnected(vel::testing::StateWaitMs));
  // A copy-data message too short to hold its signature is answered 0; one that claims more
  // than 16 MiB ends the connection.
  const char shortMessage[] = {0x4A, 0, 0, 0, 2, 0, 0, 0, 'a', 0};
  // Two four-byte fields, lowest byte first, precede the data: the kind of message and the length,
  // here 2 for the bytes 'a' and 0.
  peer.write(shortMessage, sizeof shortMessage);
  QByteArray answer;
  vel::testing::WaitForState([&] {
    // The answer may come in pieces, so they are gathered until four bytes are there.
    answer += peer.readAll();
    return answer.size() >= 4;
  });
  EXPECT_EQ(answer, QByteArray(4, '\0'));
  const char huge[] = {0x4A, 0, 0, 0, 0, 0, 0, 0x10};
  // The length reads 0x10000000, which is 256 MiB. No data follows, so the claim alone must end
  // the connection.
  peer.write(huge, sizeof huge);
  vel::testing::WaitForState([&] { return peer.state() != QLocalSocket::ConnectedState; });
  EXPECT_EQ(peer.state(), QLocalSocket::UnconnectedState);
  EXPECT_TRUE(FOpened.empty());
  EXPECT_EQ(FRestored, 0);
}

// A start that finds the lock held by an instance that does not answer says so, naming it.
TEST(SingleInstance, AStartFindingAHungInstanceSaysSo) {
  const std::string name = "VelloranHung" + std::to_string(getpid());
  TSingleInstance hung(name);
  ASSERT_TRUE(hung.TryLock());  // holds the lock and never listens
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VELLORAN_INSTANCE", ToQ(name));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  process.setProcessEnvironment(env);
  process.start(VEL_BIN_DIR "/velloran", QStringList{});
  QByteArray said;
  // Each read empties the error channel, so the pieces are joined before the search.
  QTRY_VERIFY_WITH_TIMEOUT((said += process.readAllStandardError()).contains("does not answer"), 30000);
  EXPECT_TRUE(said.contains("Velloran is already running (process " + QByteArray::number(getpid()) + ")"))
      << said.toStdString();
  // The child is ended here, since the test does not depend on its exiting by itself.
  process.kill();
  process.waitForFinished(10000);
}

TEST(SingleInstance, OnlyOneHoldsTheLock) {
  const std::string name = "VelloranLock" + std::to_string(getpid());
  // Both objects live in one process, so a lock owned by the process as a whole, like an fcntl
  // record lock, would let the second one in as well.
  TSingleInstance first(name), second(name);
  EXPECT_TRUE(first.TryLock());
  EXPECT_FALSE(second.TryLock());
}

}  // namespace
}  // namespace vel::ide
