// The events-code unit: its head, the user's regions and handler code kept across generations,
// the stubs of handlers without a body.
#include <string>
#include <vector>

#include "designer/codegen_tft/EventsUnit.h"
#include "designer/codegen_tft/tests/TftFixture.h"
#include "platform/Text.h"

namespace vel::designer::testing {
namespace {

// SetText splits the text into the line list that WriteEventsUnit takes as the old unit; the tests
// pass both "\n" and "\r\n" line ends through here.
TStringList Lines(const std::string& text) {
  TStringList lines;
  lines.SetText(text);
  return lines;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" stands
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The text stops right after the opening marker of the declarations region. What a test appends
// next is therefore either the user's declarations or that region's end marker. The two procedure
// lines follow the order of the names given in SetUp.
const std::string Head =
    "unit MyDisplayProject_events_code;\n"
    "\n"
    "uses MyDisplayProject_objects, MyDisplayProject_resources, MyDisplayProject_driver;\n"
    "\n"
    "procedure ButtonClick();\n"
    "procedure Swipe_Up();\n"
    "//--------------------- Externals ---------------------//\n"
    "//----------------- End of Externals ------------------//\n"
    "\n"
    "//-------------- User code declarations ---------------//\n";

class EventsUnit : public TftFixture {
 protected:
  // The project is opened before the generator is built and given its project file. The order of
  // the two handler names is the order in which the tests expect their declarations and stubs.
  void SetUp() override {
    OpenProject({});
    Generator = std::make_unique<TTftBaseOnly>();
    Generator->SetProjectFile(Hardware.File("MyDisplayProject.vrprj"));
    Generator->SetEventHandlerNames({"ButtonClick", "Swipe_Up"});
  }
  // A test may call this repeatedly on the same generator. Passing a result back in as the old
  // text shows whether regeneration changes anything.
  std::string Write(const std::string& oldText) {
    return UnitText(WriteEventsUnit(*Generator, Lines(oldText)));
  }

  // Made anew in SetUp for each test, because GoogleTest builds a fresh fixture object every time.
  std::unique_ptr<TTftBaseOnly> Generator;
};

TEST_F(EventsUnit, NewProjectGetsOneStubPerHandlerAndRegeneratesToItself) {
  const std::string unit = Write("");
  EXPECT_EQ(unit, Head +
                      "//-------------- End of User code declarations --------//\n"
                      "\n"
                      "implementation\n"
                      "\n"
                      "//--------------------- User code ---------------------//\n"
                      "\n"
                      "//----------------- End of User code ------------------//\n"
                      "\n"
                      "// Event Handlers\n"
                      "procedure ButtonClick();\n"
                      "  begin\n"
                      "\n"
                      "  end;\n"
                      "\n"
                      "procedure Swipe_Up();\n"
                      "  begin\n"
                      "\n"
                      "  end;\n"
                      "\n"
                      "end.\n");
  // Both stubs now count as existing bodies, so no second pair is added, and the blank line in the
  // user region is not doubled.
  EXPECT_EQ(Write(unit), unit);
  // The editor's text of a new file holds nothing to keep.
  EXPECT_EQ(Write("unit |;\r\n\r\nimplementation\r\n\r\nend.\r\n"), unit);
  EXPECT_FALSE(Generator->Report().HasErrors());
}

// The old head declares Swipe_Up but holds no body for it, so it is the missing body that calls
// for a stub. Old_Handler is not among the generator's handler names, yet its code stays.
TEST_F(EventsUnit, UserRegionsAndHandlerCodeAreKept) {
  const std::string unit = Write(Head +
                                 "var Count : byte;\n"
                                 "//-------------- End of User code declarations --------//\n"
                                 "implementation\n"
                                 "//--------------------- User code ---------------------//\n"
                                 "procedure Helper(); begin end;\n"
                                 "//----------------- End of User code ------------------//\n"
                                 "// Event Handlers\n"
                                 "procedure ButtonClick();\n"
                                 "  begin Inc(Count); end;\n"
                                 "\n"
                                 "procedure Old_Handler();\n"
                                 "  begin end;\n"
                                 "end.\n");
  // The searched text runs across the line break, so the user's line must stand directly before
  // the end marker with no blank line put between.
  EXPECT_EQ(Occurrences(unit, "var Count : byte;\n//-------------- End of User code declarations"), 1);
  EXPECT_EQ(Occurrences(unit, "User code ---------------------//\nprocedure Helper(); begin end;\n//---"), 1);
  // The kept code stays as it was; the handler added since gets its stub before "end.".
  EXPECT_NE(
      unit.find("// Event Handlers\nprocedure ButtonClick();\n  begin Inc(Count); end;\n\n"
                "procedure Old_Handler();\n  begin end;\n\nprocedure Swipe_Up();\n  begin\n  end;\nend.\n"),
      std::string::npos)
      << unit;
  // The stub added by the first pass is found as a body by the second. It keeps its shorter form,
  // without the blank line that stubs of a new unit have between begin and end.
  EXPECT_EQ(Write(unit), unit);
}

// Title becomes the last part of the test's name, so it must be unique within the suite and free
// of spaces.
struct TKeptCase {
  const char* Title;
  std::string OldText;
};

class KeptHandlers : public EventsUnit, public ::testing::WithParamInterface<TKeptCase> {};

// Each old text holds the body of ButtonClick once; it stands once in the new unit, after the
// head, and Swipe_Up gets its stub.
TEST_P(KeptHandlers, StandOnceAfterTheNewHead) {
  const std::string unit = Write(GetParam().OldText);
  // With a start position of 0, rfind can match only at index 0, so this checks that the unit
  // begins with Head.
  EXPECT_EQ(unit.rfind(Head, 0), 0u) << unit;
  EXPECT_EQ(Occurrences(unit, "unit MyDisplayProject_events_code;"), 1) << unit;
  EXPECT_EQ(Occurrences(unit, "  begin Kept(); end;"), 1) << unit;
  // A stub added beside the kept body would make this 3. That also holds for the last case, where
  // the body stands inside the user code region.
  EXPECT_EQ(Occurrences(unit, "procedure ButtonClick();"), 2) << unit;  // the declaration and the body
  // No old text has a body for Swipe_Up, so the second hit is its new stub.
  EXPECT_EQ(Occurrences(unit, "procedure Swipe_Up();"), 2) << unit;
  EXPECT_EQ(Occurrences(unit, "\nend.\n"), 1) << unit;
  EXPECT_EQ(Occurrences(unit, "\nimplementation\n"), 1) << unit;
  // Together with the count of one above, this means the old "end." was not left in front of the
  // added stub.
  EXPECT_TRUE(unit.ends_with("\nend.\n")) << unit;
  EXPECT_FALSE(Generator->Report().HasErrors());
}

// Each old text lacks at least one marker, so a region's limit must be found another way. In
// DeclarationsWithoutEndMarker, for example, Head opens the declarations region and only the
// "implementation" line follows to close it.
INSTANTIATE_TEST_SUITE_P(
    OldTexts, KeptHandlers,
    ::testing::Values(
        TKeptCase{"WithoutUserCodeMarker",
                  "unit MyDisplayProject_events_code;\nimplementation\n// Event Handlers\n"
                  "procedure ButtonClick();\n  begin Kept(); end;\nend.\n"},
        TKeptCase{"WithoutEventHandlersLine",
                  Head + "//-------------- End of User code declarations --------//\nimplementation\n"
                         "//--------------------- User code ---------------------//\n"
                         "//----------------- End of User code ------------------//\n"
                         "procedure ButtonClick();\n  begin Kept(); end;\nend.\n"},
        TKeptCase{"UserCodeWithoutEndMarker",
                  Head + "//-------------- End of User code declarations --------//\nimplementation\n"
                         "//--------------------- User code ---------------------//\n"
                         "var Helper : byte;\n"
                         "// Event Handlers\nprocedure ButtonClick();\n  begin Kept(); end;\nend.\n"},
        TKeptCase{"DeclarationsWithoutEndMarker",
                  Head + "var Counter : byte;\n\nimplementation\n"
                         "//--------------------- User code ---------------------//\n"
                         "//----------------- End of User code ------------------//\n"
                         "// Event Handlers\nprocedure ButtonClick();\n  begin Kept(); end;\nend.\n"},
        // The region ends before the unit's end; the handler written there is kept as user code.
        TKeptCase{"UserCodeWithoutEndMarkerOrEventHandlersLine",
                  Head + "//-------------- End of User code declarations --------//\nimplementation\n"
                         "//--------------------- User code ---------------------//\n"
                         "procedure ButtonClick();\n  begin Kept(); end;\nend.\n"}),
    [](const auto& info) { return std::string(info.param.Title); });

// Lines that are empty or hold only spaces count as no handler code, so the stubs take the form
// used in a new unit, with the blank line inside.
TEST_F(EventsUnit, BlankHandlerSectionGetsStubs) {
  const std::string unit = Write(
      "//--------------------- User code ---------------------//\n"
      "//----------------- End of User code ------------------//\n"
      "// Event Handlers\n\n   \n");
  EXPECT_NE(
      unit.find("// Event Handlers\nprocedure ButtonClick();\n  begin\n\n  end;\n\nprocedure Swipe_Up();"),
      std::string::npos)
      << unit;
}

// Unlike the markerless text of an empty new file, this one holds a handler body that a rewrite
// could lose. A single "// Event Handlers" line would be enough for regeneration, as the
// WithoutUserCodeMarker case shows.
TEST_F(EventsUnit, TextWithoutAnyMarkerIsLeftAsItIsAndReported) {
  const std::string old = "unit Mine;\nimplementation\nprocedure ButtonClick(); begin end;\nend.\n";
  // Nothing is added either: no new head, and no stub for Swipe_Up.
  EXPECT_EQ(Write(old), old);
  // ASSERT ends the test here if there is no error, so the first entry is not read from an empty
  // report.
  ASSERT_TRUE(Generator->Report().HasErrors());
  EXPECT_NE(Generator->Report().Entries()[0].Text.find(Project->EventsFile), std::string::npos);
}

}  // namespace
}  // namespace vel::designer::testing
