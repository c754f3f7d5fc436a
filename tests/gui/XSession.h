// The X server side of the Xvfb tests: finds velloran's main window, types and clicks through
// XTEST as a user would, asks the window to close as a window manager does, and waits for the
// program to end. Each input is followed by the wait set with OnInputSent (until the program has
// taken it), never by a pause of some length.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TXSession {
 public:
  TXSession();
  ~TXSession();
  TXSession(const TXSession&) = delete;
  TXSession& operator=(const TXSession&) = delete;

  bool Open() const { return FDisplay != nullptr; }
  // What runs after each input has reached the X server; returns what ran before.
  std::function<void()> OnInputSent(std::function<void()> wait) const;
  std::string WindowName(Window window) const;
  // A viewable window whose title satisfies `wanted`; 0 when none shows within `limit` or the
  // child ends first.
  Window WaitForWindow(pid_t child, const std::function<bool(const std::string&)>& wanted,
                       std::chrono::seconds limit) const;
  void AskToClose(Window window) const;
  // Gives the window the keyboard and presses the left button at (x, y) of the window.
  void Click(Window window, int x, int y) const;
  // Presses the left button at (x, y) of the screen; twice for a double click.
  void ClickAt(int x, int y, bool twice = false) const;
  // Presses the right button at (x, y) of the screen.
  void RightClickAt(int x, int y) const;
  // Moves the pointer there without a button.
  void MoveTo(int x, int y) const;
  // A popup (a context menu, an open menu of the bar, a combo box's list) is on the screen.
  bool PopupMenuShown() const;
  // Keys by their names ("Home", "Down", "F9"), with Control, Shift or Alt held when asked.
  void Press(std::string_view key, bool control = false, bool shift = false, bool alt = false) const;
  // Printable text, "\n" as Return; Shift is held where a character needs it.
  void Type(std::string_view text) const;
  // Presses the left button at one point of the screen, moves to the other in steps and releases it.
  void Drag(int fromX, int fromY, int toX, int toY) const;
  int ScreenWidth() const;
  int ScreenHeight() const;
  // The pixels of a rectangle of the screen, row by row; empty when it cannot be read.
  std::vector<unsigned long> Grab(int x, int y, int width, int height) const;
  // With VELLORAN_SCREENSHOTS naming a folder: the whole screen into "<name>.png" there, for a
  // person to look at; nothing otherwise.
  void Screenshot(std::string_view name) const;
  // The whole screen into the PNG file; false when it could not be written.
  bool ScreenshotTo(const std::string& file) const;

 private:
  Window FindWindow(Window window, const std::function<bool(const std::string&)>& wanted) const;
  void Key(KeySym symbol, bool control, bool shift, bool alt = false) const;
  // XSync, then the wait of OnInputSent.
  void Sent() const;

  Display* FDisplay = nullptr;
  mutable std::function<void()> FInputSent;
};

// The child's exit code, or -1 when it did not end in time (it is then killed).
int WaitForExit(pid_t child, std::chrono::seconds limit);
