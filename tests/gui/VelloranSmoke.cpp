// The real velloran under an X server, driven as a user drives it:
// - it starts, shows its main window and ends cleanly when that window is closed;
// - it opens the example project given on its command line, takes an undeclared name typed into
//   the unit, builds without a save of its own and reports the error, and after the line is
//   fixed builds the HEX file;
// - it opens the example as the project manager's project, builds it with Ctrl+F9 and, once
//   closed, has written the project as the last project to reopen.
// Usage: velloran_smoke <velloran program> <example project folder>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gui/XSession.h"

namespace {

namespace fs = std::filesystem;

constexpr auto WindowWait = std::chrono::seconds(30);
constexpr auto BuildWait = std::chrono::seconds(60);
constexpr auto ExitWait = std::chrono::seconds(20);

pid_t StartVelloran(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& instance) {
  const pid_t child = fork();
  if (child != 0) return child;
  setenv("VELLORAN_INSTANCE", instance.c_str(), 1);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

bool IsMainWindow(const std::string& title) {
  return title.rfind("Velloran v.", 0) == 0;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  return false;
}

// A scratch folder, removed at the end.
class TScratch {
 public:
  TScratch() {
    std::string pattern = (fs::temp_directory_path() / "velloran-xvfb-XXXXXX").string();
    FPath = mkdtemp(pattern.data());
  }
  ~TScratch() {
    std::error_code ignored;
    fs::remove_all(FPath, ignored);
  }
  const fs::path& Path() const { return FPath; }

 private:
  fs::path FPath;
};

bool StartsAndClosesCleanly(const TXSession& x, const std::string& velloran) {
  const pid_t child = StartVelloran(velloran, {}, "VelloranSmoke" + std::to_string(getpid()));
  const Window window = x.WaitForWindow(child, IsMainWindow, WindowWait);
  if (window == 0) {
    WaitForExit(child, std::chrono::seconds(0));
    return Fail("no main window appeared");
  }
  std::printf("main window: \"%s\"\n", x.WindowName(window).c_str());
  x.AskToClose(window);
  if (WaitForExit(child, ExitWait) != 0)
    return Fail("velloran did not exit cleanly after its window was closed");
  std::printf("velloran exited cleanly\n");
  return true;
}

// The program runs from a folder of its own beside links to the compiler and its data, so the
// settings it writes when it closes stay in the scratch folder.
std::string ProgramCopy(const fs::path& velloran, const fs::path& folder) {
  fs::create_directories(folder);
  fs::copy_file(velloran, folder / "velloran");
  for (const char* name : {"tallix", "Defs", "Uses", "UpdateVersion.ini"})
    if (fs::exists(velloran.parent_path() / name))
      fs::create_symlink(velloran.parent_path() / name, folder / name);
  return (folder / "velloran").string();
}

bool Contains(const fs::path& file, const std::string& text) {
  return ReadFile(file).find(text) != std::string::npos;
}

// Ctrl+Home, then down to the line.
void GoToLine(const TXSession& x, int line) {
  x.Press("Home", true);
  for (int i = 1; i < line; ++i) x.Press("Down");
}

bool BuildsTheExampleAfterAnErrorIsFixed(const TXSession& x, const std::string& velloran,
                                         const fs::path& example) {
  const TScratch scratch;
  const std::string program = ProgramCopy(fs::absolute(velloran), scratch.Path() / "program");
  const fs::path project = scratch.Path() / "Blink";
  fs::create_directories(project);
  for (const char* name : {"Blink.vrprj", "Blink.vrsc"})
    fs::copy_file(fs::absolute(example) / name, project / name);
  const fs::path source = project / "Blink.vrsc";
  const fs::path log = project / "Blink.log";
  const fs::path hex = project / "Blink.hex";

  const pid_t child = StartVelloran(program, {(project / "Blink.vrprj").string()},
                                    "VelloranBuild" + std::to_string(getpid()));
  const std::string projectFile = (project / "Blink.vrprj").string();
  const Window window = x.WaitForWindow(
      child,
      [&](const std::string& title) {
        return IsMainWindow(title) && title.find(projectFile) != std::string::npos;
      },
      WindowWait);
  if (window == 0) {
    WaitForExit(child, std::chrono::seconds(0));
    return Fail("no main window with the example as active project appeared");
  }
  bool ok = true;
  // Line 7 is "  PORTB := 0;": a new line after it names something never declared.
  x.Click(window, 400, 120);
  GoToLine(x, 7);
  x.Press("End");
  x.Type("\nUndeclared := 1;");
  x.Press("F9", true);
  if (!WaitUntil([&] { return Contains(log, "Finished (with errors)"); }, BuildWait))
    ok = Fail("the first build did not end with errors");
  else if (!Contains(source, "  Undeclared := 1;"))
    ok = Fail("the build did not save the typed line first");
  else if (!Contains(log, "error: 8\t303\t"))
    ok = Fail("the build log holds no message 303 on line 8");
  else if (fs::exists(hex))
    ok = Fail("the failed build left a HEX file");

  if (ok) {
    x.Click(window, 400, 120);
    GoToLine(x, 8);
    x.Press("Home");
    x.Press("End", false, true);
    x.Press("Delete");
    x.Press("F9", true);
    if (!WaitUntil([&] { return Contains(log, "Finished successfully"); }, BuildWait))
      ok = Fail("the build after the fix did not succeed");
    else if (Contains(source, "Undeclared"))
      ok = Fail("the fixed line was not saved before the build");
    else if (!Contains(hex, ":00000001FF"))
      ok = Fail("the build wrote no Intel HEX file");
  }
  x.AskToClose(window);
  if (WaitForExit(child, ExitWait) != 0) ok = Fail("velloran did not exit cleanly after the builds");
  if (ok)
    std::printf("the example was built after its error was fixed\n");
  else
    std::fprintf(stderr, "build log:\n%s\nunit:\n%s\n", ReadFile(log).c_str(), ReadFile(source).c_str());
  return ok;
}

// The example in a scratch folder beside a copy of the program; the project file's path.
std::string ExampleCopy(const fs::path& example, const fs::path& folder) {
  fs::create_directories(folder);
  for (const char* name : {"Blink.vrprj", "Blink.vrsc"})
    fs::copy_file(fs::absolute(example) / name, folder / name);
  return (folder / "Blink.vrprj").string();
}

bool BuildsTheProjectAndRemembersIt(const TXSession& x, const std::string& velloran,
                                    const fs::path& example) {
  const TScratch scratch;
  const std::string program = ProgramCopy(fs::absolute(velloran), scratch.Path() / "program");
  const std::string projectFile = ExampleCopy(example, scratch.Path() / "Blink");
  const fs::path log = scratch.Path() / "Blink" / "Blink.log";
  const fs::path hex = scratch.Path() / "Blink" / "Blink.hex";
  const fs::path settings = scratch.Path() / "program" / "settings.ini";

  const pid_t child = StartVelloran(program, {projectFile}, "VelloranProject" + std::to_string(getpid()));
  const Window window = x.WaitForWindow(
      child,
      [&](const std::string& title) { return IsMainWindow(title) && title.ends_with("-" + projectFile); },
      WindowWait);
  if (window == 0) {
    WaitForExit(child, std::chrono::seconds(0));
    return Fail("no main window with the project in its title appeared");
  }
  bool ok = true;
  x.Click(window, 400, 120);
  x.Press("F9", true);
  if (!WaitUntil([&] { return Contains(log, "Finished successfully"); }, BuildWait))
    ok = Fail("Ctrl+F9 did not build the project");
  else if (!Contains(hex, ":00000001FF"))
    ok = Fail("the build wrote no Intel HEX file");
  x.AskToClose(window);
  if (WaitForExit(child, ExitWait) != 0) ok = Fail("velloran did not exit cleanly after the build");
  if (ok && !Contains(settings, "Last Project=../Blink/Blink.vrprj"))
    ok = Fail("the closed project is not the last project in settings.ini");
  if (ok)
    std::printf("the project was built and is the last project\n");
  else
    std::fprintf(stderr, "build log:\n%s\nsettings:\n%s\n", ReadFile(log).c_str(),
                 ReadFile(settings).c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velloran_smoke <velloran> <example project folder>\n");
    return 2;
  }
  const TXSession x;
  if (!x.Open()) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  const bool started = StartsAndClosesCleanly(x, argv[1]);
  const bool built = BuildsTheExampleAfterAnErrorIsFixed(x, argv[1], argv[2]);
  const bool remembered = BuildsTheProjectAndRemembersIt(x, argv[1], argv[2]);
  return started && built && remembered ? 0 : 1;
}
