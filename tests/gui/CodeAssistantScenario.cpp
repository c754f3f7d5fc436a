// The code assistant on the example's unit: a variable declared above "begin" is offered by
// Ctrl+Space once the analysis ran, Return completes the typed start of its name, and the line
// finished by hand is saved with Ctrl+S.
#include "tests/gui/Scenarios.h"

bool CompletesADeclaredVariable(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Blink";
  CopyExample(context, "Blink", project, {"Blink.vrprj", "Blink.vrsc"});
  const fs::path source = project / "Blink.vrsc";
  const std::string projectFile = (project / "Blink.vrprj").string();

  TVelloranRun run(context, scratch.Path(), {projectFile});
  if (!run.WaitForProjectWindow(projectFile) || !run.ClickUnitText("Blink.vrsc")) return false;

  const TXSession& x = context.X;
  bool ok = true;
  // Line 5 is "begin": the declaration goes above it, the statement below it.
  GoToLine(x, 5);
  x.Type("var Counter: byte;\n");
  if (!run.Expand("Globals") || !run.WaitFor("table cell", "Counter"))
    ok = Fail("\"Counter\" does not show under \"Globals\"");
  if (ok) {
    run.ClickUnitText("Blink.vrsc");
    GoToLine(x, 6);
    x.Press("End");
    x.Type("\nCoun");
    x.Press("space", true);
    if (!run.WaitFor("list item", "Counter")) ok = Fail("Ctrl+Space offered no \"Counter\"");
  }
  if (ok) {
    x.Press("Return");
    x.Type(" := 1;");
    x.Press("s", true);
    if (!WaitUntil([&] { return ReadFile(source).find("Counter := 1;") != std::string::npos; }))
      ok = Fail("the saved unit does not hold \"Counter := 1;\"");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly");
  return ok;
}
