// The New Project Wizard from the keyboard: Shift+Ctrl+N, a project "Demo" for P16F877A typed
// into a scratch folder and Finish; the project saved with Shift+Ctrl+Alt+S and built with Ctrl+F9.
#include <chrono>
#include <cstdio>

#include "tests/gui/Scenarios.h"

namespace {


}  // namespace

bool CreatesAndBuildsANewProject(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Demo";
  fs::create_directories(project);
  TVelloranRun run(context, scratch.Path(), {});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  const TXSession& x = context.X;
  bool ok = true;
  x.Click(run.MainWindow(), 500, 400);
  x.Press("n", true, true);
  if (!run.WaitFor("dialog", "New Project Wizard")) {
    ok = Fail("Shift+Ctrl+N showed no \"New Project Wizard\"");
  } else {
    x.Press("Return");  // the standard project type
    if (!run.WaitFor("text", "Project Name:")) ok = Fail("the wizard shows no project name");
  }
  if (ok) {
    x.Press("a", true);
    x.Type("Demo");
    x.Press("Tab");
    x.Press("a", true);
    x.Type(project.string() + "/");
    x.Press("Tab");  // past "Browse"
    x.Press("Tab");
    x.Press("a", true);
    x.Type("P16F877A");
    x.Press("Return");  // to the files page
    if (!run.WaitFor("push button", "Finish")) ok = Fail("the settings were not taken");
  }
  if (ok) {
    x.Press("Return");
    if (!run.WaitUntilGone("dialog", "New Project Wizard")) ok = Fail("Finish did not close the wizard");
  }
  if (ok) {
    run.ClickUnitText("Demo.vrsc");  // the keyboard back to the main window
    x.Press("s", true, true, true);
    if (!WaitUntil([&] { return fs::exists(project / "Demo.vrprj") && fs::exists(project / "Demo.vrsc"); }))
      ok = Fail("Shift+Ctrl+Alt+S did not save Demo.vrprj and Demo.vrsc");
  }
  if (ok) {
    x.Press("F9", true);
    if (!WaitUntil([&] { return fs::exists(project / "Demo.hex"); }))
      ok = Fail("Ctrl+F9 did not build Demo.hex");
    else if (!WaitUntil([&] { return ShowsRowStarting(run, "Finished successfully"); }))
      ok = Fail("the messages show no \"Finished successfully\" row");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the new project");
  if (!ok) std::fprintf(stderr, "unit:\n%s\n", ReadFile(project / "Demo.vrsc").c_str());
  return ok;
}
