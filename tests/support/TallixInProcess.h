// Test helper: a tallix run inside the test process, through the driver the program is made of.
// Under the sanitizers a process of its own costs more to start than a small build takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compiler/driver/ConsoleMessages.h"
#include "compiler/driver/TallixDriver.h"
#include "tests/support/TallixRun.h"

namespace vel::testing {

// The arguments as tallix takes them; the output is what it would print. Paths in the arguments
// must be absolute: the run does not change the current folder.
inline TTallixRun RunTallixInProcess(const std::vector<std::string>& args) {
  TTallixRun run;
  SetConsoleSink([&run](std::string_view bytes) { run.Output += bytes; });
  run.ExitCode = TTallixDriver().Run(args);
  SetConsoleSink({});
  return run;
}

}  // namespace vel::testing
