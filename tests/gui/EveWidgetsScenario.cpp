// The EVE widgets through the menus and the mouse: a new "Vistel project" on the FT800 board, whose
// palette opens with the EVE category; a slider, scroll bar, progress bar, gauge, dial, clock,
// gradient, button, toggle, keys and number dragged onto Screen1, and an image from "Common"; the
// gauge's Value set in the inspector; Save All writes every one of them into the design.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "tests/gui/Scenarios.h"

namespace {

// The palette's rows: a category bar of 22 pixels, then items of 30.
constexpr int EveCategoryBar = 22;
constexpr int EveItemHeight = 30;
// The centre of "Image" in the palette: below the 15 rows of "EVE", the 4 of "Basic" and the first
// 4 of "Common".
constexpr int EveImageRow = 3 * EveCategoryBar + (15 + 4 + 4) * EveItemHeight + EveItemHeight / 2;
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

// The innermost control of a docked window (its form).
TAccessible EveInnermost(TAccessible object) {
  while (object.ChildCount() > 0 && object.Child(0).Role() == "filler") object = object.Child(0);
  return object;
}

// Breadth first, to `depth` levels below `root`: the docks lie a few levels down, below the wide
// trees of the main window that a depth-first search would walk through first. Every object asked
// costs a round trip on the bus.
TAccessible EveFindNear(const TAccessible& root, std::string_view role, std::string_view name, int depth) {
  std::vector<TAccessible> level{root};
  for (int d = 0; d <= depth && !level.empty(); ++d) {
    std::vector<TAccessible> next;
    for (const TAccessible& object : level) {
      if (object.Role() == role && object.Name() == name) return object;
      if (d < depth)
        for (int i = 0, count = object.ChildCount(); i < count; ++i) next.push_back(object.Child(i));
    }
    level = std::move(next);
  }
  return {};
}

// The inspector's rows of the selected widget, read from its tree, which is found once: a search
// through the whole application at every poll takes seconds.
class TEveInspectorRows {
 public:
  explicit TEveInspectorRows(const TAccessible& inspector) {
    if (const TAccessible components = inspector ? inspector.Find("panel", "Components") : TAccessible())
      FTree = components.Find("tree", "");
  }
  explicit operator bool() const { return static_cast<bool>(FTree); }
  // The value cell beside the row caption.
  TAccessible Cell(const std::string& caption) const {
    FTree.Refresh();
    for (int i = 0; FTree && i + 1 < FTree.ChildCount(); ++i)
      if (FTree.Child(i).Role() == "table cell" && FTree.Child(i).Name() == caption)
        return FTree.Child(i + 1);
    return {};
  }
  bool WaitFor(const std::string& caption, const std::string& value) const {
    return WaitForAccessible([&] { return Cell(caption).Name() == value; }, TVelloranRun::ShowWait);
  }

 private:
  TAccessible FTree;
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
  x.Click(run.MainWindow(), 500, 400);
  x.Press("n", true, true);
  TAccessible wizard;
  WaitForAccessible(
      [&] {
        run.Application().Refresh();
        return static_cast<bool>(wizard = EveFindNear(run.Application(), "dialog", "New Project Wizard", 1));
      },
      TVelloranRun::ShowWait);
  if (!wizard) ok = Fail("Shift+Ctrl+N showed no \"New Project Wizard\"");
  const auto waitInWizard = [&](std::string_view role, std::string_view name) {
    return WaitForAccessible(
        [&] {
          wizard.Refresh();
          return static_cast<bool>(wizard.Find(role, name));
        },
        TVelloranRun::ShowWait);
  };
  if (ok) {
    x.Press("Down");  // "Vistel project"
    x.Press("Return");
    if (!waitInWizard("list item", "Velloran_FT800_480x272")) ok = Fail("the wizard lists no FT800 board");
  }
  if (ok) {
    x.Press("a", true);
    x.Type("Eve");
    x.Press("Tab");
    x.Press("a", true);
    x.Type(folder.string() + "/");
    x.Press("Tab");  // past "Browse"
    x.Press("Tab");
    x.Press("Home");  // the patterns are sorted: FT800 first
    x.Press("Return");
    if (!waitInWizard("push button", "Finish")) ok = Fail("the settings were not taken");
  }
  const fs::path design = folder / "Eve.vistel";
  if (ok) {
    x.Press("Return");
    // The project's dictionary is written as it opens; the rest waits for Save All.
    if (!WaitUntil([&] { return fs::exists(folder / "Eve.dct"); }, std::chrono::seconds(20)))
      ok = Fail("the wizard made no designer project");
  }
  // The designer's docks, once it shows them.
  TAccessible tools, display, inspector;
  if (ok)
    WaitForAccessible(
        [&] {
          run.Application().Refresh();
          tools = EveFindNear(run.Application(), "frame", "Tools", 5);
          display = EveFindNear(run.Application(), "frame", "Display", 5);
          inspector = EveFindNear(run.Application(), "frame", "Inspector", 5);
          return tools && display && inspector;
        },
        TVelloranRun::ShowWait);
  int px = 0, py = 0, pw = 0, ph = 0, dx = 0, dy = 0, dw = 0, dh = 0;
  const TAccessible view = display ? display.Find("layered pane", "") : TAccessible();
  const TEveInspectorRows rows(inspector);
  if (ok && (!tools || !EveInnermost(tools).Extents(px, py, pw, ph) || !view ||
             !view.Extents(dx, dy, dw, dh) || !rows))
    ok = Fail("the new designer project shows no palette, display or inspector");
  if (ok) {  // the user widens the display over the inspector
    x.Drag(dx + dw + 3, dy + dh / 2, dx + dw + 220, dy + dh / 2);
    view.Extents(dx, dy, dw, dh);
  }
  for (const TEveDrop& drop : EveDrops) {
    if (!ok) break;
    x.Drag(px + pw / 2, py + EveCategoryBar + drop.Row * EveItemHeight + EveItemHeight / 2,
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
      EveInnermost(tools).Extents(px, py, pw, ph);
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
    int left = 0, top = 0, width = 0, height = 0;
    if (inspector.Extents(left, top, width, height))
      x.Drag(left - 2, top + height / 2, left - 200, top + height / 2);
    const TAccessible cell = rows.Cell("Value");
    if (!cell || !cell.Extents(left, top, width, height)) {
      ok = Fail("the gauge's inspector shows no Value");
    } else {
      x.ClickAt(left + 6, top + height / 2, true);
      x.Press("a", true);
      x.Type("75");
      x.Press("Return");
      if (!rows.WaitFor("Value", "75")) ok = Fail("the inspector did not take 75 as the gauge's Value");
    }
  }
  if (ok) {
    x.Press("s", true, true);
    if (!WaitUntil([&] { return Contains(design, "Image1"); }, std::chrono::seconds(20)))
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
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the design");
  return ok;
}
