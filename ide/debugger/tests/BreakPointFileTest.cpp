#include "ide/debugger/BreakPointFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/debugger/BreakPoints.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// A listing whose line 3 holds the instruction at 0x0012 and line 4 a comment.
constexpr const char* kBrkListing =
    ";  Listing\n"
    "\n"
    "0x0012\t0x1D0B\tBTFSS\tINTCON, 2\n"
    "; a comment where an instruction was\n";

std::string BrkEntry(const std::string& file, const std::string& line, const std::string& enabled,
                     const std::string& type) {
  return "<BP><UnitName>" + file + "</UnitName><Line>" + line + "</Line><Enabled>" + enabled +
         "</Enabled><Type>" + type + "</Type></BP>";
}

std::string BrkDocument(const std::vector<std::string>& entries) {
  std::string text = "<?xml version=\"1.0\"?>\n<BREAKS>";
  for (const std::string& e : entries) text += e;
  return text + "</BREAKS>\n";
}

// Source and listing rows read back as they were written; advanced rows are left out.
TEST(BreakPointFile, RowsOfBothTypesReadBackEqual) {
  testing::TScratchFolder folder;
  const std::string listing = folder.Write("Main.lst", kBrkListing);
  TBreakPoints rows;
  rows.ToggleBreakpoint("Main.vrsc", 7, 7);
  rows.ToggleBreakpoint("Main.lst", 3, -0x12);
  rows.ToggleBreakpoint("Unit1.vrsc", 20, 20);
  rows.Tick(2, false);
  const std::vector<std::string> advanced = {"Break on RAM write 0x20"};
  rows.SetAdvancedBreakpoints(&advanced);
  const std::string file = folder.Path() + "Main.brk";
  ASSERT_EQ(SaveBreakpoints(rows, file), TBreakpointSave::Saved);
  EXPECT_EQ(testing::ReadFileText(file).find("RAM write"), std::string::npos);

  TBreakPoints read;
  read.SetAdvancedBreakpoints(&advanced);
  const TBreakpointLoad load = LoadBreakpoints(read, file, listing);
  EXPECT_EQ(load.Result, 0);
  EXPECT_TRUE(load.Damaged.empty());
  ASSERT_EQ(read.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TBreakPoint& expected = rows.Row(i);
    const TBreakPoint& got = read.Row(i);
    EXPECT_EQ(got.FileName, expected.FileName);
    EXPECT_EQ(got.Line, expected.Line);
    EXPECT_EQ(got.Enabled, expected.Enabled);
    EXPECT_EQ(got.Type, expected.Type);
    EXPECT_EQ(read.Caption(i), rows.Caption(i));
  }
  // The listing row takes its address from its listing line; a source row has none.
  EXPECT_EQ(read.Row(1).Address, 0x12);
  EXPECT_EQ(read.Row(0).Address, 0);
}

// Entries are taken in order; a listing row whose line no longer starts with a number, lies
// past the listing or has no listing is dropped; an entry listed already is not listed again;
// a missing element ends the reading.
TEST(BreakPointFile, ReadingDropsWhatNoLongerHolds) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Entries;
    bool WithListing;
    std::vector<int64_t> Lines;
    int32_t Result;
  };
  const TCase cases[] = {
      {"duplicate",
       {BrkEntry("a.vrsc", "4", "True", "0"), BrkEntry("a.vrsc", "4", "False", "0")},
       true,
       {4},
       0},
      {"other case is another file",
       {BrkEntry("a.vrsc", "4", "True", "0"), BrkEntry("A.vrsc", "4", "True", "0")},
       true,
       {4, 4},
       0},
      {"comment line",
       {BrkEntry("Main.lst", "4", "True", "1"), BrkEntry("a.vrsc", "5", "True", "0")},
       true,
       {5},
       0},
      {"past the listing", {BrkEntry("Main.lst", "9", "True", "1")}, true, {}, -1},
      {"no listing", {BrkEntry("Main.lst", "3", "True", "1")}, false, {}, -1},
      {"listing line", {BrkEntry("Main.lst", "3", "True", "1")}, true, {3}, 0},
      {"missing element",
       {BrkEntry("a.vrsc", "1", "True", "0"), "<BP><UnitName>a.vrsc</UnitName><Line>2</Line></BP>",
        BrkEntry("a.vrsc", "3", "True", "0")},
       true,
       {1},
       0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    testing::TScratchFolder folder;
    const std::string listing =
        c.WithListing ? folder.Write("Main.lst", kBrkListing) : folder.Path() + "Main.lst";
    const std::string file = folder.Write("Main.brk", BrkDocument(c.Entries));
    TBreakPoints rows;
    rows.ToggleBreakpoint("old.vrsc", 1, 1);
    const TBreakpointLoad load = LoadBreakpoints(rows, file, listing);
    EXPECT_EQ(load.Result, c.Result);
    std::vector<int64_t> lines;
    for (int i = 0; i < rows.Count(); ++i) lines.push_back(rows.Row(i).Line);
    EXPECT_EQ(lines, c.Lines);
  }
}

// An entry whose values do not read is skipped and named; the entries after it are read.
TEST(BreakPointFile, DamagedEntriesAreSkippedAndNamed) {
  testing::TScratchFolder folder;
  const std::string listing = folder.Write("Main.lst", kBrkListing);
  const std::string file = folder.Write(
      "Main.brk", BrkDocument({BrkEntry("a.vrsc", "4a", "True", "0"), BrkEntry("a.vrsc", "5", "Maybe", "0"),
                               BrkEntry("a.vrsc", "6", "True", "2"), BrkEntry("Main.lst", "0", "True", "1"),
                               BrkEntry("a.vrsc", "7", "true", "0")}));
  TBreakPoints rows;
  const TBreakpointLoad load = LoadBreakpoints(rows, file, listing);
  EXPECT_EQ(load.Result, 0);
  EXPECT_EQ(load.Damaged.size(), 4u);
  ASSERT_EQ(rows.Count(), 1);
  EXPECT_EQ(rows.Row(0).Line, 7);
  EXPECT_TRUE(rows.Row(0).Enabled);
}

// A missing file or one that is no XML leaves the rows empty.
TEST(BreakPointFile, ReadingWithoutADocumentEmptiesTheRows) {
  testing::TScratchFolder folder;
  for (const std::string& file : {folder.Path() + "missing.brk", folder.Write("bad.brk", "<BREAKS><BP>")}) {
    SCOPED_TRACE(file);
    TBreakPoints rows;
    rows.ToggleBreakpoint("a.vrsc", 1, 1);
    EXPECT_EQ(LoadBreakpoints(rows, file, folder.Path() + "Main.lst").Result, -1);
    EXPECT_EQ(rows.Count(), 0);
  }
}

// Into a folder that is gone nothing is written; an empty name is no file at all.
TEST(BreakPointFile, SavingNeedsTheFolder) {
  testing::TScratchFolder folder;
  TBreakPoints rows;
  rows.ToggleBreakpoint("a.vrsc", 1, 1);
  const std::string file = folder.Path() + "gone/Main.brk";
  EXPECT_EQ(SaveBreakpoints(rows, file), TBreakpointSave::NotSaved);
  EXPECT_EQ(testing::ReadFileText(file), "");
  EXPECT_EQ(SaveBreakpoints(rows, ""), TBreakpointSave::NoFileName);
}

}  // namespace
}  // namespace vel::ide
