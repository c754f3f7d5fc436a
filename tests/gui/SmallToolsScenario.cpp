// The small tools: Tools > Ascii Chart, the pointer over "A" shows its hint and "Copy HEX" of its
// context menu, chosen with the keys, takes "0x41"; Ctrl+Q shows the converter, where 255 typed in DECIMAL
// reads "00 00 00 FF" in hexadecimal and the pasted clipboard reads as 0x41; Tools > Seven Segment Editor, a
// click on the top segment turns it off and the common-cathode value follows, and the choice is kept in
// settings.ini when velloran closes.
#include <chrono>
#include <string>

#include "tests/gui/Scenarios.h"

namespace {

// The centre of the object on the screen; false when it has no place there.
bool Centre(const TAccessible& object, int& x, int& y) {
  int left = 0, top = 0, width = 0, height = 0;
  if (!object || !object.Extents(left, top, width, height) || width <= 0 || height <= 0) return false;
  x = left + width / 2;
  y = top + height / 2;
  return true;
}

// The first object below `below` of that name, whatever its role.
TAccessible Named(const TAccessible& below, std::string_view name, int depth) {
  if (!below || depth < 0) return {};
  if (below.Name() == name) return below;
  for (int i = 0, count = below.ChildCount(); i < count; ++i)
    if (TAccessible found = Named(below.Child(i), name, depth - 1)) return found;
  return {};
}

// Waits until the text box reads exactly the text.
bool Reads(const TAccessible& box, const std::string& text) {
  WaitUntil([&] {
    box.Refresh();
    return box.Text() == text;
  });
  return box.Text() == text;
}

// Waits until a tool tip of the program holds the text.
bool HintHolds(TVelloranRun& run, const std::string& text) {
  return WaitUntil([&] {
    const TAccessible application = run.Application();
    application.Refresh();
    for (const std::string& hint : application.Names("tool tip", 4))
      if (hint.find(text) != std::string::npos) return true;
    return false;
  });
}

bool ChartCopiesTheHexOfA(TVelloranRun& run, const TXSession& x) {
  if (!ChooseMenuItem(run, "Tools", "Ascii Chart")) return false;
  const TAccessible chart = run.WaitFor("frame", "Ascii Chart");
  const TAccessible a = chart ? ShownBelow(chart, "table cell", "A", 8) : TAccessible();
  int ax = 0, ay = 0;
  if (!Centre(a, ax, ay)) return Fail("Tools > Ascii Chart shows no cell \"A\"");
  x.MoveTo(ax - 3, ay);
  x.MoveTo(ax, ay);
  if (!HintHolds(run, "HEX: 0x41")) return Fail("the pointer over \"A\" shows no hint with \"HEX: 0x41\"");
  if (!HintHolds(run, "BIN: 0100 0001")) return Fail("the hint of \"A\" has no \"BIN: 0100 0001\"");
  x.Screenshot("small-tools-chart-hint");
  // The context menu's third item, "Copy HEX".
  if (!ChooseContextMenuItem(x, ax, ay, 3)) return false;
  // Esc in the chart hides it (it lies over the menu bar): the click gives the chart the keyboard.
  x.ClickAt(ax, ay);
  const TAccessible grid = a ? ShownBelow(chart, "table", "", 8) : TAccessible();
  if (!WaitUntil([&] {
        grid.Refresh();
        return grid.Focused();
      }))
    return Fail("a click on \"A\" did not give the chart the keyboard");
  x.Press("Escape");
  if (!run.WaitUntilGone("frame", "Ascii Chart")) return Fail("Esc left the chart on the screen");
  return true;
}

bool ConverterReadsDecimalAndTheClipboard(TVelloranRun& run, const TXSession& x) {
  x.Click(run.MainWindow(), 500, 400);
  x.Press("q", true);
  const TAccessible decimal = run.WaitFor("text", "DECIMAL");
  const TAccessible hex = run.WaitFor("text", "HEXADECIMAL");
  int dx = 0, dy = 0;
  if (!Centre(decimal, dx, dy) || !hex || !decimal.Showing()) return Fail("Ctrl+Q showed no converter");
  x.ClickAt(dx, dy);
  x.Type("255");
  if (!Reads(hex, "00 00 00 FF")) return Fail("255 in DECIMAL reads \"" + hex.Text() + "\" in HEXADECIMAL");
  x.Press("a", true);
  x.Press("v", true);
  if (!Reads(hex, "00 00 00 41"))
    return Fail("the clipboard pasted into DECIMAL gives \"" + hex.Text() + "\", not 0x41's \"00 00 00 41\"");
  x.Screenshot("small-tools-converter");
  return true;
}

bool SegmentClickChangesTheCathodeValue(TVelloranRun& run, const TXSession& x) {
  if (!ChooseMenuItem(run, "Tools", "Seven Segment Editor")) return false;
  const TAccessible cathode = run.WaitFor("text", "Common cathode");
  if (!cathode || !Reads(cathode, "255")) return Fail("the seven-segment editor shows no cathode value 255");
  const TAccessible application = run.Application();
  application.Refresh();
  const TAccessible digit = Named(application, "Seven segment digit", 24);
  int left = 0, top = 0, width = 0, height = 0;
  if (!digit || !digit.Extents(left, top, width, height) || width <= 0)
    return Fail("the seven-segment editor shows no digit");
  // The top segment's middle: 10 of 20 units across, 3 of 38 down.
  x.ClickAt(left + width / 2, top + height * 3 / 38);
  if (!Reads(cathode, "254"))
    return Fail("a click on the top segment gives \"" + cathode.Text() + "\", not 254");
  const TAccessible anode = run.WaitFor("text", "Common anode");
  if (!anode || !Reads(anode, "1")) return Fail("the anode value does not follow the click");
  x.Screenshot("small-tools-seven-segments");
  return true;
}

}  // namespace

bool UsesTheSmallTools(const TScenarioContext& context) {
  const TScratch scratch;
  TVelloranRun run(context, scratch.Path(), {});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  const TXSession& x = context.X;
  x.Click(run.MainWindow(), 500, 400);
  bool ok = ChartCopiesTheHexOfA(run, x);
  ok = ok && ConverterReadsDecimalAndTheClipboard(run, x);
  ok = ok && SegmentClickChangesTheCathodeValue(run, x);
  if (!ok) x.Screenshot("small-tools-failed");
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the small tools");
  const fs::path settings = scratch.Path() / "program" / "settings.ini";
  if (ok && !Contains(settings, "dsSevenSegmentDisplay1.Segments=126"))
    ok = Fail("settings.ini does not keep the seven segments");
  return ok;
}
