// An FT800 display project built to its HEX: a new "Vistel project" on the FT800 board, an EVE
// button and a gauge dragged from the palette onto Screen1, Build > "Generate Vistel Code", the
// "Code generated" message closed, "Save All" on the tool bar, and Ctrl+F9: the HEX is on disk,
// the messages end "Finished successfully" and no Code Explorer shows an error.
#include <chrono>
#include <string>

#include "tests/gui/DesignerSteps.h"
#include "tests/gui/Scenarios.h"

namespace {

// The rows of "EVE", the first category: the gauge second, the button fourth.
constexpr int EveGaugeY = PaletteCategoryBar + 1 * PaletteItemHeight + PaletteItemHeight / 2;
constexpr int EveButtonY = PaletteCategoryBar + 3 * PaletteItemHeight + PaletteItemHeight / 2;
// The display view's rulers: the screen's top-left corner lies this far into the view.
constexpr int EveBuildRuler = 21;

}  // namespace

bool BuildsAnFt800DesignToAHex(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "Eve";
  fs::create_directories(folder);
  const TXSession& x = context.X;
  TVelloranRun run(context, scratch.Path(), {});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  TDesignerDocks docks;
  bool ok = CreateVistelProject(run, x, folder, "Eve", "Velloran_FT800_480x272", 0) && docks.Find(run);
  const TInspectorRows rows(docks.Inspector);
  int px = 0, py = 0, pw = 0, ph = 0, dx = 0, dy = 0, dw = 0, dh = 0;
  const TAccessible view = docks.View();
  if (ok && (!docks.Palette().Extents(px, py, pw, ph) || !view || !view.Extents(dx, dy, dw, dh) || !rows))
    ok = Fail("the designer shows no palette, display or inspector rows");
  if (ok) {
    x.Drag(px + pw / 2, py + EveButtonY, dx + EveBuildRuler + 10, dy + EveBuildRuler + 10);
    if (!rows.WaitFor("Name", "EveButton1"))
      ok = Fail("the EveButton dragged from the palette did not reach the inspector");
  }
  if (ok) {
    x.Drag(px + pw / 2, py + EveGaugeY, dx + EveBuildRuler + 10, dy + EveBuildRuler + 80);
    if (!rows.WaitFor("Name", "EveGauge1"))
      ok = Fail("the EveGauge dragged from the palette did not reach the inspector");
  }
  if (ok) ok = ChooseGenerate(run);
  if (ok) {
    if (!run.WaitFor("label", "Code generated"))
      ok = Fail("\"Generate Vistel Code\" did not say the code was generated");
    x.Press("Return");
  }
  if (ok) {
    const TAccessible saveAll = run.WaitFor("push button", "Save All");
    if (!saveAll || !run.Click(saveAll)) ok = Fail("the tool bar shows no \"Save All\"");
  }
  if (ok && !WaitUntil([&] { return Contains(folder / "Eve_objects.vrsc", "@DrawEveGauge,"); }))
    ok = Fail("Save All wrote no objects unit with the gauge's draw handler");
  if (ok) {
    x.Press("F9", true);
    if (!WaitUntil([&] { return fs::exists(folder / "Eve.hex"); }))
      ok = Fail("Ctrl+F9 did not build Eve.hex");
    else if (!WaitUntil([&] { return ShowsRowStarting(run, "Finished successfully"); }))
      ok = Fail("the messages show no \"Finished successfully\" row");
    else if (ShowsRowStarting(run, "Error"))  // the explorers of the generated units, analysed by now
      ok = Fail("a Code Explorer shows an error in the generated code");
    x.Screenshot("eve-build");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the build");
  return ok;
}
