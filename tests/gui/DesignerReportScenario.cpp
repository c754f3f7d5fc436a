// A design whose names the program cannot declare is not built: a new "Vistel project" on the
// HX8347_D board gets a Box and is saved; the user renames the Box to begin in the design file by
// hand; after a restart Ctrl+F9 stops before the compiler with an error naming the Box, and the
// design file stays as the user left it.
#include <chrono>
#include <cstdio>
#include <fstream>

#include "tests/gui/DesignerSteps.h"
#include "tests/gui/Scenarios.h"

bool RefusesToBuildADesignWithAReservedName(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "Demo";
  fs::create_directories(folder);
  const fs::path design = folder / "Demo.vistel";
  const fs::path log = folder / "Demo.log";
  const TXSession& x = context.X;
  bool ok = true;
  {
    TVelloranRun run(context, scratch.Path(), {});
    if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
      return Fail("no main window appeared");
    TDesignerDocks docks;
    ok = CreateVistelProject(run, x, folder, "Demo", "Velloran_HX8347D_320x240", 2) && docks.Find(run);
    int px = 0, py = 0, pw = 0, ph = 0, dx = 0, dy = 0, dw = 0, dh = 0;
    const TAccessible view = docks.View();
    if (ok && (!docks.Palette().Extents(px, py, pw, ph) || !view || !view.Extents(dx, dy, dw, dh)))
      ok = Fail("the designer shows no palette or display");
    if (ok) {
      x.Drag(px + pw / 2, py + PaletteBoxY, dx + 100, dy + 80);
      x.Press("s", true, true);
      if (!WaitUntil([&] { return Contains(design, "object Box1:"); }))
        ok = Fail("Save All wrote no Box1 into Demo.vistel");
    }
    if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the save");
  }
  if (!ok) return false;
  std::string text = ReadFile(design);
  for (std::size_t at = text.find("Box1"); at != std::string::npos; at = text.find("Box1", at))
    text.replace(at, 4, "begin");
  std::ofstream(design, std::ios::binary | std::ios::trunc) << text;

  const TScratch again;
  const std::string projectFile = (folder / "Demo.vrprj").string();
  TVelloranRun run(context, again.Path(), {projectFile});
  if (!run.WaitForProjectWindow(projectFile)) return false;
  x.Click(run.MainWindow(), 600, 10);
  x.Press("F9", true);
  if (!WaitUntil([&] { return Contains(log, "Finished (with errors)"); }))
    ok = Fail("the build did not end with errors");
  else if (!Contains(log, "Object name \"begin\" on screen Screen1 is a reserved word"))
    ok = Fail("the build log does not name the Box called begin");
  else if (!Contains(log, "Vistel Code Generation failed"))
    ok = Fail("the build log does not say the generation failed");
  else if (fs::exists(folder / "Demo.hex"))
    ok = Fail("the refused build left a HEX file");
  else if (ReadFile(design) != text)
    ok = Fail("the refused build changed the design file");
  x.Screenshot("designer-report");
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the build");
  if (!ok) std::fprintf(stderr, "build log:\n%s\n", ReadFile(log).c_str());
  return ok;
}
