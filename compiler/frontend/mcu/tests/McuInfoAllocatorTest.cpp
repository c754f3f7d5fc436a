/*
 * Exercises the RAM allocator of the PIC descriptions on small hand-made memory maps, without
 * definition files. Describe adds ranges and banks and selects space 0, AllocateAt uses up
 * addresses to set the scene, and Place or Allocate then asks for memory. An address of -1 asks
 * for a search, a real one fixes the place, and size 0 asks for a bit. Result 0 is success, 3 a
 * search without room, and 1 or 2 a refused fixed address. Free maps and bit positions persist
 * between calls, so their order matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "compiler/frontend/mcu/McuInfo.h"

namespace vel {
namespace {

TRamRange Range(int64_t start, int64_t end) {
  TRamRange range;
  range.SetRange(start, end);
  return range;
}

// A description with the given RAM ranges and banks, space 0 selected.
template <typename TMcu>
void Describe(TMcu& mcu, std::initializer_list<std::pair<int64_t, int64_t>> ram,
              std::initializer_list<std::pair<int64_t, int64_t>> banks = {}) {
  for (auto [start, end] : ram) mcu.RamRanges.push_back(Range(start, end));
  for (auto [start, end] : banks) mcu.Banks.push_back(Range(start, end));
  mcu.SelectMemorySpace(0);
}

// Lets the allocator search, as the address starts at -1, and returns the address found or -1 on
// failure. The caller gets the exact code through result if it passes a pointer.
int64_t Place(TMcuInfoPIC& mcu, int32_t size, uint8_t mode, int32_t* result = nullptr) {
  int64_t address = -1;
  int32_t bit = 0;
  const int32_t r = mcu.Allocate(address, size, bit, mode);
  if (result) *result = r;
  return r == 0 ? address : -1;
}

// Setting a range marks free the first MapBits addresses of it, or all of a shorter one, and
// keeps what the map had: as marking address by address does.
TEST(RamAllocator, SetRangeMarksTheRangeFree) {
  struct TCase {
    int64_t Start, End;
  };
  constexpr TCase cases[] = {{0, 0},       {0, 254},       {0, 255},       {0, 256},
                             {0x20, 0x7F}, {0x100, 0x1FF}, {0xF60, 0xFFF}, {10, 9},
                             {10, 0},      {-5, 3},        {0, 1 << 20},   {INT64_MIN, INT64_MAX}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Start) + ".." + std::to_string(c.End));
    TRamRange range;
    // A bit set beforehand shows that SetRange adds to the map and does not clear it, even for an
    // empty range such as 10..9.
    range.FreeMap.set(200);
    range.SetRange(c.Start, c.End);
    TRamRange::TFreeMap expected;
    expected.set(200);
    // Compares End - offset with Start because the length End - Start would overflow for the case
    // INT64_MIN..INT64_MAX.
    for (int64_t offset = 0; offset < TRamRange::MapBits && c.End - offset >= c.Start; ++offset)
      expected.set(static_cast<std::size_t>(offset));
    EXPECT_EQ(range.FreeMap, expected);
    EXPECT_EQ(range.RangeStart, c.Start);
    EXPECT_EQ(range.RangeEnd, c.End);
  }
}

TEST(RamAllocator, PlacesBlocksOneAfterAnother) {
  TMcuInfoPIC16 mcu;
  Describe(mcu, {{0x20, 0x7F}});
  EXPECT_EQ(Place(mcu, 3, 1), 0x20);
  EXPECT_EQ(Place(mcu, 3, 1), 0x23);
  EXPECT_FALSE(mcu.IsFreeAddress(0x25));
  EXPECT_TRUE(mcu.IsFreeAddress(0x26));
}

// The next free address over ranges given out of order, a used run across a map word and the
// end of a range shorter than its map.
TEST(RamAllocator, NextFreeAddressFindsTheLowestFreeOne) {
  TMcuInfoPIC16 mcu;
  Describe(mcu, {{0x120, 0x16F}, {0x20, 0x7F}, {0xA0, 0xA4}});
  // Leaves 0x70..0x7F free in this range, and the next line takes 0xA0. A search from 0x80
  // therefore gives 0xA1, and one from 0xA5, past the short range, goes on to 0x120.
  for (int64_t a = 0x20; a < 0x70; ++a) mcu.AllocateAt(a);
  mcu.AllocateAt(0xA0);
  struct TCase {
    int64_t From, Expected;
  };
  constexpr TCase cases[] = {{0, 0x70},    {0x20, 0x70},  {0x70, 0x70},   {0x7F, 0x7F}, {0x80, 0xA1},
                             {0xA4, 0xA4}, {0xA5, 0x120}, {0x16F, 0x16F}, {0x170, -1},  {-9, 0x70}};
  for (const TCase& c : cases) EXPECT_EQ(mcu.NextFreeAddress(c.From), c.Expected) << c.From;
  for (int64_t a = 0x70; a <= 0x7F; ++a) mcu.AllocateAt(a);
  EXPECT_EQ(mcu.NextFreeAddress(0), 0xA1);
}

TEST(RamAllocator, KeepsMultiByteObjectsInsideOneBankWhenAsked) {
  struct TCase {
    uint8_t Mode;
    int64_t Expected;
  };
  for (const TCase c : {TCase{1, 0x80}, TCase{0, 0x7F}}) {
    SCOPED_TRACE(int(c.Mode));
    TMcuInfoPIC16 mcu;
    Describe(mcu, {{0x00, 0x7F}, {0x80, 0xFF}}, {{0x00, 0x7F}, {0x80, 0xFF}});
    // Only 0x7F stays free in the first bank. Two bytes from there would cross into 0x80, which
    // mode 0 accepts, while mode 1 moves the whole object to 0x80.
    for (int64_t a = 0; a < 0x7F; ++a) mcu.AllocateAt(a);
    EXPECT_EQ(Place(mcu, 2, c.Mode), c.Expected);
  }
}

TEST(RamAllocator, EnhancedPic16ContinuesInTheNextBankInMode0) {
  TMcuInfoPIC16_Enh mcu;
  Describe(mcu, {{0x20, 0x6F}, {0xA0, 0xEF}}, {{0x00, 0x7F}, {0x80, 0xFF}});
  // Two bytes remain in bank 0, so a block of four takes 0x6E and 0x6F and continues at 0xA0 and
  // 0xA1, the start of general RAM in bank 1.
  for (int64_t a = 0x20; a < 0x6E; ++a) mcu.AllocateAt(a);
  EXPECT_EQ(Place(mcu, 4, 0), 0x6E);
  for (int64_t a : {0x6E, 0x6F, 0xA0, 0xA1}) EXPECT_FALSE(mcu.IsFreeAddress(a)) << a;
  EXPECT_TRUE(mcu.IsFreeAddress(0xA2));

  // A fixed linear address is placed at its banked address.
  int64_t address = 8192 + 80;  // bank 1, offset 32
  int32_t bit = 0;
  EXPECT_EQ(mcu.Allocate(address, 1, bit, 0), 0);
  EXPECT_EQ(address, 0xA0);
}

TEST(RamAllocator, FixedAddresses) {
  TMcuInfoPIC16 mcu;
  Describe(mcu, {{0x20, 0x7F}});
  mcu.Excluded[0].push_back(Range(0x30, 0x31));
  mcu.SelectMemorySpace(0);
  struct TCase {
    int64_t Address;
    int32_t Size;
    int32_t Result;
  };
  const TCase cases[] = {
      {0x30, 1, 1},  // inside an excluded range
      {0x2F, 2, 1},  // running into it
      {0x7F, 2, 2},  // ending beyond the last range
      {0x40, 2, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Address);
    int64_t address = c.Address;
    int32_t bit = 0;
    EXPECT_EQ(mcu.Allocate(address, c.Size, bit, 1), c.Result);
  }
  EXPECT_TRUE(mcu.IsFreeAddress(0x2F));  // failures mark nothing
  EXPECT_TRUE(mcu.IsFreeAddress(0x7F));
  EXPECT_FALSE(mcu.IsFreeAddress(0x41));
  // A search skips the excluded range.
  for (int64_t a = 0x20; a < 0x30; ++a) mcu.AllocateAt(a);
  EXPECT_EQ(Place(mcu, 1, 1), 0x32);
}

TEST(RamAllocator, PacksBitsEightToAByte) {
  TMcuInfoPIC16 mcu;
  Describe(mcu, {{0x20, 0x7F}});
  std::vector<std::pair<int64_t, int32_t>> bits;
  // Nine bits are one more than a byte holds: bits 0 to 7 share 0x20 and the ninth opens 0x21 at
  // bit 0.
  for (int i = 0; i < 9; ++i) {
    int64_t address = -1;
    int32_t bit = -1;
    ASSERT_EQ(mcu.Allocate(address, 0, bit, 0), 0);
    bits.emplace_back(address, bit);
  }
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bits[i], std::make_pair(int64_t{0x20}, i));
  EXPECT_EQ(bits[8], std::make_pair(int64_t{0x21}, 0));
}

TEST(RamAllocator, FailedBitAllocationHandsOutNoBitAndRetries) {
  TMcuInfoPIC16 mcu;
  Describe(mcu, {{0x20, 0x20}});
  mcu.AllocateAt(0x20);
  mcu.SaveAllocationState();
  // Repeated failures must not advance the bit position; otherwise the allocation that succeeds
  // below would not get bit 0.
  for (int i = 0; i < 3; ++i) {
    int64_t address = -1;
    int32_t bit = 0;
    EXPECT_EQ(mcu.Allocate(address, 0, bit, 0), 3) << i;
    EXPECT_EQ(address, -1);
  }
  // A newly built range has its addresses marked free, which undoes the AllocateAt above.
  mcu.RamRanges[0] = Range(0x20, 0x20);  // room again
  int64_t address = -1;
  int32_t bit = -1;
  EXPECT_EQ(mcu.Allocate(address, 0, bit, 0), 0);
  EXPECT_EQ(address, 0x20);
  EXPECT_EQ(bit, 0);
}

TEST(RamAllocator, NeverUsesBytesMoreThan255AboveARangeStart) {
  TMcuInfoPIC18 mcu;
  // Set well above the range, so that the refusal below comes from the free map and not from the
  // GprEnd limit.
  mcu.GprEnd = 0x1000;
  Describe(mcu, {{0x000, 0x1FF}});
  for (int64_t a = 0; a < 0x100; ++a) mcu.AllocateAt(a);
  // The map covers the first 256 addresses of a range, here 0x000..0x0FF, so 0x100 never counts as
  // free although the range reaches 0x1FF.
  EXPECT_FALSE(mcu.IsFreeAddress(0x100));
  EXPECT_EQ(Place(mcu, 1, 0), -1);
  int64_t fixed = 0x100;
  int32_t bit = 0;
  EXPECT_EQ(mcu.Allocate(fixed, 1, bit, 0), 0);  // fixed objects need no free bytes
}

TEST(RamAllocator, Pic18RefusesBlocksReachingGprEndAndLeavingTheAccessBank) {
  struct TCase {
    int64_t GprEnd;
    uint8_t Mode;
    int64_t Expected;
  };
  // 0x5F..0x60 leaves the access bank; a block may start right after it unless it reaches GprEnd.
  for (const TCase c : {TCase{0x62, 2, 0x60}, TCase{0x61, 2, -1}, TCase{0x61, 1, 0x5F}}) {
    SCOPED_TRACE(testing::Message() << c.GprEnd << " mode " << int(c.Mode));
    TMcuInfoPIC18 mcu;
    mcu.GprEnd = c.GprEnd;
    mcu.AccessLow.SetRange(0, 0x5F);
    mcu.AccessHigh.SetRange(0xF60, 0xFFF);
    Describe(mcu, {{0x000, 0x0FF}}, {{0x000, 0x0FF}});
    for (int64_t a = 0; a < 0x5F; ++a) mcu.AllocateAt(a);
    int32_t result = 0;
    // With GprEnd 0x62 the block 0x60..0x61 just fits. With 0x61 it would reach the limit, so mode
    // 2 finds nothing, while mode 1 ignores the access bank and takes 0x5F..0x60.
    EXPECT_EQ(Place(mcu, 2, c.Mode, &result), c.Expected);
    EXPECT_EQ(result, c.Expected < 0 ? 3 : 0);
  }
}

TEST(RamAllocator, AOneBankBlockMayFillAWholeBank) {
  TMcuInfoPIC18 mcu;
  mcu.GprEnd = 0x300;
  mcu.AccessLow.SetRange(0, 0x5F);
  mcu.AccessHigh.SetRange(0xF60, 0xFFF);
  Describe(mcu, {{0x000, 0x0FF}, {0x100, 0x1FF}, {0x200, 0x2FF}},
           {{0x000, 0x0FF}, {0x100, 0x1FF}, {0x200, 0x2FF}});
  // One used byte keeps a 256-byte block out of bank 0, so it goes to 0x100. The 255 bytes left
  // then fill 0x01..0xFF, and the last block ends at 0x2FF, directly below GprEnd.
  mcu.AllocateAt(0x00);
  EXPECT_EQ(Place(mcu, 256, 1), 0x100);
  EXPECT_EQ(Place(mcu, 255, 1), 0x01);
  EXPECT_EQ(Place(mcu, 256, 1), 0x200);
}

TEST(RamAllocator, SavesMarksAndRestoresTheState) {
  TMcuInfoPIC16 mcu;
  Describe(mcu, {{0x20, 0x7F}});
  // The mark records the map with everything free, while the state saved below already has
  // 0x20..0x23 in use. The two are restored separately.
  mcu.SaveAllocationMark();
  EXPECT_EQ(Place(mcu, 4, 0), 0x20);
  mcu.SaveAllocationState();
  int64_t address = -1;
  int32_t bit = 0;
  mcu.Allocate(address, 0, bit, 0);  // a bit in 0x24
  EXPECT_EQ(address, 0x24);
  EXPECT_EQ(Place(mcu, 2, 0), 0x25);

  mcu.RestoreAllocationState();
  EXPECT_EQ(mcu.BitIndex, 16);
  // Restoring frees 0x24 again but remembers how far the bits had got, one bit into 0x24.
  // RewindAllocation further down makes that the current position again.
  EXPECT_EQ(mcu.HighBitIndex, 1);
  EXPECT_EQ(mcu.HighBitByte, 0x24);
  EXPECT_TRUE(mcu.IsFreeAddress(0x24));
  EXPECT_FALSE(mcu.IsFreeAddress(0x23));

  // Goes back to the mark taken before the first Place, so the four bytes from 0x20 are free as
  // well.
  mcu.RestoreAllocationAndMark();
  EXPECT_TRUE(mcu.IsFreeAddress(0x20));

  mcu.RewindAllocation();
  EXPECT_EQ(mcu.BitIndex, 1);
  EXPECT_EQ(mcu.BitByteAddress, 0x24);

  // A range added after the save comes back with nothing free.
  mcu.RamRanges.push_back(Range(0xA0, 0xEF));
  mcu.RestoreAllocationState();
  EXPECT_FALSE(mcu.IsFreeAddress(0xA0));
}

TEST(RamAllocator, AllocationNeedsRangesInTheSelectedSpace) {
  TMcuInfoPIC16 mcu;
  Describe(mcu, {{0x20, 0x7F}});
  // The range was described for space 0 only, so a search in space 2 fails with 3, the same code
  // as for full memory.
  mcu.SelectMemorySpace(2);
  int32_t result = 0;
  EXPECT_EQ(Place(mcu, 1, 0, &result), -1);
  EXPECT_EQ(result, 3);
}

}  // namespace
}  // namespace vel
