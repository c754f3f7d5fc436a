/*
 * Drives the designer with keys, mouse and the accessible tree, looking for the visible effect of
 * a step before going on. A scenario creates the project first, then has TDesignerDocks look up
 * the three docks, and builds TInspectorRows on the inspector found there. The rows then confirm
 * what was dropped or typed. Keys go to whatever holds the focus, so the order of the presses
 * matters.
 */
#include "tests/gui/DesignerSteps.h"

#include <chrono>
#include <string_view>

bool ChooseGenerate(TVelloranRun& run) {
  const TAccessible bar = run.Application().Find("menu bar", "", 3);
  const TAccessible build = bar ? ShownBelow(bar, "menu item", "Build", 2) : TAccessible();
  if (!build || !run.Click(build)) return Fail("the menu bar shows no \"Build\"");
  // Looked up under Build only after the click above has opened that menu.
  const TAccessible generate = ShownBelow(build, "menu item", "Generate Vistel Code", 3);
  return (generate && run.Click(generate)) || Fail("the Build menu shows no \"Generate Vistel Code\"");
}

bool CreateVistelProject(TVelloranRun& run, const TXSession& x, const fs::path& folder,
                         const std::string& name, const std::string& board, int pattern) {
  x.Click(run.MainWindow(), 500, 400);
  x.Press("n", true, true);
  TAccessible wizard;
  // The result of the wait is dropped because the lambda leaves its last find in `wizard`, which
  // is tested below.
  WaitUntil([&] {
    run.Application().Refresh();
    wizard = run.Application().FindNear("dialog", "New Project Wizard", 1);
    return static_cast<bool>(wizard);
  });
  if (!wizard) return Fail("Shift+Ctrl+N showed no \"New Project Wizard\"");
  // The wizard's pages change inside one dialog, so each poll refreshes it before searching for
  // the next page's objects.
  const auto shows = [&](std::string_view role, std::string_view caption) {
    return WaitUntil([&] {
      wizard.Refresh();
      return static_cast<bool>(wizard.Find(role, caption));
    });
  };
  x.Press("Down");  // "Vistel project"
  x.Press("Return");
  if (!shows("list item", board)) return Fail("the wizard lists no " + board);
  // Ctrl+A selects what the box already holds, so that the typed name replaces it.
  x.Press("a", true);
  x.Type(name);
  x.Press("Tab");
  x.Press("a", true);
  x.Type(folder.string() + "/");
  x.Press("Tab");  // past "Browse"
  x.Press("Tab");
  // Home puts the selection on the first pattern, which makes the count absolute: `pattern` 2
  // presses Down twice and lands on the third entry.
  x.Press("Home");
  for (int i = 0; i < pattern; ++i) x.Press("Down");
  x.Press("Return");
  if (!shows("push button", "Finish")) return Fail("the wizard did not take the settings");
  x.Press("Return");
  // A new project's code is generated at once, and the message saying so is closed.
  if (!run.WaitFor("label", "Code generated")) return Fail("the new project showed no \"Code generated\"");
  x.Press("Return");
  // The project's dictionary is written as it opens; the rest waits for Save All.
  return WaitUntil([&] { return fs::exists(folder / (name + ".dct")); }) ||
         Fail("the wizard made no designer project");
}

bool TDesignerDocks::Find(TVelloranRun& run) {
  // Each poll looks up all three docks again, so a dock that appears late is picked up; the wait
  // ends once all are there together.
  WaitUntil([&] {
    const TAccessible application = run.Application();
    application.Refresh();
    Tools = application.FindNear("frame", "Tools", 5);
    Display = application.FindNear("frame", "Display", 5);
    Inspector = application.FindNear("frame", "Inspector", 5);
    return Tools && Display && Inspector;
  });
  return (Tools && Display && Inspector) || Fail("the designer shows no palette, display or inspector");
}

TAccessible TDesignerDocks::Palette() const {
  // Descends through first children while they are fillers; the first object of another role is
  // the one whose top the item offsets are measured from.
  TAccessible object = Tools;
  while (object.ChildCount() > 0 && object.Child(0).Role() == "filler") object = object.Child(0);
  return object;
}

TAccessible TDesignerDocks::View() const {
  return Display ? Display.Find("layered pane", "") : TAccessible();
}

void TDesignerDocks::WidenInspector(const TXSession& x) const {
  int left = 0, top = 0, width = 0, height = 0;
  // The drag starts 2 pixels outside the dock's left edge: with `left` at 700 it runs from 698 to
  // 500. Without extents nothing is dragged.
  if (Inspector.Extents(left, top, width, height))
    x.Drag(left - 2, top + height / 2, left - 200, top + height / 2);
}

TInspectorRows::TInspectorRows(const TAccessible& inspector) {
  // Without a "Components" panel FTree stays empty, and the rows test as false.
  if (const TAccessible components = inspector ? inspector.Find("panel", "Components") : TAccessible())
    FTree = components.Find("tree", "");
}

TAccessible TInspectorRows::Cell(const std::string& caption) const {
  FTree.Refresh();
  // The tree's children are a flat sequence in which a value follows its caption, so the cell
  // after the match is returned. The bound `i + 1` keeps that neighbour within the children.
  for (int i = 0; FTree && i + 1 < FTree.ChildCount(); ++i)
    if (FTree.Child(i).Role() == "table cell" && FTree.Child(i).Name() == caption) return FTree.Child(i + 1);
  return {};
}

bool TInspectorRows::WaitFor(const std::string& caption, const std::string& value) const {
  return WaitUntil([&] { return Cell(caption).Name() == value; });
}

bool TInspectorRows::Set(const TXSession& x, const std::string& caption, const std::string& value) const {
  const TAccessible cell = Cell(caption);
  int left = 0, top = 0, width = 0, height = 0;
  if (!cell || !cell.Extents(left, top, width, height))
    return Fail("the inspector shows no row \"" + caption + "\"");
  x.ClickAt(left + 6, top + height / 2, true);  // a narrow dock shows the value's start only
  x.Press("a", true);
  x.Type(value);
  x.Press("Return");
  return WaitFor(caption, value) || Fail("the inspector did not take " + value + " as " + caption);
}

bool DropFromPalette(const TXSession& x, const TDesignerDocks& docks, const TInspectorRows& rows, int itemY,
                     int left, int top, const std::string& name) {
  int px = 0, py = 0, pw = 0, ph = 0, dx = 0, dy = 0, dw = 0, dh = 0;
  const TAccessible view = docks.View();
  if (!docks.Palette().Extents(px, py, pw, ph) || !view || !view.Extents(dx, dy, dw, dh) || !rows)
    return Fail("the designer shows no palette, display or inspector rows");
  // The palette and display positions were read just above, so docks resized earlier do no harm.
  // For PaletteButtonY the drag starts 44 + 150 + 15 = 209 pixels below the palette's top.
  x.Drag(px + pw / 2, py + itemY, dx + left, dy + top);
  return rows.WaitFor("Name", name) || Fail(name + " dragged from the palette did not reach the inspector");
}
