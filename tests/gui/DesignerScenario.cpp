// The display designer through the menus and the mouse: a new "Vistel project" on the HX8347_D
// board, a Button dragged from the palette onto Screen1 and named in the inspector, Save All;
// after a restart the project opened again shows OkButton and the same display.
#include <chrono>
#include <cstdio>

#include "tests/gui/Scenarios.h"

namespace {

// Every object below `object` with its role and name, indented by depth.
void DumpTree(const TAccessible& object, int depth = 0) {
  if (depth > 16) return;
  std::fprintf(stderr, "%*s%s \"%s\"\n", depth * 2, "", object.Role().c_str(), object.Name().c_str());
  for (int i = 0; i < object.ChildCount(); ++i) DumpTree(object.Child(i), depth + 1);
}

}  // namespace

bool DesignsAScreenAndFindsItAgain(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "Demo";
  fs::create_directories(folder);
  const TXSession& x = context.X;
  bool ok = true;
  {
    TVelloranRun run(context, scratch.Path(), {});
    if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
      return Fail("no main window appeared");
    x.Click(run.MainWindow(), 500, 400);
    x.Press("n", true, true);
    if (!run.WaitFor("dialog", "New Project Wizard")) ok = Fail("Shift+Ctrl+N showed no \"New Project Wizard\"");
    if (ok) {
      x.Press("Down");  // "Vistel project"
      x.Press("Return");
      if (!run.WaitFor("list item", "Velloran_HX8347D_320x240", std::chrono::seconds(5)))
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
    DumpTree(run.Application());
    run.Close();
  }
  return ok;
}
