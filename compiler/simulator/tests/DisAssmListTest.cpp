/*
 * Tests the disassembly list, which keeps address and line pairs that travel to and from files,
 * and chunks, address ranges whose slots hold items. BuildIndex carries the pairs into the chunks,
 * so a lookup by address needs the chunks added, the file loaded and the index built, in that
 * order here. The last test covers the bank mask of a basic block. Files go to the scratch folder
 * of the test process.
 */
#include "compiler/simulator/DisAssmList.h"

#include <gtest/gtest.h>

#include "compiler/simulator/AsmBasicBlock.h"
#include "compiler/simulator/tests/GpasmProgram.h"
#include "platform/Text.h"

namespace vel {
namespace {

TEST(DisAssmList, SavesPairsAsLittleEndianRecords) {
  const std::string dir = testing::TestWorkDir();
  TDisAssmList list;
  list.AddItem(0x10, 5);
  list.AddItem(0x11, 6);
  EXPECT_EQ(list.SaveToFile(dir + "pairs.dlt"), 0);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(dir + "pairs.dlt", bytes));
  // Each pair takes eight bytes, address then line, low byte first. The length 16 is given because
  // the zero bytes would otherwise end the literal early.
  EXPECT_EQ(bytes, std::string("\x10\0\0\0\x05\0\0\0\x11\0\0\0\x06\0\0\0", 16));

  list.Clear();
  EXPECT_EQ(list.SaveToFile(dir + "empty.dlt"), 0);
  ASSERT_TRUE(ReadFileBytes(dir + "empty.dlt", bytes));
  EXPECT_EQ(bytes.size(), 0u);
}

TEST(DisAssmList, UnwritableFileIsSilentlyNotCreated) {
  TDisAssmList list;
  list.AddItem(1, 1);
  const std::string path = testing::TestWorkDir() + "missing-folder/x.dlt";
  // The result is 0 even though the folder does not exist, so the failure shows only when the file
  // is read back.
  EXPECT_EQ(list.SaveToFile(path), 0);
  std::string bytes;
  EXPECT_FALSE(ReadFileBytes(path, bytes));
}

TEST(DisAssmList, PutItemFillsTheChunkThroughTheFactory) {
  TDisAssmList list;
  list.AddChunk(0, 0x2000);
  TDisAssmItem x(3, 42);
  list.PutItem(3, &x);
  ASSERT_NE(list.LastPosition(), nullptr);
  EXPECT_EQ(list.LastPosition()->Index, 3);
  // Putting an item at 3 also fills the slots before it with items that carry their own address
  // and line -1; slot 4 stays null.
  const auto* two = dynamic_cast<TDisAssmItem*>(list.GetItem(2));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->Address, 2);
  EXPECT_EQ(two->Line, -1);
  // The slot holds the very pointer that was passed, not a copy.
  EXPECT_EQ(list.GetItem(3), &x);
  EXPECT_EQ(list.GetItem(4), nullptr);

  list.PutItem(0x3000, &x);  // outside every chunk
  EXPECT_EQ(list.LastPosition(), nullptr);
  EXPECT_EQ(list.GetItem(0x3000), nullptr);
}

// 8 and 12 bytes hold one whole pair; a missing file keeps what the list had.
TEST(DisAssmList, LoadsWholePairsOnly) {
  const std::string dir = testing::TestWorkDir();
  const std::string pair("\x10\0\0\0\x05\0\0\0", 8);
  for (const std::string& bytes : {pair, pair + std::string("\x11\0\0\0", 4)}) {
    SCOPED_TRACE(bytes.size());
    ASSERT_TRUE(WriteFileBytes(dir + "load.dlt", bytes));
    TDisAssmList list;
    list.AddItem(7, 7);
    EXPECT_EQ(list.LoadFromFile(dir + "load.dlt"), 1);
    // One, not two: the loaded pair replaces the 7, 7 added before.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Pair(0).Address, 0x10);
    EXPECT_EQ(list.Pair(0).Line, 5);
    EXPECT_EQ(list.LoadFromFile(dir + "missing.dlt"), 1);
    EXPECT_EQ(list.Count(), 1);
  }
}

// Addresses of a chunk without a pair have line -1; outside every chunk there is no item.
TEST(DisAssmList, IndexFindsThePairsOfTheChunks) {
  const std::string dir = testing::TestWorkDir();
  TDisAssmList written;
  written.AddItem(2, 40);
  written.AddItem(0x1000, 41);
  written.AddItem(0x2005, 42);
  written.SaveToFile(dir + "index.dlt");
  TDisAssmList list;
  list.AddChunk(0, 0x800);
  list.AddChunk(0x2000, 0x2010);
  list.LoadFromFile(dir + "index.dlt");
  list.BuildIndex();
  struct TCase {
    int32_t Address;
    int32_t Line;  // 0: no item
  };
  // A chunk's end is exclusive, so 0x800 has no item. 0x1000 has a pair in the file but lies in
  // neither chunk, so its pair is not found either.
  constexpr TCase cases[] = {{2, 40}, {1, -1}, {0x2005, 42}, {0x2004, -1}, {0x1000, 0}, {0x800, 0}, {-1, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Address);
    const TDisAssmItem* item = list.FindByAddress(c.Address);
    if (c.Line == 0) {
      EXPECT_EQ(item, nullptr);
      continue;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Address, c.Address);
    EXPECT_EQ(item->Line, c.Line);
  }
  // A second file replaces the pairs; the chunks hold none of the first until indexed again.
  TDisAssmList other;
  other.AddItem(3, 50);
  other.SaveToFile(dir + "index.dlt");
  list.LoadFromFile(dir + "index.dlt");
  EXPECT_EQ(list.FindByAddress(2), nullptr);
  list.BuildIndex();
  // Address 2 is still inside a chunk but has no pair in the new file, so its line falls from 40
  // to -1.
  EXPECT_EQ(list.FindByAddress(2)->Line, -1);
  EXPECT_EQ(list.FindByAddress(3)->Line, 50);
}

TEST(AsmBasicBlock, BankDifferenceMasksTheBankBitsThatDiffer) {
  struct TCase {
    int32_t First, Second, Difference, State;
  };
  // A set bit in the result marks a bank bit equal in both: 0 and 1 differ in bit 0, which leaves
  // 2, while 1 and 2 differ in both bits, which leaves 0. A first bank of -1 gives 0 as well. In
  // these cases the state is 2 when no bit is left and 0 otherwise.
  constexpr TCase cases[] = {{1, 2, 0, 2}, {0, 0, 3, 0}, {-1, 3, 0, 2}, {0, 1, 2, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.First) + "," + std::to_string(c.Second));
    TasmBasicBlock b;
    b.SetBanks(c.First, c.Second);
    EXPECT_EQ(b.GetBankDifference(), c.Difference);
    EXPECT_EQ(b.EntryState, c.State);
  }
}

}  // namespace
}  // namespace vel
