// Tools > EEPROM Editor on the example: "Hi" typed into the String box and entered, the image
// saved as an Intel HEX file and taken into the project with Yes; the file holds the bytes at
// the P16F877A's EEPROM place, and the project manager lists it.
#include <chrono>
#include <cstdio>

#include "tests/gui/Scenarios.h"

namespace {

constexpr std::string_view PageCaption = " Quarnex EEPROM Editor";

}  // namespace

bool SavesTypedEepromDataIntoTheProject(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Blink";
  CopyExample(context, "Blink", project, {"Blink.vrprj", "Blink.vrsc"});
  const std::string projectFile = (project / "Blink.vrprj").string();
  const fs::path saved = project / "data.ihex";

  TVelloranRun run(context, scratch.Path(), {projectFile});
  if (!run.WaitForProjectWindow(projectFile) || !run.ClickUnitText("Blink.vrsc")) return false;
  const TXSession& x = context.X;
  bool ok = ChooseMenuItem(run, "Tools", "EEPROM Editor");
  TAccessible page;
  if (ok) {
    WaitUntil([&] {
      page = run.Find("frame", PageCaption);
      return page && page.Showing();
    });
    if (!page || !page.Showing()) ok = Fail("Tools > EEPROM Editor showed no editor");
  }
  // "String" gives its box the focus.
  if (ok) ok = ClickShown(run, page, "radio button", "String");
  if (ok) {
    x.Type("Hi");
    x.Press("Return");
    x.Screenshot("eeprom-editor-typed");
    ok = ClickShown(run, page, "push button", "Save");
  }
  TAccessible dialog;
  if (ok) {
    dialog = run.WaitFor("dialog", "Save As");
    if (!dialog) ok = Fail("Save showed no file dialog");
  }
  if (ok) {
    x.Press("a", true);
    x.Type(saved.string());
    x.Press("Return");
    const TAccessible question = run.WaitFor("dialog", "Warning");
    if (!question)
      ok = Fail("the save asked nothing about the project");
    else
      ok = ClickShown(run, question, "push button", "Yes");
  }
  if (ok && !WaitUntil([&] { return Contains(saved, ":10420000480069"); }))
    ok = Fail("data.ihex does not hold \"Hi\" at 0x4200: " + ReadFile(saved));
  if (ok && !ListsInATree(run, "data.ihex")) ok = Fail("the project manager does not list data.ihex");
  x.Screenshot("eeprom-editor-saved");
  if (run.Close({"Yes"}) != 0) ok = Fail("velloran did not exit cleanly after the EEPROM editor");
  if (ok && !Contains(project / "Blink.vrprj", "data.ihex"))
    ok = Fail("the saved project does not name data.ihex");
  return ok;
}
