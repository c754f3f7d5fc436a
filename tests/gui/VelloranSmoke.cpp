// The scenario runner of the Xvfb test: the real velloran under a real X server, driven through
// XTEST and read through AT-SPI, one scenario after the other (or those named after the folders).
// Run under dbus-run-session and xvfb-run.
// Usage: velloran_smoke <velloran program> <repository folder> [--part=K/N] [scenario...]
// With --part=K/N it runs every Nth scenario of the list from the Kth, so that N runs share it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/gui/Scenarios.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: velloran_smoke <velloran> <repository folder> [--part=K/N] [scenario...]\n");
    return 2;
  }
  const TXSession x;
  if (!x.Open()) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  if (!AtSpiInit()) {
    std::fprintf(stderr, "no accessibility bus\n");
    return 2;
  }
  // What velloran keeps in the user's configuration folder stays with this run.
  const TScratch configuration;
  setenv("XDG_CONFIG_HOME", configuration.Path().c_str(), 1);
  const TScenarioContext context{.X = x, .Velloran = argv[1], .SourceFolder = argv[2]};
  int first = 3, part = 1, parts = 1;
  if (argc > 3 && std::sscanf(argv[3], "--part=%d/%d", &part, &parts) == 2) {
    if (parts < 1 || part < 1 || part > parts) {
      std::fprintf(stderr, "bad part %s\n", argv[3]);
      return 2;
    }
    first = 4;
  }
  int failed = 0;
  int index = 0;
  for (const TNamedScenario& scenario : AllScenarios) {
    if (index++ % parts != part - 1) continue;
    bool wanted = argc == first;
    for (int i = first; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], scenario.Name) == 0;
    if (!wanted) continue;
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
  return failed == 0 ? 0 : 1;
}
