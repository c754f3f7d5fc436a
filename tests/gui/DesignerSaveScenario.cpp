// A move on the screen is saved: a new "Vistel project" on the HX8347_D board, a Box dragged from
// the palette and then 40 pixels to the right with the mouse, Save All; the driver unit written at
// exit has the Box, and after a restart the design file and the inspector have it at its new
// place. The program's processor time while the screen is shown and nothing happens is printed.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "tests/gui/DesignerSteps.h"
#include "tests/gui/Scenarios.h"

namespace {

// The Box's left edge in the design file; NaN when the file does not hold it.
double SavedLeft(const fs::path& design, const std::string& object) {
  std::ifstream in(design);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t block = text.find("object " + object + ":");
  const std::size_t left = block == std::string::npos ? block : text.find("Left = ", block);
  if (left == std::string::npos) return std::nan("");
  return std::strtod(text.c_str() + left + 7, nullptr);
}

// User and system time of the process, in clock ticks.
long long ProcessorTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const std::size_t end = line.rfind(')');
  if (end == std::string::npos) return -1;
  std::istringstream fields(line.substr(end + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  return utime + stime;
}

double Snapped(double v) {
  return std::round(v / 10) * 10;
}

}  // namespace

bool SavesAMovedBoxAndShowsItAgain(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "Demo";
  fs::create_directories(folder);
  const fs::path design = folder / "Demo.vistel";
  const TXSession& x = context.X;
  bool ok = true;
  double dropped = 0;
  {
    TVelloranRun run(context, scratch.Path(), {});
    if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
      return Fail("no main window appeared");
    TDesignerDocks docks;
    ok = CreateVistelProject(run, x, folder, "Demo", "Velloran_HX8347D_320x240", 2) && docks.Find(run);
    const TInspectorRows rows(docks.Inspector);
    int px = 0, py = 0, pw = 0, ph = 0, dx = 0, dy = 0, dw = 0, dh = 0;
    const TAccessible view = docks.View();
    if (ok && (!docks.Palette().Extents(px, py, pw, ph) || !view || !view.Extents(dx, dy, dw, dh) || !rows))
      ok = Fail("the designer shows no palette, display or inspector rows");
    if (ok) {
      x.Drag(px + pw / 2, py + PaletteBoxY, dx + 100, dy + 80);
      if (!rows.WaitFor("Name", "Box1"))
        ok = Fail("the Box dragged from the palette did not reach the inspector");
    }
    if (ok) {
      dropped = std::strtod(rows.Cell("Left").Name().c_str(), nullptr);
      x.Drag(dx + 120, dy + 100, dx + 160, dy + 100);
      const std::string moved = std::to_string(static_cast<int>(Snapped(dropped + 40)));
      if (!rows.WaitFor("Left", moved))
        ok = Fail("the inspector shows Left " + rows.Cell("Left").Name() + " after the move, not " + moved);
    }
    if (ok) {
      x.Press("s", true, true);
      if (!WaitUntil([&] { return SavedLeft(design, "Box1") == Snapped(dropped + 40); }))
        ok = Fail("Save All wrote no Box1 at its new place into Demo.vistel");
    }
    if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the move");
  }
  // Leaving the program with the design saved leaves its code up to date with it.
  if (ok) {
    std::ifstream in(folder / "Demo_driver.vrsc");
    const std::string driver((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (driver.find("Box1") == std::string::npos) ok = Fail("the saved Box1 is not in Demo_driver.vrsc after exit");
  }
  if (!ok) return false;
  const TScratch again;
  TVelloranRun run(context, again.Path(), {(folder / "Demo.vrprj").string()});
  if (!run.WaitForProjectWindow((folder / "Demo.vrprj").string())) return false;
  x.Click(run.MainWindow(), 600, 10);
  x.Press("F12");
  TDesignerDocks docks;
  ok = docks.Find(run);
  const TInspectorRows rows(docks.Inspector);
  int dx = 0, dy = 0, dw = 0, dh = 0;
  const TAccessible view = docks.View();
  if (ok && (!view || !view.Extents(dx, dy, dw, dh) || !rows))
    ok = Fail("the reopened design shows no display");
  const std::string left = std::to_string(static_cast<int>(Snapped(dropped + 40)));
  if (ok) {
    x.ClickAt(dx + 160, dy + 100);  // inside the Box where the move left it
    if (!rows.WaitFor("Left", left)) ok = Fail("the reopened design has no Box selected at Left " + left);
  }
  if (ok) {
    // The screen shown, its events taken, nothing happening: how busy is the program over a
    // measured span?
    run.WaitForInputTaken();
    const long long before = ProcessorTicks(run.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const long long after = ProcessorTicks(run.Pid());
    const double percent =
        100.0 * static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / 5;
    std::printf("velloran idle with a screen shown: %.1f %% of a core over 5 s\n", percent);
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after reopening the design");
  return ok;
}
