// The EVE widgets through the menus and the mouse: a new "Vistel project" on the FT800 board, whose
// palette opens with the EVE category; a slider, scroll bar, progress bar, gauge, dial, clock,
// gradient, button, toggle, keys and number dragged onto Screen1, and an image from "Common"; the
// gauge's Value set in the inspector; Save All writes every one of them into the design; Build >
// "Generate Vistel Code" and Save All write the six units and their include files, the driver with
// the board's configuration records and the screen's declarations.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "tests/gui/DesignerSteps.h"
#include "tests/gui/Scenarios.h"

namespace {

// The centre of "Image" in the palette: below the 15 rows of "EVE", the 4 of "Basic" and the first
// 4 of "Common".
constexpr int EveImageRow = 3 * PaletteCategoryBar + (15 + 4 + 4) * PaletteItemHeight + PaletteItemHeight / 2;
// The display view's rulers: the screen's top-left corner lies this far into the view.
constexpr int EveRuler = 21;

// A widget's palette row (within "EVE", the first category), where it goes on the display (from the
// display view's top-left corner) and the name the designer gives it.
struct TEveDrop {
  int Row;
  int X, Y;
  const char* Name;
  const char* Class;
};

constexpr TEveDrop EveDrops[] = {
    {0, 5, 5, "EveClock1", "TDgrEveClock"},
    {1, 80, 5, "EveGauge1", "TDgrEveGauge"},
    {2, 155, 5, "EveDial1", "TDgrEveDial"},
    {3, 5, 85, "EveButton1", "TDgrEveButton"},
    {11, 115, 85, "EveGradient1", "TDgrEveGradient"},
    {6, 175, 90, "EveNumber1", "TDgrEveNumber"},
    {4, 5, 125, "EveKeys1", "TDgrEveKeys"},
    {7, 115, 125, "EveToggle1", "TDgrEveToggle"},
    {8, 5, 155, "EveSlider1", "TDgrEveSlider"},
    {9, 5, 175, "EveScrollBar1", "TDgrEveScrollBar"},
    {10, 5, 195, "EveProgressBar1", "TDgrEveProgressBar"},
};

}  // namespace

bool PlacesTheEveWidgetsOnAnFt800Screen(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "Eve";
  fs::create_directories(folder);
  const TXSession& x = context.X;
  bool ok = true;
  TVelloranRun run(context, scratch.Path(), {});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  const fs::path design = folder / "Eve.vistel";
  TDesignerDocks docks;
  ok = CreateVistelProject(run, x, folder, "Eve", "Velloran_FT800_480x272", 0) && docks.Find(run);
  const TAccessible tools = docks.Tools, inspector = docks.Inspector;
  int px = 0, py = 0, pw = 0, ph = 0, dx = 0, dy = 0, dw = 0, dh = 0;
  const TAccessible view = docks.View();
  const TInspectorRows rows(inspector);
  if (ok && (!docks.Palette().Extents(px, py, pw, ph) || !view || !view.Extents(dx, dy, dw, dh) || !rows))
    ok = Fail("the new designer project shows no palette, display or inspector");
  if (ok) {  // the user widens the display over the inspector
    x.Drag(dx + dw + 3, dy + dh / 2, dx + dw + 220, dy + dh / 2);
    view.Extents(dx, dy, dw, dh);
  }
  for (const TEveDrop& drop : EveDrops) {
    if (!ok) break;
    x.Drag(px + pw / 2, py + PaletteCategoryBar + drop.Row * PaletteItemHeight + PaletteItemHeight / 2,
           dx + EveRuler + drop.X, dy + EveRuler + drop.Y);
    if (!rows.WaitFor("Name", drop.Name))
      ok = Fail(std::string("the ") + drop.Name + " dragged from the palette did not reach the inspector");
  }
  if (ok) {  // "Image" lies below the palette's fold: the user pages the palette down first
    const TAccessible bar = tools.Find("scroll bar", "");
    int bx = 0, by = 0, bw = 0, bh = 0;
    if (!bar || !bar.Extents(bx, by, bw, bh)) {
      ok = Fail("the EVE palette shows no scroll bar for its other categories");
    } else {
      for (int page = 0; page < 3; ++page) x.ClickAt(bx + bw / 2, by + bh - 20);
      tools.Refresh();
      docks.Palette().Extents(px, py, pw, ph);
      x.Drag(px + pw / 2, py + EveImageRow, dx + EveRuler + 115, dy + EveRuler + 150);
      if (!rows.WaitFor("Name", "Image1"))
        ok = Fail("the Image dragged from the palette did not reach the inspector");
    }
  }
  if (ok) {  // the gauge, selected on the display, takes its Value in the inspector
    x.ClickAt(dx + EveRuler + 80 + 35, dy + EveRuler + 5 + 55);
    if (!rows.WaitFor("Name", "EveGauge1")) ok = Fail("a click on the gauge did not select it");
  }
  if (ok) {
    docks.WidenInspector(x);
    ok = rows.Set(x, "Value", "75");
  }
  if (ok) {
    x.Press("s", true, true);
    if (!WaitUntil([&] { return Contains(design, "Image1"); }))
      ok = Fail("Save All wrote no Eve.vistel with the widgets");
  }
  if (ok) {
    const std::string saved = ReadFile(design);
    for (const TEveDrop& drop : EveDrops)
      if (saved.find(std::string("object ") + drop.Name + ": " + drop.Class) == std::string::npos)
        ok = Fail(std::string("the saved design holds no ") + drop.Name);
    if (saved.find("object Image1: TDgrImage") == std::string::npos)
      ok = Fail("the saved design holds no Image1");
    if (saved.find("Value = 75.0") == std::string::npos) ok = Fail("the saved design lost the gauge's Value");
  }
  // Build > "Generate Vistel Code" and Save All: the six units, and the include files the generator
  // writes beside them, hold the widgets.
  if (ok) ok = ChooseGenerate(run);
  if (ok) {
    if (!run.WaitFor("label", "Code generated"))
      ok = Fail("\"Generate Vistel Code\" did not say the code was generated");
    x.Press("Return");
    const TAccessible saveAll = run.WaitFor("push button", "Save All");
    if (!saveAll || !run.Click(saveAll)) ok = Fail("the tool bar shows no \"Save All\"");
  }
  if (ok) {
    if (!WaitUntil([&] { return Contains(folder / "Eve_objects.vrsc", "@DrawEveGauge,"); }))
      ok = Fail("Save All wrote no objects unit with the gauge's draw handler");
    x.Screenshot("eve-generation");
  }
  for (const char* unit : {"main", "types", "objects", "resources", "driver", "events_code"})
    if (ok && !Contains(folder / (std::string("Eve_") + unit + ".vrsc"), std::string(" Eve_") + unit + ";"))
      ok = Fail(std::string("the generation wrote no unit Eve_") + unit);
  if (ok && !Contains(folder / "Eve_types.vrsc", "  EveGauges:"))
    ok = Fail("the types unit's screen record has no gauges");
  else if (ok && !Contains(folder / "Eve_driver.inc", "const VISTEL_OT_EVEGAUGE: "))
    ok = Fail("the driver's include file declares no gauge type constant");
  else if (ok &&
           !Contains(folder / "Eve_objects.inc", "const DrawHandlerTable: array[44] of TPointer; external;"))
    ok = Fail("the objects' include file declares no draw handler table");
  else if (ok && !fs::exists(folder / "Eve_resources.inc"))
    ok = Fail("the generation wrote no resources include file");
  // The driver's configuration records take the board's settings; the one dynamic screen is named
  // by pointer.
  else if (ok && !Contains(folder / "Eve_driver.vrsc",
                           "  48000000,        // Frequency          = main clock frequency"))
    ok = Fail("the driver's display record has not the FT800 board's clock");
  else if (ok && !Contains(folder / "Eve_driver.inc",
                           "const VISTEL_FT800_CONFIG_TOUCHTRANSFORM: TFT800TouchTransform; external;"))
    ok = Fail("the driver's include file declares no touch transform of the preset calibration");
  else if (ok && !Contains(folder / "Eve_driver.inc", "procedure DrawScreen(aScreen: ^TScreen); external;"))
    ok = Fail("the driver's include file declares no DrawScreen of the dynamic screen");
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the design");
  return ok;
}
