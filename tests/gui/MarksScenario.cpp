// A bookmark and a breakpoint set on line 7 of the example through the keyboard: the bookmarks
// window lists the row, and Save Project writes both to the project's files.
#include <chrono>
#include <cstdio>

#include "tests/gui/Scenarios.h"

namespace {


}  // namespace

bool KeepsTheMarksWithTheProject(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Blink";
  CopyExample(context, "Blink", project, {"Blink.vrprj", "Blink.vrsc"});
  const fs::path bmk = project / "Blink.bmk";
  const fs::path brk = project / "Blink.brk";
  const std::string projectFile = (project / "Blink.vrprj").string();

  TVelloranRun run(context, scratch.Path(), {projectFile});
  if (!run.WaitForProjectWindow(projectFile) || !run.ClickUnitText("Blink.vrsc")) return false;
  const TXSession& x = context.X;
  bool ok = true;
  GoToLine(x, 7);
  x.Press("a", true, true);
  if (!run.WaitFor("dialog", "Add/Edit bookmark")) {
    ok = Fail("Shift+Ctrl+A showed no \"Add/Edit bookmark\" dialog");
  } else {
    x.Press("Return");
    // The bookmarks window's row: its comment is the line's text.
    if (!run.WaitFor("table cell", "PORTB := 0;")) ok = Fail("the bookmarks window shows no row of line 7");
    // Without a window manager the keyboard does not return to the main window by itself.
    run.ClickUnitText("Blink.vrsc");
    GoToLine(x, 7);
    x.Press("F5");
    if (!run.WaitFor("table cell", "Blink.vrsc"))
      ok = Fail("the breakpoints window shows no row of Blink.vrsc");
    x.Press("s", true, true, true);
    if (!WaitUntil([&] { return Contains(bmk, "<Line>7</Line>") && Contains(brk, "<Line>7</Line>"); }))
      ok = Fail("Save Project wrote no bookmark and breakpoint of line 7");
    else if (!Contains(brk, "<UnitName>Blink.vrsc</UnitName>") || !Contains(brk, "<Type>0</Type>"))
      ok = Fail("the breakpoint file does not name a source breakpoint of Blink.vrsc");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the project was saved");
  if (!ok)
    std::fprintf(stderr, "bookmarks:\n%s\nbreakpoints:\n%s\n", ReadFile(bmk).c_str(), ReadFile(brk).c_str());
  return ok;
}
