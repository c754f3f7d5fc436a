// The update check and the version as a user meets them: the splash at start, Help > Check For
// Updates against an HTTPS server on 127.0.0.1 (openssl's test server over the test CA's
// certificate) sliding in its offer with Yes and No, No sliding it out, and Help > About.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "tests/gui/Scenarios.h"

namespace {

// Creates the parent folders first, so the served folder and the program folder need not exist
// yet. Binary mode keeps each "\r\n" as written, and the byte count announced in Content-Length
// stays true.
void WriteUpdateFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A port of 127.0.0.1 that nobody listens on just now.
int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(address);
  int port = 0;
  // The address's port is still 0 here, which lets the kernel pick a free one; getsockname then
  // reads back which. If either call fails, the result stays 0.
  if (bind(s, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  // Closed before returning, so that the server can bind the port itself.
  close(s);
  return port;
}

// Probes by connecting and hanging up at once, with no TLS handshake; a refused connection means
// that the server is not up yet.
bool Listening(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  close(s);
  return connected;
}

// openssl's test server, serving the files of its folder over HTTPS on 127.0.0.1.
class THttpsServer {
 public:
  // The parent returns right after the fork, before the server listens, so the caller has to poll
  // Listening before using the port.
  THttpsServer(const fs::path& folder, const fs::path& fixtures, int port) {
    FChild = fork();
    if (FChild != 0) return;
    // With -HTTP, openssl looks files up relative to its working directory. Only the child changes
    // folder, and a relative fixtures path would from here on be resolved against the served one.
    if (chdir(folder.c_str()) != 0) _exit(127);
    const std::string accept = "127.0.0.1:" + std::to_string(port);
    const std::string cert = (fixtures / "server.pem").string();
    const std::string key = (fixtures / "server.key").string();
    execlp("openssl", "openssl", "s_server", "-quiet", "-accept", accept.c_str(), "-cert", cert.c_str(),
           "-key", key.c_str(), "-HTTP", static_cast<char*>(nullptr));
    // Reached only when openssl could not be started. _exit leaves the copied stdio buffers and
    // exit handlers of the parent alone.
    _exit(127);
  }
  ~THttpsServer() {
    // A failed fork leaves -1 here, and kill with -1 would signal every process the user may
    // signal.
    if (FChild <= 0) return;
    kill(FChild, SIGTERM);
    // Reaps the child, so that no zombie stays behind.
    waitpid(FChild, nullptr, 0);
  }
  THttpsServer(const THttpsServer&) = delete;
  THttpsServer& operator=(const THttpsServer&) = delete;

 private:
  pid_t FChild = 0;
};

}  // namespace

bool ChecksForUpdatesAndShowsTheVersion(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path fixtures = context.SourceFolder / "tests/fixtures/update";
  const fs::path served = scratch.Path() / "server";
  const int port = FreePort();
  const std::string server = "https://127.0.0.1:" + std::to_string(port) + "/";
  const std::string info = "[UPDATE]\r\nVersion=7.0.0.0\r\nDate=2026-12-01\r\nURL=" + server +
                           "setup.run\r\nSize=10\r\nSHA256=" + std::string(64, '0') + "\r\n";
  // Served whole, head included (-HTTP), so that its length is known before the connection ends.
  WriteUpdateFile(served / "setup.inf",
                  "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(info.size()) + "\r\n\r\n" + info);
  const fs::path program = scratch.Path() / "program";
  WriteUpdateFile(program / "UpdateVersion.ini",
                  "[COMPILER]\r\nname=Velloran\r\n[UPDATE_VERSION]\r\nversion=1.0.0.0\r\n"
                  "[UPDATE_URL]\r\nURL=" +
                      server + "setup.inf\r\n");
  // Names the test CA whose certificate vouches for the local server. Like UpdateVersion.ini, it
  // is written before velloran starts.
  WriteUpdateFile(program / "settings.ini", "[Updates]\r\nCAFile=" + (fixtures / "ca.pem").string() + "\r\n");
  // Declared before the run and after the scratch folder: destruction goes in reverse, so the
  // server outlives the run and its folder outlives the server.
  const THttpsServer https(served, fixtures, port);
  if (!WaitUntil([port] { return Listening(port); }))
    return Fail("openssl's test server does not listen on 127.0.0.1");

  TVelloranRun run(context, scratch.Path(), {});
  const TXSession& x = context.X;
  const Window splash = x.WaitForWindow(
      run.Pid(), [](const std::string& title) { return title == "Velloran"; }, StateWait);
  // Its picture is painted once the middle of the screen is no longer black.
  const int middleX = x.ScreenWidth() / 2;
  const int middleY = x.ScreenHeight() / 2;
  // The mask keeps the 24 colour bits of the pixel. A picture that stays black costs only the
  // screenshot, not the scenario.
  if (splash && WaitUntil([&] {
        const std::vector<unsigned long> pixels = x.Grab(middleX, middleY, 1, 1);
        return !pixels.empty() && (pixels[0] & 0xFFFFFF) != 0;
      }))
    x.Screenshot("updates-splash");
  if (!run.WaitForMainWindow(
          [](const std::string& title) { return title.starts_with("Velloran v.1.0.0 BETA"); }))
    return Fail("no main window with the version 1.0.0 appeared");
  if (!splash) return Fail("no splash showed before the main window");

  x.Click(run.MainWindow(), 600, 400);
  x.Press("h", false, false, true);
  const TAccessible check = run.WaitFor("menu item", "Check For Updates");
  if (!check || !run.Click(check)) return Fail("the Help menu shows no \"Check For Updates\"");
  const TAccessible yes = run.WaitFor("push button", "Yes");
  const TAccessible no = run.WaitFor("push button", "No");
  if (!yes || !no) return Fail("the update notice shows no Yes and No");
  // The notice has slid in once its buttons stay in place.
  int lastTop = -1;
  // Compares the top edge of Yes with that of the previous poll: tops of 900, 850, 850 settle on
  // the third. The bottom edge must also be on the screen, so a notice still resting below it does
  // not count.
  const bool settled = WaitUntil([&] {
    int left = 0, top = 0, width = 0, height = 0;
    const bool same =
        yes.Extents(left, top, width, height) && top == lastTop && top + height <= x.ScreenHeight();
    lastTop = top;
    return same;
  });
  x.Screenshot("updates-notice");
  if (!settled) return Fail("the update notice does not come to rest on the screen");
  if (!run.Click(no)) return Fail("No has no place on the screen");
  if (!run.WaitUntilGone("push button", "No")) return Fail("No leaves the notice on the screen");

  x.Click(run.MainWindow(), 600, 400);
  x.Press("h", false, false, true);
  const TAccessible aboutItem = run.WaitFor("menu item", "About");
  if (!aboutItem || !run.Click(aboutItem)) return Fail("the Help menu shows no \"About\"");
  TAccessible about;
  // Looks the window up afresh on each poll, as it may not exist yet at the first.
  if (!WaitUntil([&] {
        about = run.Find("filler", "About");
        return about && about.Description() == "VERSION 1.0.0 BETA";
      }))
    return Fail("the about screen does not show \"VERSION 1.0.0 BETA\"");
  x.Screenshot("updates-about");
  x.Press("Escape");
  if (!run.WaitUntilGone("filler", "About")) return Fail("Esc leaves the about screen open");
  if (run.Close() != 0) return Fail("velloran did not exit cleanly after the update check");
  return true;
}
