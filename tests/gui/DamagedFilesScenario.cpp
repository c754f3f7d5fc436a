// Damaged files: velloran opens the project behind them, which takes typing, and closes cleanly.
// A breakpoint file with an entry whose line does not read gets its message, and its entry that
// reads stays in the file; a group file with a count of two billion and a binary key names the
// entry that is no project and opens the project it lists; a project file of binary bytes gets
// its message and is left as it was.
#include <chrono>
#include <fstream>

#include "tests/gui/Scenarios.h"

namespace {

std::string BreakpointEntry(const std::string& unit, const std::string& line) {
  return "  <BP>\r\n    <UnitName>" + unit + "</UnitName>\r\n    <Line>" + line +
         "</Line>\r\n    <Enabled>True</Enabled>\r\n    <Type>0</Type>\r\n  </BP>\r\n";
}

// velloran on `opened`: the message titled `message` shows when one is named, is answered with
// Return, and the project's window then takes typing in its unit (when it has one).
bool OpensAfterTheMessage(const TScenarioContext& context, const fs::path& scratch, const fs::path& opened,
                          const std::string& projectFile, const std::string& message, bool withUnit = true) {
  TVelloranRun run(context, scratch, {opened.string()});
  bool ok = true;
  if (!message.empty()) {
    if (!run.WaitFor("label", message)) return Fail("no \"" + message + "\" message for " + opened.string());
    context.X.Press("Return");
  }
  if (!run.WaitForProjectWindow(projectFile)) return false;
  if (!withUnit) return run.Close() == 0 || Fail("velloran did not exit cleanly after " + opened.string());
  if (!run.ClickUnitText("Blink.vrsc")) return false;
  context.X.Type("{ still usable }");
  if (!run.WaitFor("label", "Modified")) ok = Fail("the editor took no typing after " + opened.string());
  if (run.Close({"No"}) != 0) ok = Fail("velloran did not exit cleanly after " + opened.string());
  return ok;
}

}  // namespace

bool ShowsWhatIsDamagedAndStaysUsable(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path project = scratch.Path() / "Blink";
  CopyExample(context, "Blink", project, {"Blink.vrprj", "Blink.vrsc"});
  const std::string projectFile = (project / "Blink.vrprj").string();
  const std::string unit = (project / "Blink.vrsc").string();
  const fs::path breakpoints = project / "Blink.brk";
  std::ofstream(breakpoints, std::ios::binary) << "<?xml version=\"1.0\"?>\r\n<BREAKS>\r\n" +
                                                      BreakpointEntry(unit, "10") +
                                                      BreakpointEntry(unit, "x") + "</BREAKS>\r\n";
  bool ok = OpensAfterTheMessage(context, scratch.Path(), projectFile, projectFile, "Breakpoints not read");
  if (!Contains(breakpoints, "<Line>10</Line>"))
    ok = Fail("the breakpoint that read was lost:\n" + ReadFile(breakpoints));

  const fs::path group = scratch.Path() / "Damaged.vrgroup";
  static constexpr char GroupBytes[] =
      "[PROJECTS]\r\nCount=2147483647\r\nProject0=Blink/Blink.vrprj\r\nProject99999999=\0\xff\r\n"
      "[ActiveProject]\r\nIndex=0\r\n";
  std::ofstream(group, std::ios::binary) << std::string(GroupBytes, sizeof GroupBytes - 1);
  fs::remove(breakpoints);
  if (!OpensAfterTheMessage(context, scratch.Path(), group, projectFile, "Cannot open every project of the group"))
    ok = false;

  const fs::path junk = scratch.Path() / "Junk.vrprj";
  std::string bytes;
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>(i * 7);
  std::ofstream(junk, std::ios::binary) << bytes;
  if (!OpensAfterTheMessage(context, scratch.Path(), junk, junk.string(), "File not accessible", false))
    ok = false;
  if (ReadFile(junk) != bytes) ok = Fail("the damaged project file was rewritten");
  return ok;
}
