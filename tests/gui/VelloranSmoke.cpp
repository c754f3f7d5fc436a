// Smoke test of the real velloran under an X server: starts the program, waits for its main
// window, asks the window to close as a window manager would, and expects a clean exit.
// Usage: velloran_smoke <velloran program>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr auto WindowWait = std::chrono::seconds(30);
constexpr auto ExitWait = std::chrono::seconds(20);

std::string WindowName(Display* display, Window window) {
  char* name = nullptr;
  std::string result;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) result = name;
  if (name != nullptr) XFree(name);
  return result;
}

// A viewable window whose title begins with "Velloran v.", searched in the whole tree.
Window FindMainWindow(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable &&
      WindowName(display, window).rfind("Velloran v.", 0) == 0)
    return window;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count && found == 0; ++i) found = FindMainWindow(display, children[i]);
    if (children != nullptr) XFree(children);
  }
  return found;
}

void AskToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// The child's exit code, or -1 when it did not end in time (it is then killed).
int WaitForExit(pid_t child, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velloran_smoke <velloran>\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  const std::string instance = "VelloranSmoke" + std::to_string(getpid());
  setenv("VELLORAN_INSTANCE", instance.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  const pid_t child = fork();
  if (child == 0) {
    execl(argv[1], argv[1], static_cast<char*>(nullptr));
    _exit(127);
  }
  Window window = 0;
  const auto end = std::chrono::steady_clock::now() + WindowWait;
  while (window == 0 && std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "velloran ended before its main window appeared\n");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    window = FindMainWindow(display, DefaultRootWindow(display));
  }
  if (window == 0) {
    std::fprintf(stderr, "no main window within %lld s\n", static_cast<long long>(WindowWait.count()));
    WaitForExit(child, std::chrono::seconds(0));
    return 1;
  }
  std::printf("main window: \"%s\"\n", WindowName(display, window).c_str());
  AskToClose(display, window);
  const int code = WaitForExit(child, ExitWait);
  XCloseDisplay(display);
  if (code != 0) {
    std::fprintf(stderr, "velloran did not exit cleanly after its window was closed (code %d)\n", code);
    return 1;
  }
  std::printf("velloran exited cleanly\n");
  return 0;
}
