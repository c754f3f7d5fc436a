// The display designer through the menus and the mouse: a new "Vistel project" on the HX8347_D
// board, a Button dragged from the palette onto Screen1 and named and captioned in the inspector,
// Save All; Screens > Export Screen and Import Screen add a copy of the screen, which Save All
// writes too; after a restart the project opened again lists OkButton in the inspector and shows
// the same display.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "tests/gui/DesignerSteps.h"
#include "tests/gui/Scenarios.h"

namespace {

// What the display view shows.
struct TDisplayPicture {
  int Width = 0, Height = 0;
  std::vector<unsigned long> Pixels;

  // The part both show alike: the views may differ in size by the inspector's drag, so the
  // top-left part they share is compared, without the scroll bars along the right and bottom.
  bool SameAs(const TDisplayPicture& other) const {
    constexpr int ScrollBar = 20;
    const int width = std::min(Width, other.Width) - ScrollBar, height = std::min(Height, other.Height) - ScrollBar;
    if (Pixels.empty() || other.Pixels.empty() || width <= 0 || height <= 0) return false;
    for (int y = 0; y < height; ++y)
      if (!std::equal(Pixels.begin() + y * Width, Pixels.begin() + y * Width + width,
                      other.Pixels.begin() + y * other.Width))
        return false;
    return true;
  }
};

// The display view with nothing selected on the screen (one click on an empty part, and the
// inspector emptied), taken once the paint has caught up: when it shows what `expected` shows,
// or without it when two pictures with the program's events taken in between are the same; empty
// when the view has no place.
TDisplayPicture ShownDisplay(const TDesignerDocks& docks, const TInspectorRows& rows, const TXSession& x,
                             const TDisplayPicture& expected = {}) {
  TDisplayPicture picture;
  int left = 0, top = 0;
  const TAccessible view = docks.View();
  if (!view || !view.Extents(left, top, picture.Width, picture.Height)) return {};
  x.ClickAt(left + 40, top + 240);  // an empty part of the page, below the left ruler's 100
  if (!WaitUntil([&] { return !rows.Cell("Name"); })) return {};
  picture.Pixels = x.Grab(left, top, picture.Width, picture.Height);
  WaitUntil([&] {
    CurrentRun()->WaitForInputTaken();
    std::vector<unsigned long> next = x.Grab(left, top, picture.Width, picture.Height);
    const bool still = next == picture.Pixels;
    picture.Pixels = std::move(next);
    return expected.Pixels.empty() ? still : picture.SameAs(expected);
  });
  return picture;
}

// A button of the designer's "Screens" tool bar, clicked as the user does: one the bar has no
// room for lies behind its extension button (">>", the bar's unnamed toggle), which shows it.
bool ClickScreensButton(TVelloranRun& run, const std::string& caption) {
  const TAccessible button = run.WaitFor("push button", caption);
  if (!button) return Fail("the Screens tool bar has no " + caption);
  if (run.Click(button)) return true;
  const TAccessible bar = run.WaitFor("tool bar", "Screens");
  int x = 0, y = 0, width = 0, height = 0;
  for (int i = bar ? bar.ChildCount() - 1 : -1; i >= 0; --i) {
    const TAccessible child = bar.Child(i);
    const std::string role = child.Role();
    if ((role == "push button" || role == "check box") && child.Name().empty() &&
        child.Extents(x, y, width, height)) {
      run.Click(child);
      break;
    }
  }
  const bool shown = WaitUntil([&] {
    button.Refresh();
    return button.Showing() && button.Extents(x, y, width, height);
  });
  return (shown && run.Click(button)) || Fail("the Screens tool bar shows no " + caption);
}

// The file dialog titled so takes the file typed over its proposed name, and Enter.
bool ChooseFile(TVelloranRun& run, const TXSession& x, const std::string& title, const fs::path& file) {
  if (!run.WaitFor("dialog", title)) return Fail("no \"" + title + "\" dialog appeared");
  x.Press("a", true);
  x.Type(file.string());
  x.Press("Return");
  return run.WaitUntilGone("dialog", title) || Fail("the \"" + title + "\" dialog stayed open");
}

// Export Screen writes the active screen to a file and Import Screen adds it back as a second
// screen; Previous Screen then shows the first again.
bool ExportAndImportScreen(TVelloranRun& run, const TXSession& x, const fs::path& file) {
  if (!ClickScreensButton(run, "Export Screen")) return false;
  if (!ChooseFile(run, x, "Save As", file)) return false;
  if (!WaitUntil([&] { return fs::exists(file); })) return Fail("Export Screen wrote no " + file.string());
  if (!ClickScreensButton(run, "Import Screen")) return false;
  if (!ChooseFile(run, x, "Open", file)) return false;
  if (!run.WaitFor("list item", "Screen2")) return Fail("the imported screen is not listed as Screen2");
  return ClickScreensButton(run, "Previous Screen");
}

// Print Preview of the Screens tool bar shows the screen in the "Print preview" window, which
// Escape closes.
bool PreviewsTheScreen(TVelloranRun& run, const TXSession& x) {
  if (!ClickScreensButton(run, "Print Preview")) return false;
  if (!run.WaitFor("dialog", "Print preview"))
    return Fail("Print Preview opened no \"Print preview\" window");
  x.Screenshot("designer-print-preview");
  x.Press("Escape");
  return run.WaitUntilGone("dialog", "Print preview") || Fail("Escape left the print preview open");
}

// With the designer in front the main menu has its "Zoom" menu; the menu opened by a click
// lists the zoom commands, and Escape closes it.
bool ShowsTheDesignerMenus(TVelloranRun& run, const TXSession& x) {
  const TAccessible zoom = run.WaitFor("menu item", "Zoom");
  if (!zoom || !zoom.Showing()) return Fail("the designer in front shows no \"Zoom\" menu");
  run.Click(zoom);
  TAccessible zoomIn;
  WaitUntil([&] {
    zoomIn = run.Find("menu item", "Zoom In");
    return zoomIn && zoomIn.Showing();
  });
  const bool shown = zoomIn && zoomIn.Showing();
  x.Screenshot("designer-menus");
  x.Press("Escape");
  return shown || Fail("the \"Zoom\" menu shows no \"Zoom In\"");
}

}  // namespace

bool DesignsAScreenAndFindsItAgain(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "Demo";
  fs::create_directories(folder);
  const TXSession& x = context.X;
  bool ok = true;
  TDisplayPicture before;
  {
    TVelloranRun run(context, scratch.Path(), {});
    if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
      return Fail("no main window appeared");
    TDesignerDocks docks;
    ok = CreateVistelProject(run, x, folder, "Demo", "Velloran_HX8347D_320x240", 2) && docks.Find(run);
    const TInspectorRows rows(docks.Inspector);
    ok = ok && DropFromPalette(x, docks, rows, PaletteButtonY, 100, 80, "Button1");
    if (ok) docks.WidenInspector(x);
    if (ok) ok = ShowsTheDesignerMenus(run, x);
    if (ok) ok = PreviewsTheScreen(run, x);
    ok = ok && rows.Set(x, "Name", "OkButton") && rows.Set(x, "Caption", "Start");
    if (ok) {
      before = ShownDisplay(docks, rows, x);
      x.Press("s", true, true);
      if (!WaitUntil([&] { return Contains(folder / "Demo.vistel", "OkButton"); }))
        ok = Fail("Save All wrote no Demo.vistel with OkButton");
    }
    if (ok) ok = ExportAndImportScreen(run, x, folder / "Menu.scr");
    if (ok) {
      x.Press("s", true, true);
      if (!WaitUntil([&] { return Contains(folder / "Demo.vistel", "ScreenCount=2"); }))
        ok = Fail("Save All wrote no second screen after Import Screen");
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
  TDesignerDocks docks;
  if (ok) ok = docks.Find(run);
  if (ok) docks.WidenInspector(x);
  const TInspectorRows rows(docks.Inspector);
  if (ok && !ShownDisplay(docks, rows, x, before).SameAs(before))
    ok = Fail("the reopened display differs from the one saved");
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after reopening the design");
  return ok;
}
