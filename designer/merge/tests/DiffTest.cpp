// The difference list: shortest scripts whose records walk both sequences, the pairing of
// deletions and following additions into modify records, and the line hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "designer/merge/Diff.h"
#include "designer/merge/InlineDiff.h"
#include "designer/merge/LineHash.h"

namespace vel::designer {
namespace {

using enum TChangeKind;

// The length of a longest common subsequence, by the textbook table.
int CommonLength(const std::string& a, const std::string& b) {
  // t[i][j] holds the answer for the first i characters of a and the first j of b; the extra row
  // and column of zeros stand for an empty prefix.
  std::vector<std::vector<int>> t(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j)
      t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
  return t[a.size()][b.size()];
}

// Compares whole records, so the indexes and characters of unpaired records are pinned down as
// well as the kinds.
TEST(DiffTest, RunsOfDeletionsAndAdditionsPairIntoModifies) {
  struct TCase {
    std::string First, Second;
    std::vector<TCompareRec> Records;
  };
  // In the first case three deletions meet two additions: two pairs become modifies, and Z is left
  // as a delete whose Index2 is 3, the place of b in the second text. In the second case the
  // leftover adds carry Index1 2 for the same reason.
  const TCase cases[] = {
      {"aXYZb", "aPQb",
       {{ckNone, 0, 0, 'a', 'a'}, {ckModify, 1, 1, 'X', 'P'}, {ckModify, 2, 2, 'Y', 'Q'},
        {ckDelete, 3, 3, 'Z', 0}, {ckNone, 4, 3, 'b', 'b'}}},
      {"aXb", "aPQRb",
       {{ckNone, 0, 0, 'a', 'a'}, {ckModify, 1, 1, 'X', 'P'}, {ckAdd, 2, 2, 0, 'Q'}, {ckAdd, 2, 3, 0, 'R'},
        {ckNone, 2, 4, 'b', 'b'}}},
      {"", "ab", {{ckAdd, 0, 0, 0, 'a'}, {ckAdd, 0, 1, 0, 'b'}}},
      {"ab", "", {{ckDelete, 0, 0, 'a', 0}, {ckDelete, 1, 0, 'b', 0}}},
      {"", "", {}},
  };
  for (const TCase& c : cases) {
    TDiff diff;
    diff.Compare(c.First, c.Second);
    std::vector<TCompareRec> records;
    for (int i = 0; i < diff.Count(); ++i) records.push_back(diff.Record(i));
    EXPECT_EQ(records, c.Records) << c.First << " / " << c.Second;
  }
}

// Whatever sequence is the shorter, the records walk both in order, equal elements are matched,
// and the script is a shortest one.
TEST(DiffTest, RecordsWalkBothSequencesWithAShortestScript) {
  // Several pairs appear in both directions or with the longer text first, because Compare swaps
  // its arguments when the first is longer and must swap the matches back.
  const std::pair<std::string, std::string> cases[] = {
      {"abcabba", "cbabac"},     {"cbabac", "abcabba"},   {"kitten", "sitting"}, {"abcdef", "abcdef"},
      {"abcdef", "fedcba"},      {"xabcx", "abc"},        {"abc", "xabcx"},      {"aaaa", "aa"},
      {"begin end", "be gin d"}, {"abcdefgh", "ahgfedcb"}};
  for (const auto& [first, second] : cases) {
    TDiff diff;
    diff.Compare(first, second);
    // x and y count the characters consumed on each side; a skipped, repeated or misplaced index
    // breaks the equality with them.
    std::size_t x = 0, y = 0;
    int edits = 0;
    for (int i = 0; i < diff.Count(); ++i) {
      const TCompareRec& r = diff.Record(i);
      if (r.Kind != ckAdd) {
        EXPECT_EQ(r.Index1, static_cast<int>(x++)) << first << " / " << second << " #" << i;
      }
      if (r.Kind != ckDelete) {
        EXPECT_EQ(r.Index2, static_cast<int>(y++)) << first << " / " << second << " #" << i;
      }
      if (r.Kind == ckNone) {
        // Both counters have already moved past the matched pair, hence the - 1.
        EXPECT_EQ(first[x - 1], second[y - 1]);
      }
      // A modify stands for one deletion and one addition, so it costs two edits.
      edits += r.Kind == ckNone ? 0 : r.Kind == ckModify ? 2 : 1;
    }
    EXPECT_EQ(x, first.size());
    EXPECT_EQ(y, second.size());
    EXPECT_EQ(diff.Matches(), CommonLength(first, second)) << first << " / " << second;
    // Each match saves one deletion and one addition. For "kitten" and "sitting", 6 + 7 - 2 * 4
    // gives 5 edits: two modifies and one add.
    EXPECT_EQ(edits, static_cast<int>(first.size() + second.size()) - 2 * diff.Matches());
    EXPECT_EQ(diff.Matches() + diff.Adds() + diff.Deletes() + diff.Modifies(), diff.Count());
  }
}

TEST(DiffTest, ClearAndOverwrite) {
  TDiff diff;
  // The first elements match and the second ones differ, which gives one match and one modify.
  diff.Compare(std::vector<uint32_t>{1, 2}, std::vector<uint32_t>{1, 3});
  ASSERT_EQ(diff.Count(), 2);
  EXPECT_EQ(diff.Modifies(), 1);
  // SetRecord replaces the record alone and leaves the counters, so Modifies would still be 1
  // here.
  diff.SetRecord(1, {ckNone, 1, 1, 0, 0});
  EXPECT_EQ(diff.Record(1).Kind, ckNone);
  diff.Clear();
  EXPECT_EQ(diff.Count(), 0);
  // Clear has to reset the counters along with the records.
  EXPECT_EQ(diff.Matches() + diff.Modifies(), 0);
}

TEST(LineHashTest, BlanksTabsAndCaseDoNotCount) {
  EXPECT_EQ(LineHash("a"), 0xE8B7BE43U);  // the common CRC-32
  // Blanks and tabs are dropped wherever they stand, not just at the ends, so even spaced-out
  // letters hash like the plain word.
  for (const char* same : {"Begin", "  begin", "be\tGIN  ", "B E G I N"}) EXPECT_EQ(LineHash(same), LineHash("begin"));
  for (const char* empty : {"", "   ", "\t \t"}) EXPECT_EQ(LineHash(empty), 0U) << '"' << empty << '"';
  // Punctuation is kept and does change the hash.
  EXPECT_NE(LineHash("begin;"), LineHash("begin"));
}

// The shaded characters of a modified line: runs per side, a "<" in the text taken as text.
TEST(DiffTest, InlineRunsShadeTheDifferingCharactersOfEachSide) {
  struct TCase {
    std::string Left, Right;
    std::vector<TCharRun> LeftRuns, RightRuns;
  };
  // In "aXbY" against "aPbQR" the Y pairs with Q as a modify at 3 and R is left as an add at 4.
  // The two touch but differ in kind, so the right side has two runs there, while the three
  // deletes of "abcXYZ" join into one.
  const TCase cases[] = {
      {"x := 10;", "x := 20;", {{5, 1, ckModify}}, {{5, 1, ckModify}}},
      {"if a < b then", "if a <= b then", {}, {{6, 1, ckAdd}}},
      {"a <BC:FFAAAA> b", "a <BC:FFAAAA> bc", {}, {{15, 1, ckAdd}}},
      {"abcXYZ", "abc", {{3, 3, ckDelete}}, {}},
      {"aXbY", "aPbQR", {{1, 1, ckModify}, {3, 1, ckModify}}, {{1, 1, ckModify}, {3, 1, ckModify}, {4, 1, ckAdd}}},
      {"same", "same", {}, {}},
  };
  for (const TCase& c : cases) {
    const TInlineRuns runs = InlineDiff(c.Left, c.Right);
    EXPECT_EQ(runs.Left, c.LeftRuns) << c.Left << " / " << c.Right;
    EXPECT_EQ(runs.Right, c.RightRuns) << c.Left << " / " << c.Right;
  }
}

}  // namespace
}  // namespace vel::designer
