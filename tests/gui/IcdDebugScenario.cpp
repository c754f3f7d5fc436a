// A program built for the in-circuit debugger, programmed and debugged on the stand-in target:
// "ICD Debug" chooses the in-circuit debugger, F11 programs the target through the programmer
// entry shipped beside velloran, F9 starts the session on the target, which halts on the first
// line, F8 steps over it, the EEPROM window reads the target's EEPROM, the code window the
// program's first word, the window still fits the screen with both, Ctrl+F2 stops.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/gui/Scenarios.h"

extern char** environ;

namespace {

const char* const kIcdProgram =
    "program OnTarget;\n"
    "var\n"
    "  count: byte;\n"
    "begin\n"
    "  count := 1;\n"
    "  count := count + 2;\n"
    "  while true do\n"
    "    count := count + 1;\n"
    "end.\n";

// The build's tallix with copies of the definitions and run-time sources, so that the in-circuit
// libraries it compiles stay in this folder.
bool BuildForTarget(const TScenarioContext& context, const fs::path& tools, const fs::path& project) {
  const fs::path bin = fs::absolute(context.Velloran).parent_path();
  fs::create_directories(tools / "Defs");
  fs::copy_file(bin / "tallix", tools / "tallix");
  for (const char* ext : {".vrsc", ".vdev"})
    fs::copy_file(bin / "Defs" / (std::string("P16F887") + ext),
                  tools / "Defs" / (std::string("P16F887") + ext));
  for (const char* family : {"P16", "P16_Enh", "P18"}) {
    fs::create_directories(tools / "Uses" / family);
    for (const auto& entry : fs::directory_iterator(bin / "Uses" / family))
      if (entry.is_regular_file() && entry.path().extension() != ".vlb")
        fs::copy_file(entry.path(), tools / "Uses" / family / entry.path().filename());
  }
  const std::string program = (tools / "tallix").string();
  const std::string projectArgument = "-PF" + project.string();
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("-DBG"),
                             const_cast<char*>("-MSF"),          const_cast<char*>(projectArgument.c_str()),
                             const_cast<char*>("-UICD"),         nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The first program word of the HEX file as the code window shows it ("2803"); empty without one.
std::string FirstProgramWord(const fs::path& hexFile) {
  std::ifstream in(hexFile);
  for (std::string line; std::getline(in, line);)
    if (line.size() >= 13 && line.starts_with(":") && line.substr(3, 6) == "000000")
      return line.substr(11, 2) + line.substr(9, 2);
  return {};
}

// Waits for a showing object of the role and name below `below` (the application without one),
// within `depth`; the searches stay shallow: the debug windows' many cells make a walk of the
// whole tree slow.
TAccessible Shallow(TVelloranRun& run, std::string_view role, std::string_view name, const TAccessible* below,
                    int depth) {
  TAccessible found;
  WaitUntil([&] {
    const TAccessible top = below != nullptr ? *below : run.Application();
    top.Refresh();
    found = top.Find(role, name, depth);
    return found && found.Showing();
  });
  return found;
}

// The View menu opened from the keyboard, then the item along `path`; false when one is missing.
bool ChooseFromView(TVelloranRun& run, const TXSession& x, const std::vector<std::string>& path) {
  x.Click(run.MainWindow(), 600, 400);
  x.Press("v", false, false, true);
  // A submenu's items lie below its entry, the entry below the menu bar near the top.
  TAccessible below = run.Application().Find("menu bar", "", 3);
  int depth = 8;
  for (const std::string& caption : path) {
    const TAccessible item = Shallow(run, "menu item", caption, below ? &below : nullptr, depth);
    if (!item || !run.Click(item)) return Fail("the View menu shows no " + caption);
    below = item;
    depth = 3;
  }
  return true;
}

// View > Debug Windows > the window's menu item, then the read button in its page, until the cell
// shows; false when a step fails.
bool ReadsIntoTheWindow(TVelloranRun& run, const TXSession& x, std::string_view menuItem,
                        std::string_view pageName, std::string_view button, std::string_view cell) {
  if (!ChooseFromView(run, x, {"Debug Windows", std::string(menuItem)})) return false;
  const TAccessible page = Shallow(run, "frame", pageName, nullptr, 3);
  const TAccessible read = page ? Shallow(run, "push button", button, &page, 3) : TAccessible();
  if (!read || !run.Click(read))
    return Fail("no " + std::string(pageName) + " with a " + std::string(button));
  // The images hold zeros until the target's memory is read; the cell lies in the first rows.
  if (!Shallow(run, "table cell", cell, &page, 5))
    return Fail("the " + std::string(pageName) + " page shows no " + std::string(cell) +
                " read from the target");
  return true;
}

}  // namespace

bool DebugsOnTheTargetOverTheStandIn(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "OnTarget";
  fs::create_directories(folder);
  std::ofstream(folder / "OnTarget.vrsc") << kIcdProgram;
  std::ofstream(folder / "OnTarget.vrprj")
      << "[DEVICE]\nName=P16F887\nClock=8000000\n\n[FILES]\nCount=1\nFile0=OnTarget.vrsc\n\n"
         "[OPENED_FILES]\nCount=1\nFile0=OnTarget.vrsc\n\n[BUILD_TYPE]\nValue=1\n";
  const fs::path projectFile = folder / "OnTarget.vrprj";
  if (!BuildForTarget(context, scratch.Path() / "tools", projectFile))
    return Fail("tallix did not build the program for the in-circuit debugger");
  // The stand-in target's memory, in this scenario's folder: velloran and the programmer it
  // starts take it over.
  const fs::path target = scratch.Path() / "target";
  fs::create_directories(target);
  setenv("VEL_ICD_TARGET_FLASH", target.c_str(), 1);
  TVelloranRun run(context, scratch.Path(), {projectFile.string()});
  unsetenv("VEL_ICD_TARGET_FLASH");
  if (!run.WaitForProjectWindow(projectFile.string())) return false;
  bool ok = true;
  const TAccessible icd = run.WaitFor("radio button", "ICD Debug");
  if (!icd || !run.Click(icd)) ok = Fail("no \"ICD Debug\" choice to click");
  std::string started;
  const TAccessible statusBar = FindStatusBar(run.Application(), 4);
  if (!statusBar) ok = Fail("no status bar found");
  if (ok && !run.ClickUnitText("OnTarget.vrsc")) ok = false;
  if (ok) {
    context.X.Press("F11");
    const std::string hex = ReadFile(folder / "OnTarget.hex");
    if (!WaitUntil([&] { return ReadFile(target / "P16F887.hex") == hex; }))
      ok = Fail("F11 did not program the stand-in target with the project's HEX file");
  }
  if (ok) {
    context.X.Press("F9");
    if (!WaitUntil([&] { return !(started = ProgramCounterShown(statusBar)).empty(); }))
      ok = Fail("F9 started no in-circuit session: the status bar shows no program counter");
  }
  if (ok) {
    context.X.Press("F8");
    if (!WaitUntil([&] { return ProgramCounterShown(statusBar) != started; }))
      ok = Fail("F8 left the target's program counter at " + started);
  }
  if (ok) ok = ReadsIntoTheWindow(run, context.X, "EEPROM Window", "EEPROM Watch", "Read EEPROM", "FF");
  const std::string firstWord = FirstProgramWord(folder / "OnTarget.hex");
  if (ok && firstWord.empty()) ok = Fail("the HEX file holds no word at address 0");
  if (ok) ok = ReadsIntoTheWindow(run, context.X, "CODE Window", "CODE Watch", "Read Code", firstWord);
  // With the messages and the RAM window added too the main window still fits the screen: its
  // status bar shows whole.
  if (ok) ok = ChooseFromView(run, context.X, {"Messages"});
  if (ok) ok = ChooseFromView(run, context.X, {"Debug Windows", "RAM Window"});
  if (ok) {
    context.X.Screenshot("icd-debug-windows");
    int x = 0, y = 0, width = 0, height = 0;
    statusBar.Refresh();
    if (!statusBar.Extents(x, y, width, height))
      ok = Fail("the status bar has no place on the screen");
    else if (y < 0 || y + height > context.X.ScreenHeight() || x + width > context.X.ScreenWidth())
      ok = Fail("the status bar lies past the screen's edge: " + std::to_string(x) + "," + std::to_string(y) +
                " " + std::to_string(width) + "x" + std::to_string(height));
  }
  if (ok) {
    context.X.Press("F2", true);
    if (!WaitUntil([&] { return ProgramCounterShown(statusBar).empty(); }))
      ok = Fail("Ctrl+F2 did not stop the in-circuit session");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the in-circuit session");
  return ok;
}
