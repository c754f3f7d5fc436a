// The example built, then debugged in the simulator from the keyboard: F9 starts the session and
// the status bar shows the program counter, Ctrl+F5 on PORTB adds it to the watch window that
// Shift+F5 shows, F8 steps to another one, F6 runs the program (the window answers meanwhile) and
// pauses it again so that F8 steps on from there; a click in the editor's gutter sets a breakpoint
// where F6 then stops, the caret on its line; Ctrl+F2 stops the session.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "tests/gui/Scenarios.h"

namespace {

// The watch window shows a row named `name`.
bool ShowsWatch(const TAccessible& watch, const std::string& name) {
  watch.Refresh();
  for (const char* role : {"tree item", "table cell"}) {
    const std::vector<std::string> names = watch.Names(role);
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
  }
  return false;
}

// The tool bar's Step Over takes input only while the session is paused; it is looked at alone,
// as a running program answers the bus between its slices of simulation.
bool Paused(const TAccessible& stepOver) {
  stepOver.Refresh();
  return stepOver.Enabled();
}

// A click in the marker margin, the leftmost strip of the editor, beside the line of the text
// from `lineStart` to `lineEnd`. The editor tells its place: the rows of the screen where its
// characters are, asked down the column of the line's first character (that character's own
// extents give its column; their row is not to be trusted, as the editor's text interface answers
// with the first line's).
bool ClickGutter(TVelloranRun& run, const TXSession& x, int lineStart, int lineEnd) {
  const TAccessible editor = run.WaitFor("text", "Blink.vrsc");
  int left = 0, top = 0, width = 0, height = 0;
  int charX = 0, charY = 0, charWidth = 0, charHeight = 0;
  if (!editor || !editor.Extents(left, top, width, height) ||
      !editor.CharacterExtents(lineStart, charX, charY, charWidth, charHeight))
    return false;
  constexpr int Step = 2;
  int first = -1, last = -1;
  for (int y = top; y < top + height; y += Step) {
    const int offset = editor.OffsetAtPoint(charX + charWidth / 2, y);
    if (offset < lineStart || offset > lineEnd) continue;
    if (first < 0) first = y;
    last = y;
  }
  if (first < 0) return false;
  x.ClickAt(left + 6, (first + last) / 2);
  return true;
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
  if (!WaitUntil([&] { return Contains(log, "Finished successfully") && fs::exists(project / "Blink.dbg"); }))
    ok = Fail("the example was not built with its debug file");

  std::string started;
  if (ok) {
    run.ClickUnitText("Blink.vrsc");
    x.Press("F9");
    if (!WaitUntil([&] { return !(started = ProgramCounterShown(statusBar)).empty(); }))
      ok = Fail("F9 started no session: the status bar shows no program counter");
  }
  if (ok) {
    // The caret to PORTB on line 7.
    x.Press("Home", true);
    for (int line = 1; line < 7; ++line) x.Press("Down");
    x.Press("Home");
    x.Press("F5", true);
    x.Press("F5", false, true);
    const TAccessible watch = ShownBelow(run.Application(), "frame", "Watch Values");
    if (!watch || !WaitUntil([&] { return ShowsWatch(watch, "PORTB"); }))
      ok = Fail("Ctrl+F5 and Shift+F5 show no watch of PORTB");
  }
  if (ok) {
    x.Press("F8");
    if (!WaitUntil([&] { return ProgramCounterShown(statusBar) != started; }))
      ok = Fail("F8 left the program counter at " + started);
  }
  const TAccessible stepOver = ok ? run.WaitFor("push button", "Step Over") : TAccessible();
  if (ok && !stepOver) ok = Fail("the tool bar shows no Step Over");
  if (ok) {
    x.Press("F6");
    if (!WaitUntil([&] { return !Paused(stepOver); }))
      ok = Fail("F6 did not run the program: Step Over stays enabled");
    // The run leaves the window its turns: it still answers while the program runs.
    if (ok && ProgramCounterShown(statusBar).empty()) ok = Fail("the window did not answer during the run");
  }
  if (ok) {
    x.Press("F6");
    if (!WaitUntil([&] { return Paused(stepOver); }))
      ok = Fail("F6 did not pause the run: Step Over stays disabled");
  }
  if (ok) {
    // Only a paused session takes a step.
    const std::string paused = ProgramCounterShown(statusBar);
    x.Press("F8");
    if (!WaitUntil([&] { return ProgramCounterShown(statusBar) != paused; }))
      ok = Fail("F6 did not pause the run: F8 left the program counter at " + paused);
  }
  if (ok) {
    // Line 10, "PORTB := not PORTB;", inside the loop.
    const std::string text = ReadFile(project / "Blink.vrsc");
    int lineStart = 0;
    for (int line = 1; line < 10; ++line)
      lineStart = static_cast<int>(text.find('\n', static_cast<std::size_t>(lineStart))) + 1;
    const int lineEnd = static_cast<int>(text.find('\n', static_cast<std::size_t>(lineStart)));
    // A pause may leave the session on line 10 already: a step leaves it first, so that F6 must
    // run to come back there.
    const TAccessible onLine = run.WaitFor("text", "Blink.vrsc");
    if (onLine.CaretOffset() == lineStart) {
      const std::string before = ProgramCounterShown(statusBar);
      x.Press("F8");
      WaitUntil([&] { return ProgramCounterShown(statusBar) != before; });
    }
    const std::string stepped = ProgramCounterShown(statusBar);
    if (!ClickGutter(run, x, lineStart, lineEnd)) {
      ok = Fail("the editor shows no place for line 10");
    } else if (!run.WaitFor("table cell", "10")) {
      ok = Fail(
          "a click in the gutter set no breakpoint on line 10: the breakpoints window shows no row of it");
    } else {
      run.ClickUnitText("Blink.vrsc");
      x.Press("F6");
      const TAccessible editor = run.WaitFor("text", "Blink.vrsc");
      if (!WaitUntil(
              [&] { return editor.CaretOffset() == lineStart && ProgramCounterShown(statusBar) != stepped; }))
        ok = Fail("F6 did not stop on the breakpoint of line 10 with the caret there (offset " +
                  std::to_string(editor.CaretOffset()) + ", wanted " + std::to_string(lineStart) + ")");
      x.Screenshot("debug-breakpoint");
    }
  }
  if (ok) {
    x.Press("F2", true);
    if (!WaitUntil([&] { return ProgramCounterShown(statusBar).empty(); }))
      ok = Fail("Ctrl+F2 did not stop the session");
  }
  // The breakpoint changed the project: its question to save is answered No.
  if (run.Close({"No"}) != 0) ok = Fail("velloran did not exit cleanly after the session");
  if (!ok) std::fprintf(stderr, "build log:\n%s\n", ReadFile(log).c_str());
  return ok;
}
