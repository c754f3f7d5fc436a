/*
 * Runs Pascal source through the fold region recorder and compares the regions it finds. A
 * TFoldModel supplies the range definitions, the recorder is built on that list, and ScanText
 * fills FoldRegions. Describe turns each region into a short text so that a whole result can be
 * compared at once. One test skips scanning and drives the opening and closing steps by hand with
 * its own tokens.
 */
#include "ide/editor/FoldRegionRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/frontend/source/PascalParser.h"

namespace vel::ide {
namespace {

// The editor's five definitions.
void AddEditorRanges(TFoldModel& model) {
  // Three of the ranges besides this one close with "end", so the closing word alone does not tell
  // which kind of region ends; that depends on which one is open.
  model.AddFoldRange("begin", "end");
  model.AddFoldRange("repeat", "until");
  model.AddFoldRange("record", "end");
  model.AddFoldRange("case", "end");
  model.AddFoldRange("asm", "end");
}

// "begin 2:1-5:1": opening keyword, start line:column, end line:column.
std::vector<std::string> Describe(const TFoldRegions& regions) {
  std::vector<std::string> out;
  // Follows the recorder's order, which is the order of opening: an outer region comes before
  // those inside it even though it closes later. The end position is the first character of the
  // closing keyword, not the position after it.
  for (const TFoldRegion* r : regions)
    out.push_back(r->Definition->OpenKeywords() + " " + std::to_string(r->StartLine) + ":" +
                  std::to_string(r->StartColumn) + "-" + std::to_string(r->EndLine) + ":" +
                  std::to_string(r->EndColumn));
  return out;
}

TEST(FoldRegionRecorder, RegionsOfSources) {
  struct TCase {
    const char* Name;
    const char* Source;
    std::vector<std::string> Regions;
  };
  const TCase cases[] = {
      {"routine and module bodies",
       "program P;\n"
       "procedure A;\n"
       "begin\n"
       "  X := 1;\n"
       "end;\n"
       "begin\n"
       "  A;\n"
       "end.\n",
       {"begin 3:1-5:1", "begin 6:1-8:1"}},
      {"nested statements",
       "begin\n"
       "  if A then\n"
       "  begin\n"
       "    repeat\n"
       "      B;\n"
       "    until C;\n"
       "  end;\n"
       "  case D of\n"
       "    1: E;\n"
       "  end;\n"
       "end.\n",
       {"begin 1:1-11:1", "begin 3:3-7:3", "repeat 4:5-6:5", "case 8:3-10:3"}},
      {"two regions starting on one line",
       "begin\n"
       "  begin case X of\n"
       "    1: Y;\n"
       "  end;\n"
       "  end;\n"
       "end.\n",
       {"begin 1:1-6:1", "begin 2:3-5:3", "case 2:9-4:3"}},
      {"blocks on one line give no region",
       "begin\n"
       "  begin A; end;\n"
       "  repeat B until C;\n"
       "end.\n",
       {"begin 1:1-4:1"}},
      {"records, nested, with a variant part",
       "type\n"
       "  TR = record\n"
       "    A: byte;\n"
       "    Inner: record\n"
       "      B: byte;\n"
       "    end;\n"
       "    case K: byte of\n"
       "      0: (C: byte);\n"
       "  end;\n"
       "begin\n"
       "end.\n",
       {"record 2:8-9:3", "record 4:12-6:5", "begin 10:1-11:1"}},
      {"asm statement and asm body",
       "procedure P;\n"
       "asm\n"
       "  movlw 1\n"
       "end;\n"
       "begin\n"
       "  asm\n"
       "    nop\n"
       "  end;\n"
       "end.\n",
       {"asm 2:1-4:1", "begin 5:1-9:1", "asm 6:3-8:3"}},
      {"keywords in comments and strings do not count",
       "begin\n"
       "  { begin }\n"
       "  S := 'repeat';\n"
       "  // case\n"
       "end.\n",
       {"begin 1:1-5:1"}},
      {"an unclosed repeat stays open, the block still closes",
       "begin\n"
       "  repeat\n"
       "    A;\n"
       "end.\n",
       {"begin 1:1-4:1", "repeat 2:3-0:-1"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets a fresh model and recorder, so no open region carries over from the source
    // before it.
    TFoldModel model;
    AddEditorRanges(model);
    TFoldRegionRecorder recorder(model.FoldDefinitions());
    recorder.ScanText(c.Source);
    EXPECT_EQ(Describe(recorder.FoldRegions()), c.Regions);
  }
}

TEST(FoldRegionRecorder, OnlyDefinedRangesOpenRegions) {
  TFoldModel model;
  model.AddFoldRange("Repeat", "UNTIL");  // lower-cased
  TFoldRegionRecorder recorder(model.FoldDefinitions());
  recorder.ScanText("begin\n  repeat\n    A;\n  until B;\nend.\n");
  // With "repeat" as the only definition, the surrounding "begin" and "end" are passed over and do
  // not disturb the region inside them.
  EXPECT_EQ(Describe(recorder.FoldRegions()), std::vector<std::string>{"repeat 2:3-4:3"});
  // Block kind 0 matches no definition, and a kind whose keyword has no range yields null, so
  // callers must expect a null result.
  EXPECT_EQ(recorder.FindFoldDefinition(0), nullptr);
  EXPECT_EQ(recorder.FindFoldDefinition(static_cast<uint8_t>(TBlockKind::bkBegin)), nullptr);

  model.ClearFoldRanges();
  // The recorder was built before the definitions were cleared. The same source now gives nothing,
  // so a scan goes by the current definitions and drops the regions of the scan before.
  recorder.ScanText("begin\n  repeat\n    A;\n  until B;\nend.\n");
  EXPECT_TRUE(recorder.FoldRegions().empty());
}

TEST(FoldRegionRecorder, TwoWordClosingSequences) {
  TFoldModel model;
  model.AddFoldRange("repeat", "until end");
  TFoldRegionRecorder recorder(model.FoldDefinitions());
  // Called by hand because ScanText is not used here; the keywords have to be resolved to block
  // kinds before a region can be opened by kind.
  recorder.ResolveFoldKeywords();
  TFoldRegion* region = recorder.OpenFoldRegion(static_cast<uint8_t>(TBlockKind::bkRepeat), 2, 3);
  ASSERT_NE(region, nullptr);
  TToken until;
  until.BlockKind = TBlockKind::bkUntil;
  until.Line = 5;
  until.Column = 7;
  TToken semicolon;
  // The first word matches but the second does not, so the region stays open and 0 is returned.
  EXPECT_EQ(recorder.TryCloseFoldRegion(region, until, semicolon), 0);
  TToken end;
  end.BlockKind = TBlockKind::bkEnd;
  // Both words match and the result is 2, the length of the closing sequence. The region ends
  // where its first word stands, at 5:7; the "end" token was given no position of its own.
  EXPECT_EQ(recorder.TryCloseFoldRegion(region, until, end), 2);
  EXPECT_EQ(region->EndLine, 5);
  EXPECT_EQ(region->EndColumn, 7);
}

}  // namespace
}  // namespace vel::ide
