// Incremental search from the keyboard in the example's unit: Ctrl+E and "POR" select line 7's
// PORTB without typing into the text, F3 goes on to line 10's, and what is typed then replaces it.
#include <chrono>
#include <cstdio>

#include "tests/gui/Scenarios.h"

namespace {


}  // namespace

bool FindsIncrementallyAndGoesOnWithFindNext(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "Blink";
  CopyExample(context, "Blink", folder, {"Blink.vrsc"});
  const fs::path unit = folder / "Blink.vrsc";

  TVelloranRun run(context, scratch.Path(), {unit.string()});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  if (!run.ClickUnitText("Blink.vrsc")) return false;
  const TXSession& x = context.X;
  bool ok = true;
  GoToLine(x, 5);
  x.Press("e", true);
  x.Type("POR");
  x.Press("F3");
  x.Type("LAT");
  x.Press("s", true);
  if (!WaitUntil([&] { return Contains(unit, "    LATTB := not PORTB;"); }))
    ok = Fail("typing after F3 did not replace line 10's first PORTB");
  else if (!Contains(unit, "\n  PORTB := 0;") || Contains(unit, "PORLAT"))
    ok = Fail("the incremental search typed into the text");
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the incremental search");
  if (!ok) std::fprintf(stderr, "unit:\n%s\n", ReadFile(unit).c_str());
  return ok;
}
