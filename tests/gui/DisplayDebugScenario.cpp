// A display project built and started in the simulator as a user does: a new "Vistel project" on
// the HX8347_D board, a Button dragged from the palette into the display's bottom right corner, its
// Left and Top set so that it ends at the corner; Ctrl+F9 generates and builds the project without
// a warning, the messages end "Finished successfully", the driver calibrates the panel by hand;
// F9 starts the debug session on the built program, the status bar shows its program counter, F8
// steps over Start_TP (which then waits for the calibration's touches), Ctrl+F2 stops the session.
#include <string>

#include "tests/gui/DesignerSteps.h"
#include "tests/gui/Scenarios.h"

bool DebugsADisplayProjectWithACornerButton(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "Corner";
  fs::create_directories(folder);
  const TXSession& x = context.X;
  TVelloranRun run(context, scratch.Path(), {});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  TDesignerDocks docks;
  bool ok = CreateVistelProject(run, x, folder, "Corner", "Velloran_HX8347D_320x240", 2) && docks.Find(run);
  const TInspectorRows rows(docks.Inspector);
  ok = ok && DropFromPalette(x, docks, rows, PaletteButtonY, 200, 150, "Button1");
  if (ok) {
    x.Screenshot("display-debug-dropped");
    // The new Button is 50 x 25: at (270, 215) it ends at the display's corner.
    docks.WidenInspector(x);
    ok = rows.Set(x, "Left", "270") && rows.Set(x, "Top", "215");
    x.Screenshot("display-debug-corner");
  }
  const fs::path log = folder / "Corner.log";
  if (ok) {
    x.Press("F9", true);
    if (!WaitUntil([&] { return fs::exists(folder / "Corner.hex"); }))
      ok = Fail("Ctrl+F9 did not build Corner.hex");
    else if (!WaitUntil([&] { return ShowsRowStarting(run, "Finished successfully"); }))
      ok = Fail("the messages show no \"Finished successfully\" row");
    x.Screenshot("display-debug-built");
  }
  if (ok && Contains(log, "Warning")) ok = Fail("the build of the generated units warned:\n" + ReadFile(log));
  if (ok && !Contains(folder / "Corner_driver.vrsc", "TP_TFT_Calibrate_Min();"))
    ok = Fail("the driver does not calibrate the touch panel by hand");
  const TAccessible statusBar = FindStatusBar(run.Application(), 4);
  if (ok && !statusBar) ok = Fail("no status bar found");
  std::string started;
  if (ok) {
    x.Press("F9");
    if (!WaitUntil([&] { return !(started = ProgramCounterShown(statusBar)).empty(); }))
      ok = Fail("F9 started no session: the status bar shows no program counter");
    x.Screenshot("display-debug-started");
  }
  if (ok) {
    x.Press("F8");
    if (!WaitUntil([&] { return ProgramCounterShown(statusBar) != started; }))
      ok = Fail("F8 left the program counter at " + started);
    x.Screenshot("display-debug-stepped");
    x.Press("F2", true);
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the debug session");
  return ok;
}
