// The start page and the help: velloran, started once on Blink and left with the project closed,
// starts on the Start Page, whose recent Blink entry opens the project; F1 on "Delay_ms" in its
// editor shows the "Help" window with that routine's page, and Help > Help Contents the contents.
#include <chrono>
#include <fstream>
#include <string>

#include "tests/gui/Scenarios.h"

namespace {

// A menu of the menu bar opened with the mouse, then its item clicked.
bool ChooseHelpMenuItem(TVelloranRun& run, std::string_view item) {
  const TAccessible bar = run.Application().Find("menu bar", "", 3);
  const TAccessible opened = bar ? ShownBelow(bar, "menu item", "Help", 2) : TAccessible();
  if (!opened || !run.Click(opened)) return Fail("the menu bar shows no \"Help\"");
  const TAccessible entry = ShownBelow(opened, "menu item", item, 3);
  return (entry && run.Click(entry)) || Fail("the Help menu shows no \"" + std::string(item) + "\"");
}

// An object below `object`, to `depth`, whose text holds `words`.
bool HoldsText(const TAccessible& object, const std::string& words, int depth) {
  if (!object) return false;
  if (object.Text().find(words) != std::string::npos) return true;
  for (int i = 0, count = depth > 0 ? object.ChildCount() : 0; i < count; ++i)
    if (HoldsText(object.Child(i), words, depth - 1)) return true;
  return false;
}

// The "Help" window once its page shows text holding `words`.
bool HelpShows(TVelloranRun& run, const std::string& words) {
  const TAccessible help = run.WaitFor("filler", "Help");  // a plain top-level widget
  if (!help) return Fail("no \"Help\" window showed");
  const bool shown = WaitUntil([&] {
    help.Refresh();
    return HoldsText(help, words, 6);
  });
  return shown || Fail("the \"Help\" window shows no page with \"" + words + "\"");
}

}  // namespace

bool OpensTheRecentProjectFromTheStartPage(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Blink";
  CopyExample(context, "Blink", project, {"Blink.vrprj", "Blink.vrsc"});
  const std::string projectFile = (project / "Blink.vrprj").string();
  const TXSession& x = context.X;
  {
    TVelloranRun first(context, scratch.Path(), {projectFile});
    if (!first.WaitForProjectWindow(projectFile) || !first.ClickUnitText("Blink.vrsc")) return false;
    x.Press("k", true);  // Close Project
    if (!first.WaitForMainWindow([&](const std::string& title) { return title.find(projectFile) == std::string::npos; }))
      return Fail("Ctrl+K left the project open");
    if (first.Close() != 0) return Fail("velloran did not exit cleanly after the first run");
  }
  // A file on the command line: the last project is not loaded again.
  const fs::path notes = scratch.Path() / "Notes.txt";
  std::ofstream(notes) << "notes\n";
  TVelloranRun run(context, scratch.Path(), {notes.string()});
  bool ok = run.WaitForMainWindow([&](const std::string& title) { return title.find(projectFile) == std::string::npos; }) ||
            Fail("no main window without the project showed");
  TAccessible entry;
  if (ok) {
    const TAccessible tab = run.WaitFor("page tab", "Start Page");
    ok = (tab && run.Click(tab)) || Fail("velloran started without its Start Page");
  }
  if (ok) {
    entry = run.WaitFor("list item", "Blink.vrprj");
    if (!entry) ok = Fail("the Start Page lists no recent Blink.vrprj");
  }
  x.Screenshot("start-page");
  if (ok) ok = run.Click(entry) && run.WaitForProjectWindow(projectFile);
  if (ok) ok = run.ClickUnitText("Blink.vrsc");
  if (ok) {
    GoToLine(x, 11);
    for (int i = 0; i < 6; ++i) x.Press("Right");
    x.Press("F1");
    ok = HelpShows(run, "waits the given number of milliseconds");
    x.Screenshot("start-page-help-keyword");
  }
  if (ok) {
    x.Press("Escape");  // the help window goes, uncovering the menu bar
    ok = run.WaitUntilGone("filler", "Help") || Fail("Esc left the \"Help\" window open");
  }
  if (ok) {
    ok = ChooseHelpMenuItem(run, "Help Contents") && HelpShows(run, "Velloran is the IDE");
    x.Screenshot("start-page-help-contents");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the start page");
  return ok;
}
