// A conflict merged by hand: a new Vistel project on the HX8347_D board with a Button, generated
// and saved; the user changes the Button's generated Left line in the driver's editor and saves;
// "Generate Vistel Code" again asks "Code merging.", Yes opens the compare list on the driver's
// page; Alt+Left takes the generated line into the user's side and Ctrl+W saves it: the driver in
// the project holds the merged text, the generated line back in place of the user's.
#include <chrono>
#include <cstdio>
#include <string>

#include "tests/gui/DesignerSteps.h"
#include "tests/gui/Scenarios.h"

namespace {

// The line of the text holding `part`, without its line end; empty without one.
std::string LineWith(const std::string& text, const std::string& part) {
  const std::size_t at = text.find(part);
  if (at == std::string::npos) return {};
  const std::size_t start = text.rfind('\n', at) + 1;
  const std::size_t end = text.find_first_of("\r\n", at);
  return text.substr(start, end - start);
}

// The 1-based number of the line holding `line`.
int LineNumber(const std::string& text, const std::string& line) {
  const std::size_t at = text.find(line);
  int number = 1;
  for (std::size_t i = 0; i < at && i < text.size(); ++i) number += text[i] == '\n' ? 1 : 0;
  return number;
}

}  // namespace

bool MergesAConflictByHand(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "Demo";
  fs::create_directories(folder);
  const TXSession& x = context.X;
  TVelloranRun run(context, scratch.Path(), {});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  TDesignerDocks docks;
  bool ok = CreateVistelProject(run, x, folder, "Demo", "Velloran_HX8347D_320x240", 2) && docks.Find(run);
  const TInspectorRows rows(docks.Inspector);
  ok = ok && DropFromPalette(x, docks, rows, PaletteButtonY, 100, 80, "Button1");
  if (ok && ChooseGenerate(run)) {
    if (!run.WaitFor("label", "Code generated")) ok = Fail("the first generation did not say \"Code generated\"");
    x.Press("Return");
  } else {
    ok = false;
  }
  const fs::path driver = folder / "Demo_driver.vrsc";
  if (ok) {
    const TAccessible saveAll = run.WaitFor("push button", "Save All");
    if (!saveAll || !run.Click(saveAll)) ok = Fail("the tool bar shows no \"Save All\"");
    if (ok && !WaitUntil([&] { return !LineWith(ReadFile(driver), "Button1.Left").empty(); }))
      ok = Fail("Save All wrote no driver with the Button's Left");
  }
  // The user's edit of a generated line in its editor: F12 puts the editors in front, a double
  // click on its tab shows the driver, the Left value becomes 7, Ctrl+S saves it.
  const std::string generated = ok ? LineWith(ReadFile(driver), "Button1.Left") : std::string();
  const std::size_t valueStart = generated.find(":= ") + 3;
  const std::string value = generated.substr(valueStart, generated.find(';', valueStart) - valueStart);
  const std::string edited = generated.substr(0, valueStart) + "7;";
  if (ok) {
    x.Press("F12");
    // Leaving the designer with a changed design generates its code and says so before F12 is
    // taken; an unchanged one says nothing.
    if (run.Find("label", "Code generated")) x.Press("Return");
    const TAccessible tab = run.WaitFor("page tab", "Demo_driver.vrsc");
    if (!tab || !run.Click(tab)) ok = Fail("the editors show no Demo_driver.vrsc tab");
    x.Screenshot("merge-by-hand-opened");
    ok = ok && run.ClickUnitText("Demo_driver.vrsc");
  }
  if (ok) {
    GoToLine(x, LineNumber(ReadFile(driver), generated));
    x.Press("End");
    x.Press("Left");
    for (std::size_t i = 0; i < value.size(); ++i) x.Press("BackSpace");
    x.Type("7");
    x.Press("s", true);
    if (!WaitUntil([&] { return LineWith(ReadFile(driver), "Button1.Left") == edited; }))
      ok = Fail("Ctrl+S did not write the edited Left line");
    x.Screenshot("merge-by-hand-edited");
  }
  if (ok && ChooseGenerate(run)) {
    const TAccessible question = run.WaitFor("dialog", "Code merging.");
    const TAccessible yes = question ? ShownBelow(question, "push button", "Yes", 6) : TAccessible();
    if (!question) ok = Fail("the second generation did not ask about \"Code merging.\"");
    x.Screenshot("merge-by-hand-question");
    if (ok && (!yes || !run.Click(yes))) ok = Fail("the merging question has no \"Yes\"");
    if (ok && run.WaitFor("label", "Code generated")) x.Press("Return");
  } else {
    ok = false;
  }
  if (ok) {
    if (!run.WaitFor("page tab", "Demo_driver.vrsc")) ok = Fail("the compare list did not open the driver's page");
    if (ok && LineWith(ReadFile(driver), "Button1.Left") != edited)
      ok = Fail("before the merge by hand the project's driver lost the user's line");
    x.Screenshot("merge-by-hand-page");
  }
  // The caret of both panes stands on the conflict; the left pane has the focus.
  if (ok) {
    x.Press("Left", false, false, true);
    x.Screenshot("merge-by-hand-copied");
    x.Press("w", true);
    x.Screenshot("merge-by-hand-saved");
    // The merge went into the driver's open editor; File > Save All writes it.
    const TAccessible bar = run.Application().Find("menu bar", "", 3);
    const TAccessible file = bar ? ShownBelow(bar, "menu item", "File", 2) : TAccessible();
    const TAccessible saveAll = file && run.Click(file) ? ShownBelow(file, "menu item", "Save All", 3) : TAccessible();
    if (!saveAll || !run.Click(saveAll)) ok = Fail("the File menu shows no \"Save All\"");
    if (ok && !WaitUntil([&] { return LineWith(ReadFile(driver), "Button1.Left") == generated; }))
      ok = Fail("Alt+Left, Ctrl+W and Save All did not bring the merged line into the project's driver");
  }
  if (ok && LineWith(ReadFile(folder / "History" / "Modified" / "Demo_driver.vrsc"), "Button1.Left") != generated)
    ok = Fail("the user's copy in History/Modified was not saved");
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the merge");
  if (!ok) std::fprintf(stderr, "driver:\n%s\n", ReadFile(driver).c_str());
  return ok;
}
