#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ide/common/ProcessorReaders.h"

namespace vel::ide {
namespace {

// Waiting finishes every reader once, whether its finish unregisters it or not.
TEST(ProcessorReaders, WaitingFinishesEveryReaderOnce) {
  std::vector<int> finished;
  int first = 0, second = 0;
  RegisterProcessorReader(&first, [&] {
    finished.push_back(1);
    UnregisterProcessorReader(&first);
  });
  RegisterProcessorReader(&second, [&] { finished.push_back(2); });
  EXPECT_TRUE(ProcessorReadersRunning());
  WaitForProcessorReaders();
  std::sort(finished.begin(), finished.end());
  EXPECT_EQ(finished, (std::vector<int>{1, 2}));
  EXPECT_FALSE(ProcessorReadersRunning());
  WaitForProcessorReaders();
  EXPECT_EQ(finished.size(), 2u);
}

}  // namespace
}  // namespace vel::ide
