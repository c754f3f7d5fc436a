// The display designer through the menus and the mouse: a new "Vistel project" on the HX8347_D
// board, a Button dragged from the palette onto Screen1 and named and captioned in the inspector,
// Save All; after a restart the project opened again lists OkButton in the inspector
// and shows the same display.
#include <chrono>
#include <cstdio>

#include "tests/gui/Scenarios.h"

namespace {

// The palette's item rows: a category bar of 22 pixels, then items of 30; "Button" is the second
// item of "Common", after the four of "Basic".
constexpr int PaletteButtonY = 22 + 4 * 30 + 22 + 30 + 15;

// The innermost control of a docked window (its form).
TAccessible Innermost(TAccessible object) {
  while (object.ChildCount() > 0 && object.Child(0).Role() == "filler") object = object.Child(0);
  return object;
}

// The value cell beside the inspector's row caption, in the object inspector's tree.
TAccessible ValueCell(TVelloranRun& run, const std::string& caption) {
  const TAccessible components = run.Application().Find("panel", "Components");
  if (!components) return {};
  components.Refresh();
  const TAccessible tree = components.Find("tree", "");
  for (int i = 0; tree && i + 1 < tree.ChildCount(); ++i)
    if (tree.Child(i).Role() == "table cell" && tree.Child(i).Name() == caption) return tree.Child(i + 1);
  return {};
}

// Types a value into the inspector row, as a user double-clicks its value and types over it.
bool SetRow(TVelloranRun& run, const TXSession& x, const std::string& caption, const std::string& value) {
  const TAccessible cell = ValueCell(run, caption);
  int left = 0, top = 0, width = 0, height = 0;
  if (!cell || !cell.Extents(left, top, width, height))
    return Fail("the inspector shows no row \"" + caption + "\"");
  x.ClickAt(left + 6, top + height / 2, true);  // the narrow dock shows the value's start only
  x.Press("a", true);
  x.Type(value);
  x.Press("Return");
  return WaitForAccessible([&] { return ValueCell(run, caption).Name() == value; }, TVelloranRun::ShowWait) ||
         Fail("the inspector did not take " + value + " as " + caption);
}

// The inspector beside the display is narrow: the user widens it over the display.
void WidenInspector(TVelloranRun& run, const TXSession& x) {
  const TAccessible inspector = run.Application().Find("frame", "Inspector");
  int left = 0, top = 0, width = 0, height = 0;
  if (inspector.Extents(left, top, width, height))
    x.Drag(left - 2, top + height / 2, left - 200, top + height / 2);
}

// The display view's pixels, with nothing selected on the screen (a click on an empty part).
std::vector<unsigned long> DisplayPixels(TVelloranRun& run, const TXSession& x) {
  int left = 0, top = 0, width = 0, height = 0;
  const TAccessible display = run.Application().Find("frame", "Display");
  const TAccessible view = display ? display.Find("layered pane", "") : TAccessible();
  if (!view || !view.Extents(left, top, width, height)) return {};
  x.ClickAt(left + 40, top + 240);  // an empty part of the page, below the left ruler's 100
  return x.Grab(left, top, width, height);
}

}  // namespace

bool DesignsAScreenAndFindsItAgain(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "Demo";
  fs::create_directories(folder);
  const TXSession& x = context.X;
  bool ok = true;
  std::vector<unsigned long> before;
  {
    TVelloranRun run(context, scratch.Path(), {});
    if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
      return Fail("no main window appeared");
    x.Click(run.MainWindow(), 500, 400);
    x.Press("n", true, true);
    if (!run.WaitFor("dialog", "New Project Wizard"))
      ok = Fail("Shift+Ctrl+N showed no \"New Project Wizard\"");
    if (ok) {
      x.Press("Down");  // "Vistel project"
      x.Press("Return");
      if (!run.WaitFor("list item", "Velloran_HX8347D_320x240"))
        ok = Fail("the wizard lists no HX8347D board");
    }
    if (ok) {
      x.Press("a", true);
      x.Type("Demo");
      x.Press("Tab");
      x.Press("a", true);
      x.Type(folder.string() + "/");
      x.Press("Tab");  // past "Browse"
      x.Press("Tab");
      x.Press("Down");  // the patterns are sorted: FT800, FT812, HX8347D, ...
      x.Press("Down");
      x.Press("Return");
      if (!run.WaitFor("push button", "Finish")) ok = Fail("the settings were not taken");
    }
    if (ok) {
      x.Press("Return");
      if (!run.WaitFor("page tab", "Screen1")) ok = Fail("the new designer project shows no Screen1");
    }
    if (ok) {
      int px = 0, py = 0, pw = 0, ph = 0, dx = 0, dy = 0, dw = 0, dh = 0;
      const TAccessible palette = Innermost(run.Application().Find("frame", "Tools"));
      const TAccessible display = run.Application().Find("frame", "Display");
      const TAccessible view = display ? display.Find("layered pane", "") : TAccessible();
      if (!palette.Extents(px, py, pw, ph) || !view || !view.Extents(dx, dy, dw, dh)) {
        ok = Fail("the designer shows no palette or display");
      } else {
        x.Drag(px + pw / 2, py + PaletteButtonY, dx + 100, dy + 80);
        if (!WaitForAccessible([&] { return ValueCell(run, "Name").Name() == "Button1"; },
                               TVelloranRun::ShowWait))
          ok = Fail("the Button dragged from the palette did not reach the inspector");
      }
    }
    if (ok) WidenInspector(run, x);
    ok = ok && SetRow(run, x, "Name", "OkButton") && SetRow(run, x, "Caption", "Start");
    if (ok) {
      before = DisplayPixels(run, x);
      x.Press("s", true, true);
      if (!WaitUntil([&] { return Contains(folder / "Demo.vistel", "OkButton"); }, std::chrono::seconds(20)))
        ok = Fail("Save All wrote no Demo.vistel with OkButton");
    }
    if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the design");
  }
  if (!ok) return false;
  const TScratch again;  // a fresh program folder: the layout as the first run found it
  TVelloranRun run(context, again.Path(), {(folder / "Demo.vrprj").string()});
  if (!run.WaitForProjectWindow((folder / "Demo.vrprj").string())) return false;
  x.Click(run.MainWindow(), 600, 10);
  x.Press("F12");
  if (!run.WaitFor("list item", "OkButton"))
    ok = Fail("the reopened design lists no OkButton in the inspector");
  if (ok) WidenInspector(run, x);
  if (ok && (before.empty() || DisplayPixels(run, x) != before))
    ok = Fail("the reopened display differs from the one saved");
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after reopening the design");
  return ok;
}
