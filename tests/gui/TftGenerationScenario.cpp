// A display project's code generated and built: a new "Vistel project" on the HX8347_D board, a
// Button and a Label dragged from the palette onto Screen1, Build > "Generate Vistel Code", the
// "Code generated" message closed, "Save All" on the tool bar: the main, driver, events and objects
// units are on disk, the main program names the project's board, the driver declares the Button's
// draw routine, draws it in DrawScreen and processes touches; Ctrl+F9 builds the project's HEX and
// the messages end "Finished successfully"; reopened, the project lists its units and leaves them
// as they were.
#include <chrono>
#include <string>
#include <vector>

#include "tests/gui/DesignerSteps.h"
#include "tests/gui/Scenarios.h"

bool GeneratesTheUnitsOfADisplayProject(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "Demo";
  fs::create_directories(folder);
  const TXSession& x = context.X;
  TVelloranRun run(context, scratch.Path(), {});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  TDesignerDocks docks;
  bool ok = CreateVistelProject(run, x, folder, "Demo", "Velloran_HX8347D_320x240", 2) && docks.Find(run);
  const TInspectorRows rows(docks.Inspector);
  ok = ok && DropFromPalette(x, docks, rows, PaletteButtonY, 100, 80, "Button1");
  ok = ok && DropFromPalette(x, docks, rows, PaletteLabelY, 100, 160, "Label1");
  if (ok) ok = ChooseGenerate(run);
  if (ok) {
    const TAccessible done = run.WaitFor("label", "Code generated");
    if (!done) ok = Fail("\"Generate Vistel Code\" did not say the code was generated");
    x.Screenshot("tft-generation");
    x.Press("Return");
  }
  const fs::path main = folder / "Demo_main.vrsc";
  const fs::path driver = folder / "Demo_driver.vrsc";
  if (ok) {
    const TAccessible saveAll = run.WaitFor("push button", "Save All");
    if (!saveAll || !run.Click(saveAll)) ok = Fail("the tool bar shows no \"Save All\"");
  }
  if (ok) {
    if (!WaitUntil([&] { return Contains(driver, "procedure DrawButton(Abutton : ^TButton);"); }))
      ok = Fail("Save All wrote no driver unit declaring DrawButton");
    x.Screenshot("tft-generation-saved");
  }
  if (ok && !Contains(main, "program Demo_main;"))
    ok = Fail("the main unit is no program Demo_main");
  else if (ok && !Contains(main, "Velloran_HX8347D_320x240"))
    ok = Fail("the main unit does not name the board");
  else if (ok && !Contains(folder / "Demo_events_code.vrsc", "// Event Handlers"))
    ok = Fail("the events unit has no \"// Event Handlers\" section");
  else if (ok && !Contains(folder / "Demo_objects.vrsc", "unit Demo_objects;"))
    ok = Fail("the objects unit was not written");
  else if (ok && !Contains(driver, "      if (button_idx < CurrentScreen^.ButtonsCount) then"))
    ok = Fail("the driver's DrawScreen does not draw the Button");
  else if (ok && !Contains(driver, "procedure Process_TP_Down( X : word; Y : word); // static"))
    ok = Fail("the driver has no touch processing");
  if (ok) {
    x.Press("F9", true);
    if (!WaitUntil([&] { return fs::exists(folder / "Demo.hex"); }))
      ok = Fail("Ctrl+F9 did not build Demo.hex");
    else if (!WaitUntil([&] { return ShowsRowStarting(run, "Finished successfully"); }))
      ok = Fail("the messages show no \"Finished successfully\" row");
    x.Screenshot("tft-generation-built");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the generation");
  if (!ok) return false;
  // Reopened, the project shows its units as they were saved and leaves them so.
  const std::string saved = ReadFile(driver);
  const TScratch again;
  TVelloranRun reopened(context, again.Path(), {(folder / "Demo.vrprj").string()});
  if (!reopened.WaitForProjectWindow((folder / "Demo.vrprj").string())) return false;
  if (!ListsInATree(reopened, "Demo_driver.vrsc")) ok = Fail("the reopened project lists no Demo_driver.vrsc");
  x.Screenshot("tft-generation-reopened");
  if (reopened.Close() != 0) ok = Fail("velloran did not exit cleanly after reopening the project");
  if (ok && ReadFile(driver) != saved) ok = Fail("reopening the project changed the driver unit");
  return ok;
}
