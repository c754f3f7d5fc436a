/*
 * Pins down how marked sections are cut out of a designer file's lines and how their key lines are
 * read and written. The tests build a small TStringList, run one reader function on it and compare
 * the whole result, so a stray or lost line shows up as well as a wrong value. GetSection is tried
 * in its key mode and its raw mode; ReadSectionValues, RemoveBlock and KeyLine are called
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/hardware/SectionReader.h"
#include "platform/StringList.h"

namespace vel::designer {
namespace {

TStringList SectionLines(std::initializer_list<const char*> lines) {
  TStringList list;
  for (const char* line : lines) list.Add(line);
  return list;
}

// Copies into a vector so that gtest can compare whole lists and print both when they differ.
std::vector<std::string> SectionItems(const TStringList& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list[i]);
  return items;
}

// RS sits between the nested TFT_CONNECTION markers and so must not appear among the project's own
// keys. The blank line is dropped too, and the lookup finds VERSION under a lower-case name.
TEST(SectionReader, KeyModeSkipsNestedBlocksAndTrims) {
  const TStringList lines =
      SectionLines({"PROJECT_INFO_START", "VERSION        = 8", "TFT_CONNECTION_START", "RS = PORTA.0",
                    "TFT_CONNECTION_END", "", "BOARD = X", "PROJECT_INFO_END"});
  TStringList values;
  GetSection(values, lines, "PROJECT_INFO_START", true, false);
  EXPECT_EQ(SectionItems(values), (std::vector<std::string>{"VERSION=8", "BOARD=X"}));
  EXPECT_EQ(GetSectionValue(values, "version"), "8");
  EXPECT_EQ(GetSectionValue(values, "MISSING"), "");
}

// "A = B = C" gives the key "A = B" and the value "C". A key with nothing at all after its sign is
// dropped, as are a line without a key and one without a sign, but "VSYNCH0 = " with a blank after
// the sign stays as an empty value.
TEST(SectionReader, ValueLinesSplitAtTheirLastEqualsSign) {
  const TStringList lines = SectionLines(
      {"A_START", "A = B = C", "EXT_MEM_TYPE=", "=lonely", "VSYNCH0         = ", "no value here", "A_END"});
  TStringList values;
  ReadSectionValues(values, lines, "A_START", "A_END");
  EXPECT_EQ(SectionItems(values), (std::vector<std::string>{"A = B=C", "VSYNCH0="}));
  EXPECT_EQ(GetSectionValue(values, "A = B"), "C");
}

TEST(SectionReader, MarkersMatchWholeLinesWithoutRegardToCase) {
  // A marker with a trailing blank is no outer marker, but is skipped as a nested block.
  const TStringList lines = SectionLines(
      {"tp_adc_start", "X = 1", "CODE_START ", "Y = 2", " CODE_END", "Z = 3", "W = 4", "TP_ADC_END"});
  TStringList values;
  GetSection(values, lines, "TP_ADC_START", true, false);
  EXPECT_EQ(SectionItems(values), (std::vector<std::string>{"X=1", "Z=3", "W=4"}));
  // The list still holds three items from the call above, so a count of 0 also shows that a
  // section not found empties the output.
  GetSection(values, lines, "CODE_START", false, false);
  EXPECT_EQ(values.Count(), 0);
}

TEST(SectionReader, RawModeKeepsLinesAsTheyAre) {
  const TStringList lines =
      SectionLines({"X", "INIT_MCU_CODE_START", "  ADCON1 := $0F;", "", "a = b", "INIT_MCU_CODE_END", "Y"});
  TStringList raw;
  GetSection(raw, lines, "INIT_MCU_CODE_START", false, false);
  EXPECT_EQ(SectionItems(raw), (std::vector<std::string>{"  ADCON1 := $0F;", "", "a = b"}));
  // The last argument keeps the two marker lines: three lines of content and two markers make 5.
  GetSection(raw, lines, "INIT_MCU_CODE_START", false, true);
  EXPECT_EQ(raw.Count(), 5);

  // Without an end marker nothing is returned, not even the lines read so far, and the five
  // earlier items are gone.
  const TStringList unended = SectionLines({"ADC_CODE_START", "line"});
  GetSection(raw, unended, "ADC_CODE_START", false, false);
  EXPECT_EQ(raw.Count(), 0);
}

// Removal takes the markers along with the content but leaves the blank line before them. If the
// end marker is missing or comes first, the list stays untouched.
TEST(SectionReader, RemoveBlockNeedsBothMarkersInOrder) {
  TStringList lines = SectionLines({"screen", "", "PROJECT_INFO_START", "VERSION = 8", "PROJECT_INFO_END"});
  RemoveBlock(lines, "PROJECT_INFO_START", "PROJECT_INFO_END");
  EXPECT_EQ(SectionItems(lines), (std::vector<std::string>{"screen", ""}));

  TStringList unended = SectionLines({"PROJECT_INFO_START", "VERSION = 8"});
  RemoveBlock(unended, "PROJECT_INFO_START", "PROJECT_INFO_END");
  EXPECT_EQ(unended.Count(), 2);
  TStringList reversed = SectionLines({"B_END", "B_START"});
  RemoveBlock(reversed, "B_START", "B_END");
  EXPECT_EQ(reversed.Count(), 2);
}

// VSYNCH0 has 7 characters and gets 9 blanks to reach column 16. BACKLIGHT_INTENSITY has 19,
// already past the column, so it gets a single blank before the sign.
TEST(SectionReader, KeyLinePadsKeysToTheirColumn) {
  EXPECT_EQ(KeyLine("VSYNCH0", 16, "0"), "VSYNCH0         = 0");
  EXPECT_EQ(KeyLine("BACKLIGHT_INTENSITY", 16, "128"), "BACKLIGHT_INTENSITY = 128");
}

}  // namespace
}  // namespace vel::designer
