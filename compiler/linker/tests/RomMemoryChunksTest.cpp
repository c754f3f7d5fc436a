// Free program memory: first fit, even starts, alignment, reservations and page ranges.
#include <gtest/gtest.h>

#include "compiler/linker/RomMemoryChunks.h"

namespace vel {
namespace {

std::vector<std::pair<int32_t, int32_t>> Chunks(const TROMMemoryChunksList& list) {
  std::vector<std::pair<int32_t, int32_t>> chunks;
  for (const TROMMemoryChunk& c : list.Chunks) chunks.emplace_back(c.Start, c.Length);
  return chunks;
}

TEST(RomMemoryChunks, EvenStartTakesTheOddUnitOnlyWhenTheBlockFits) {
  TROMMemoryChunksList list;
  list.Add(5, 4);
  list.Add(100, 10);
  EXPECT_EQ(list.Allocate(4, true), 100);  // 6..9 holds only 3 after the odd unit
  EXPECT_EQ(Chunks(list), (std::vector<std::pair<int32_t, int32_t>>{{5, 4}, {104, 6}}));
  EXPECT_EQ(list.Allocate(3, true), 6);  // the odd unit 5 goes with the block
  EXPECT_EQ(Chunks(list), (std::vector<std::pair<int32_t, int32_t>>{{104, 6}}));
  EXPECT_EQ(list.Used, 7);
}

TEST(RomMemoryChunks, ReserveSplitsAChunkOrShrinksItFromTheFront) {
  TROMMemoryChunksList list;
  list.Add(0, 100);
  EXPECT_EQ(list.Reserve(40, 10), 40);
  EXPECT_EQ(Chunks(list), (std::vector<std::pair<int32_t, int32_t>>{{0, 40}, {50, 50}}));
  EXPECT_EQ(list.Reserve(50, 5), 50);
  EXPECT_EQ(Chunks(list), (std::vector<std::pair<int32_t, int32_t>>{{0, 40}, {55, 45}}));
  EXPECT_LT(list.Reserve(45, 2), 0);   // already taken
  EXPECT_LT(list.Reserve(90, 20), 0);  // runs past the chunk
  EXPECT_EQ(Chunks(list), (std::vector<std::pair<int32_t, int32_t>>{{0, 40}, {55, 45}}));
}

TEST(RomMemoryChunks, AlignedAndRangedAllocation) {
  TROMMemoryChunksList list;
  list.Add(3, 61);
  list.Add(2048, 2048);
  EXPECT_EQ(list.AllocateAligned(8, 16), 16);  // 3..15 given up
  EXPECT_EQ(Chunks(list)[0], (std::pair<int32_t, int32_t>{24, 40}));
  EXPECT_EQ(list.AllocateInRange(100, 2048, 4095), 2048);
  EXPECT_LT(list.AllocateInRange(50, 0, 2047), 0);  // 40 units left in the first page
  EXPECT_EQ(list.AllocateInRange(40, 0, 2047), 24);
}

}  // namespace
}  // namespace vel
