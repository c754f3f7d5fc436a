/*
 * Keeps received blocks in order of arrival behind one lock, so one thread can push while another
 * pops.
 */
#include "ide/tools/SerialPort.h"

namespace vel::ide {

void TReceiveQueue::QueuePush(std::string block) {
  const std::lock_guard lock(FLock);
  FBlocks.push_back(std::move(block));
}

// Does not wait: an empty queue gives false and leaves `block` untouched.
bool TReceiveQueue::QueuePop(std::string& block) {
  const std::lock_guard lock(FLock);
  if (FBlocks.empty()) return false;
  block = std::move(FBlocks.front());
  FBlocks.pop_front();
  return true;
}

std::size_t TReceiveQueue::QueueCount() const {
  const std::lock_guard lock(FLock);
  return FBlocks.size();
}

void TReceiveQueue::Clear() {
  const std::lock_guard lock(FLock);
  FBlocks.clear();
}

}  // namespace vel::ide
