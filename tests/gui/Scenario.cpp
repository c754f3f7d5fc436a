/*
 * Starts the program in a scratch folder, sends it keys and clicks through the X session and reads
 * the result back from its accessible tree or from files on disk. A run is constructed first, then
 * waits for its main window, then takes input, and Close ends it and gives the exit code; the
 * destructor deals with a run that was never closed. Progress is polled through WaitUntil rather
 * than slept for, so a slow machine only makes a scenario longer. The runs share one pointer to
 * the current run, from which Fail learns whose accessible tree to record.
 */
#include "tests/gui/Scenario.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "tests/gui/FailureRecord.h"

namespace {

// The constructor puts its run here and keeps the earlier one in FOuter, and the destructor puts
// that one back. Nested runs must therefore end in the reverse order of their start.
TVelloranRun* Current = nullptr;

}  // namespace

TVelloranRun* CurrentRun() {
  return Current;
}

bool WaitUntil(const std::function<bool()>& done) {
  return WaitForAccessible(done, StateWait);
}

TScratch::TScratch() {
  std::string pattern = (fs::temp_directory_path() / "velloran-xvfb-XXXXXX").string();
  // mkdtemp replaces the six X's in the buffer it is given, so the pattern has to be a writable
  // string and not a literal.
  FPath = mkdtemp(pattern.data());
}

TScratch::~TScratch() {
  // The overload with an error code reports through it instead of throwing, which a destructor
  // must not do; a folder that cannot be removed is left behind.
  std::error_code ignored;
  fs::remove_all(FPath, ignored);
}

// The result is false in every case, so that callers can write "return Fail(...)", "ok =
// Fail(...)" or "condition || Fail(...)". Without a current run an empty object is recorded in
// place of the application.
bool Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  RecordFailure(Current != nullptr ? FindApplication(Current->Pid()) : TAccessible());
  return false;
}

// A file that does not exist yet reads as an empty string, not as an error. Callers rely on this
// when they poll for a log or a saved unit that the program has still to write.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary: it is closed at the end of the statement, so the text is in the
  // file when the function returns.
  std::ofstream(path, std::ios::binary) << text;
}

bool Contains(const fs::path& file, const std::string& text) {
  return ReadFile(file).find(text) != std::string::npos;
}

void CopyExample(const TScenarioContext& context, std::string_view example, const fs::path& folder,
                 const std::vector<std::string>& names) {
  // The folder may exist already, but copy_file without options throws when the target file does,
  // or when the example lacks the name. A test that goes on therefore has every file it asked for.
  fs::create_directories(folder);
  for (const std::string& name : names)
    fs::copy_file(context.SourceFolder / "examples" / example / name, folder / name);
}

TAccessible FindStatusBar(const TAccessible& object, int depth) {
  // The object itself counts as level 0: with a depth of 1 the object and its children are asked,
  // and the grandchildren are not. The search goes depth first and ends at the first match.
  if (!object || depth < 0) return {};
  if (object.Role() == "status bar") return object;
  const int count = object.ChildCount();
  for (int i = 0; i < count; ++i)
    if (TAccessible found = FindStatusBar(object.Child(i), depth - 1)) return found;
  return {};
}

std::string ProgramCounterShown(const TAccessible& statusBar) {
  statusBar.Refresh();
  const std::vector<std::string> labels = statusBar.Names("label", 2);
  const auto found = std::find_if(labels.begin(), labels.end(),
                                  [](const std::string& s) { return s.starts_with("PC: 0x"); });
  return found == labels.end() ? std::string() : *found;
}

void GoToLine(const TXSession& x, int line) {
  x.Press("Home", true);
  for (int i = 1; i < line; ++i) x.Press("Down");
  x.Press("Home");
}

namespace {

// The program runs from a folder of its own beside links to the compiler and its data; a folder
// used before gets them anew.
std::string ProgramCopy(const fs::path& velloran, const fs::path& folder) {
  fs::create_directories(folder);
  // A second run in the same scratch folder, as after a restart, finds this folder with the
  // settings of the first; only the program is overwritten.
  fs::copy_file(velloran, folder / "velloran", fs::copy_options::overwrite_existing);
  // Names the build folder does not have are skipped. symlink_status looks at the link itself, so
  // a link whose target is gone still counts as present and create_symlink does not fail on it.
  for (const char* name :
       {"tallix", "Defs", "Uses", "UpdateVersion.ini", "QuarnexDLL.so", "Wendle.so", "Board Defs",
        "registry.ini", "StandInProgrammer", "libFontmera.so", "MergeEditor.col", "Help"})
    if (fs::exists(velloran.parent_path() / name) && !fs::exists(fs::symlink_status(folder / name)))
      fs::create_symlink(velloran.parent_path() / name, folder / name);
  return (folder / "velloran").string();
}

}  // namespace

// Qt answers the accessibility bus only when asked to, and only when the bus is up before it
// starts.
TVelloranRun::TVelloranRun(const TScenarioContext& context, const fs::path& scratch,
                           const std::vector<std::string>& files)
    : FContext(context), FOuter(std::exchange(Current, this)) {
  // The path is made absolute because a relative link target would be resolved from the scratch
  // folder. This string and the instance name are built before the fork, so the child has them
  // ready.
  const std::string program = ProgramCopy(fs::absolute(context.Velloran), scratch / "program");
  const std::string instance = "VelloranXvfb" + std::to_string(getpid()) + scratch.filename().string();
  FChild = fork();
  if (FChild != 0) {
    // Only the parent comes in here. The wait that was set before is kept, since the destructor
    // has to give it back; the child goes on below and becomes the program.
    FPreviousWait = context.X.OnInputSent([this] { WaitForInputTaken(); });
    return;
  }
  setenv("VELLORAN_INSTANCE", instance.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
  // Under the sanitizers: Qt's accessibility bridge now and then leaves a D-Bus call behind at exit,
  // outside our code; the offscreen tests of the main window are the ones that look for leaks.
  if (const char* asan = std::getenv("ASAN_OPTIONS"))
    setenv("ASAN_OPTIONS", (std::string(asan) + ":detect_leaks=0").c_str(), 1);
  // execv takes an array of non-const pointers that ends in a null one. The pointers refer to
  // strings that live until the call.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& file : files) argv.push_back(const_cast<char*>(file.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // Reached only when execv fails. _exit leaves out the exit handlers and stream buffers the child
  // inherited from the test, and 127 is the shell's code for a command that cannot be run.
  _exit(127);
}

TVelloranRun::~TVelloranRun() {
  // Close sets FChild to 0, so a run that was closed is not waited for again.
  if (FChild > 0) WaitForExit(FChild, std::chrono::seconds(0));
  // The wait set by this run captures `this`, so it has to be replaced before the object is gone.
  FContext.X.OnInputSent(std::move(FPreviousWait));
  Current = FOuter;
}

// Two round trips: the first may overtake input that the program's X connection had not yet
// read; the event loop that answers the second has dispatched it.
void TVelloranRun::WaitForInputTaken() {
  const TAccessible application = Application();
  // The && serves as a condition here: the second round trip is made only when the first
  // succeeded.
  if (application) application.RoundTrip() && application.RoundTrip();
}

bool TVelloranRun::WaitForMainWindow(const std::function<bool(const std::string&)>& wanted) {
  // The title must start with "Velloran v." before `wanted` is asked at all. After a timeout
  // FWindow is 0, and Close then sends no request to close.
  FWindow = FContext.X.WaitForWindow(
      FChild, [&](const std::string& title) { return title.rfind("Velloran v.", 0) == 0 && wanted(title); },
      StateWait);
  return FWindow != 0;
}

bool TVelloranRun::WaitForProjectWindow(const std::string& projectFile) {
  return WaitForMainWindow(
             [&](const std::string& title) { return title.find(projectFile) != std::string::npos; }) ||
         Fail("no main window with the example as active project appeared");
}

// Keys typed next go to the text only once it has the focus: a click on a window still being laid
// out can land beside it, so it is repeated once the text has moved.
bool TVelloranRun::ClickUnitText(std::string_view unit) {
  const TAccessible text = WaitFor("text", unit);
  std::vector<int> clicked;  // the text's place at the last click
  // Each check clicks only if the place differs from the last one clicked; the list starts empty,
  // so the first place always counts as new. Text at (0, 0) of 800 by 600 is clicked at (400,
  // 300); moved to (200, 0) with 600 by 600, it is clicked again at (500, 300). Text that already
  // has the focus is not clicked, and its caret stays put.
  const bool focused =
      text && WaitUntil([&] {
        text.Refresh();
        if (text.Focused()) return true;
        int x = 0, y = 0, width = 0, height = 0;
        if (text.Extents(x, y, width, height) && clicked != std::vector<int>{x, y, width, height}) {
          clicked = {x, y, width, height};
          FContext.X.ClickAt(x + width / 2, y + height / 2);
        }
        return false;
      });
  return focused || Fail("the example's unit shows no text that takes the focus");
}

// A program that ended before it joined the bus never joins: the wait ends with it.
TAccessible TVelloranRun::Application() {
  if (!FApplication)
    WaitUntil([this] {
      // WNOHANG makes the question return at once, with si_pid still 0 while the program runs.
      // WNOWAIT leaves an ended program to be collected later, without which WaitForExit could not
      // get its exit code.
      siginfo_t ended{};
      return static_cast<bool>(FApplication = FindApplication(FChild)) ||
             (waitid(P_PID, static_cast<id_t>(FChild), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
              ended.si_pid == FChild);
    });
  return FApplication;
}

// A window is looked for among the top-level ones first, without a walk through the main window.
TAccessible TVelloranRun::Find(std::string_view role, std::string_view name) {
  const TAccessible application = Application();
  application.Refresh();
  if (role == "dialog" || role == "frame" || role == "window")
    if (TAccessible window = application.FindNear(role, name, 1)) return window;
  return application.Find(role, name);
}

// Existence is enough here: Showing() is not asked, so a caller that needs the object on the
// screen checks that itself or uses ShownBelow.
TAccessible TVelloranRun::WaitFor(std::string_view role, std::string_view name) {
  TAccessible found;
  WaitUntil([&] { return static_cast<bool>(found = Find(role, name)); });
  return found;
}

TAccessible ShownBelow(const TAccessible& below, std::string_view role, std::string_view name, int depth) {
  TAccessible found;
  WaitUntil([&] {
    below.Refresh();
    found = below.Find(role, name, depth);
    return found && found.Showing();
  });
  return found;
}

bool ChooseMenuItem(TVelloranRun& run, std::string_view menu, std::string_view item) {
  const TAccessible bar = run.Application().Find("menu bar", "", 3);
  const TAccessible opened = bar ? ShownBelow(bar, "menu item", menu, 2) : TAccessible();
  if (!opened || !run.Click(opened)) return Fail("the menu bar shows no \"" + std::string(menu) + "\"");
  // Searched below the opened menu and not the whole application, so that an item of the same text
  // in another menu is not taken.
  const TAccessible entry = ShownBelow(opened, "menu item", item, 3);
  return (entry && run.Click(entry)) || Fail("the menu shows no \"" + std::string(item) + "\"");
}

bool ChooseContextMenuItem(const TXSession& x, int atX, int atY, int item) {
  x.RightClickAt(atX, atY);
  if (!WaitUntil([&] { return x.PopupMenuShown(); })) return Fail("a right click showed no context menu");
  // Item 1 takes one Down, item 3 takes three, as nothing is selected when the menu opens.
  for (int i = 0; i < item; ++i) x.Press("Down");
  x.Press("Return");
  return WaitUntil([&] { return !x.PopupMenuShown(); }) || Fail("Return left the context menu open");
}

bool ClickShown(TVelloranRun& run, const TAccessible& below, std::string_view role, std::string_view name) {
  const TAccessible object = ShownBelow(below, role, name, 12);
  return (object && run.Click(object)) ||
         Fail("no " + std::string(role) + " \"" + std::string(name) + "\" shows");
}

bool ShowsText(const TAccessible& box, const std::string& part) {
  return WaitUntil([&] {
    box.Refresh();
    return box.Text().find(part) != std::string::npos;
  });
}

// Looks once and does not wait; a caller expecting a row to come repeats it through WaitUntil.
bool ShowsRowStarting(TVelloranRun& run, const std::string& words) {
  const TAccessible application = run.Application();
  application.Refresh();
  for (const std::string& name : application.Names("table cell"))
    if (name.starts_with(words)) return true;
  return false;
}

bool TVelloranRun::WaitUntilGone(std::string_view role, std::string_view name) {
  return WaitUntil([&] {
    const TAccessible found = Find(role, name);
    // An object that is still in the tree but hidden counts as gone.
    return !found || !found.Showing();
  });
}

bool TVelloranRun::Expand(std::string_view node) {
  TAccessible found;
  // The node is looked up anew at each check, and the double click goes to the object that last
  // proved expandable.
  const bool expandable = WaitUntil([&] { return (found = Find("table cell", node)).Expandable(); });
  return expandable && Click(found, true);
}

bool TVelloranRun::Click(const TAccessible& object, bool twice) {
  int x = 0, y = 0, width = 0, height = 0;
  if (!object.Extents(x, y, width, height)) return false;
  // An object at (100, 40) of 60 by 20 is clicked at (130, 50).
  FContext.X.ClickAt(x + width / 2, y + height / 2, twice);
  return true;
}

int TVelloranRun::Close(const std::vector<std::string>& answers) {
  if (FWindow != 0) FContext.X.AskToClose(FWindow);
  for (const std::string& answer : answers) {
    const TAccessible button = WaitFor("push button", answer);
    if (!button || !Click(button)) {
      Fail("no question with a button \"" + answer + "\" came up");
      // The remaining answers are dropped, as they belong to later questions, but the program's
      // end is still waited for.
      break;
    }
  }
  const int code = WaitForExit(FChild, StateWait);
  // The process has been waited for, so its id must not be used again: the destructor tests for 0.
  FChild = 0;
  return code;
}

bool ListsInATree(TVelloranRun& run, const std::string& name) {
  return WaitUntil([&] {
    const TAccessible application = run.Application();
    application.Refresh();
    for (const char* role : {"tree item", "table cell"}) {
      const std::vector<std::string> names = application.Names(role);
      // The whole name has to match, unlike in ShowsRowStarting, which compares only the
      // beginning.
      if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    }
    return false;
  });
}
