// The example's unit as the code explorer shows it while the user types: a declaration typed
// above "begin" shows under "Globals" once the analysis ran, a broken one brings the "Error"
// group, and the unsaved text is left unsaved when the program closes.
#include "tests/gui/Scenarios.h"

namespace {

bool CellShows(TVelloranRun& run, std::string_view name) {
  return static_cast<bool>(run.WaitFor("table cell", name));
}

}  // namespace

bool CodeExplorerFollowsTheTyping(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Blink";
  CopyExample(context, "Blink", project, {"Blink.vrprj", "Blink.vrsc"});
  const fs::path source = project / "Blink.vrsc";
  const std::string original = ReadFile(source);
  const std::string projectFile = (project / "Blink.vrprj").string();

  TVelloranRun run(context, scratch.Path(), {projectFile});
  if (!run.WaitForProjectWindow(projectFile)) return false;
  if (!run.WaitFor("tree", "Code Explorer")) return Fail("no code explorer shows");
  if (!run.Expand("Functions") || !CellShows(run, "main"))
    return Fail("the code explorer lists no \"main\" under \"Functions\"");
  if (!run.ClickUnitText("Blink.vrsc")) return false;

  const TXSession& x = context.X;
  bool ok = true;
  // Line 5 is "begin".
  GoToLine(x, 5);
  x.Type("var Counter: byte;\n");
  if (!run.Expand("Globals") || !CellShows(run, "Counter"))
    ok = Fail("\"Counter\" does not show under \"Globals\"");
  if (ok) {
    run.ClickUnitText("Blink.vrsc");
    GoToLine(x, 6);
    x.Type("var Broken byte;\n");
    if (!CellShows(run, "Error")) ok = Fail("a broken declaration brings no \"Error\" group");
  }
  if (run.Close({"No"}) != 0) ok = Fail("velloran did not exit cleanly after the question to save");
  if (ReadFile(source) != original) ok = Fail("the unit was saved although the answer was No");
  return ok;
}
