// The object record types of the objects unit: the owner field by the const screens, the caption
// by the form, the coordinate type by the display size, the end line by the form.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "designer/codegen_tft/TFTRecordTypes.h"
#include "designer/codegen_tft/tests/TftDesign.h"

namespace vel::designer::testing {
namespace {

// The lines of the record declared as "type <name> = record", up to its end line; empty when none.
std::vector<std::string> Record(const TStringList& lines, const std::string& name) {
  std::vector<std::string> record;
  const int first = lines.IndexOf("type " + name + " = record");
  // The test on first keeps a missing record from collecting lines: IndexOf then gives a negative
  // index, and the loop would otherwise start at the top of the list.
  for (int i = first + 1; first >= 0 && i < lines.Count(); ++i) {
    record.push_back(lines[i]);
    // Matches the prefix because const records close with "end; code;" and the others with "end;".
    // The closing line is part of the result.
    if (lines[i].starts_with("end;")) break;
  }
  return record;
}

struct TRecordCase {
  const char* Title;
  const char* Size;
  bool ConstScreen;
  const char* Name;
  std::vector<std::string> Has;  // the first line, then lines somewhere in the record
  const char* End;
};

class RecordTypes : public TftDesignFixture, public ::testing::WithParamInterface<TRecordCase> {};

TEST_P(RecordTypes, FollowTheScreensTheFormAndTheDisplaySize) {
  const TRecordCase& c = GetParam();
  OpenProject({.Size = c.Size});
  TQnScreen* screen = AddScreen("Screen1");
  screen->QnDiagram()->Static_ = c.ConstScreen;
  // One dynamic and one static button, so that the cases can pick either TButton or TCButton from
  // the same output.
  AddWidget(*screen, "TDgrButton", "Button1");
  AddWidget(*screen, "TDgrButton", "Button2", true);
  TTftBaseOnly generator;
  Prepare(generator);
  TStringList lines;
  AddObjectRecordTypes(lines, generator);
  const std::vector<std::string> record = Record(lines, c.Name);
  // Has to be fatal: front() and back() on an empty vector would be undefined behaviour.
  ASSERT_FALSE(record.empty()) << c.Name;
  EXPECT_EQ(record.front(), c.Has.front());
  for (const std::string& line : c.Has) EXPECT_THAT(record, ::testing::Contains(line));
  EXPECT_EQ(record.back(), c.End);
}

// The coordinate type is chosen for the display as a whole, not for each side: at 320x240 Height
// is a word although 240 would fit a byte, while 255x255 gives bytes throughout. The const screen
// changes the first field from an address to an ID.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordTypes,
    ::testing::Values(TRecordCase{"DynamicButton",
                                  "320x240",
                                  false,
                                  "TButton",
                                  {"  OwnerScreenAddress   : ^byte;", "  Left                 : word;",
                                   "  Caption              : ^char;"},
                                  "end;"},
                      TRecordCase{
                          "StaticButton",
                          "320x240",
                          false,
                          "TCButton",
                          {"  OwnerScreenAddress   : ^byte;", "  Caption              : ^ const char;"},
                          "end; code;"},
                      TRecordCase{"ConstScreen",
                                  "320x240",
                                  true,
                                  "TCButton",
                                  {"  OwnerScreenID        : word;", "  Height               : word;"},
                                  "end; code;"},
                      TRecordCase{"SmallDisplay",
                                  "255x255",
                                  false,
                                  "TButton",
                                  {"  OwnerScreenAddress   : ^byte;", "  Left                 : byte;",
                                   "  Top                  : byte;", "  Width                : byte;",
                                   "  Height               : byte;"},
                                  "end;"}),
    [](const auto& info) { return std::string(info.param.Title); });

// A const screen anywhere makes every record of the unit begin with the owner's ID.
TEST_F(TftDesignFixture, WithAConstScreenEveryRecordBeginsWithTheOwnersID) {
  OpenProject({});
  BuildConstDesign();
  TTftBaseOnly generator;
  Prepare(generator);
  TStringList lines;
  AddObjectRecordTypes(lines, generator);
  // Counted so that the test cannot pass merely because no line matched "type ".
  int records = 0;
  // Stops one line early because the body reads the line after the declaration.
  for (int i = 0; i + 1 < lines.Count(); ++i)
    if (lines[i].starts_with("type ")) {
      ++records;
      EXPECT_EQ(lines[i + 1], "  OwnerScreenID        : word;") << lines[i];
    }
  // Nine const records, the check box, radio button and progress bar, and two dynamic records.
  EXPECT_EQ(records, 14);
}

TEST_F(TftDesignFixture, PolygonsHaveRecordsWithoutPressColEnabled) {
  OpenProject({});
  TQnScreen* screen = AddScreen("Screen1");
  AddWidget(*screen, "TDgrPolygon", "Polygon1");
  AddWidget(*screen, "TDgrPolygon", "Polygon2", true);
  TTftBaseOnly generator;
  Prepare(generator);
  TStringList lines;
  AddObjectRecordTypes(lines, generator);
  const std::vector<std::string> record = Record(lines, "TCPolygon");
  // Fatal because fixed indices follow. The declaration line is not in the result, so index 0 is
  // the owner field; at 15 and 16 Press_Color must come directly after Color.
  ASSERT_EQ(record.size(), 22U);
  EXPECT_EQ(record[15], "  Color                : word;");
  EXPECT_EQ(record[16], "  Press_Color          : word;");
  EXPECT_EQ(record.back(), "end; code;");
  EXPECT_FALSE(Record(lines, "TPolygon").empty());
}

TEST_F(TftDesignFixture, ScreenRecordBodyListsTheKindsOfItsSet) {
  // This controller is chosen for the gesture pointers expected at the end of the record.
  OpenProject({.Touch = "FT5X06"});
  TTftBaseOnly generator;
  TStringList lines;
  // No screens are set on the generator: the kinds come from the set passed in, and each one adds
  // a count and a pointer field.
  AddScreenRecordBody(lines, generator, {TObjTypes::_otStaticButton, TObjTypes::_otStaticPolygon}, true);
  EXPECT_THAT(
      LinesOf(lines),
      ::testing::ElementsAre(
          "  Color                      : word;", "  Width                      : word;",
          "  Height                     : word;", "  ObjectsCount               : word;",
          "  CButtonsCount              : word;", "  CButtons                   : ^ const code ^TCButton;",
          "  CPolygonesCount            : word;", "  CPolygones                 : ^ const code ^TCPolygon;",
          "   OnSwipeUpPtr: ^TOnEventPtr;", "   OnZoomInPtr: ^TOnEventPtr;", "end; code;", ""));
}

}  // namespace
}  // namespace vel::designer::testing
