// One scenario of the Xvfb test: the real velloran started from a scratch copy of its folder (so
// the settings it writes stay there) with files as arguments, driven through XTEST, read through
// AT-SPI, closed as a window manager closes it, and the files it leaves checked on disk.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/gui/AtSpi.h"
#include "tests/gui/XSession.h"

namespace fs = std::filesystem;

// How long any wait for a state of the program (a window shown, a row present, a file written, an
// input taken) goes on before the state is taken as never coming: long, as CI shares a loaded
// machine (velloran under the sanitizers on two busy cores took more than a minute to show a
// project); one limit for every wait, so that none is a wait for a time in disguise.
inline constexpr std::chrono::seconds StateWait{120};

// Waits until `done` holds, checking every 100 ms and letting the bus client take its messages in
// between; false after StateWait.
bool WaitUntil(const std::function<bool()>& done);

struct TScenarioContext {
  const TXSession& X;
  fs::path Velloran;      // the program as the build made it
  fs::path SourceFolder;  // the repository, for the examples
};

// A scenario reports its failures on stderr and returns false.
using TScenario = bool (*)(const TScenarioContext& context);

// A scratch folder, removed at the end.
class TScratch {
 public:
  TScratch();
  ~TScratch();
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;
  const fs::path& Path() const { return FPath; }

 private:
  fs::path FPath;
};

// Reports the failure on stderr; the first failure of a scenario also leaves its screenshot and
// the program's accessible tree in the output folder (FailureRecord.h).
bool Fail(const std::string& what);
std::string ReadFile(const fs::path& path);
// Writes the file whole, its folders made first.
void WriteText(const fs::path& path, const std::string& text);
bool Contains(const fs::path& file, const std::string& text);
// Copies the example's files into the folder.
void CopyExample(const TScenarioContext& context, std::string_view example, const fs::path& folder,
                 const std::vector<std::string>& names);

// The main window's status bar, at most `depth` levels below `object`, near the top of the
// application's tree: the label of the program counter is read there, without a walk through the
// debug windows' many cells (every object asked costs a round trip to a program that may be busy
// running the simulation).
TAccessible FindStatusBar(const TAccessible& object, int depth);
// The status bar's program counter text ("PC: 0x..."); empty when none shows.
std::string ProgramCounterShown(const TAccessible& statusBar);

// velloran running from a copy of its folder beside links to the compiler and its data.
// While it lives, every input of the X session waits until the program has taken it.
class TVelloranRun {
 public:
  TVelloranRun(const TScenarioContext& context, const fs::path& scratch,
               const std::vector<std::string>& files);
  ~TVelloranRun();  // a program still running is killed
  TVelloranRun(const TVelloranRun&) = delete;
  TVelloranRun& operator=(const TVelloranRun&) = delete;

  // Its main window, once one with a title that satisfies `wanted` shows; false after StateWait.
  bool WaitForMainWindow(const std::function<bool(const std::string&)>& wanted);
  // The main window with the project as its active project (its file in the title); false, and
  // the failure reported, after StateWait.
  bool WaitForProjectWindow(const std::string& projectFile);
  // Clicks into the text of the unit's editor; false, and the failure reported, when it shows none.
  bool ClickUnitText(std::string_view unit);
  Window MainWindow() const { return FWindow; }
  pid_t Pid() const { return FChild; }
  // The program's accessible application, found once it has joined the bus.
  TAccessible Application();
  // Waits until the program has taken every input sent to it: its event loop answers the bus.
  void WaitForInputTaken();
  // An object of the role and name below the application now; empty when there is none.
  TAccessible Find(std::string_view role, std::string_view name);
  // Waits until an object of the role and name shows below the application; empty after StateWait.
  TAccessible WaitFor(std::string_view role, std::string_view name);
  // Waits until no object of the role and name is on the screen; false after StateWait.
  bool WaitUntilGone(std::string_view role, std::string_view name);
  // Waits until the tree node of that name has children to show, then opens it with a double
  // click; false when it never has any.
  bool Expand(std::string_view node);
  // Clicks the middle of the object (twice for a double click); false when it has no place.
  bool Click(const TAccessible& object, bool twice = false);
  // Asks the main window to close, presses `answers` in the questions that come up, in order,
  // and waits for the program's end; its exit code, -1 when it did not end.
  int Close(const std::vector<std::string>& answers = {});

 private:
  const TScenarioContext& FContext;
  TVelloranRun* FOuter = nullptr;       // the run that was current before this one
  std::function<void()> FPreviousWait;  // the X session's wait after an input before this run
  pid_t FChild = 0;
  Window FWindow = 0;
  TAccessible FApplication;
};

// The window of the file text's editor: the caret goes to the start of the line.
void GoToLine(const TXSession& x, int line);

// Waits until an object of the role and name shows below `below`, searched to `depth` (a short
// search spares a walk through the whole designer); empty after the wait.
TAccessible ShownBelow(const TAccessible& below, std::string_view role, std::string_view name,
                       int depth = 24);

// A menu of the menu bar opened with the mouse, then its item clicked; false after a failure report.
bool ChooseMenuItem(TVelloranRun& run, std::string_view menu, std::string_view item);

// A right click at (x, y) of the screen, then the context menu's item `item` (1 the first) chosen
// with as many Down keys and Return once the menu shows, and the menu gone; false, and the failure
// reported, when none shows (the menu is a popup, not in the accessible tree: the X server tells).
bool ChooseContextMenuItem(const TXSession& x, int atX, int atY, int item);

// Clicks the object of the role and name below `below` once it shows; false after a failure report.
bool ClickShown(TVelloranRun& run, const TAccessible& below, std::string_view role, std::string_view name);

// The messages window has a "table cell" whose text begins with the words.
bool ShowsRowStarting(TVelloranRun& run, const std::string& words);

// Waits until a tree of the program (the project manager's) names the file, shown or not.
bool ListsInATree(TVelloranRun& run, const std::string& name);

// The run of the program that started last and still lives; null without one.
TVelloranRun* CurrentRun();

// Waits until the text box's text holds `part`.
bool ShowsText(const TAccessible& box, const std::string& part);
