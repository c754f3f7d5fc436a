// The USART terminal on a pseudo-terminal: the scenario plays a board that answers "OK" to every
// line. Ctrl+T shows the terminal, the slave's path typed into the port box, Connect, "Hi" and
// Enter: the answer shows in the receive view and "Connected to" in the messages. Closing velloran
// keeps the terminal's settings, not its port.
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/gui/Scenarios.h"

namespace {

// The master side of a pseudo-terminal pair that answers each line it reads.
class TEchoBoard {
 public:
  TEchoBoard() {
    int slave = -1;
    char name[128] = {};
    if (openpty(&FMaster, &slave, name, nullptr, nullptr) != 0) return;
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    ::close(slave);
    SlavePath = name;
    FThread = std::thread([this] { Answer(); });
  }
  ~TEchoBoard() {
    FStop = true;
    if (FThread.joinable()) FThread.join();
    if (FMaster >= 0) ::close(FMaster);
  }
  TEchoBoard(const TEchoBoard&) = delete;
  TEchoBoard& operator=(const TEchoBoard&) = delete;

  std::string SlavePath;
  std::atomic<int> Lines = 0;

 private:
  void Answer() {
    bool lastWasEnd = false;
    while (!FStop) {
      pollfd p{.fd = FMaster, .events = POLLIN, .revents = 0};
      if (::poll(&p, 1, 50) <= 0 || (p.revents & POLLIN) == 0) continue;
      char block[256];
      const ssize_t n = ::read(FMaster, block, sizeof block);
      for (ssize_t i = 0; i < n; ++i) {
        const bool end = block[i] == '\r' || block[i] == '\n';
        if (end && !lastWasEnd) {
          ++Lines;
          if (::write(FMaster, "OK\r\n", 4) != 4) return;
        }
        lastWasEnd = end;
      }
    }
  }

  int FMaster = -1;
  std::atomic<bool> FStop = false;
  std::thread FThread;
};

// Clicks into the left part of a box (an editable combo box opens its list on the right).
bool ClickInto(const TXSession& x, const TAccessible& box) {
  int left = 0, top = 0, width = 0, height = 0;
  if (!box || !box.Extents(left, top, width, height) || width <= 0) return false;
  x.ClickAt(left + 12, top + height / 2);
  return true;
}

}  // namespace

bool TalksToABoardOverTheUsartTerminal(const TScenarioContext& context) {
  const TEchoBoard board;
  if (board.SlavePath.empty()) return Fail("no pseudo-terminal pair could be made");
  const TScratch scratch;
  TVelloranRun run(context, scratch.Path(), {});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  const TXSession& x = context.X;
  bool ok = true;
  x.Click(run.MainWindow(), 500, 400);
  x.Press("t", true);
  const TAccessible port = run.WaitFor("text", "Port");
  if (!port || !port.Showing()) ok = Fail("Ctrl+T showed no terminal with a port box");
  if (ok && !ClickInto(x, port)) ok = Fail("the port box has no place on the screen");
  if (ok) {
    x.Press("a", true);
    x.Type(board.SlavePath);
    const TAccessible append = run.WaitFor("check box", "Append New Line");
    const TAccessible connect = run.WaitFor("push button", "Connect");
    if (!append || !run.Click(append))
      ok = Fail("the terminal shows no \"Append New Line\"");
    else if (!connect || !run.Click(connect))
      ok = Fail("the terminal shows no \"Connect\"");
  }
  const TAccessible messages = ok ? run.WaitFor("text", "Messages") : TAccessible();
  if (ok && !ShowsText(messages, "Connected to " + board.SlavePath))
    ok = Fail("the messages do not say \"Connected to " + board.SlavePath + "\": " + messages.Text());
  if (ok) {
    const TAccessible send = run.WaitFor("text", "Text to be sent");
    if (!ClickInto(x, send)) {
      ok = Fail("the terminal shows no box for the text to be sent");
    } else {
      x.Type("Hi");
      x.Press("Return");
    }
  }
  const TAccessible received = ok ? run.WaitFor("text", "Received") : TAccessible();
  if (ok && !ShowsText(received, "OK"))
    ok = Fail("the board's \"OK\" did not show in the receive view (" + std::to_string(board.Lines) +
              " lines reached the board)");
  x.Screenshot("terminal");
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the terminal");
  const fs::path settings = scratch.Path() / "program" / "settings.ini";
  if (ok && !Contains(settings, "AppendNewLineCheckBox_Checked=1"))
    ok = Fail("settings.ini does not keep the terminal's \"Append New Line\"");
  if (ok && Contains(settings, board.SlavePath)) ok = Fail("settings.ini keeps the terminal's port");
  return ok;
}
