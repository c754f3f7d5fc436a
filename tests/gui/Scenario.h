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
class TVelloranRun {
 public:
  static constexpr auto WindowWait = std::chrono::seconds(30);
  static constexpr auto ExitWait = std::chrono::seconds(20);
  // How long a scenario waits for something to show: generous, as CI runs other tests beside.
  static constexpr auto ShowWait = std::chrono::seconds(20);
  // How long a scenario waits for velloran to have written a file.
  static constexpr auto SaveWait = std::chrono::seconds(10);

  TVelloranRun(const TScenarioContext& context, const fs::path& scratch,
               const std::vector<std::string>& files);
  ~TVelloranRun();  // a program still running is killed
  TVelloranRun(const TVelloranRun&) = delete;
  TVelloranRun& operator=(const TVelloranRun&) = delete;

  // Its main window, once one with a title that satisfies `wanted` shows; false after WindowWait.
  bool WaitForMainWindow(const std::function<bool(const std::string&)>& wanted);
  // The main window with the project as its active project (its file in the title); false, and
  // the failure reported, after WindowWait.
  bool WaitForProjectWindow(const std::string& projectFile);
  // Clicks into the text of the unit's editor; false, and the failure reported, when it shows none.
  bool ClickUnitText(std::string_view unit);
  Window MainWindow() const { return FWindow; }
  pid_t Pid() const { return FChild; }
  // The program's accessible application, found once it has joined the bus.
  TAccessible Application();
  // Waits until an object of the role and name shows below the application; empty after `limit`.
  TAccessible WaitFor(std::string_view role, std::string_view name,
                      std::chrono::milliseconds limit = ShowWait);
  // Waits until no object of the role and name is on the screen; false after `limit`.
  bool WaitUntilGone(std::string_view role, std::string_view name,
                     std::chrono::milliseconds limit = ShowWait);
  // Waits until the tree node of that name has children to show, then opens it with a double
  // click; false when it never has any.
  bool Expand(std::string_view node, std::chrono::milliseconds limit = ShowWait);
  // Clicks the middle of the object (twice for a double click); false when it has no place.
  bool Click(const TAccessible& object, bool twice = false);
  // Asks the main window to close, presses `answers` in the questions that come up, in order,
  // and waits for the program's end; its exit code, -1 when it did not end.
  int Close(const std::vector<std::string>& answers = {});

 private:
  const TScenarioContext& FContext;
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

// Clicks the object of the role and name below `below` once it shows; false after a failure report.
bool ClickShown(TVelloranRun& run, const TAccessible& below, std::string_view role, std::string_view name);

// The messages window has a "table cell" whose text begins with the words.
bool ShowsRowStarting(TVelloranRun& run, const std::string& words);

// Waits until a tree of the program (the project manager's) names the file, shown or not.
bool ListsInATree(TVelloranRun& run, const std::string& name);

// Waits until the text box's text holds `part`.
bool ShowsText(const TAccessible& box, const std::string& part);
