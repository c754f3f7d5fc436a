// The scenario runner of the Xvfb test: the real velloran under an X server of its own, driven
// through XTEST and read through AT-SPI, one scenario after the other (or those named after the
// folders). Run under dbus-run-session, with XDG_RUNTIME_DIR naming a folder of this run.
// Usage: velloran_smoke <velloran program> <repository folder> [--part=K/N] [--output=FOLDER] [scenario...]
// With --part=K/N it runs every Nth scenario of the list from the Kth, so that N runs share it; with
// --output a failed scenario leaves its screen and the program's accessible tree in FOLDER.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/gui/FailureRecord.h"
#include "tests/gui/Scenarios.h"
#include "tests/gui/XServer.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: velloran_smoke <velloran> <repository folder> [--part=K/N] [--output=FOLDER] "
                 "[scenario...]\n");
    return 2;
  }
  int part = 1, parts = 1;
  fs::path output;
  std::vector<std::string> names;
  for (int i = 3; i < argc; ++i) {
    if (std::strncmp(argv[i], "--output=", 9) == 0) {
      output = fs::absolute(argv[i] + 9);
    } else if (std::strncmp(argv[i], "--part=", 7) == 0) {
      if (std::sscanf(argv[i], "--part=%d/%d", &part, &parts) != 2 || parts < 1 || part < 1 || part > parts) {
        std::fprintf(stderr, "bad part %s\n", argv[i]);
        return 2;
      }
    } else {
      names.emplace_back(argv[i]);
    }
  }
  const TXServer server;
  if (server.Display().empty()) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 2;
  }
  setenv("DISPLAY", server.Display().c_str(), 1);
  const TXSession x;
  if (!x.Open()) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  if (!AtSpiInit(StateWait)) {
    std::fprintf(stderr, "no accessibility bus\n");
    return 2;
  }
  // What velloran keeps in the user's folders stays with this run.
  const TScratch user;
  for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    const fs::path folder = user.Path() / variable;
    fs::create_directory(folder);
    setenv(variable, folder.c_str(), 1);
  }
  const TScenarioContext context{.X = x, .Velloran = argv[1], .SourceFolder = argv[2]};
  int failed = 0;
  int index = 0;
  int ran = 0;
  for (const TNamedScenario& scenario : AllScenarios) {
    if (index++ % parts != part - 1) continue;
    bool wanted = names.empty();
    for (const std::string& name : names) wanted = wanted || name == scenario.Name;
    if (!wanted) continue;
    ++ran;
    BeginScenario(x, scenario.Name, output);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = scenario.Run(context);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    std::printf("%s %s (%lld ms)\n", ok ? "passed" : "FAILED", scenario.Name, static_cast<long long>(ms));
    // A run stopped at its time limit still shows the scenarios it finished.
    std::fflush(stdout);
    if (!ok) ++failed;
  }
  if (ran == 0) {
    std::fprintf(stderr, "no scenario of that name\n");
    return 2;
  }
  return failed == 0 ? 0 : 1;
}
