// tallix: the command-line compiler and linker.
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "compiler/driver/TallixDriver.h"

namespace {

// Ctrl+C and termination end the process at once; the main thread may be using every object,
// so nothing is released here.
extern "C" void EndOnSignal(int) {
  _exit(1);
}

void InstallSignalHandlers() {
  struct sigaction action = {};
  action.sa_handler = EndOnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  InstallSignalHandlers();
  const std::vector<std::string> args(argv + 1, argv + argc);
  vel::TTallixDriver driver;
  return driver.Run(args);
}
