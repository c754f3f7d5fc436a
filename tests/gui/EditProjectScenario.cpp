// "Edit Project..." on the example: Shift+Ctrl+E shows the dialog with the project's device and a
// selector per configuration field of that device, and its "Cancel" button closes it again.
#include <chrono>
#include <cstdio>

#include "tests/gui/Scenarios.h"

bool EditsTheProjectsConfiguration(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Blink";
  CopyExample(context, "Blink", project, {"Blink.vrprj", "Blink.vrsc"});
  const std::string projectFile = (project / "Blink.vrprj").string();

  TVelloranRun run(context, scratch.Path(), {projectFile});
  if (!run.WaitForProjectWindow(projectFile) || !run.ClickUnitText("Blink.vrsc")) return false;
  bool ok = true;
  context.X.Press("E", true, true);
  TAccessible dialog;
  WaitUntil([&] {
    dialog = run.Find("dialog", "Edit Project");
    return dialog && dialog.Showing();
  });
  if (!dialog || !dialog.Showing()) {
    ok = Fail("Shift+Ctrl+E showed no window \"Edit Project\"");
  } else {
    if (!dialog.Find("combo box", "P16F877A"))
      ok = Fail("the dialog's \"MCU Name\" box does not show P16F877A");
    if (!dialog.Find("label", "Oscillator Selection bits"))
      ok = Fail("the dialog shows no selector for the oscillator");
    const TAccessible cancel = dialog.Find("push button", "Cancel");
    if (!cancel || !run.Click(cancel))
      ok = Fail("the dialog shows no \"Cancel\" button");
    else if (!run.WaitUntilGone("dialog", "Edit Project"))
      ok = Fail("\"Cancel\" did not close the dialog");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the dialog");
  return ok;
}
