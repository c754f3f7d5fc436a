/*
 * Pins down the text conversions of the diagram helpers: object names, palette captions, font
 * styles and colours. Each test feeds fixed inputs to plain functions and compares the results,
 * with no shared state.
 */
#include <gtest/gtest.h>

#include "designer/core/DiagramUtils.h"

namespace vel::designer {
namespace {

// A space becomes an underscore and other unfit characters are dropped, so "a-b c" gives "ab_c". A
// leading digit or a reserved word gets an underscore in front; "%%%" loses everything and ends as
// "_".
TEST(DiagramUtils, MakeObjectNameFollowsTheIdentifierRule) {
  struct TCase {
    const char* Name;
    bool Eve;
    const char* Expected;
  };
  const TCase cases[] = {
      {"begin", false, "_begin"},
      {"BEGIN", false, "_BEGIN"},
      {"2nd screen", false, "_2nd_screen"},
      {"TButton", false, "_TButton"},
      {"TEveDial", false, "TEveDial"},
      {"TEveDial", true, "_TEveDial"},
      {"%%%", false, "_"},
      {"Button1", false, "Button1"},
      {"Main", false, "_Main"},
      {"Main", true, "_Main"},
      {"Mainly", false, "Mainly"},
      {"a-b c", false, "ab_c"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(MakeObjectName(c.Name, c.Eve), c.Expected);
  }
}

// Captions match by exact case, and an unknown one gives an empty text.
TEST(DiagramUtils, PaletteCaptionsNameWidgetClasses) {
  EXPECT_EQ(ClassNameFromPaletteName("Rounded Button"), "TDgrButtonRound");
  EXPECT_EQ(ClassNameFromPaletteName("EveSketch"), "TDgrEveSketch");
  EXPECT_EQ(ClassNameFromPaletteName("rounded button"), "");
  EXPECT_EQ(ClassNameFromPaletteName("Slider"), "");
}

// Each style but strikeout brings its own trailing comma. Reading is case-sensitive, so "Bold" is
// skipped.
TEST(DiagramUtils, FontStyleTexts) {
  EXPECT_EQ(FontStyleToText({TFontStyle::fsBold, TFontStyle::fsUnderline}), "bold,underline,");
  EXPECT_EQ(FontStyleToText({TFontStyle::fsItalic, TFontStyle::fsStrikeOut}), "italic,strikeout");
  EXPECT_EQ(FontStyleToText({}), "");
  EXPECT_EQ(FontStyleFromText("bold,underline,"), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline}));
  EXPECT_EQ(FontStyleFromText("Bold,strikeout"), (TFontStyles{TFontStyle::fsStrikeOut}));
}

TEST(DiagramUtils, ColorFromTextOrWhiteGivesWhiteForNoColour) {
  EXPECT_EQ(ColorFromTextOrWhite("clRed"), 0x0000FF);
  EXPECT_EQ(ColorFromTextOrWhite("clBtnFace"), 0x00000F);  // a system colour keeps 24 bits
  EXPECT_EQ(ColorFromTextOrWhite("$5C5C5C"), 0x5C5C5C);
  EXPECT_EQ(ColorFromTextOrWhite("no"), 0xFFFFFF);
}

}  // namespace
}  // namespace vel::designer
