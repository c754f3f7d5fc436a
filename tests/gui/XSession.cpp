/*
 * Drives an X display as a user would and reads back what it shows. Input goes out as XTEST
 * events, and the methods that send it end in Sent, which syncs with the server and then runs the
 * wait stored by OnInputSent. Windows are found by walking the window tree and testing titles,
 * while the child process is polled so that a program that ended early does not use up the time
 * limit. Open must be true before the other methods are called, as they use the display connection
 * unchecked.
 */
#include "tests/gui/XSession.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include "tests/gui/PngFile.h"

namespace {

// A window of the program can go between listing the windows and asking about one: that call then
// fails and the search goes on, where Xlib's own handler would end the test program.
int ReportXError(Display* display, XErrorEvent* error) {
  // The window is simply gone; the failed call tells its caller so by its own return value. Other
  // errors are printed, and the run goes on after them too.
  if (error->error_code == BadWindow) return 0;
  char text[256] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "X error: %s (request %d)\n", text, error->request_code);
  return 0;
}

}  // namespace

// With a null name Xlib takes the display from DISPLAY, so that variable must be set before the
// object is made.
TXSession::TXSession() : FDisplay(XOpenDisplay(nullptr)) {
  // The handler holds for the whole process, not just for this connection.
  XSetErrorHandler(&ReportXError);
}

TXSession::~TXSession() {
  if (FDisplay != nullptr) XCloseDisplay(FDisplay);
}

// Handing back the old wait lets a caller set one for a while and then restore it. An empty
// function turns waiting off.
std::function<void()> TXSession::OnInputSent(std::function<void()> wait) const {
  return std::exchange(FInputSent, std::move(wait));
}

void TXSession::Sent() const {
  // The server has handled the fake events once this returns, so the wait never starts before the
  // input exists. False keeps events already queued for this client.
  XSync(FDisplay, False);
  if (FInputSent) FInputSent();
}

std::string TXSession::WindowName(Window window) const {
  char* name = nullptr;
  std::string result;
  // A window without a title, or one that has gone, gives an empty string. The name belongs to
  // Xlib and is freed after it has been copied.
  if (XFetchName(FDisplay, window, &name) != 0 && name != nullptr) result = name;
  if (name != nullptr) XFree(name);
  return result;
}

// Searches depth first and tests a window before its children, so a matching parent wins over a
// matching descendant.
Window TXSession::FindWindow(Window window, const std::function<bool(const std::string&)>& wanted) const {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(FDisplay, window, &attributes) != 0 && attributes.map_state == IsViewable &&
      wanted(WindowName(window)))
    return window;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(FDisplay, window, &root, &parent, &children, &count) != 0) {
    // The server lists children from the bottom of the stack to the top; of several matching
    // siblings the lowest is returned.
    for (unsigned i = 0; i < count && found == 0; ++i) found = FindWindow(children[i], wanted);
    if (children != nullptr) XFree(children);
  }
  return found;
}

Window TXSession::WaitForWindow(pid_t child, const std::function<bool(const std::string&)>& wanted,
                                std::chrono::seconds limit) const {
  Window window = 0;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (window == 0 && std::chrono::steady_clock::now() < end) {
    int status = 0;
    // WNOHANG makes this a poll. A child that has ended is reaped here and its status dropped, so
    // the caller learns only that no window came.
    if (waitpid(child, &status, WNOHANG) == child) return 0;
    // The pause comes before the search, so the first look at the tree happens 100 ms after the
    // call.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    window = FindWindow(DefaultRootWindow(FDisplay), wanted);
  }
  return window;
}

// Sends the message a window manager sends for its close button. It is a request: the program may
// ask the user something first or stay open.
void TXSession::AskToClose(Window window) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(FDisplay, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(FDisplay, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(FDisplay, window, False, NoEventMask, &event);
  // Flushes without going through Sent, so the wait of OnInputSent does not run here; the caller
  // has to watch for the effect itself.
  XFlush(FDisplay);
}

void TXSession::Click(Window window, int x, int y) const {
  int rootX = 0, rootY = 0;
  Window child = 0;
  // XTEST moves the pointer in root coordinates. For a window whose corner lies at (100, 50), a
  // click at (10, 5) goes to (110, 55).
  XTranslateCoordinates(FDisplay, window, DefaultRootWindow(FDisplay), x, y, &rootX, &rootY, &child);
  // Sets the focus directly, so that typing after the click does not depend on a window manager
  // handing it over.
  XSetInputFocus(FDisplay, window, RevertToParent, CurrentTime);
  XTestFakeMotionEvent(FDisplay, DefaultScreen(FDisplay), rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(FDisplay, 1, True, CurrentTime);
  XTestFakeButtonEvent(FDisplay, 1, False, CurrentTime);
  Sent();
}

// A double click's two presses go together, taken as one input: the program must see them within
// its double-click interval.
void TXSession::ClickAt(int x, int y, bool twice) const {
  XTestFakeMotionEvent(FDisplay, DefaultScreen(FDisplay), x, y, CurrentTime);
  for (int i = 0; i < (twice ? 2 : 1); ++i) {
    XTestFakeButtonEvent(FDisplay, 1, True, CurrentTime);
    XTestFakeButtonEvent(FDisplay, 1, False, CurrentTime);
  }
  Sent();
}

void TXSession::RightClickAt(int x, int y) const {
  XTestFakeMotionEvent(FDisplay, DefaultScreen(FDisplay), x, y, CurrentTime);
  // Button 3 is the right button in X's numbering.
  XTestFakeButtonEvent(FDisplay, 3, True, CurrentTime);
  XTestFakeButtonEvent(FDisplay, 3, False, CurrentTime);
  Sent();
}

void TXSession::MoveTo(int x, int y) const {
  XTestFakeMotionEvent(FDisplay, DefaultScreen(FDisplay), x, y, CurrentTime);
  Sent();
}

// A popup is an override-redirect window of the root that is not a tool tip (Qt gives its menus
// the normal window type).
bool TXSession::PopupMenuShown() const {
  const Atom typeAtom = XInternAtom(FDisplay, "_NET_WM_WINDOW_TYPE", False);
  const Atom toolTip = XInternAtom(FDisplay, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  bool shown = false;
  // Only the root's direct children are looked at: override-redirect windows are not put into a
  // frame by a window manager.
  if (XQueryTree(FDisplay, DefaultRootWindow(FDisplay), &root, &parent, &children, &count) == 0) return false;
  for (unsigned i = 0; i < count && !shown; ++i) {
    XWindowAttributes attributes;
    // The window may have gone since the list was made; it is then passed over like a hidden one.
    if (XGetWindowAttributes(FDisplay, children[i], &attributes) == 0 || attributes.map_state != IsViewable ||
        !attributes.override_redirect)
      continue;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Counts as a popup until its type list says otherwise, so a window without the property is
    // one too.
    shown = true;
    // Reads up to 16 atoms. Xlib hands out 32-bit properties as an array of longs, which is why
    // the data can be read as Atom values.
    if (XGetWindowProperty(FDisplay, children[i], typeAtom, 0, 16, False, XA_ATOM, &type, &format, &items,
                           &after, &data) == Success &&
        data != nullptr) {
      const auto* types = reinterpret_cast<const Atom*>(data);
      for (unsigned long k = 0; k < items; ++k) shown = shown && types[k] != toolTip;
    }
    if (data != nullptr) XFree(data);
  }
  if (children != nullptr) XFree(children);
  return shown;
}

// Modifiers go down before the key and come up after it in reverse order, so the program sees the
// key with all of them held. The whole chord is one input with a single wait.
void TXSession::Key(KeySym symbol, bool control, bool shift, bool alt) const {
  const KeyCode code = XKeysymToKeycode(FDisplay, symbol);
  const KeyCode controlCode = XKeysymToKeycode(FDisplay, XK_Control_L);
  const KeyCode shiftCode = XKeysymToKeycode(FDisplay, XK_Shift_L);
  const KeyCode altCode = XKeysymToKeycode(FDisplay, XK_Alt_L);
  if (control) XTestFakeKeyEvent(FDisplay, controlCode, True, CurrentTime);
  if (shift) XTestFakeKeyEvent(FDisplay, shiftCode, True, CurrentTime);
  if (alt) XTestFakeKeyEvent(FDisplay, altCode, True, CurrentTime);
  XTestFakeKeyEvent(FDisplay, code, True, CurrentTime);
  XTestFakeKeyEvent(FDisplay, code, False, CurrentTime);
  if (alt) XTestFakeKeyEvent(FDisplay, altCode, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(FDisplay, shiftCode, False, CurrentTime);
  if (control) XTestFakeKeyEvent(FDisplay, controlCode, False, CurrentTime);
  Sent();
}

// The names are X keysym names without the "XK_" prefix, and their case matters.
void TXSession::Press(std::string_view key, bool control, bool shift, bool alt) const {
  Key(XStringToKeysym(std::string(key).c_str()), control, shift, alt);
}

void TXSession::Type(std::string_view text) const {
  for (char c : text) {
    // Latin-1 characters have their own code as keysym, so 'A' is 0x41. The cast through unsigned
    // char keeps bytes above 127 from turning into negative numbers.
    const KeySym symbol = c == '\n' ? XK_Return : static_cast<KeySym>(static_cast<unsigned char>(c));
    // 'a' and 'A' share a key whose first level is 'a': 'a' is sent plainly, 'A' differs from that
    // level and gets Shift.
    const KeyCode code = XKeysymToKeycode(FDisplay, symbol);
    // A character that is not the key's first level needs Shift.
    Key(symbol, false, XkbKeycodeToKeysym(FDisplay, code, 0, 0) != symbol, false);
  }
}

int WaitForExit(pid_t child, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    // A child ended by a signal has no exit code and is reported as 128.
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(child, SIGKILL);
  // This wait can block without a limit because SIGKILL cannot be caught or ignored; it also
  // leaves no zombie behind.
  waitpid(child, nullptr, 0);
  return -1;
}

void TXSession::Drag(int fromX, int fromY, int toX, int toY) const {
  const int screen = DefaultScreen(FDisplay);
  XTestFakeMotionEvent(FDisplay, screen, fromX, fromY, CurrentTime);
  XTestFakeButtonEvent(FDisplay, 1, True, CurrentTime);
  // The program takes the press at the starting point before the pointer moves away from it.
  Sent();
  constexpr int Steps = 12;
  for (int i = 1; i <= Steps; ++i) {
    // Multiplying before dividing makes the last step land exactly on the target. From 100 to 150
    // the first step is 100 + 50 / 12 = 104 and the twelfth is 150.
    XTestFakeMotionEvent(FDisplay, screen, fromX + (toX - fromX) * i / Steps,
                         fromY + (toY - fromY) * i / Steps, CurrentTime);
    Sent();
  }
  XTestFakeButtonEvent(FDisplay, 1, False, CurrentTime);
  Sent();
}

int TXSession::ScreenWidth() const {
  return DisplayWidth(FDisplay, DefaultScreen(FDisplay));
}

int TXSession::ScreenHeight() const {
  return DisplayHeight(FDisplay, DefaultScreen(FDisplay));
}

void TXSession::Screenshot(std::string_view name) const {
  const char* folder = std::getenv("VELLORAN_SCREENSHOTS");
  // An unset and an empty variable both turn the pictures off.
  if (folder == nullptr || *folder == '\0') return;
  ScreenshotTo(std::string(folder) + "/" + std::string(name) + ".png");
}

bool TXSession::ScreenshotTo(const std::string& file) const {
  const int width = ScreenWidth();
  const int height = ScreenHeight();
  return WritePng(file, width, height, Grab(0, 0, width, height));
}

std::vector<unsigned long> TXSession::Grab(int x, int y, int width, int height) const {
  std::vector<unsigned long> pixels;
  // A rectangle reaching outside the root makes the request fail: the error handler prints it and
  // the result is empty.
  XImage* image = XGetImage(FDisplay, DefaultRootWindow(FDisplay), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  // The pixel at (column, row) ends up at index row * width + column.
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) pixels.push_back(XGetPixel(image, column, row));
  // Frees the pixel data together with the image structure.
  XDestroyImage(image);
  return pixels;
}
