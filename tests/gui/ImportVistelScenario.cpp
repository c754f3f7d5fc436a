// "Import Vistel Project" from the Project menu: a version 7 design typed into the dialog and
// imported with Enter; the design is rewritten as version 8 and its backup lies beside the project.
// Then a project with a version 6 design of two screens, opened as velloran starts: Yes to the
// import question converts it on its own board, and the designer shows its start screen. Last two
// EVE designs of version 6, one with the widget classes every design had, one with every EVE class:
// their widgets come back under their names in the inspector and on the screen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "tests/gui/Scenarios.h"

namespace {

bool HasBackup(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().ends_with("_backup") && fs::exists(entry.path() / "Demo.vistel"))
      return true;
  return false;
}

std::string OldScreen(const std::string& name, const std::string& start) {
  return "ScreenName=" + name + "\r\nCurrentLayer=0\r\nStartScreen=" + start +
         "\r\nStaticScreen=False\r\nScreenColor=clWhite\r\nScreenOrientation=0\r\nActive=True\r\n";
}

bool OpensAVersion6Design(const TScenarioContext& context, const fs::path& scratch) {
  const fs::path project = scratch / "Old";
  fs::create_directories(project);
  WriteText(project / "Old.vrprj",
            "[DEVICE]\r\nName=P18F4520\r\nClock=40000000\r\n[Vistel]\r\nFile=Old.vistel\r\n");
  const fs::path design = project / "Old.vistel";
  WriteText(design,
            "object Main: TatDiagram\r\nend\r\nobject Settings: TatDiagram\r\nend\r\nSCREEN_SECTION\r\n" +
                OldScreen("Main", "False") + OldScreen("Settings", "True") +
                "ScreenCount=2\r\nSCREEN_SECTION_END\r\n\r\nPROJECT_INFO_START\r\n"
                "VERSION       = 6\r\nBOARD         = Velloran_SSD1963_800x480\r\n"
                "COMPILER      = Velloran\r\nCONTROLLER    = SSD1963_8Bit\r\n"
                "TPCONTROLLER  = TSC2006\r\nCALIBRATION   = Manual\r\nTP_ENABLE     = 1\r\n"
                "DIMENSIONS    = 480x800\r\nPROJECT_INFO_END\r\n");
  const TScratch program;
  TVelloranRun run(context, program.Path(), {(project / "Old.vrprj").string()});
  const TXSession& x = context.X;
  bool ok = true;
  const TAccessible yes = run.WaitFor("push button", "Yes");
  if (!yes || !run.Click(yes)) ok = Fail("opening the version 6 design asked no import question");
  if (ok && !WaitUntil([&] { return Contains(design, "VERSION       = 8"); }))
    ok = Fail("the version 6 design was not imported");
  if (ok && !Contains(design, "Velloran_SSD1963_800x480")) ok = Fail("the imported design lost its board");
  if (ok && !run.WaitForProjectWindow("Old.vrprj")) ok = false;
  if (ok) {
    x.Click(run.MainWindow(), 600, 10);
    x.Press("F12");
    // The Screens box shows the start screen, which the designer puts in front.
    if (!run.WaitFor("list item", "Settings")) ok = Fail("the designer lists no screen Settings");
    x.Screenshot("import-version6");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the version 6 import");
  if (!ok) std::fprintf(stderr, "design:\n%s\n", ReadFile(design).c_str());
  return ok;
}

// A version 6 design from the fixtures opened in its own project: Yes imports it, and the
// inspector lists each of its widgets; the screen zoomed out as often as asked for the screenshot.
bool ImportsVersion6Widgets(const TScenarioContext& context, const fs::path& scratch, const std::string& name,
                            const std::string& fixture, std::initializer_list<const char*> widgets,
                            const std::string& screenshot, int zoomOuts = 0) {
  const fs::path project = scratch / name;
  fs::create_directories(project);
  WriteText(project / (name + ".vrprj"),
            "[DEVICE]\r\nName=P18F4520\r\nClock=40000000\r\n[Vistel]\r\nFile=" + name + ".vistel\r\n");
  const fs::path design = project / (name + ".vistel");
  WriteText(design, ReadFile(context.SourceFolder / "designer/legacy/tests/fixtures" / fixture));
  const TScratch program;
  TVelloranRun run(context, program.Path(), {(project / (name + ".vrprj")).string()});
  const TXSession& x = context.X;
  bool ok = true;
  const TAccessible yes = run.WaitFor("push button", "Yes");
  if (!yes || !run.Click(yes)) ok = Fail("opening " + fixture + " asked no import question");
  if (ok && !WaitUntil([&] { return Contains(design, "VERSION       = 8"); }))
    ok = Fail(fixture + " was not imported");
  if (ok && !run.WaitForProjectWindow(name + ".vrprj")) ok = false;
  if (ok) {
    x.Click(run.MainWindow(), 600, 10);
    x.Press("F12");
    // The inspector's list of the widgets, found by the first, then read alone for each.
    const TAccessible first = run.WaitFor("list item", *widgets.begin());
    const TAccessible list = first ? first.Parent() : TAccessible();
    for (const char* widget : widgets)
      if (ok && !WaitUntil([&] {
            list.Refresh();
            const std::vector<std::string> names = list.Names("list item", 0);
            return std::find(names.begin(), names.end(), widget) != names.end();
          }))
        ok = Fail(std::string("the inspector lists no ") + widget);
    for (int i = 0; ok && i < zoomOuts; ++i) {
      const TAccessible zoomOut = run.WaitFor("push button", "Zoom Out");
      if (!zoomOut || !run.Click(zoomOut)) ok = Fail("the designer shows no Zoom Out button");
    }
    x.Screenshot(screenshot);
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after importing " + fixture);
  if (!ok) std::fprintf(stderr, "design:\n%s\n", ReadFile(design).c_str());
  return ok;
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
  WaitUntil([&] {
    item = run.Find("menu item", "Import Vistel Project");
    return item && item.Showing();
  });
  if (!item || !item.Showing() || !run.Click(item))
    ok = Fail("the Project menu shows no Import Vistel Project");
  if (ok && !run.WaitFor("dialog", "Import Project")) ok = Fail("no Import Project dialog appeared");
  if (ok) {
    x.Type(design.string());
    x.Press("Return");
    if (!WaitUntil([&] { return Contains(design, "VERSION       = 8") && Contains(design, "'None'"); }))
      ok = Fail("the design was not imported");
    else if (!HasBackup(scratch.Path()))
      ok = Fail("no backup beside the project");
  }
  // The imported project opens.
  if (ok && !run.WaitForProjectWindow("Demo.vrprj")) ok = false;
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the import");
  if (!ok) std::fprintf(stderr, "design:\n%s\n", ReadFile(design).c_str());
  return ok && OpensAVersion6Design(context, scratch.Path()) &&
         ImportsVersion6Widgets(context, scratch.Path(), "Widgets", "OldEveWidgets.vistel",
                                {"Box1", "BoxRound1", "Button1", "ButtonRound1", "EveButton1", "Circle1",
                                 "CircleButton1", "Label1", "EveProgressBar1", "Image1"},
                                "import-version6-widgets") &&
         ImportsVersion6Widgets(
             context, scratch.Path(), "Display", "OldEveDisplay.vistel",
             {"Clock1", "Dial1", "Gauge1", "ScreenSaver1", "Spinner1", "Keys1", "Toggle1", "Gradient1",
              "Sketch1", "EveButton1", "ScrollBar1", "Slider1", "EveProgressBar1", "Text1", "Number1"},
             "import-version6-eve-display", 5);
}
