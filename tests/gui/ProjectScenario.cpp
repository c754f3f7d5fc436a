// The example opened as the project manager's project: its node shows, Ctrl+F9 builds it,
// Shift+Ctrl+S saves the changed unit and project, and once the window is closed, asking nothing,
// settings.ini names it as the last project to reopen.
#include <chrono>
#include <cstdio>

#include "tests/gui/Scenarios.h"

namespace {


}  // namespace

bool BuildsTheProjectAndRemembersIt(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Blink";
  CopyExample(context, "Blink", project, {"Blink.vrprj", "Blink.vrsc"});
  const fs::path log = project / "Blink.log";
  const fs::path hex = project / "Blink.hex";
  const fs::path settings = scratch.Path() / "program" / "settings.ini";
  const std::string projectFile = (project / "Blink.vrprj").string();

  TVelloranRun run(context, scratch.Path(), {projectFile});
  if (!run.WaitForMainWindow([&](const std::string& title) { return title.ends_with("-" + projectFile); }))
    return Fail("no main window with the project in its title appeared");
  if (!run.WaitFor("table cell", "Blink.vrprj")) return Fail("the project manager shows no \"Blink.vrprj\"");
  if (!run.ClickUnitText("Blink.vrsc")) return false;
  bool ok = true;
  context.X.Press("F9", true);
  if (!WaitUntil([&] { return Contains(log, "Finished successfully"); }))
    ok = Fail("Ctrl+F9 did not build the project");
  else if (!Contains(hex, ":00000001FF"))
    ok = Fail("the build wrote no Intel HEX file");
  // The unit changed, and the project marked changed by a click on its node: Shift+Ctrl+S saves
  // both, so closing asks nothing.
  const fs::path unit = project / "Blink.vrsc";
  const std::string unitText = ReadFile(unit);
  if (ok) {
    const TAccessible node = run.WaitFor("table cell", "Blink.vrprj");
    if (!node || !run.Click(node)) ok = Fail("the project's node cannot be clicked");
  }
  if (ok) ok = run.ClickUnitText("Blink.vrsc");
  if (ok) {
    context.X.Type(" ");
    context.X.Press("s", true, true);
    if (!WaitUntil([&] { return ReadFile(unit) != unitText; }))
      ok = Fail("Shift+Ctrl+S did not save the unit");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the build and Save All");
  if (ok && !Contains(settings, "Last Project=../Blink/Blink.vrprj"))
    ok = Fail("the closed project is not the last project in settings.ini");
  if (!ok)
    std::fprintf(stderr, "build log:\n%s\nsettings:\n%s\n", ReadFile(log).c_str(),
                 ReadFile(settings).c_str());
  return ok;
}
