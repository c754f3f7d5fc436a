// The main window's settings and an editor's state across two runs: a stored style and a
// maximised window are stored again at close, and the file reopened shows its tab with the caret
// where it was left.
#include <chrono>
#include <cstdio>
#include <fstream>

#include "tests/gui/Scenarios.h"

bool ReopensTheFileWhereItWasLeft(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path settings = scratch.Path() / "program" / "settings.ini";
  const fs::path unit = scratch.Path() / "Tabs.vrsc";
  WriteText(settings, "[frmMain]\r\nComboBox1_ItemIndex=5\r\nShowCmd=3\r\n");
  WriteText(unit, "unit Tabs;\r\n\r\nvar Count: byte;\r\n\r\nimplementation\r\n\r\nend.\r\n");
  const TXSession& x = context.X;
  bool ok = true;
  {
    TVelloranRun run(context, scratch.Path(), {unit.string()});
    if (!run.WaitForMainWindow([](const std::string&) { return true; }) || !run.ClickUnitText("Tabs.vrsc"))
      return false;
    GoToLine(x, 3);
    if (!run.WaitFor("label", "3: 1")) ok = Fail("the status bar shows no caret on line 3");
    if (run.Close() != 0) ok = Fail("velloran did not exit cleanly the first time");
  }
  if (!Contains(settings, "ComboBox1_ItemIndex=5")) ok = Fail("the style was not stored again");
  if (!Contains(settings, "ShowCmd=3")) ok = Fail("the maximised window was not stored as such");
  if (fs::exists(scratch.Path() / "Tabs.vrsc.ini")) ok = Fail("closing left a state file beside the unit");
  if (ok) {
    // A program folder of its own: the state is the user's, not the program's.
    TVelloranRun run(context, scratch.Path() / "again", {unit.string()});
    if (!run.WaitForMainWindow([](const std::string&) { return true; })) return Fail("no second main window");
    if (!run.WaitFor("page tab", "Tabs.vrsc")) ok = Fail("the reopened file shows no tab");
    if (!run.WaitFor("label", "3: 1")) ok = Fail("the reopened file's caret is not on line 3");
    if (run.Close() != 0) ok = Fail("velloran did not exit cleanly the second time");
  }
  if (!ok) std::fprintf(stderr, "settings:\n%s\n", ReadFile(settings).c_str());
  return ok;
}
