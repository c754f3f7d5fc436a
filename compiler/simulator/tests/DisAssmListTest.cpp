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
  const auto* two = dynamic_cast<TDisAssmItem*>(list.GetItem(2));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->Address, 2);
  EXPECT_EQ(two->Line, -1);
  EXPECT_EQ(list.GetItem(3), &x);
  EXPECT_EQ(list.GetItem(4), nullptr);

  list.PutItem(0x3000, &x);  // outside every chunk
  EXPECT_EQ(list.LastPosition(), nullptr);
  EXPECT_EQ(list.GetItem(0x3000), nullptr);
}

TEST(AsmBasicBlock, BankDifferenceMasksTheBankBitsThatDiffer) {
  struct TCase {
    int32_t First, Second, Difference, State;
  };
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
