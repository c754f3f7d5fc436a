// The touch settings of an STMPE610 design: a new "Vistel project" on the ILI9341_STMPE610
// pattern, "Edit Project...", the "Vistel settings" page, its "Touch Panel" page; the touch-detect
// delay is picked from the offered texts with the keyboard, OK (the code is generated again), and
// Save All writes it into Demo.vistel.
#include <chrono>

#include "tests/gui/DesignerSteps.h"
#include "tests/gui/Scenarios.h"

namespace {

// The object of the role and name below `object` that has a place on the screen.
TAccessible ShowingBelow(const TAccessible& object, std::string_view role, std::string_view name, int depth) {
  int x = 0, y = 0, width = 0, height = 0;
  if (object.Role() == role && object.Name() == name && object.Extents(x, y, width, height) && width > 0)
    return object;
  if (depth == 0) return {};
  for (int i = 0; i < object.ChildCount(); ++i)
    if (TAccessible found = ShowingBelow(object.Child(i), role, name, depth - 1)) return found;
  return {};
}

// ShowingBelow once the window shows it; empty after the wait.
TAccessible ShowingIn(const TAccessible& window, std::string_view role, std::string_view name) {
  TAccessible found;
  WaitUntil([&] {
    window.Refresh();
    found = ShowingBelow(window, role, name, 16);
    return static_cast<bool>(found);
  });
  return found;
}

}  // namespace

bool PicksATouchSettingFromTheOfferedTexts(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "Demo";
  fs::create_directories(folder);
  const TXSession& x = context.X;
  TVelloranRun run(context, scratch.Path(), {});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  bool ok = CreateVistelProject(run, x, folder, "Demo", "Velloran_ILI9341_STMPE610", 4);
  if (ok) {
    x.Click(run.MainWindow(), 600, 10);
    x.Press("p", false, false, true);
    const TAccessible edit = ShownBelow(run.Application(), "menu item", "Edit Project...");
    if (!edit || !run.Click(edit)) ok = Fail("the Project menu shows no \"Edit Project...\"");
  }
  const TAccessible dialog = ok ? ShownBelow(run.Application(), "dialog", "Edit Project") : TAccessible();
  if (ok && !dialog) ok = Fail("\"Edit Project...\" showed no window \"Edit Project\"");
  if (ok) {
    const TAccessible page = dialog.Find("page tab", "Vistel settings");
    if (!page || !run.Click(page)) ok = Fail("the dialog shows no page \"Vistel settings\"");
  }
  if (ok) {
    // The settings keep a hidden page of each caption for every other controller: the tab to
    // click is the one that has a place on the screen.
    const TAccessible touch = ShowingIn(dialog, "page tab", "Touch Panel");
    if (!touch || !run.Click(touch)) ok = Fail("the settings show no page \"Touch Panel\"");
  }
  // The touch-detect delay is the first selector showing "500 US"; the settling time follows.
  const TAccessible delay = ok ? ShowingIn(dialog, "combo box", "500 US") : TAccessible();
  if (ok && !delay) ok = Fail("the page \"Touch Panel\" offers no \"500 US\"");
  if (ok) {
    run.Click(delay);  // into its text; Down takes the next offered text, "1 MS"
    x.Press("Down");
    if (!ShowingIn(dialog, "combo box", "1 MS")) ok = Fail("\"1 MS\" could not be picked");
    x.Screenshot("touch-settings");
  }
  if (ok) {
    const TAccessible okButton = dialog.Find("push button", "OK");
    if (!okButton || !run.Click(okButton)) ok = Fail("the dialog shows no \"OK\"");
  }
  if (ok && !WaitUntil([&] { return !dialog.Showing(); })) ok = Fail("OK did not close the dialog");
  // Changed settings generate the code again; the message saying so is closed.
  if (ok && !run.WaitFor("label", "Code generated")) ok = Fail("OK generated no code with the new settings");
  if (ok) {
    x.Press("Return");
    x.Click(run.MainWindow(), 600, 10);
    x.Press("s", true, true);
    const auto saved = [&] {
      const std::string text = ReadFile(folder / "Demo.vistel");
      const std::size_t key = text.find("TOUCH_DETECT_DELAY");
      return key != std::string::npos && text.find("1 MS", key) == text.find('=', key) + 2;
    };
    if (!WaitUntil(saved)) ok = Fail("Save All wrote no touch-detect delay of 1 MS");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the touch settings");
  return ok;
}
