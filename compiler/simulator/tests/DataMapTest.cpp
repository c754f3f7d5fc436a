#include "compiler/simulator/DataMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vel {
namespace {

// Twelve registers at 0x00-0x0B shared with copies at the given bases: the copies follow the
// home (value and previous value) after each sync, and the byte past the block stays.
TEST(DataMapTest, BlockCopiesFollowTheirHome) {
  const std::vector<std::vector<int32_t>> cases = {
      {0x80}, {0x80, 0x100}, {0x80, 0x100, 0x180}, {0x80, 0x100, 0x180, 0x200}, {0x80, 0x180, 0x200}};
  for (const std::vector<int32_t>& bases : cases) {
    SCOPED_TRACE(::testing::Message() << bases.size() << " copies, last at " << bases.back());
    TDataMap map(0x400);
    for (int32_t base : bases)
      for (int32_t a = 0; a < 12; ++a) map.Share(a, base + a);
    map.FinishSharing();
    std::vector<uint8_t> ram(0x400, 0xEE), previous(0x400, 0xDD);
    for (int round = 0; round < 2; ++round) {
      for (int32_t a = 0; a < 12; ++a) {
        ram[static_cast<std::size_t>(a)] = static_cast<uint8_t>(a + 16 * round);
        previous[static_cast<std::size_t>(a)] = static_cast<uint8_t>(0x80 + a + round);
      }
      map.SyncCopies(ram.data(), previous.data());
      for (int32_t base : bases) {
        for (int32_t a = 0; a < 12; ++a) {
          const auto copy = static_cast<std::size_t>(base + a);
          EXPECT_EQ(ram[copy], ram[static_cast<std::size_t>(a)]) << "round " << round << " at " << copy;
          EXPECT_EQ(previous[copy], previous[static_cast<std::size_t>(a)]) << "round " << round << " at " << copy;
        }
        EXPECT_EQ(ram[static_cast<std::size_t>(base + 12)], 0xEE);
        EXPECT_EQ(previous[static_cast<std::size_t>(base + 12)], 0xDD);
      }
    }
  }
}

}  // namespace
}  // namespace vel
