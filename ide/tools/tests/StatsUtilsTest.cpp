// The figures of the statistics window that need no build: texts, pies, chart order and sizes.
#include <gtest/gtest.h>

#include <vector>

#include "ide/tools/CallTree.h"
#include "ide/tools/StatsUtils.h"

namespace vel::ide {
namespace {

TEST(StatsUtils, UsageLabelsCountWordsOnlyForPic16Rom) {
  struct TCase {
    TMemoryBlock Block;
    const char* Family;
    TUsageLabels Labels;
  };
  const std::vector<TCase> cases = {
      {{100, 8192, 0, true}, "PIC16", {"100 program words", "8092 program words", "1.2 %", "98.8 %", "8192 program words", "", ""}},
      {{100, 32768, 0, true}, "PIC18", {"100 bytes", "32668 bytes", "0.3 %", "99.7 %", "32768 bytes", "", ""}},
      {{30, 368, 0, false}, "PIC16", {"30 bytes", "338 bytes", "8.2 %", "91.8 %", "368 bytes", "", ""}},
      // The heap comes off the free bytes and their percentage.
      {{30, 1536, 64, false}, "PIC18", {"30 bytes", "1442 bytes", "2.0 %", "93.9 %", "1536 bytes", "64 bytes", "4.2 %"}},
      // Thousands are separated.
      {{123456, 200000, 0, false}, "PIC18", {"123456 bytes", "76544 bytes", "61.7 %", "38.3 %", "200000 bytes", "", ""}},
      // A definition that did not load: no "nan".
      {{12, 0, 0, false}, "", {"12 bytes", "-12 bytes", "0.0 %", "0.0 %", "0 bytes", "", ""}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Labels.Total);
    const TUsageLabels labels = FillUsageLabels(c.Block, c.Family);
    EXPECT_EQ(labels.Used, c.Labels.Used);
    EXPECT_EQ(labels.Free, c.Labels.Free);
    EXPECT_EQ(labels.UsedPercent, c.Labels.UsedPercent);
    EXPECT_EQ(labels.FreePercent, c.Labels.FreePercent);
    EXPECT_EQ(labels.Total, c.Labels.Total);
    EXPECT_EQ(labels.Heap, c.Labels.Heap);
    EXPECT_EQ(labels.HeapPercent, c.Labels.HeapPercent);
  }
  EXPECT_EQ(PercentText(1234.56), "1,234.6 %");
}

TEST(StatsUtils, PieRoundsHalfToEvenOnlyWithoutHeap) {
  // 1/16 = 6.25 % rounds to 6.2; 100 - 6.25 = 93.75 rounds to 93.8.
  const std::vector<TPieSlice> plain = FillUsagePie({1, 16, 0, false});
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0].Caption, "Used");
  EXPECT_DOUBLE_EQ(plain[0].Value, 6.2);
  EXPECT_EQ(plain[0].Colour, 0x000080u);
  EXPECT_EQ(plain[1].Caption, "Free");
  EXPECT_DOUBLE_EQ(plain[1].Value, 93.8);
  EXPECT_EQ(plain[1].Colour, 0x008000u);
  const std::vector<TPieSlice> heap = FillUsagePie({1, 16, 2, false});
  ASSERT_EQ(heap.size(), 3u);
  EXPECT_DOUBLE_EQ(heap[0].Value, 6.25);
  EXPECT_DOUBLE_EQ(heap[1].Value, 81.25);
  EXPECT_EQ(heap[2].Caption, "Heap");
  EXPECT_DOUBLE_EQ(heap[2].Value, 12.5);
  EXPECT_EQ(heap[2].Colour, 0x00FFFFu);
  EXPECT_TRUE(FillUsagePie({5, 0, 0, false}).empty());
}

TEST(StatsUtils, NumberedLinesOrderByNumberElseByText) {
  struct TCase {
    const char* A;
    const char* B;
    int Sign;
  };
  const std::vector<TCase> cases = {
      {"0x0010=a", "0x0100=b", -1},
      {"0x0100=a", "0x0010=b", 1},
      {"9=zeta", "10=alpha", -1},      // numbers, not texts
      {"12=a", "12=b", 0},             // equal values compare equal
      {"$1F=x", "32=y", -1},           // "$" hex
      {"a=b=5", "a=b=4", 1},           // the text before the last "=" does not convert
      {"abc", "abd", -1},              // neither converts: the whole lines
      {"size=1", "5=x", -1},           // one converts: the other counts as 0
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.A) + " " + c.B);
    const int result = CompareNumberedLines(c.A, c.B);
    EXPECT_EQ((result > 0) - (result < 0), c.Sign);
  }
}

TEST(StatsUtils, ChartHeightsAndSfrTables) {
  const TChartHeights small = ChartHeights(29);
  EXPECT_EQ(small.Chart, 637);
  EXPECT_EQ(small.Page, 700);
  EXPECT_FALSE(small.ScrollBar);
  const TChartHeights large = ChartHeights(30);
  EXPECT_EQ(large.Chart, 600);
  EXPECT_EQ(large.Page, 660);
  EXPECT_TRUE(large.ScrollBar);
  std::vector<int> tables;
  for (int i = 0; i < 7; ++i) tables.push_back(SfrTableOf(i, 7));
  EXPECT_EQ(tables, (std::vector<int>{0, 0, 0, 1, 1, 2, 2}));
}

TEST(CallTree, LevelsDepthAndCounts) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Lines;
    int MaxDepth;
    std::vector<std::pair<std::string, int64_t>> Counts;
  };
  const std::vector<TCase> cases = {
      // The linker writes C's callees under its first occurrence only: the second C stands for
      // the same subtree, so D occurs twice and the tree is 4 deep.
      {"shared", {"main", "\tA", "\t\tC", "\t\t\tD", "\tB", "\t\tX", "\t\t\tc"}, 4, {{"C", 2}, {"d", 2}, {"main", 1}}},
      {"top level only", {"main", "isr", "other"}, 0, {{"isr", 1}}},
      {"empty", {}, 0, {{"main", 0}}},
      // Three tabs after a top-level line: no node of depth 2 yet, so a top-level node.
      {"jump", {"main", "\t\t\tdeep", "\tA", "\t\tB", "\t\t\tC"}, 3, {{"deep", 1}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCallTree tree;
    tree.LoadFromLines(c.Lines);
    EXPECT_EQ(tree.MaxStackDepth(), c.MaxDepth);
    for (const auto& [caption, count] : c.Counts) EXPECT_EQ(tree.CallCount(caption), count) << caption;
  }
  TCallTree tree;
  // Routines that call each other: a finite tree.
  tree.LoadFromLines({"main", "\tA", "\t\tB", "\t\t\tA", "\tB"});
  EXPECT_GE(tree.MaxStackDepth(), 3);
  EXPECT_LT(tree.MaxStackDepth(), 10);
  tree.LoadFromLines(cases[0].Lines);
  EXPECT_EQ(tree.Callees("c"), (std::vector<std::string>{"D"}));
  EXPECT_TRUE(tree.Callees("D").empty());
  EXPECT_EQ(tree.Nodes()[6].Level, 3);
  EXPECT_EQ(tree.Nodes()[1].Caption, "A");
  EXPECT_EQ(CallTreeLineDepth("\t\tC"), 2);
  EXPECT_EQ(CallTreeLineDepth("C\t"), 0);  // the last character does not count
  EXPECT_EQ(CallTreeLineDepth("\t"), 0);
}

}  // namespace
}  // namespace vel::ide
