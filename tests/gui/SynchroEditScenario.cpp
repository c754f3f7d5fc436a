// A synchronous edit of the example's unit through the keyboard: lines 6 to 12 selected,
// Shift+Ctrl+J, "LATB" typed over the first PORTB, then Ctrl+S: every PORTB of the block is
// renamed on disk and TRISB is left as it was.
#include <chrono>
#include <cstdio>

#include "tests/gui/Scenarios.h"

namespace {


int SynchroCount(const std::string& text, const std::string& word) {
  int count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

}  // namespace

bool RenamesThePortInEveryPlace(const TScenarioContext& context) {
  const TScratch scratch;
  CopyExample(context, "Blink", scratch.Path(), {"Blink.vrsc"});
  const fs::path source = scratch.Path() / "Blink.vrsc";

  TVelloranRun run(context, scratch.Path(), {source.string()});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  if (!run.ClickUnitText("Blink.vrsc")) return false;
  const TXSession& x = context.X;
  GoToLine(x, 6);
  for (int line = 6; line <= 12; ++line) x.Press("Down", false, true);
  x.Press("j", true, true);
  x.Type("LATB");
  x.Press("s", true);
  bool ok = true;
  if (!WaitUntil([&] { return SynchroCount(ReadFile(source), "LATB") == 3; }))
    ok = Fail("the saved unit does not hold LATB three times");
  else if (ReadFile(source).find("  TRISB := 0;\n  LATB := 0;") == std::string::npos)
    ok = Fail("the saved unit did not keep TRISB beside the renamed port");
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the unit was saved");
  if (!ok) std::fprintf(stderr, "unit:\n%s\n", ReadFile(source).c_str());
  return ok;
}
