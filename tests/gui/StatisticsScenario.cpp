// "Statistics" after a build of the example: Ctrl+F9 builds it, Ctrl+Alt+S shows the statistics
// window on its RAM page, a click on "main" in the call tree fills the routine's details, Esc
// closes the window, and closing the project closes it too.
#include <chrono>
#include <cstdio>

#include "tests/gui/Scenarios.h"

namespace {

// Objects of the statistics window lie this many levels below it at most; a short search spares a
// walk through every table cell.
constexpr int PageDepth = 7;

// Clicks the page's tab and waits until the page shows the object; false when it never does.
bool ShowPage(TVelloranRun& run, const TAccessible& window, const std::string& tab, std::string_view role,
              std::string_view name) {
  const TAccessible page = window.FindNear("page tab", tab, PageDepth);
  if (!page || !run.Click(page)) return Fail("the statistics show no tab \"" + tab + "\"");
  const TAccessible shown = window.FindNear(role, name, PageDepth);
  if (!shown) return Fail("the statistics have no " + std::string(name));
  WaitUntil([&] { return shown.Showing(); });
  if (!shown.Showing()) return Fail("the tab \"" + tab + "\" does not show " + std::string(name));
  return true;
}

// Ctrl+Alt+S; the statistics window once it shows, or an empty one.
TAccessible PressStatisticsKey(TVelloranRun& run, const TXSession& x) {
  TAccessible window;
  x.Press("s", true, false, true);
  WaitUntil([&] {
    window = run.Find("frame", "Statistics");
    return window && window.Showing();
  });
  return window && window.Showing() ? window : TAccessible();
}

}  // namespace

bool ShowsTheStatisticsOfTheLastBuild(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Blink";
  CopyExample(context, "Blink", project, {"Blink.vrprj", "Blink.vrsc"});
  const fs::path log = project / "Blink.log";
  const std::string projectFile = (project / "Blink.vrprj").string();

  TVelloranRun run(context, scratch.Path(), {projectFile});
  if (!run.WaitForProjectWindow(projectFile) || !run.ClickUnitText("Blink.vrsc")) return false;
  const TXSession& x = context.X;
  bool ok = true;
  x.Press("F9", true);
  if (!WaitUntil([&] { return Contains(log, "Finished successfully"); }))
    ok = Fail("the build did not succeed");
  TAccessible window;
  if (ok) {
    window = PressStatisticsKey(run, x);
    if (!window) ok = Fail("Ctrl+Alt+S showed no window \"Statistics\"");
  }
  if (ok && !window.Find("label", "352 bytes"))
    ok = Fail("the statistics do not open on the RAM page with the P16F877A's 352 bytes");
  x.Screenshot("statistics-ram");
  if (ok) ok = ShowPage(run, window, "Functions", "tree", "Functions");
  x.Screenshot("statistics-functions");
  if (ok) ok = ShowPage(run, window, "Functions Sorted By Size Chart", "filler", "Functions sorted by size");
  x.Screenshot("statistics-chart");
  if (ok) ok = ShowPage(run, window, "Functions Tree", "tree", "Call Tree");
  if (ok) {
    const TAccessible main = window.FindNear("tree", "Call Tree", PageDepth).FindNear("table cell", "main", 3);
    if (!main || !run.Click(main)) {
      ok = Fail("the call tree shows no node \"main\"");
    } else {
      const TAccessible box = window.FindNear("text", "Routine Name:", PageDepth);
      std::string text;
      WaitUntil([&] {
        box.Refresh();
        text = box.Text();
        return !text.empty();
      });
      if (!box) ok = Fail("the call tree page has no box \"Routine Name:\"");
      else if (text.empty() || text == "ERROR") ok = Fail("a click on main filled \"Routine Name:\" with \"" + text + "\"");
    }
  }
  x.Screenshot("statistics-tree");
  // Esc closes the window as it closes every other tool window.
  if (ok) {
    x.Press("Escape");
    ok = run.WaitUntilGone("frame", "Statistics") || Fail("Esc left the statistics window open");
  }
  // Shown again, the figures go with their project: Ctrl+K on its node in the project manager
  // (left of the statistics window) closes it and the window.
  if (ok) {
    run.ClickUnitText("Blink.vrsc");
    window = PressStatisticsKey(run, x);
    if (!window) ok = Fail("Ctrl+Alt+S did not show the statistics again");
  }
  if (ok) {
    x.Click(run.MainWindow(), 60, 199);
    x.Press("k", true);
    const TAccessible no = run.WaitFor("push button", "No");  // the build changed the project
    if (!no || !run.Click(no))
      ok = Fail("closing the built project asked no question with \"No\"");
    else if (!run.WaitUntilGone("frame", "Statistics"))
      ok = Fail("the statistics stayed after their project closed");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the statistics");
  return ok;
}
