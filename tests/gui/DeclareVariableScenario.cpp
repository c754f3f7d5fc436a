// A local variable declared from the example's body: a statement assigns an undeclared name,
// Shift+Ctrl+V on it opens "Declare Local Variable" with the type guessed, Return confirms, and the
// declaration saved with Ctrl+S stands above "begin".
#include "tests/gui/Scenarios.h"

bool DeclaresALocalVariableFromTheCaret(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Blink";
  CopyExample(context, "Blink", project, {"Blink.vrprj", "Blink.vrsc"});
  const fs::path source = project / "Blink.vrsc";
  const std::string projectFile = (project / "Blink.vrprj").string();

  TVelloranRun run(context, scratch.Path(), {projectFile});
  if (!run.WaitForProjectWindow(projectFile) || !run.ClickUnitText("Blink.vrsc")) return false;

  const TXSession& x = context.X;
  bool ok = true;
  // Line 6 is the body's first statement: the new one goes in front of it.
  GoToLine(x, 6);
  x.Type("  Cnt := 200;\n");
  GoToLine(x, 6);
  for (int i = 0; i < 3; ++i) x.Press("Right");
  // The routine around the caret is known once the analysis of the new text ran.
  // A press before that is taken without a dialog: it is pressed again.
  const bool shown = WaitUntil([&] {
    x.Press("v", true, true);
    return static_cast<bool>(run.Find("dialog", "Declare Local Variable"));
  });
  if (!shown) ok = Fail("Shift+Ctrl+V showed no \"Declare Local Variable\"");
  if (ok) {
    x.Press("Return");
    if (!run.WaitUntilGone("dialog", "Declare Local Variable")) ok = Fail("Return did not close the dialog");
    // Without a window manager the keyboard does not return to the main window by itself.
    run.ClickUnitText("Blink.vrsc");
  }
  if (ok) {
    x.Press("s", true);
    if (!WaitUntil([&] { return ReadFile(source).find("var Cnt : integer;\nbegin") != std::string::npos; }))
      ok = Fail("the saved unit does not hold \"var Cnt : integer;\" above \"begin\":\n" + ReadFile(source));
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly");
  return ok;
}
