// A designer project moved to an FT8xx pattern through its settings: a new "Vistel project" on the
// HX8347_D pattern, "Edit Project...", the "Vistel settings" page, the FT812 pattern chosen, Yes to
// "FT800 project change", OK; the code is generated again by the FT8xx generator, the palette then
// offers the EVE widgets and Save All writes the new controller into Demo.vistel and the types unit.
#include <chrono>

#include "tests/gui/DesignerSteps.h"
#include "tests/gui/Scenarios.h"

namespace {

// Drags the palette's first item onto the display: "EveClock" in an FT8xx project, whose palette
// begins with the EVE category.
bool DragFirstPaletteItem(TVelloranRun& run, const TXSession& x) {
  int px = 0, py = 0, pw = 0, ph = 0, dx = 0, dy = 0, dw = 0, dh = 0;
  TDesignerDocks docks;
  if (!docks.Find(run)) return false;
  const TAccessible view = docks.View();
  if (!docks.Palette().Extents(px, py, pw, ph) || !view || !view.Extents(dx, dy, dw, dh))
    return Fail("the designer shows no palette or display");
  x.Drag(px + pw / 2, py + PaletteCategoryBar + PaletteItemHeight / 2, dx + 120, dy + 100);
  return true;
}

}  // namespace

bool MovesADesignToAnEvePattern(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "Demo";
  fs::create_directories(folder);
  const TXSession& x = context.X;
  TVelloranRun run(context, scratch.Path(), {});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  bool ok = CreateVistelProject(run, x, folder, "Demo", "Velloran_HX8347D_320x240", 2);
  if (ok) {
    x.Click(run.MainWindow(), 600, 10);
    x.Press("p", false, false, true);
    const TAccessible edit = ShownBelow(run.Application(), "menu item", "Edit Project...", 6);
    if (!edit || !run.Click(edit)) ok = Fail("the Project menu shows no \"Edit Project...\"");
  }
  const TAccessible dialog = ok ? ShownBelow(run.Application(), "dialog", "Edit Project", 2) : TAccessible();
  if (ok && !dialog) ok = Fail("\"Edit Project...\" showed no window \"Edit Project\"");
  if (ok) {
    const TAccessible page = dialog.Find("page tab", "Vistel settings");
    if (!page || !run.Click(page)) ok = Fail("the dialog shows no page \"Vistel settings\"");
  }
  TAccessible patterns;
  if (ok && !WaitUntil([&] {
        dialog.Refresh();
        patterns = dialog.Find("combo box", "Velloran_HX8347D_320x240");
        return patterns && patterns.Showing();
      }))
    ok = Fail("the settings show no pattern Velloran_HX8347D_320x240");
  if (ok) {
    run.Click(patterns);  // the list opens; the pattern above is FT812
    x.Press("Up");
    x.Press("Return");
    if (!WaitUntil([&] {
          dialog.Refresh();
          return static_cast<bool>(dialog.Find("combo box", "Velloran_FT812_800x480"));
        }))
      ok = Fail("the FT812 pattern could not be chosen");
  }
  if (ok) {
    const TAccessible okButton = dialog.Find("push button", "OK");
    if (!okButton || !run.Click(okButton)) ok = Fail("the dialog shows no \"OK\"");
  }
  if (ok) {
    const TAccessible yes = ShownBelow(run.Application(), "push button", "Yes", 6);
    if (!yes || !run.Click(yes)) ok = Fail("OK asked no \"FT800 project change\" question");
  }
  if (ok && !WaitUntil([&] { return !dialog.Showing(); })) ok = Fail("OK did not close the dialog");
  // The project's code is generated again, now by the FT8xx generator.
  if (ok && !run.WaitFor("label", "Code generated")) ok = Fail("OK generated no code for the FT812 pattern");
  if (ok) x.Press("Return");
  ok = ok && DragFirstPaletteItem(run, x);
  if (ok) {
    x.Click(run.MainWindow(), 600, 10);
    x.Press("s", true, true);
    if (!WaitUntil([&] { return Contains(folder / "Demo.vistel", "CONTROLLER     = FT812"); }))
      ok = Fail("Save All wrote no Demo.vistel on the FT812 controller");
    else if (!Contains(folder / "Demo.vistel", "TDgrEveClock"))
      ok = Fail("the palette's first item of the FT812 project is no EVE clock");
    else if (!Contains(folder / "Demo_types.vrsc", "unit Demo_types;"))
      ok = Fail("the FT812 project's code has no types unit");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the pattern change");
  return ok;
}
