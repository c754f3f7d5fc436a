// tallix: the command-line compiler and linker.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "compiler/driver/ProcessHeap.h"
#include "compiler/driver/TallixDriver.h"

// Under the address sanitizer the objects are released, so that its leak check sees them.
#if defined(__SANITIZE_ADDRESS__)
#define VEL_RELEASE_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEL_RELEASE_AT_EXIT 1
#endif
#endif

namespace {

// Room for the heap of a large build (a project of 20,000 units takes about 800 MB); only what is
// used is mapped. Past the reserve the heap faults in 4 KB pages and a build slows by half.
constexpr std::size_t kHeapReserve = std::size_t{1024} << 20;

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
  vel::ReserveHugePageHeap(kHeapReserve);
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto driver = std::make_unique<vel::TTallixDriver>();
  driver->Build(args);
  const int code = driver->ExitCode();
#ifdef VEL_RELEASE_AT_EXIT
  driver.reset();
  return code;
#else
  // Every output file is closed when the build returns; what is left is memory, which the
  // process's end returns at once rather than object by object. Output goes through stdio only
  // (no C++ stream is set up, which would cost every run its initialisation).
  const bool flushed = std::fflush(nullptr) == 0;
  _exit(flushed ? code : 1);
#endif
}
