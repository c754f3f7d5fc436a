#include "compiler/core/UnitInfo.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace vel {
namespace {

// A unit's list takes every index once, in the order first added, after what it held already;
// indexes far beyond the ones seen grow the marks.
TEST(DependencyAdderTest, TakesEachIndexOnceInFirstOrder) {
  std::vector<int32_t> list{7, 2};
  TDependencyAdder adder(list);
  adder.AddAll({2, 5, 7, 0, 5});
  adder.Add(5000);
  adder.Add(0);
  adder.AddAll({3, 5000, 1});
  EXPECT_EQ(list, (std::vector<int32_t>{7, 2, 5, 0, 5000, 3, 1}));
}

}  // namespace
}  // namespace vel
