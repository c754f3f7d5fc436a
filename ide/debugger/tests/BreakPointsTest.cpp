#include "ide/debugger/BreakPoints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel::ide {
namespace {

std::vector<std::string> FileColumn(const TBreakPoints& rows) {
  std::vector<std::string> files;
  for (int i = 0; i < rows.Count(); ++i) files.push_back(rows.Row(i).FileName);
  return files;
}

TEST(BreakPoints, ToggleAddsThenRemovesTheRow) {
  TBreakPoints rows;
  rows.ToggleBreakpoint("main.vrsc", 12, 12);
  ASSERT_EQ(rows.Count(), 1);
  EXPECT_EQ(rows.Caption(0), "12");
  EXPECT_TRUE(rows.Row(0).Enabled);
  // The file compares without regard to case.
  rows.ToggleBreakpoint("MAIN.vrsc", 12, 12);
  EXPECT_EQ(rows.Count(), 0);
}

// The code gives the type and, negated, the address.
TEST(BreakPoints, ToggleTakesTheTypeFromCodeAndFile) {
  struct TCase {
    const char* File;
    int64_t Line, Code;
    int32_t Type;
    int64_t Address;
  };
  constexpr TCase cases[] = {
      {"main.vrsc", 7, 7, 0, -7},
      {"main.lst", 40, -0x12, 1, 0x12},
      {"main.lst", 41, 0, 0, 0},
      {"", 3, 3, 2, -3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    TBreakPoints rows;
    rows.ToggleBreakpoint(c.File, c.Line, c.Code);
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows.Row(0).Type, c.Type);
    EXPECT_EQ(rows.Row(0).Address, c.Address);
    EXPECT_EQ(rows.Row(0).Line, c.Line);
  }
}

// Advanced rows are those without a file; a new list replaces them and keeps the others.
TEST(BreakPoints, AdvancedBreakpointsReplaceTheRowsWithoutFile) {
  TBreakPoints rows;
  rows.ToggleBreakpoint("main.vrsc", 5, 5);
  const std::vector<std::string> first = {"Break on RAM write 0x20", "Break after 100 cycles"};
  rows.SetAdvancedBreakpoints(&first);
  ASSERT_EQ(rows.Count(), 3);
  EXPECT_EQ(rows.Caption(1), "Break on RAM write 0x20");
  EXPECT_EQ(rows.Row(1).Line, -1);
  EXPECT_EQ(rows.Row(1).Type, 2);
  EXPECT_TRUE(rows.Row(1).Enabled);
  const std::vector<std::string> second = {"Break on stack overflow"};
  rows.SetAdvancedBreakpoints(&second);
  ASSERT_EQ(rows.Count(), 2);
  EXPECT_EQ(rows.Caption(1), "Break on stack overflow");
  rows.SetAdvancedBreakpoints(nullptr);
  EXPECT_EQ(FileColumn(rows), std::vector<std::string>{"main.vrsc"});
}

// An advanced row cannot be disabled: it stays enabled and asks for the advanced editor.
TEST(BreakPoints, TickingFollowsTheBoxButAnAdvancedRowStaysTicked) {
  TBreakPoints rows;
  rows.ToggleBreakpoint("main.vrsc", 5, 5);
  const std::vector<std::string> advanced = {"Break on RAM write 0x20"};
  rows.SetAdvancedBreakpoints(&advanced);
  std::vector<int> checked;
  int advancedRuns = 0;
  rows.OnCheck = [&checked](int row, bool changed) {
    EXPECT_TRUE(changed);
    checked.push_back(row);
  };
  rows.OnAdvancedBreakpoints = [&advancedRuns] { ++advancedRuns; };

  EXPECT_FALSE(rows.Tick(0, false));
  EXPECT_FALSE(rows.Row(0).Enabled);
  EXPECT_TRUE(rows.Tick(0, true));
  EXPECT_EQ(checked, (std::vector<int>{0, 0}));

  EXPECT_TRUE(rows.Tick(1, false));
  EXPECT_TRUE(rows.Row(1).Enabled);
  EXPECT_EQ(advancedRuns, 1);
  EXPECT_EQ(checked.size(), 2u);
}

// The first press sorts descending, a second press on the same column reverses; the caption
// column compares the texts.
TEST(BreakPoints, SortingTheSameColumnTwiceReverses) {
  TBreakPoints rows;
  rows.ToggleBreakpoint("b.vrsc", 9, 9);
  rows.ToggleBreakpoint("A.vrsc", 10, 10);
  rows.ToggleBreakpoint("c.vrsc", 1, 1);
  rows.SortByColumn(TBreakPoints::kFileColumn);
  EXPECT_EQ(FileColumn(rows), (std::vector<std::string>{"c.vrsc", "b.vrsc", "A.vrsc"}));
  rows.SortByColumn(TBreakPoints::kFileColumn);
  EXPECT_EQ(FileColumn(rows), (std::vector<std::string>{"A.vrsc", "b.vrsc", "c.vrsc"}));
  // Another column keeps the direction.
  rows.SortByColumn(TBreakPoints::kCaptionColumn);
  EXPECT_EQ(FileColumn(rows), (std::vector<std::string>{"c.vrsc", "A.vrsc", "b.vrsc"}));
}

// The list the simulators read stays the same object through sorting and removal.
TEST(BreakPoints, TheSimulatorsListStaysInPlace) {
  TBreakPoints rows;
  const TBreakPointList* list = &rows.List();
  rows.ToggleBreakpoint("b.vrsc", 2, 2);
  rows.ToggleBreakpoint("a.vrsc", 1, 1);
  rows.SortByColumn(TBreakPoints::kFileColumn);
  rows.Delete(0);
  EXPECT_EQ(&rows.List(), list);
  EXPECT_EQ(list->size(), 1u);
}

TEST(BreakPoints, RowColoursSwapWhileTheTargetRuns) {
  TBreakPoints rows;
  rows.ToggleBreakpoint("main.vrsc", 5, 5);
  const std::vector<std::string> advanced = {"Break on RAM write 0x20"};
  rows.SetAdvancedBreakpoints(&advanced);
  EXPECT_EQ(rows.RowColour(0, false), 0x82EEAFu);
  EXPECT_EQ(rows.RowColour(0, true), 0xD2D8DFu);
  EXPECT_EQ(rows.RowColour(1, false), 0xD2D8DFu);
  EXPECT_EQ(rows.RowColour(1, true), 0x82EEAFu);
}

}  // namespace
}  // namespace vel::ide
