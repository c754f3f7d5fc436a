// The example built, then debugged in the simulator from the keyboard: F9 starts the session and
// the status bar shows the program counter, Ctrl+F5 on PORTB adds it to the watch window that
// Shift+F5 shows, F8 steps to another one, F6 runs the program (the window answers meanwhile) and
// pauses it again so that F8 steps on from there, Ctrl+F2 stops the session.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/gui/Scenarios.h"

namespace {

constexpr auto DebugBuildWait = std::chrono::seconds(60);
constexpr auto DebugStepWait = std::chrono::seconds(20);

// The status bar's program counter text ("PC: 0x..."); empty when none shows.
std::string ShownProgramCounter(TVelloranRun& run) {
  const TAccessible application = run.Application();
  application.Refresh();
  const std::vector<std::string> labels = application.Names("label");
  const auto found = std::find_if(labels.begin(), labels.end(),
                                  [](const std::string& s) { return s.starts_with("PC: 0x"); });
  return found == labels.end() ? std::string() : *found;
}

// The watch window shows a row named `name`.
bool ShowsWatch(TVelloranRun& run, const std::string& name) {
  const TAccessible application = run.Application();
  application.Refresh();
  for (const char* role : {"tree item", "table cell"}) {
    const std::vector<std::string> names = application.Names(role);
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
  }
  return false;
}

}  // namespace

bool DebugsTheExampleInTheSimulator(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Blink";
  CopyExample(context, "Blink", project, {"Blink.vrprj", "Blink.vrsc"});
  const fs::path log = project / "Blink.log";
  const std::string projectFile = (project / "Blink.vrprj").string();

  TVelloranRun run(context, scratch.Path(), {projectFile});
  if (!run.WaitForProjectWindow(projectFile) || !run.ClickUnitText("Blink.vrsc")) return false;
  const TXSession& x = context.X;
  bool ok = true;
  x.Press("F9", true);
  if (!WaitUntil([&] { return Contains(log, "Finished successfully") && fs::exists(project / "Blink.dbg"); },
                 DebugBuildWait))
    ok = Fail("the example was not built with its debug file");

  std::string started;
  if (ok) {
    run.ClickUnitText("Blink.vrsc");
    x.Press("F9");
    if (!WaitUntil([&] { return !(started = ShownProgramCounter(run)).empty(); }, DebugStepWait))
      ok = Fail("F9 started no session: the status bar shows no program counter");
  }
  if (ok) {
    // The caret to PORTB on line 7.
    x.Press("Home", true);
    for (int line = 1; line < 7; ++line) x.Press("Down");
    x.Press("Home");
    x.Press("F5", true);
    x.Press("F5", false, true);
    if (!WaitUntil([&] { return ShowsWatch(run, "PORTB"); }, DebugStepWait))
      ok = Fail("Ctrl+F5 and Shift+F5 show no watch of PORTB");
  }
  if (ok) {
    x.Press("F8");
    if (!WaitUntil([&] { return ShownProgramCounter(run) != started; }, DebugStepWait))
      ok = Fail("F8 left the program counter at " + started);
  }
  if (ok) {
    x.Press("F6");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The run leaves the window its turns: it still answers while the program runs.
    if (ShownProgramCounter(run).empty()) ok = Fail("the window did not answer during the run");
    x.Press("F6");
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  if (ok) {
    // Only a paused session takes a step.
    const std::string paused = ShownProgramCounter(run);
    x.Press("F8");
    if (!WaitUntil([&] { return ShownProgramCounter(run) != paused; }, DebugStepWait))
      ok = Fail("F6 did not pause the run: F8 left the program counter at " + paused);
  }
  if (ok) {
    x.Press("F2", true);
    if (!WaitUntil([&] { return ShownProgramCounter(run).empty(); }, DebugStepWait))
      ok = Fail("Ctrl+F2 did not stop the session");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the session");
  if (!ok) std::fprintf(stderr, "build log:\n%s\n", ReadFile(log).c_str());
  return ok;
}
