// The library's loader over scripted libraries, the callbacks' way to the GUI thread and the
// programmer applications' bus.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibrary>
#include <QLocalSocket>
#include <QThread>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ide/common/tests/QtTestApp.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/debugger/icd/FormDbg.h"
#include "tests/support/StateWait.h"

namespace vel::icd {
namespace {

// Exercises the debugger form against scripted libraries, each chosen by folder, and against fake
// programmer sockets, with no hardware involved. The scripted library appends its calls to a log
// named by an environment variable, and the tests read that log to see what reached it and in
// which order. Callbacks and bus messages arrive through the Qt event loop, so a test triggers
// something and then processes events until the result shows. The log helper is created ahead of
// the form, so the variable is set before the library loads.
std::string FakeFolder(const std::string& variant) {
  return std::string(VEL_BUILD_DIR) + "/test-data/fake-icd-" + variant + "/";
}

// The process id keeps the server names of test programs running at the same time apart.
std::string BusSuffix() {
  return ".test." + std::to_string(getpid());
}

// Processes events until the condition holds.
bool WaitUntil(const std::function<bool()>& condition) {
  return vel::testing::WaitForState(condition);
}

// The scripted library's log of calls, one name a line.
class TFakeLog {
 public:
  TFakeLog() : FPath(::testing::TempDir() + "fake-icd-" + std::to_string(getpid()) + ".log") {
    // A log left by an earlier process with the same id would otherwise be read as this test's
    // calls.
    std::remove(FPath.c_str());
    setenv("VEL_FAKE_ICD_LOG", FPath.c_str(), 1);
  }
  ~TFakeLog() {
    unsetenv("VEL_FAKE_ICD_LOG");
    std::remove(FPath.c_str());
  }
  TFakeLog(const TFakeLog&) = delete;
  TFakeLog& operator=(const TFakeLog&) = delete;
  // Reads the file afresh each time. A file that does not exist gives an empty list, which is how
  // a test sees that no call was made.
  std::vector<std::string> Calls() const {
    std::ifstream in(FPath);
    std::vector<std::string> calls;
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
  }

 private:
  std::string FPath;
};

// Calls callback n of the scripted library loaded from the folder (the library stays loaded:
// an unload here would unload the form's library).
void Raise(const std::string& folder, int n) {
  // Within one process QLibrary objects for the same file share one loaded instance, so the
  // callbacks raised here are the ones the form registered.
  QLibrary library(QString::fromStdString(folder + TForm_Dbg::LibraryFileName));
  ASSERT_TRUE(library.load());
  auto raise = reinterpret_cast<void (*)(int)>(library.resolve("FakeIcd_Raise"));
  ASSERT_NE(raise, nullptr);
  raise(n);
}

// A programmer application on the bus: connects to its application's server and answers
// velloran's queries with `answer`.
class TFakeProgrammer {
 public:
  TFakeProgrammer(int app, int32_t answer) : FAnswer(answer) {
    // Connected before the socket is, so that no early query goes unnoticed.
    QObject::connect(&Socket, &QLocalSocket::readyRead, [this] { Read(); });
    Socket.connectToServer(QString::fromStdString(TProgrammerBus::ServerName(app, BusSuffix())));
    EXPECT_TRUE(Socket.waitForConnected(vel::testing::StateWaitMs));
  }
  // A message is eight bytes: sender, then value, each 32 bits with the low byte first. The value
  // 63 goes out as 3F 00 00 00.
  void Send(int32_t sender, int32_t value) {
    QByteArray bytes(8, 0);
    for (int b = 0; b < 4; ++b) {
      bytes[b] = static_cast<char>(static_cast<uint32_t>(sender) >> (8 * b));
      bytes[4 + b] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * b));
    }
    Socket.write(bytes);
    Socket.flush();
  }

  QLocalSocket Socket;
  std::vector<std::pair<int32_t, int32_t>> Received;
  static constexpr int32_t Id = 424242;

 private:
  void Read() {
    // One signal may cover several messages, or part of one; an incomplete message stays in the
    // socket until the rest arrives.
    while (Socket.bytesAvailable() >= 8) {
      const QByteArray b = Socket.read(8);
      auto at = [&](int i) {
        uint32_t v = 0;
        // Going through uint8_t stops sign extension: a byte 0x80 held in a signed char would
        // otherwise set all the higher bits too.
        for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(static_cast<uint8_t>(b[i + k])) << (8 * k);
        return static_cast<int32_t>(v);
      };
      Received.emplace_back(at(0), at(4));
      // Only the value 63 is answered; other values are just recorded, so the 0 that the tests
      // post draws no reply.
      if (at(4) == 63) Send(Id, FAnswer);
    }
  }
  int32_t FAnswer;
};

TEST(FormDbg, ALibraryLackingAnEntryIsNotLoadedNorCalled) {
  TFakeLog log;
  ide::testing::TRecordingDialogs dialogs;
  ide::TDialogsScope scope(dialogs);
  TForm_Dbg form(FakeFolder("lacking"), BusSuffix());
  EXPECT_FALSE(form.IsLoaded());
  ASSERT_EQ(dialogs.Calls().size(), 1u);
  EXPECT_EQ(dialogs.Calls()[0].Instruction, FakeFolder("lacking") + "QuarnexDLL.so is missing DLL_Icd_STOP.");
  // The channel is open all the same; no operation reaches the library.
  EXPECT_NE(form.Exchange.Channel.View, nullptr);
  EXPECT_FALSE(form.InitDebugger("PIC16F887"));
  EXPECT_EQ(form.StartDebugger(), -1);
  form.StepOver();
  form.RunPause(false);
  form.StopDebugger();
  EXPECT_EQ(form.GetBreakAddress(), 0);
  EXPECT_EQ(form.GetHardwareString(), "");
  EXPECT_TRUE(log.Calls().empty());

  // The first form still exists, so this one gets server names of its own.
  TForm_Dbg missing(FakeFolder("none"), BusSuffix() + ".2");
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_EQ(dialogs.Calls().back().Instruction, FakeFolder("none") + "QuarnexDLL.so is missing.");
}

TEST(FormDbg, CallbacksRunOnTheGuiThreadAndAFaultReloadsTheLibrary) {
  TFakeLog log;
  TForm_Dbg form(FakeFolder("whole"), BusSuffix());
  ASSERT_TRUE(form.IsLoaded());
  form.SetProject("/p/a.vrprj", "P16F887");
  ASSERT_TRUE(form.InitDebugger("PIC16F887"));
  EXPECT_EQ(log.Calls(), (std::vector<std::string>{"DLL_SetupCallbacks", "DLL_SetProject", "DLL_Icd_Init",
                                                   "DLL_Share_DEVdata"}));
  std::vector<std::string> events;
  form.OnHalted = [&] {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    events.push_back("halted");
  };
  form.OnDetached = [&] { events.push_back("detached"); };
  // From another thread, as a library's worker calls them.
  QThread* worker = QThread::create([] {
    Raise(FakeFolder("whole"), 1);
    Raise(FakeFolder("whole"), 3);
  });
  worker->start();
  // Blocks this thread without running its events, so the callbacks are still queued when the next
  // check is made.
  worker->wait();
  delete worker;
  EXPECT_TRUE(events.empty());  // queued, not run on the library's thread
  ASSERT_TRUE(WaitUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events, (std::vector<std::string>{"halted", "detached"}));

  Raise(FakeFolder("whole"), 11);
  ASSERT_TRUE(WaitUntil([&] { return form.ReloadLibrary; }));
  EXPECT_EQ(events.back(), "detached");
  // Empties the log, so that its first entries are the calls made by the reload.
  std::remove(std::getenv("VEL_FAKE_ICD_LOG"));
  // The reload happens inside this call: the old library is finalized before callbacks are set up
  // again, and the flag is cleared.
  ASSERT_TRUE(form.InitDebugger("PIC16F887"));
  EXPECT_FALSE(form.ReloadLibrary);
  const std::vector<std::string> calls = log.Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "DLL_Finalize");
  EXPECT_EQ(calls[1], "DLL_SetupCallbacks");
}

TEST(FormDbg, ABusyProgrammerStopsTheStartAndQueriesAreAnswered) {
  TFakeLog log;
  ide::testing::TRecordingDialogs dialogs;
  ide::TDialogsScope scope(dialogs);
  TForm_Dbg form(FakeFolder("whole"), BusSuffix());
  ASSERT_TRUE(form.Bus().IsRegistered(1));
  {
    TFakeProgrammer busy(1, 1);
    // A connected client socket does not mean the server has accepted it yet, so the post is
    // retried, with events processed, until it succeeds.
    ASSERT_TRUE(WaitUntil([&] { return form.Bus().Post(1, 0); }));  // the server took the connection
    QElapsedTimer timer;
    timer.start();
    // The fake programmer lives on this same thread, so it can answer only if events are processed
    // while the start waits.
    EXPECT_EQ(form.StartDebugger(), -6);
    EXPECT_LT(timer.elapsed(), 1000);
    ASSERT_FALSE(dialogs.Calls().empty());
    EXPECT_EQ(dialogs.Calls().back().Instruction,
              "Pindrel:\r\n- Error Starting Debugger\r\n- Programmer activated.");
    // The refusal comes before the library is asked to start.
    for (const std::string& call : log.Calls()) EXPECT_NE(call, "DLL_Icd_START");
  }
  {
    TFakeProgrammer idle(1, 0);
    ASSERT_TRUE(WaitUntil([&] { return form.Bus().Post(1, 0); }));
    EXPECT_EQ(form.StartDebugger(), 0);
  }
  // A query during a hardware session is answered 1; velloran's own id is not answered.
  bool hardware = true;
  // Captures the flag by reference, so changing it later changes the answer to the next query.
  form.IsHardwareDebugging = [&] { return hardware; };
  TFakeProgrammer asking(1, 0);
  asking.Send(TFakeProgrammer::Id, 63);
  ASSERT_TRUE(WaitUntil([&] { return !asking.Received.empty(); }));
  EXPECT_EQ(asking.Received.back(), std::make_pair(form.Bus().OwnId(), 1));
  asking.Received.clear();
  // No reply is expected to this one. The socket keeps order, so a reply to it would come ahead of
  // the reply to the query below, and the final comparison allows just one entry.
  asking.Send(form.Bus().OwnId(), 63);
  hardware = false;
  asking.Send(TFakeProgrammer::Id, 63);
  ASSERT_TRUE(WaitUntil([&] { return !asking.Received.empty(); }));
  EXPECT_EQ(asking.Received, (std::vector<std::pair<int32_t, int32_t>>{{form.Bus().OwnId(), 0}}));
}

}  // namespace
}  // namespace vel::icd
