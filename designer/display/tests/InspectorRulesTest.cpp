/*
 * Checks the inspector's value rules as plain functions, without a screen or a widget. A rule
 * takes the typed value with the limits around it and returns the value to store, which may be the
 * old one, a corrected one or a fixed default. The last test covers the lookup between properties
 * and their stored names.
 */
#include <gtest/gtest.h>

#include "designer/display/InspectorRules.h"
#include "designer/properties/ObjectPropertyNames.h"

namespace vel::designer {
namespace {

TEST(InspectorRules, CornerRadiusMustLeaveRoomInTheSmallerSide) {
  EXPECT_FALSE(CornerRadiusFits(20, 40, 60));  // 42 > 39
  EXPECT_TRUE(CornerRadiusFits(18, 40, 60));
  // The smaller side is now the height: 2 * 18 + 2 = 38 is more than 38 - 1 = 37.
  EXPECT_FALSE(CornerRadiusFits(18, 60, 38));
}

TEST(InspectorRules, CharacterRangesOfWindowsAndSystemFonts) {
  const TCharRange windows{.Start = 1, .End = 255, .WindowsFont = true, .EveSystemFont = false};
  EXPECT_EQ(2, StartCharRule(0, windows));
  EXPECT_EQ(2, StartCharRule(1, windows));
  EXPECT_EQ(254, EndCharRule(255, windows));
  const TCharRange narrow{.Start = 32, .End = 127, .WindowsFont = true, .EveSystemFont = false};
  // A start above the end, or an end below the start, is not clamped; the present bound stays.
  EXPECT_EQ(32, StartCharRule(200, narrow));  // above the end
  EXPECT_EQ(127, EndCharRule(20, narrow));    // below the start
  EXPECT_EQ(40, StartCharRule(40, narrow));
  const TCharRange ibm{.Start = 0, .End = 127, .WindowsFont = false, .EveSystemFont = true};
  // System fonts allow just fixed blocks: 32 falls back to a start of 0, and 200 to an end of 127.
  EXPECT_EQ(0, StartCharRule(32, ibm));
  EXPECT_EQ(128, StartCharRule(
                     128, TCharRange{.Start = 0, .End = 255, .WindowsFont = false, .EveSystemFont = true}));
  EXPECT_EQ(127, EndCharRule(200, ibm));
  EXPECT_EQ(255, EndCharRule(255, ibm));
}

TEST(InspectorRules, ProgressRangeAndSize) {
  // A position outside the range goes to the minimum, even when it was above the maximum.
  EXPECT_EQ(10, PositionRule(60, 10, 50));
  EXPECT_EQ(10, PositionRule(5, 10, 50));
  EXPECT_EQ(30, PositionRule(30, 10, 50));
  // The maximum must exceed the minimum, so 5 becomes 10 + 1 = 11.
  EXPECT_EQ(11, MaxPosRule(5, 10));
  EXPECT_EQ(0, MinPosRule(50, 50));
  EXPECT_EQ(100, RangeRule(0));
  EXPECT_EQ(100, RangeRule(70000));
  EXPECT_EQ(500, RangeRule(500));
  // A size must be above 0 and below the limit of 100; otherwise the third argument is used.
  EXPECT_EQ(7, SizeRule(100, 100, 7));
  EXPECT_EQ(7, SizeRule(0, 100, 7));
  EXPECT_EQ(20, SizeRule(20, 100, 7));
  EXPECT_EQ(476, LimitPosition(480, 480));
  EXPECT_EQ(479, LimitPosition(479, 480));
}

TEST(InspectorRules, PropertyNamesRoundTrip) {
  EXPECT_EQ("_opName", ObjectPropertyValueName(TObjectProperty::_opName));
  EXPECT_EQ("_opOnZoomOut", ObjectPropertyValueName(TObjectProperty::_opOnZoomOut));
  EXPECT_EQ(TObjectProperty::_opVolumeUp, ObjectPropertyFromName("_opVolumeUp"));
  // Names are matched with their case, and an unknown one gives an empty result.
  EXPECT_FALSE(ObjectPropertyFromName("_opname"));
}

}  // namespace
}  // namespace vel::designer
