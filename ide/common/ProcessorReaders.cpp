#include "ide/common/ProcessorReaders.h"

#include <map>
#include <utility>

namespace vel::ide {

namespace {

std::map<const void*, std::function<void()>>& Readers() {
  static std::map<const void*, std::function<void()>> readers;
  return readers;
}

}  // namespace

void RegisterProcessorReader(const void* owner, std::function<void()> finish) {
  Readers()[owner] = std::move(finish);
}

void UnregisterProcessorReader(const void* owner) {
  Readers().erase(owner);
}

bool ProcessorReadersRunning() {
  return !Readers().empty();
}

// A finishing reader unregisters itself, and taking its results may start nothing new on a
// thread while this waits: the loop ends.
void WaitForProcessorReaders() {
  while (!Readers().empty()) {
    auto first = Readers().begin();
    const void* owner = first->first;
    const std::function<void()> finish = first->second;
    finish();
    UnregisterProcessorReader(owner);
  }
}

}  // namespace vel::ide
