// "Import Vistel Project" from the Project menu: a version 7 design typed into the dialog and
// imported with Enter; the design is rewritten as version 8 and its backup lies beside the project.
#include <chrono>
#include <cstdio>

#include "tests/gui/Scenarios.h"

namespace {

constexpr auto ImportWait = std::chrono::seconds(20);

void WriteText(const fs::path& file, const std::string& text) {
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

bool HasBackup(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().ends_with("_backup") && fs::exists(entry.path() / "Demo.vistel"))
      return true;
  return false;
}

}  // namespace

bool ImportsAnOldDesignFromTheProjectMenu(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Demo";
  fs::create_directories(project);
  WriteText(project / "Demo.vrprj",
            "[DEVICE]\r\nName=P18F4520\r\nClock=40000000\r\n[FILES]\r\nCount=1\r\nFILE0=Demo_main.vrsc\r\n");
  const fs::path design = project / "Demo.vistel";
  WriteText(design,
            "object Screen1: TQnDiagram\r\n  SoundUp = 'Stop'\r\nend\r\nPROJECT_INFO_START\r\n"
            "VERSION       = 7\r\nBOARD          = Velloran_HX8347D_320x240\r\n"
            "CONTROLLER     = HX8347_D\r\nTPCONTROLLER   = Default\r\nPROJECT_INFO_END\r\n");

  TVelloranRun run(context, scratch.Path(), {});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  const TXSession& x = context.X;
  bool ok = true;
  x.Click(run.MainWindow(), 600, 400);
  x.Press("p", false, false, true);
  TAccessible item;
  WaitForAccessible(
      [&] {
        item = run.WaitFor("menu item", "Import Vistel Project", std::chrono::milliseconds(0));
        return item && item.Showing();
      },
      TVelloranRun::ShowWait);
  if (!item || !item.Showing() || !run.Click(item)) ok = Fail("the Project menu shows no Import Vistel Project");
  if (ok && !run.WaitFor("dialog", "Import Project")) ok = Fail("no Import Project dialog appeared");
  if (ok) {
    x.Type(design.string());
    x.Press("Return");
    if (!WaitUntil([&] { return Contains(design, "VERSION       = 8") && Contains(design, "'None'"); }, ImportWait))
      ok = Fail("the design was not imported");
    else if (!HasBackup(scratch.Path()))
      ok = Fail("no backup beside the project");
  }
  // The imported project opens.
  if (ok && !run.WaitForProjectWindow("Demo.vrprj")) ok = false;
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the import");
  if (!ok) std::fprintf(stderr, "design:\n%s\n", ReadFile(design).c_str());
  return ok;
}
