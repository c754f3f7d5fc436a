// Replace from the keyboard in the example's unit: Ctrl+R, the text and its replacement, "Yes to
// all" at the first instance (the comment's), the summary read, and Ctrl+S writes the file.
#include <chrono>
#include <cstdio>

#include "tests/gui/Scenarios.h"

namespace {


int Occurrences(const std::string& text, const std::string& word) {
  int count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

}  // namespace

bool ReplacesEveryInstanceAfterYesToAll(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path folder = scratch.Path() / "Blink";
  CopyExample(context, "Blink", folder, {"Blink.vrsc"});
  const fs::path unit = folder / "Blink.vrsc";

  TVelloranRun run(context, scratch.Path(), {unit.string()});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  if (!run.ClickUnitText("Blink.vrsc")) return false;
  const TXSession& x = context.X;
  bool ok = true;
  x.Press("Home", true);
  x.Press("r", true);
  if (!run.WaitFor("dialog", "Replace Text")) return Fail("Ctrl+R showed no \"Replace Text\" dialog");
  x.Type("PORTB");
  x.Press("Tab");
  x.Type("LATB");
  x.Press("Return");
  const TAccessible all = run.WaitFor("push button", "Yes to all");
  if (!all || !run.Click(all)) {
    ok = Fail("the replace prompt shows no \"Yes to all\" button");
  } else if (!run.WaitFor("label", "Found 4, replaced 4 instances.")) {
    ok = Fail("no summary \"Found 4, replaced 4 instances.\" showed");
  } else {
    // Enter closes the summary (else Ctrl+S below would not reach the main window); without a
    // window manager the keyboard does not return to the main window by itself.
    x.Press("Return");
    run.ClickUnitText("Blink.vrsc");
    x.Press("s", true);
    if (!WaitUntil([&] { return Occurrences(ReadFile(unit), "LATB") == 4; }))
      ok = Fail("Ctrl+S did not write the unit with LATB four times");
    else if (Occurrences(ReadFile(unit), "PORTB") != 0)
      ok = Fail("the saved unit still names PORTB");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the replace");
  if (!ok) std::fprintf(stderr, "unit:\n%s\n", ReadFile(unit).c_str());
  return ok;
}
