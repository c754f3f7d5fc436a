// The FT8xx events unit keeps the user's declarations, code and handlers between its markers; an
// old text whose markers do not pair is left as it is; missing handlers get stubs before "end.".
#include <string>
#include <vector>

#include "designer/codegen_ft800/tests/Ft800Fixture.h"

namespace vel::designer::testing {
namespace {

// Feeds old unit texts to GenerateEventsCode and GenerateHandlerStubs and compares the returned
// lines. The fixture prepares a generator with two handler names for each test; the parameterised
// suite passes an old text through it and cuts the new unit into three regions with Between, while
// the plain tests compare whole units or chosen lines. The generator's report is checked as well:
// empty when an old text is accepted, one error when it is turned down. The four marker strings
// are both input and search keys, so they must match the generator's spelling to the dash.
constexpr const char* DeclarationsStart = "//-------------- User code declarations ---------------//";
constexpr const char* DeclarationsEnd = "//-------------- End of User code declarations --------//";
constexpr const char* CodeStart = "//--------------------- User code ---------------------//";
constexpr const char* CodeEnd = "//----------------- End of User code ------------------//";

TStringList Lines(const std::vector<std::string>& lines) {
  TStringList list;
  for (const std::string& line : lines) list.Add(line);
  return list;
}

class EventsUnit : public Ft800Fixture {
 protected:
  void SetUp() override {
    OpenProject();
    // The stubs in the expected texts follow these two names and their order, so a change here
    // also changes the new unit's text and Stubs.
    Generator = Prepared({"Button1Click", "Main_OnPress"});
  }
  std::unique_ptr<TCodeGeneratorFT800_Pascal> Generator;
};

TEST_F(EventsUnit, NewUnitHasAStubPerHandlerAndRegeneratesToItself) {
  const TStringList unit = Generator->GenerateEventsCode({});
  EXPECT_EQ(UnitText(unit), std::string("unit MyDisplayProject_events_code;\n"
                                        "\n"
                                        "uses MyDisplayProject_types, MyDisplayProject_resources;\n"
                                        "\n"
                                        "{$I MyDisplayProject_driver.inc}\n"
                                        "{$I MyDisplayProject_objects.inc}\n"
                                        "\n"
                                        "procedure Button1Click();\n"
                                        "procedure Main_OnPress();\n"
                                        "\n") +
                                DeclarationsStart + "\n" + DeclarationsEnd +
                                "\n"
                                "\n"
                                "implementation\n" +
                                CodeStart + "\n" + CodeEnd +
                                "\n"
                                "\n"
                                "// Event Handlers\n"
                                "\n"
                                "procedure Button1Click();\n"
                                "begin\n"
                                "end;\n"
                                "\n"
                                "procedure Main_OnPress();\n"
                                "begin\n"
                                "end;\n"
                                "end.\n");
  // Feeding the unit back as the old text must not double the stubs or add blank lines around the
  // regions.
  EXPECT_EQ(UnitText(Generator->GenerateEventsCode(unit)), UnitText(unit));
  EXPECT_TRUE(Generator->Report().Empty());
}

struct TKeptCase {
  // Becomes part of the test's name, so it must be unique in the suite and hold just letters,
  // digits and underscores.
  const char* Title;
  std::vector<std::string> Old;
  // A region that is not empty ends with a line break, because Between keeps the one before the
  // closing line.
  std::string Declarations, Code, Handlers;  // what the new unit holds between the markers
};

// A fixture of its own keeps the parameter away from the TEST_F tests on EventsUnit, which run
// without one.
class KeptRegions : public EventsUnit, public ::testing::WithParamInterface<TKeptCase> {};

// The text between the first line `first` and the last line `last` of the new unit.
std::string Between(const std::string& unit, const std::string& first, const std::string& last) {
  const std::size_t from = unit.find(first + "\n");
  // Searching from the back finds the unit's own "end." even when the handlers hold an earlier
  // "end." line.
  const std::size_t to = unit.rfind("\n" + last + "\n");
  if (from == std::string::npos || to == std::string::npos) return "<missing>";
  const std::size_t start = from + first.size() + 1;
  // The length takes in the line break before `last`. For "A\nB\n" with first "A" and last "B",
  // start is 2 and to is 1, so the length is 0 and an empty region gives "". The line `last` must
  // not come before `first`, or the unsigned length wraps round.
  return unit.substr(start, to + 1 - start);
}

TEST_P(KeptRegions, KeepTheUsersLines) {
  const std::string unit = UnitText(Generator->GenerateEventsCode(Lines(GetParam().Old)));
  // The search uses the constants' exact spelling, so an old text with other letter case or blanks
  // passes just when the new unit has its markers written afresh.
  EXPECT_EQ(Between(unit, DeclarationsStart, DeclarationsEnd), GetParam().Declarations) << unit;
  EXPECT_EQ(Between(unit, CodeStart, CodeEnd), GetParam().Code) << unit;
  EXPECT_EQ(Between(unit, "// Event Handlers", "end."), GetParam().Handlers) << unit;
  // Between stops at the last "end." line and would not notice text after it; this check does.
  EXPECT_TRUE(unit.ends_with("\nend.\n")) << unit;
  EXPECT_TRUE(Generator->Report().Empty());
}

// Starts with a line break because a blank line follows the "// Event Handlers" line in a new
// unit.
const std::string Stubs =
    "\nprocedure Button1Click();\nbegin\nend;\n\nprocedure Main_OnPress();\nbegin\nend;\n";

// Any kept handler text stands alone: "Markers" has no Main_OnPress and "x := 1;" has neither
// handler, yet no stubs are expected. Stubs appear where the marker is missing or nothing follows
// it before "end.". In "LastEndIsTheUnits" the empty line after the last "end." moves in front of
// the new one, hence the two line breaks at the end of its handlers.
INSTANTIATE_TEST_SUITE_P(
    Texts, KeptRegions,
    ::testing::Values(
        TKeptCase{"Markers",
                  {DeclarationsStart, "var Count: byte;", DeclarationsEnd, "implementation", CodeStart,
                   "procedure Helper();", "begin", "end;", CodeEnd, "// Event Handlers",
                   "procedure Button1Click();", "begin", "  Helper();", "end;", "end."},
                  "var Count: byte;\n",
                  "procedure Helper();\nbegin\nend;\n",
                  "procedure Button1Click();\nbegin\n  Helper();\nend;\n"},
        TKeptCase{"MarkersInOtherLetterCase",
                  {"//-------------- USER CODE DECLARATIONS ---------------//", "var Count: byte;",
                   "//-------------- end of user code declarations --------//", "// EVENT HANDLERS",
                   "x := 1;", "END."},
                  "var Count: byte;\n",
                  "",
                  "x := 1;\n"},
        TKeptCase{"MarkersWithBlanksAround",
                  {std::string(" ") + DeclarationsStart, "var Count: byte;",
                   std::string(DeclarationsEnd) + "  ", std::string("\t") + CodeStart, "const Limit = 4;",
                   CodeEnd, "  // Event Handlers  ", "x := 1;", "  end.  "},
                  "var Count: byte;\n",
                  "const Limit = 4;\n",
                  "x := 1;\n"},
        // The unit's own "end." is the last one; an earlier one stays with the handlers.
        TKeptCase{"LastEndIsTheUnits",
                  {"// Event Handlers", "procedure A();", "begin", "end.", "end;", "end.", ""},
                  "",
                  "",
                  "procedure A();\nbegin\nend.\nend;\n\n"},
        TKeptCase{"NoHandlerMarker", {"unit Old;", "end."}, "", "", Stubs},
        TKeptCase{"EmptyHandlers", {"// Event Handlers", "end."}, "", "", Stubs}),
    [](const auto& info) { return std::string(info.param.Title); });

// A region whose markers do not pair cannot be told apart: the old text stays as it was, and the
// report names the marker.
TEST_F(EventsUnit, UnpairedMarkersLeaveTheOldText) {
  // In turn: a start without its end, an end without its start, a pair in reverse order, and an
  // end line with a longer run of dashes, which does not count as a marker although the blank
  // after its start line is accepted.
  const std::vector<std::vector<std::string>> texts{
      {CodeStart, "x := 1;", "// Event Handlers", "end."},
      {"x := 1;", CodeEnd, "end."},
      {DeclarationsEnd, "var Count: byte;", DeclarationsStart, "end."},
      {std::string(CodeStart) + " ", "x := 1;", "//----------------- End of User code -------------------//",
       "end."}};
  for (const std::vector<std::string>& text : texts) {
    // The generator is shared by the loop's rounds, so entries left from an earlier text would
    // break the count of one below.
    Generator->Report().Clear();
    const TStringList old = Lines(text);
    EXPECT_EQ(UnitText(Generator->GenerateEventsCode(old)), UnitText(old));
    ASSERT_EQ(Generator->Report().Entries().size(), 1U) << UnitText(old);
    const std::string& error = Generator->Report().Entries()[0].Text;
    EXPECT_TRUE(Generator->Report().HasErrors());
    EXPECT_TRUE(Contains(error, "MyDisplayProject_events_code.vrsc")) << error;
    // The report is expected to name the region's start marker even when the end marker is the one
    // present: the second text holds just CodeEnd, and CodeStart is looked for.
    EXPECT_TRUE(
        Contains(error, text[0].find("declarations") != std::string::npos ? DeclarationsStart : CodeStart))
        << error;
  }
}

// Missing handlers go before the unit's "end.", in the names' order.
TEST_F(EventsUnit, StubsBeforeTheUnitEnd) {
  TStringList text;
  for (int i = 0; i < 40; ++i) text.Add("// line " + std::to_string(i));
  text.Add("end.");
  const TStringList result = Generator->GenerateHandlerStubs(text, {"A", "B", "C"});
  // 41 lines go in and each of the three stubs adds four, a blank line and three of code: 41 + 12
  // = 53. The stubs take indexes 40 to 51 and "end." moves from 40 to 52. The count is asserted
  // first because the lines below are read by index.
  ASSERT_EQ(result.Count(), 53);
  std::vector<std::string> stubs;
  for (int i = 40; i < 52; ++i) stubs.push_back(result[i]);
  EXPECT_EQ(stubs,
            (std::vector<std::string>{"", "procedure A();", "  begin", "  end;", "", "procedure B();",
                                      "  begin", "  end;", "", "procedure C();", "  begin", "  end;"}));
  EXPECT_EQ(result[52], "end.");
  EXPECT_EQ(result[39], "// line 39");
}

TEST_F(EventsUnit, StubsOfAnEmptyText) {
  // Without an "end." in the text the stub is simply added, blank line first, and no "end." is
  // made up. These stubs indent "begin" and "end;", unlike those GenerateEventsCode writes.
  EXPECT_EQ(UnitText(Generator->GenerateHandlerStubs({}, {"A"})), "\nprocedure A();\n  begin\n  end;\n");
}

}  // namespace
}  // namespace vel::designer::testing
