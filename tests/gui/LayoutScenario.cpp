// The main window's tool bars and the project manager's all show in full, none with its extension
// button; two pages hidden through the View menu and the arrangement saved as layout "mine" from the
// layout tool bar; after a restart the layout comes back with both pages hidden.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/gui/Scenarios.h"

namespace {

// The View menu opened from the keyboard, then its item clicked; false when it shows no such item.
bool ClickViewItem(TVelloranRun& run, const TXSession& x, std::string_view item) {
  x.Click(run.MainWindow(), 600, 400);
  x.Press("v", false, false, true);
  TAccessible entry;
  WaitUntil([&] {
    entry = run.Find("menu item", item);
    return entry && entry.Showing();
  });
  return entry && entry.Showing() && run.Click(entry);
}

// A docked page shows as a window of its caption.
bool PageShowing(TVelloranRun& run, std::string_view caption) {
  const TAccessible page = run.Find("frame", caption);
  return page && page.Showing();
}

bool WaitForPage(TVelloranRun& run, std::string_view caption, bool showing) {
  return WaitUntil([&] { return PageShowing(run, caption) == showing; });
}

// The number of buttons the bar shows; -1 when it shows its extension button (">>", the bar's only
// unnamed button).
int ButtonsShown(const TAccessible& bar) {
  int shown = 0;
  for (int i = 0; i < bar.ChildCount(); ++i) {
    const TAccessible child = bar.Child(i);
    const std::string role = child.Role();
    if ((role != "push button" && role != "check box") || !child.Showing()) continue;
    if (child.Name().empty()) return -1;
    ++shown;
  }
  return shown;
}

// Every tool bar of the main window shows every button it holds.
bool ToolBarsShowInFull(TVelloranRun& run) {
  for (const char* name : {"File", "Edit", "Find/Replace", "Project", "Build", "Debugger", "Layout", "Styles",
                           "View", "Help", "History", "Advanced Edit", "Tools"}) {
    const TAccessible bar = run.WaitFor("tool bar", name);
    if (!bar) return Fail(std::string("the tool bar \"") + name + "\" does not show");
    if (ButtonsShown(bar) < 0)
      return Fail(std::string("the tool bar \"") + name + "\" shows its extension button");
  }
  return true;
}

// The tool bars below the object, a few levels down.
void FindToolBars(const TAccessible& object, int depth, std::vector<TAccessible>& bars) {
  for (int i = 0; i < object.ChildCount(); ++i) {
    const TAccessible child = object.Child(i);
    if (child.Role() == "tool bar")
      bars.push_back(child);
    else if (depth > 0)
      FindToolBars(child, depth - 1, bars);
  }
}

// The project manager's page at its width in the default layout shows all eleven buttons of its bar.
bool ProjectManagerBarShowsInFull(TVelloranRun& run) {
  const TAccessible page = run.WaitFor("frame", "Project Manager");
  if (!page) return Fail("the default layout shows no \"Project Manager\"");
  std::vector<TAccessible> bars;
  FindToolBars(page, 4, bars);
  int shown = 0;
  for (const TAccessible& bar : bars) {
    const int buttons = ButtonsShown(bar);
    if (buttons < 0) return Fail("the project manager's tool bar shows its extension button");
    shown += buttons;
  }
  if (shown != 11)
    return Fail("the project manager's tool bar shows " + std::to_string(shown) + " buttons, not 11");
  return true;
}

}  // namespace

bool SavesALayoutAndRestoresItAfterARestart(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path program = scratch.Path() / "program";
  fs::create_directories(program / "Layouts");
  for (const char* name : {"Default.dat", "Debug layout.dat"})
    fs::copy_file(context.Velloran.parent_path() / "Layouts" / name, program / "Layouts" / name);
  const fs::path settings = program / "settings.ini";
  const fs::path mine = program / "Layouts" / "mine.dat";
  const TXSession& x = context.X;
  bool ok = true;
  {
    TVelloranRun run(context, scratch.Path(), {});
    if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
      return Fail("no main window appeared");
    if (!WaitForPage(run, "Code Explorer", true)) ok = Fail("the default layout shows no \"Code Explorer\"");
    if (ok && !ToolBarsShowInFull(run)) ok = false;
    if (ok && !ProjectManagerBarShowsInFull(run)) ok = false;
    x.Screenshot("tool-bars");
    if (ok && (!ClickViewItem(run, x, "Messages") || !WaitForPage(run, "Messages", true)))
      ok = Fail("View > Messages did not show the messages");
    if (ok && (!ClickViewItem(run, x, "Messages") || !WaitForPage(run, "Messages", false)))
      ok = Fail("View > Messages did not hide the messages again");
    if (ok && (!ClickViewItem(run, x, "Code Explorer") || !WaitForPage(run, "Code Explorer", false)))
      ok = Fail("View > Code Explorer did not hide the code explorer");
    const TAccessible box = ok ? run.WaitFor("combo box", "Default") : TAccessible();
    if (ok && !box) ok = Fail("the layout tool bar shows no layout box holding \"Default\"");
    if (ok) {
      // The editable box names itself by its text.
      run.Click(box);
      x.Press("a", true);
      x.Type("mine");
      const TAccessible save = run.WaitFor("push button", "Save Layout");
      if (!save || !run.Click(save))
        ok = Fail("the layout tool bar shows no \"Save Layout\" button");
      else if (!WaitUntil([&] { return fs::exists(mine); }))
        ok = Fail("Save Layout wrote no Layouts/mine.dat");
    }
    if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after saving the layout");
  }
  if (ok && !Contains(settings, "LastLayout=mine"))
    ok = Fail("settings.ini does not name the layout \"mine\"");
  if (ok) {
    // The same folder again: the program and its links are laid out anew, the settings stay.
    for (const char* name : {"velloran", "tallix", "Defs", "Uses", "UpdateVersion.ini"})
      fs::remove(program / name);
    TVelloranRun run(context, scratch.Path(), {});
    if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
      return Fail("no main window appeared after the restart");
    // The project manager shows in every layout here: once it is there, the layout is applied.
    if (!WaitForPage(run, "Project Manager", true))
      ok = Fail("the restarted window shows no project manager");
    if (PageShowing(run, "Messages")) ok = Fail("the restarted window shows the messages");
    if (PageShowing(run, "Code Explorer")) ok = Fail("the restarted window shows the code explorer");
    if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the restart");
  }
  if (!ok)
    std::fprintf(stderr, "settings:\n%s\nlayout:\n%s\n", ReadFile(settings).c_str(), ReadFile(mine).c_str());
  return ok;
}
