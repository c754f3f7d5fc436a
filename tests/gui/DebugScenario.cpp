// The example built, then debugged in the simulator from the keyboard: F9 starts the session and
// the status bar shows the program counter, Ctrl+F5 on PORTB adds it to the watch window that
// Shift+F5 shows, F8 steps to another one, F6 runs the program (the window answers meanwhile) and
// pauses it again so that F8 steps on from there; a click in the editor's gutter sets a breakpoint
// where F6 then stops, the caret on its line; Ctrl+F2 stops the session.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/gui/Scenarios.h"

namespace {

constexpr auto DebugBuildWait = std::chrono::seconds(60);
constexpr auto DebugStepWait = std::chrono::seconds(20);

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

// A click in the marker margin, the leftmost strip of the editor, beside the 1-based line. The
// line is found by its number: the rows of the line-number margin that hold dark pixels, one
// run of rows a line.
bool ClickGutter(TVelloranRun& run, const TXSession& x, int line) {
  const TAccessible editor = run.WaitFor("text", "Blink.vrsc");
  int left = 0, top = 0, width = 0, height = 0;
  if (!editor || !editor.Extents(left, top, width, height)) return false;
  constexpr int NumbersFrom = 22, NumbersWidth = 40;  // inside the line-number margin
  const std::vector<unsigned long> pixels = x.Grab(left + NumbersFrom, top, NumbersWidth, height);
  if (pixels.empty()) return false;
  const auto dark = [](unsigned long pixel) {
    return ((pixel >> 16) & 0xFF) < 128 && ((pixel >> 8) & 0xFF) < 128 && (pixel & 0xFF) < 128;
  };
  int seen = 0;
  int runStart = -1;
  for (int row = 0; row <= height; ++row) {
    const bool inked = row < height && std::any_of(pixels.begin() + row * NumbersWidth,
                                                   pixels.begin() + (row + 1) * NumbersWidth, dark);
    if (inked && runStart < 0) runStart = row;
    if (inked || runStart < 0) continue;
    if (++seen == line) {
      x.ClickAt(left + 6, top + (runStart + row) / 2);
      return true;
    }
    runStart = -1;
  }
  return false;
}

}  // namespace

bool DebugsTheExampleInTheSimulator(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Blink";
  CopyExample(context, "Blink", project, {"Blink.vrprj", "Blink.vrsc", "Blink.cfg"});
  const fs::path log = project / "Blink.log";
  const std::string projectFile = (project / "Blink.vrprj").string();

  TVelloranRun run(context, scratch.Path(), {projectFile});
  if (!run.WaitForProjectWindow(projectFile)) return false;
  const TAccessible statusBar = FindStatusBar(run.Application(), 4);
  if (!statusBar) return Fail("no status bar found");
  if (!run.ClickUnitText("Blink.vrsc")) return false;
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
    if (!WaitUntil([&] { return !(started = ProgramCounterShown(statusBar)).empty(); }, DebugStepWait))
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
    if (!WaitUntil([&] { return ProgramCounterShown(statusBar) != started; }, DebugStepWait))
      ok = Fail("F8 left the program counter at " + started);
  }
  if (ok) {
    x.Press("F6");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The run leaves the window its turns: it still answers while the program runs.
    if (ProgramCounterShown(statusBar).empty()) ok = Fail("the window did not answer during the run");
    x.Press("F6");
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  if (ok) {
    // Only a paused session takes a step.
    const std::string paused = ProgramCounterShown(statusBar);
    x.Press("F8");
    if (!WaitUntil([&] { return ProgramCounterShown(statusBar) != paused; }, DebugStepWait))
      ok = Fail("F6 did not pause the run: F8 left the program counter at " + paused);
  }
  if (ok) {
    // Line 10, "PORTB := not PORTB;", inside the loop.
    const std::string text = ReadFile(project / "Blink.vrsc");
    int lineStart = 0;
    for (int line = 1; line < 10; ++line)
      lineStart = static_cast<int>(text.find('\n', static_cast<std::size_t>(lineStart))) + 1;
    // A pause may leave the session on line 10 already: a step leaves it first, so that F6 must
    // run to come back there.
    const TAccessible onLine = run.WaitFor("text", "Blink.vrsc");
    if (onLine.CaretOffset() == lineStart) {
      const std::string before = ProgramCounterShown(statusBar);
      x.Press("F8");
      WaitUntil([&] { return ProgramCounterShown(statusBar) != before; }, DebugStepWait);
    }
    const std::string stepped = ProgramCounterShown(statusBar);
    if (!ClickGutter(run, x, 10)) {
      ok = Fail("the editor shows no place for line 10");
    } else if (!run.WaitFor("table cell", "10")) {
      ok = Fail(
          "a click in the gutter set no breakpoint on line 10: the breakpoints window shows no row of it");
    } else {
      run.ClickUnitText("Blink.vrsc");
      x.Press("F6");
      const TAccessible editor = run.WaitFor("text", "Blink.vrsc");
      if (!WaitUntil(
              [&] { return editor.CaretOffset() == lineStart && ProgramCounterShown(statusBar) != stepped; },
              DebugStepWait))
        ok = Fail("F6 did not stop on the breakpoint of line 10 with the caret there (offset " +
                  std::to_string(editor.CaretOffset()) + ", wanted " + std::to_string(lineStart) + ")");
      x.Screenshot("debug-breakpoint");
    }
  }
  if (ok) {
    x.Press("F2", true);
    if (!WaitUntil([&] { return ProgramCounterShown(statusBar).empty(); }, DebugStepWait))
      ok = Fail("Ctrl+F2 did not stop the session");
  }
  // The breakpoint changed the project: its question to save is answered No.
  if (run.Close({"No"}) != 0) ok = Fail("velloran did not exit cleanly after the session");
  if (!ok) std::fprintf(stderr, "build log:\n%s\n", ReadFile(log).c_str());
  return ok;
}
