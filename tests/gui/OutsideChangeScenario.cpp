// Typing kept over a change made outside: the example's unit gets typed into, the file is
// written from here, the question that follows is answered No, and Ctrl+S writes the typing.
#include <chrono>
#include <cstdio>
#include <fstream>

#include "tests/gui/Scenarios.h"

namespace {


// The file written with another date: the IDE compares dates in steps of two seconds.
void WriteOutside(const fs::path& file, const std::string& text) {
  const fs::file_time_type before = fs::last_write_time(file);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  fs::last_write_time(file, before + std::chrono::seconds(10));
}

}  // namespace

bool KeepsTheTypingOverAChangeOutside(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Blink";
  CopyExample(context, "Blink", project, {"Blink.vrprj", "Blink.vrsc"});
  const fs::path unit = project / "Blink.vrsc";
  const std::string projectFile = (project / "Blink.vrprj").string();

  TVelloranRun run(context, scratch.Path(), {projectFile});
  if (!run.WaitForProjectWindow(projectFile) || !run.ClickUnitText("Blink.vrsc")) return false;
  const TXSession& x = context.X;
  bool ok = true;
  x.Press("Home", true);
  x.Type("{typed}");
  const std::string original = ReadFile(unit);
  WriteOutside(unit, "{outside}" + original);
  if (!run.WaitFor("label", "File \"Blink.vrsc\" has changed")) {
    ok = Fail("the change outside raised no question");
  } else {
    const TAccessible no = run.WaitFor("push button", "No");
    if (!no || !run.Click(no)) {
      ok = Fail("the question shows no \"No\"");
    } else {
      // Without a window manager the keyboard does not return to the main window by itself.
      run.ClickUnitText("Blink.vrsc");
      x.Press("s", true);
      if (!WaitUntil([&] { return ReadFile(unit) == "{typed}" + original; }))
        ok = Fail("Ctrl+S did not write the typed text over the outside change");
    }
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the unit was saved");
  if (!ok) std::fprintf(stderr, "unit:\n%s\n", ReadFile(unit).c_str());
  return ok;
}
