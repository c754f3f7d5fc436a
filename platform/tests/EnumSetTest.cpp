/*
 * Checks that for vel::TEnumSet the operators *, + and - mean intersection, union and difference,
 * the first of them at compile time.
 */
#include "platform/EnumSet.h"

#include <gtest/gtest.h>

namespace {
enum class TColour { Red, Green, Blue };
}

TEST(EnumSet, SetAlgebra) {
  using S = vel::TEnumSet<TColour>;
  constexpr S rg{TColour::Red, TColour::Green};
  constexpr S gb{TColour::Green, TColour::Blue};
  static_assert((rg * gb) == S{TColour::Green});
  EXPECT_TRUE((rg + gb).Contains(TColour::Blue));
  EXPECT_FALSE((rg - gb).Contains(TColour::Green));
  EXPECT_TRUE(S{}.Empty());
}
