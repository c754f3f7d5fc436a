// The example project opened from the command line: an undeclared name typed into its unit is
// built without a save of its own and reported, and after the line is fixed the HEX file is built.
#include <chrono>
#include <cstdio>

#include "tests/gui/Scenarios.h"

namespace {


}  // namespace

bool BuildsTheExampleAfterAnErrorIsFixed(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Blink";
  CopyExample(context, "Blink", project, {"Blink.vrprj", "Blink.vrsc"});
  const fs::path source = project / "Blink.vrsc";
  const fs::path log = project / "Blink.log";
  const fs::path hex = project / "Blink.hex";
  const std::string projectFile = (project / "Blink.vrprj").string();

  TVelloranRun run(context, scratch.Path(), {projectFile});
  if (!run.WaitForProjectWindow(projectFile) || !run.ClickUnitText("Blink.vrsc")) return false;
  const TXSession& x = context.X;
  bool ok = true;
  // Line 7 is "  PORTB := 0;": a new line after it names something never declared.
  GoToLine(x, 7);
  x.Press("End");
  x.Type("\nUndeclared := 1;");
  x.Press("F9", true);
  if (!WaitUntil([&] { return Contains(log, "Finished (with errors)"); }))
    ok = Fail("the first build did not end with errors");
  else if (!Contains(source, "  Undeclared := 1;"))
    ok = Fail("the build did not save the typed line first");
  else if (!Contains(log, "error: 8\t303\t"))
    ok = Fail("the build log holds no message 303 on line 8");
  else if (fs::exists(hex))
    ok = Fail("the failed build left a HEX file");

  if (ok) {
    run.ClickUnitText("Blink.vrsc");
    GoToLine(x, 8);
    x.Press("End", false, true);
    x.Press("Delete");
    x.Press("F9", true);
    if (!WaitUntil([&] { return Contains(log, "Finished successfully"); }))
      ok = Fail("the build after the fix did not succeed");
    else if (Contains(source, "Undeclared"))
      ok = Fail("the fixed line was not saved before the build");
    else if (!Contains(hex, ":00000001FF"))
      ok = Fail("the build wrote no Intel HEX file");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the builds");
  if (!ok)
    std::fprintf(stderr, "build log:\n%s\nunit:\n%s\n", ReadFile(log).c_str(), ReadFile(source).c_str());
  return ok;
}
