/*
 * Exercises the fold model with hand-made regions instead of parsed source. TRegions owns the
 * regions and passes raw pointers to a TFoldModel through the BeginHandOver and EndHandOver pair;
 * the tests then query rows, hidden lines, fold states and depths, or shift the regions as if
 * lines had been inserted or deleted. Model and test share the same region objects, so a Collapsed
 * flag changed on one side is seen on the other. Lines and rows count from 1.
 */
#include "ide/editor/FoldModel.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ide/editor/EditorLines.h"

namespace vel::ide {
namespace {

// Regions owned by the test, handed to a model in the given order.
class TRegions {
 public:
  // Returns a pointer that stays valid while more regions are added: growing the vectors moves the
  // unique_ptrs, not the regions they own.
  TFoldRegion* Add(int32_t start, int32_t end, bool collapsed = false) {
    auto region = std::make_unique<TFoldRegion>();
    region->StartLine = start;
    region->EndLine = end;
    region->StartColumn = 1;
    region->EndColumn = 1;
    region->Collapsed = collapsed;
    // The raw pointer has to be taken before the next statement moves the unique_ptr away and
    // leaves it null.
    FList.push_back(region.get());
    FOwned.push_back(std::move(region));
    return FList.back();
  }
  // Passes an empty line list, so no region is collapsed by its start line and each keeps the
  // Collapsed flag given to Add.
  void HandTo(TFoldModel& model) {
    TEditorLines none;
    model.BeginHandOver(none);
    model.EndHandOver(FList, none);
  }
  const TFoldRegions& List() const { return FList; }

 private:
  std::vector<std::unique_ptr<TFoldRegion>> FOwned;
  TFoldRegions FList;
};

TEST(FoldModel, RowsAndLinesOverCollapsedRegions) {
  struct TCase {
    const char* Name;
    std::vector<std::array<int, 3>> Regions;  // start, end, collapsed
    std::vector<std::array<int, 2>> RowLine;  // row -> line; line -> row where the line is shown
  };
  const TCase cases[] = {
      {"nothing collapsed", {{5, 10, 0}}, {{1, 1}, {5, 5}, {6, 6}, {11, 11}}},
      {"the end line hides too", {{5, 10, 1}}, {{4, 4}, {5, 5}, {6, 11}, {7, 12}}},
      {"two collapsed in a row", {{2, 4, 1}, {6, 9, 1}}, {{2, 2}, {3, 5}, {4, 6}, {5, 10}}},
      {"nested inside a collapsed one", {{2, 20, 1}, {3, 5, 1}, {8, 9, 0}}, {{2, 2}, {3, 21}}},
      {"collapsed inside an expanded one",
       {{2, 20, 0}, {3, 5, 1}, {8, 9, 1}},
       {{3, 3}, {4, 6}, {6, 8}, {7, 10}}},
      {"two starting on one line, the inner collapsed", {{5, 20, 0}, {5, 10, 1}}, {{5, 5}, {6, 11}}},
      {"two starting on one line, the outer collapsed", {{5, 20, 1}, {5, 10, 0}}, {{5, 5}, {6, 21}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRegions regions;
    for (const auto& r : c.Regions) regions.Add(r[0], r[1], r[2] != 0);
    TFoldModel model;
    regions.HandTo(model);
    for (const auto& [row, line] : c.RowLine) {
      SCOPED_TRACE(row);
      EXPECT_EQ(model.RowToLine(row), line);
      // The two mappings are inverses only for lines that are shown; a hidden line shares the row
      // of its region's start.
      EXPECT_EQ(model.LineToRow(line), row);
      EXPECT_FALSE(model.IsLineHidden(line));
    }
  }
}

TEST(FoldModel, HiddenLinesMapToTheRowOfTheirRegion) {
  TRegions regions;
  regions.Add(2, 20, true);
  regions.Add(3, 5, false);
  regions.Add(30, 33, true);
  TFoldModel model;
  regions.HandTo(model);
  for (int line : {3, 4, 20}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(model.IsLineHidden(line));
    EXPECT_EQ(model.LineToRow(line), 2);
  }
  EXPECT_EQ(model.LineToRow(31), 30 - 18);
  EXPECT_EQ(model.LineToRow(34), 34 - 18 - 3);
  using TRanges = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(model.HiddenRanges(), (TRanges{{3, 20}, {31, 33}}));
}

TEST(FoldModel, FoldStates) {
  TRegions regions;
  regions.Add(2, 12, false);  // expanded, holding the others
  regions.Add(3, 5, true);
  regions.Add(5, 8, false);  // starts where the previous one ends
  regions.Add(9, 11, false);
  TFoldModel model;
  regions.HandTo(model);
  const int expected[] = {fsNone,
                          fsStartExpanded,
                          fsStartCollapsed,
                          fsInsideCollapsed,
                          fsStartExpanded,
                          fsInsideExpanded,
                          fsInsideExpanded,
                          fsEnd,
                          fsStartExpanded,
                          fsInsideExpanded,
                          fsEnd,
                          fsEnd,
                          fsNone};
  for (int line = 1; line <= 13; ++line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(model.GetFoldState(line), expected[line - 1]);
  }
  EXPECT_EQ(model.FoldDepths(1, 13), (std::vector<int>{0, 0, 1, 2, 2, 2, 2, 2, 1, 2, 2, 1, 0}));
  // A stretch of lines counts the regions that began before it.
  EXPECT_EQ(model.FoldDepths(5, 9), (std::vector<int>{2, 2, 2, 2, 1}));
}

TEST(FoldModel, TwoRegionsOnOneLine) {
  TRegions regions;
  TFoldRegion* outer = regions.Add(4, 20);
  TFoldRegion* inner = regions.Add(4, 9);
  TFoldModel model;
  regions.HandTo(model);
  EXPECT_EQ(model.BoundRegion(4), inner);   // the fold strip toggles the later one
  EXPECT_EQ(model.FoldRegionAt(4), outer);  // the fold command acts on the outer one
  EXPECT_EQ(model.FoldRegionAt(15), outer);
  EXPECT_EQ(model.FoldRegionStartingAt(4), outer);
  EXPECT_EQ(model.FoldRegionEndingAt(9), inner);
  EXPECT_EQ(model.FoldRegionAt(3), nullptr);
  EXPECT_EQ(model.BoundRegion(5), nullptr);

  outer->Collapsed = inner->Collapsed = true;
  EXPECT_TRUE(model.ExpandFoldsAt(6));
  EXPECT_FALSE(outer->Collapsed);
  EXPECT_FALSE(inner->Collapsed);
  EXPECT_FALSE(model.ExpandFoldsAt(30));  // outside every region nothing changes
}

TEST(FoldModel, HandOverKeepsCollapsedRegionsByStartLine) {
  TFoldModel model;
  TRegions first;
  first.Add(3, 8, true);
  first.Add(10, 12, false);
  first.Add(14, 16, true);
  first.HandTo(model);

  // Lines were inserted above the second region: the analysis finds its regions moved.
  model.ShiftFoldRegions(9, 2);
  TEditorLines folded;
  model.BeginHandOver(folded);
  EXPECT_TRUE(model.FoldRegions().empty());
  EXPECT_EQ(model.BoundRegion(3), nullptr);
  EXPECT_TRUE(folded.HasLine(3));
  EXPECT_TRUE(folded.HasLine(16));

  TRegions second;
  TFoldRegion* a = second.Add(3, 8);
  TFoldRegion* b = second.Add(12, 14);
  TFoldRegion* c = second.Add(16, 18);
  TFoldRegion* unclosed = second.Add(20, 0);
  // New regions that start on a noted line are collapsed, which is how folds survive a new
  // analysis although the region objects are different ones. The noted lines are used up, leaving
  // the list empty.
  model.EndHandOver(second.List(), folded);
  EXPECT_TRUE(a->Collapsed);
  EXPECT_FALSE(b->Collapsed);
  EXPECT_TRUE(c->Collapsed);
  EXPECT_EQ(model.FoldRegions(), (TFoldRegions{a, b, c}));  // the unclosed one is not taken
  EXPECT_EQ(model.BoundRegion(20), nullptr);
  EXPECT_FALSE(unclosed->Collapsed);
  EXPECT_EQ(folded.Count(), 0);
}

TEST(FoldModel, ShiftingFollowsInsertedAndDeletedLines) {
  struct TCase {
    const char* Name;
    int32_t Line, Count;
    std::vector<std::array<int, 2>> After;  // start, end of the regions that remain
  };
  // Regions 2-4, 6-12 holding 8-10, and 14-16.
  const TCase cases[] = {
      {"inserted before all", 1, 3, {{5, 7}, {9, 15}, {11, 13}, {17, 19}}},
      {"inserted inside a region stretches it", 9, 2, {{2, 4}, {6, 14}, {8, 12}, {16, 18}}},
      {"inserted at a start line moves the region", 8, 1, {{2, 4}, {6, 13}, {9, 11}, {15, 17}}},
      {"deleted between regions", 5, -1, {{2, 4}, {5, 11}, {7, 9}, {13, 15}}},
      {"deleted inside a region shrinks it", 11, -1, {{2, 4}, {6, 11}, {8, 10}, {13, 15}}},
      {"a region that loses its start line goes", 8, -1, {{2, 4}, {6, 11}, {13, 15}}},
      {"a region that loses its end line goes", 4, -1, {{5, 11}, {7, 9}, {13, 15}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRegions regions;
    regions.Add(2, 4, true);
    regions.Add(6, 12);
    regions.Add(8, 10, true);
    regions.Add(14, 16);
    TFoldModel model;
    regions.HandTo(model);
    model.ShiftFoldRegions(c.Line, c.Count);
    std::vector<std::array<int, 2>> after;
    for (const TFoldRegion* r : model.FoldRegions()) {
      after.push_back({r->StartLine, r->EndLine});
      // The look-up by start line has to move along with the regions, or the fold strip would find
      // them at their old lines.
      EXPECT_EQ(model.BoundRegion(r->StartLine), r);
    }
    EXPECT_EQ(after, c.After);
  }
}

TEST(FoldModel, ARegionThatGoesIsExpanded) {
  TRegions regions;
  TFoldRegion* r = regions.Add(2, 6, true);
  TFoldModel model;
  regions.HandTo(model);
  // Deletes the start line of a collapsed region. Its flag must be cleared as it leaves the model,
  // and its former lines must show again.
  model.ShiftFoldRegions(2, -1);
  EXPECT_TRUE(model.FoldRegions().empty());
  EXPECT_FALSE(r->Collapsed);
  EXPECT_FALSE(model.IsLineHidden(3));
}

TEST(FoldModel, CollapsedHintShowsAtMost41LinesOfALongBlock) {
  // The first line starts with a tab, so the expected "    begin" shows that tabs are expanded to
  // the width of 4 passed below.
  auto text = [](int32_t line) {
    return line == 1 ? std::string("\tbegin") : "line " + std::to_string(line);
  };
  struct TCase {
    int32_t End;
    std::size_t Lines;
    const char* Last;
  };
  // The limit applies to the result including the "..." line: 43 lines would become 41 plus "...",
  // which is 42 entries, as many as an untouched block of 42.
  const TCase cases[] = {
      {42, 42, "line 42"},  // 42 lines: all shown
      {43, 42, "..."},      // 43 lines: the first 41 and "..."
      {2, 2, "line 2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.End);
    TFoldRegion region;
    region.StartLine = 1;
    region.EndLine = c.End;
    const std::vector<std::string> lines = TFoldModel::CollapsedHintLines(region, text, 4);
    ASSERT_EQ(lines.size(), c.Lines);
    EXPECT_EQ(lines.front(), "    begin");
    EXPECT_EQ(lines.back(), c.Last);
    if (c.End == 43) {
      EXPECT_EQ(lines[40], "line 41");
    }
  }
}

TEST(FoldModel, DefinitionsSplitTheirWords) {
  TFoldModel model;
  // Words are lower-cased and split at spaces, and the double space must not yield an empty word
  // between "end" and "else".
  model.AddFoldRange("Begin", "End  Else");
  TFoldRangeDefinition& d = *model.FoldDefinitions().front();
  EXPECT_EQ(d.OpenKeywords(), "begin");
  ASSERT_EQ(d.CloseWords.size(), 2U);
  EXPECT_EQ(d.CloseWords[1].Text, "else");
  // Replaces the opening words instead of adding to them: "begin" is gone and two words remain.
  d.SetOpenKeywords("record case");
  EXPECT_EQ(d.OpenWords.size(), 2U);
  model.ClearFoldRanges();
  EXPECT_TRUE(model.FoldDefinitions().empty());
}

}  // namespace
}  // namespace vel::ide
