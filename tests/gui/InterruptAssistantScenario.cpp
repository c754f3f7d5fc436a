// The interrupt assistant from the keyboard: Ctrl+Alt+I on the empty line of the example's unit
// shows "Interrupt Assistant", the handler's name typed and Enter write its skeleton, Ctrl+S
// saves it and Ctrl+F9 builds it, on a mid-range and on a PIC18 device.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/gui/Scenarios.h"

namespace {

// The example on `device`: the assistant writes "isr" on its empty line, Ctrl+S saves it and
// Ctrl+F9 builds it.
bool WritesAHandlerThatBuilds(const TScenarioContext& context, const std::string& device,
                              const std::string& header) {
  const TScratch scratch;
  CopyExample(context, "Blink", scratch.Path(), {"Blink.vrprj", "Blink.vrsc"});
  const fs::path projectFile = scratch.Path() / "Blink.vrprj";
  const fs::path source = scratch.Path() / "Blink.vrsc";
  const fs::path log = scratch.Path() / "Blink.log";
  std::string project = ReadFile(projectFile);
  project.replace(project.find("P16F877A"), 8, device);
  std::ofstream(projectFile, std::ios::binary | std::ios::trunc) << project;
  TVelloranRun run(context, scratch.Path(), {projectFile.string()});
  if (!run.WaitForProjectWindow(projectFile.string()) || !run.ClickUnitText("Blink.vrsc")) return false;
  const TXSession& x = context.X;
  GoToLine(x, 4);
  x.Press("i", true, false, true);
  bool ok = true;
  TAccessible assistant;
  WaitUntil([&] {
    assistant = run.Find("dialog", "Interrupt Assistant");
    return assistant && assistant.Showing();
  });
  if (!assistant || !assistant.Showing()) {
    ok = Fail("Ctrl+Alt+I showed no \"Interrupt Assistant\" on " + device);
  } else {
    x.Type("isr");
    x.Press("Return");
    if (!run.WaitUntilGone("dialog", "Interrupt Assistant")) ok = Fail("Enter did not close the assistant");
    x.Press("s", true);
    if (!WaitUntil([&] { return ReadFile(source).find(header) != std::string::npos; }))
      ok = Fail("the saved unit holds no interrupt handler \"" + header + "\" on " + device);
    x.Press("F9", true);
    if (ok && !WaitUntil([&] { return Contains(log, "Finished successfully"); }))
      ok = Fail("the unit with the handler did not build on " + device);
  }
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the handler was built");
  if (!ok) std::fprintf(stderr, "unit:\n%s\nlog:\n%s\n", ReadFile(source).c_str(), ReadFile(log).c_str());
  return ok;
}

}  // namespace

bool WritesAnInterruptHandlerFromTheAssistant(const TScenarioContext& context) {
  bool ok = WritesAHandlerThatBuilds(context, "P16F887",
                                     "procedure isr(); iv 0x0004; ics ICS_AUTO;\nbegin\nend;\n");
  ok = WritesAHandlerThatBuilds(context, "P18F4520",
                                "procedure isr(); iv 0x0018; ics ICS_AUTO;\nbegin\nend;\n") &&
       ok;
  return ok;
}
