// Records queued against positions of the list as it was, inserted in one go.
#include <gtest/gtest.h>

#include "compiler/linker/CodeInsertions.h"

namespace vel {
namespace {

std::vector<int32_t> InsertionValues(const std::vector<TCodeStruct*>& list) {
  std::vector<int32_t> values;
  for (const TCodeStruct* r : list) values.push_back(r->Value1);
  return values;
}

TEST(CodeInsertions, RecordsGoBeforeTheirPositionInQueueOrder) {
  struct TCase {
    // Position, then Value1 of the new record. With {2, 20}, {0, 10}, {2, 21}, the 10 goes before
    // 1, yet position 2 still means the record 3, so 20 and 21 land before it.
    std::vector<std::pair<std::size_t, int32_t>> Queued;
    std::vector<int32_t> Expected;
  };
  const TCase cases[] = {
      {{}, {1, 2, 3}},
      {{{0, 10}}, {10, 1, 2, 3}},
      {{{2, 20}, {0, 10}, {2, 21}}, {10, 1, 2, 20, 21, 3}},
      {{{3, 30}, {1, 11}, {3, 31}}, {1, 11, 2, 3, 30, 31}},  // 3: after the last record
      {{{9, 90}, {3, 30}}, {1, 2, 3, 30, 90}},               // beyond the end: appended in order
  };
  for (const TCase& c : cases) {
    // Owns the records; list holds only raw pointers into it, which stay valid when the vector
    // grows because each record has its own allocation.
    std::vector<std::unique_ptr<TCodeStruct>> owner;
    std::vector<TCodeStruct*> list;
    for (int32_t v : {1, 2, 3}) {
      owner.push_back(std::make_unique<TCodeStruct>(TCodeStruct{.Value1 = v}));
      list.push_back(owner.back().get());
    }
    TCodeInsertions insertions;
    for (const auto& [position, value] : c.Queued)
      insertions.Add(position, std::make_unique<TCodeStruct>(TCodeStruct{.Value1 = value}));
    insertions.InsertInto(list, owner);
    EXPECT_EQ(InsertionValues(list), c.Expected);
    // Compares counts only: an inserted record must also gain an owner, but the order within owner
    // is not checked.
    EXPECT_EQ(owner.size(), list.size());
    // Insertion must leave nothing queued, even for positions beyond the end.
    EXPECT_TRUE(insertions.Empty());
  }
}

}  // namespace
}  // namespace vel
