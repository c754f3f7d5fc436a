// Ctrl+L in the example's unit shows the routine list with the main block, across the bottom of
// the main window, and leaves the text alone (the editor's own Ctrl+L would cut the line).
#include <chrono>
#include <cstdio>
#include <string>

#include "tests/gui/Scenarios.h"

namespace {

constexpr int MinimumListWidth = 1000;  // of the 1280 pixels the main window fills

}  // namespace

bool ShowsTheRoutineListFromTheKeyboard(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "Blink";
  CopyExample(context, "Blink", folder, {"Blink.vrsc"});
  const fs::path unit = folder / "Blink.vrsc";
  const std::string original = ReadFile(unit);

  TVelloranRun run(context, scratch.Path(), {unit.string()});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  if (!run.ClickUnitText("Blink.vrsc")) return false;
  const TXSession& x = context.X;
  bool ok = true;
  GoToLine(x, 6);
  x.Press("l", true);
  const TAccessible page = run.WaitFor("frame", "Routine List");
  if (!page || !page.Showing()) ok = Fail("Ctrl+L showed no routine list");
  if (ok && !run.WaitFor("table cell", "main")) ok = Fail("the routine list has no main row");
  // It shares the messages window's place at the bottom, at the main window's width.
  int left = 0, top = 0, width = 0, height = 0;
  if (ok && (!page.Extents(left, top, width, height) || width < MinimumListWidth))
    ok = Fail("the routine list is squeezed to " + std::to_string(width) + " pixels");
  x.Screenshot("bottom-docks");
  x.Press("s", true);
  if (ReadFile(unit) != original) ok = Fail("Ctrl+L changed the text");
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the routine list");
  if (!ok) std::fprintf(stderr, "unit:\n%s\n", ReadFile(unit).c_str());
  return ok;
}
