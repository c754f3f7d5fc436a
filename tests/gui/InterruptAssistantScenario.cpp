// The interrupt assistant from the keyboard: Ctrl+Alt+I on the empty line of the example's unit
// shows "Interrupt Assistant", the handler's name typed and Enter write its skeleton, and Ctrl+S
// saves it.
#include <chrono>
#include <cstdio>

#include "tests/gui/Scenarios.h"

namespace {

constexpr auto AssistantSaveWait = std::chrono::seconds(10);

}  // namespace

bool WritesAnInterruptHandlerFromTheAssistant(const TScenarioContext& context) {
  const TScratch scratch;
  CopyExample(context, "Blink", scratch.Path(), {"Blink.vrprj", "Blink.vrsc"});
  const fs::path projectFile = scratch.Path() / "Blink.vrprj";
  const fs::path source = scratch.Path() / "Blink.vrsc";
  TVelloranRun run(context, scratch.Path(), {projectFile.string()});
  if (!run.WaitForProjectWindow(projectFile.string()) || !run.ClickUnitText("Blink.vrsc")) return false;
  const TXSession& x = context.X;
  GoToLine(x, 4);
  x.Press("i", true, false, true);
  bool ok = true;
  TAccessible assistant;
  WaitForAccessible(
      [&] {
        assistant = run.WaitFor("dialog", "Interrupt Assistant", std::chrono::milliseconds(0));
        return assistant && assistant.Showing();
      },
      TVelloranRun::ShowWait);
  if (!assistant || !assistant.Showing()) {
    ok = Fail("Ctrl+Alt+I showed no \"Interrupt Assistant\"");
  } else {
    x.Type("isr");
    x.Press("Return");
    if (!run.WaitUntilGone("dialog", "Interrupt Assistant")) ok = Fail("Enter did not close the assistant");
    x.Press("s", true);
    const std::string header = "procedure isr(); iv 0x0004; ics ICS_AUTO;\nbegin\nend;\n";
    if (!WaitUntil([&] { return ReadFile(source).find(header) != std::string::npos; }, AssistantSaveWait))
      ok = Fail("the saved unit holds no interrupt handler \"isr\"");
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the handler was saved");
  if (!ok) std::fprintf(stderr, "unit:\n%s\n", ReadFile(source).c_str());
  return ok;
}
