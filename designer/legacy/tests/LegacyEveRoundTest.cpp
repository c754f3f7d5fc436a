// The legacy clock, dial and gauge: construction, interface particulars, and the hands, marker,
// scale and needle drawn on a recording canvas.
#include <gtest/gtest.h>

#include "designer/legacy/DgrEveRoundOld.h"
#include "designer/legacy/tests/LegacyTestSupport.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/RadiusProperty.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::As;
using testing::Drawn;
using testing::Made;
using testing::MakeLegacy;

// The project kind is set before each block is made, so a constructor default that depended on it
// would fail in one of the two passes.
TEST(LegacyEveRound, ConstructionIsTheSameInEveryProject) {
  for (const bool eve : {false, true})
    for (const char* name : {"TDgrEveClockOld", "TDgrEveDialOld", "TDgrEveGaugeOld"}) {
      SCOPED_TRACE(name);
      testing::TProjectKindScope kind(eve);
      auto block = MakeLegacy(name);
      ASSERT_NE(block, nullptr);
      const TLegacyWidgetValues v = block->LegacyValues();
      EXPECT_EQ(v.Width, 70);
      EXPECT_EQ(v.Height, 70);
      EXPECT_EQ(v.Color, 0xD17802);
      EXPECT_EQ(v.ShadowColor, 0xFEC67A);
      EXPECT_EQ(v.Tag, 255);
      EXPECT_EQ(v.PenColor, 0x000000);
      EXPECT_TRUE(v.PressColorEnabled);
      EXPECT_EQ(v.Volume[2], 100);
      EXPECT_EQ(v.Tone[0], "XYLOPHONE");
      EXPECT_EQ(block->MinWidth, 30);
      EXPECT_TRUE(block->HiddenHandles.Contains(TBlockHandle::bhTop));
      EXPECT_FALSE(block->HiddenHandles.Contains(TBlockHandle::bhTopLeft));
    }
  auto clock = MakeLegacy("TDgrEveClockOld");
  EXPECT_EQ(clock->SelColor, 0xFFFFFF) << "the library's colour";
  // The clock and the dial share the Color 0xD17802, but only the dial carries it into SelColor;
  // the clock's SelColor stays 0xFFFFFF.
  EXPECT_EQ(MakeLegacy("TDgrEveDialOld")->SelColor, 0xD17802);
  const TLegacyEveValues c = clock->LegacyValues().Eve;
  EXPECT_EQ(c.Hour, 1);
  EXPECT_EQ(c.Minute, 15);
  EXPECT_EQ(c.Second, 30);
  EXPECT_TRUE(c.HourMinuteVisible && c.SecondVisible && c.TicksVisible);
  auto gauge = MakeLegacy("TDgrEveGaugeOld");
  const TLegacyEveValues g = gauge->LegacyValues().Eve;
  EXPECT_EQ(g.MajorTick, 10);
  EXPECT_EQ(g.MinorTick, 5);
  EXPECT_EQ(g.Range, 100);
  // The two sets differ in the first and third words, and the fourth word is zero in both.
  EXPECT_EQ(clock->ObjectPropertySet, TObjectProperties::FromWords(0xC0000007, 0x07830806, 0x1DC38000, 0));
  EXPECT_EQ(gauge->ObjectPropertySet, TObjectProperties::FromWords(0xC0000807, 0x07830806, 0x1F1C0000, 0));
}

TEST(LegacyEveRound, RadiusColourAndGradientBackup) {
  testing::TProjectKindScope kind(true);
  for (const char* name : {"TDgrEveClockOld", "TDgrEveDialOld", "TDgrEveGaugeOld"}) {
    SCOPED_TRACE(name);
    auto block = MakeLegacy(name);
    // The radius is stored as the block's size: 20 gives a width and height of 2 * 20 = 40.
    As<IQnRadiusProperty>(*block).SetRadius(20);
    EXPECT_EQ(block->Width(), 40);
    EXPECT_EQ(block->Height(), 40);
    auto& brush = As<IQnBrushProperty>(*block);
    // Both gradient ends are read before the setters run, so the later checks compare with the
    // values the constructor left, whatever they are.
    const TColor start = block->FillGradient.StartColor;
    const TColor end = block->FillGradient.EndColor;
    brush.SetColor(0x0000FF);
    brush.SetColorTo(0x00FF00);
    EXPECT_EQ(block->SelColor, 0x0000FF);
    EXPECT_EQ(block->FillGradient.StartColor, start) << "even in an EVE project";
    EXPECT_EQ(block->FillGradient.EndColor, end);
    brush.SetGradientBackup(true);
    // The name is wrapped in std::string because comparing two const char* would compare
    // addresses, not letters. The dial accepts the setter call but still answers false.
    EXPECT_EQ(brush.GetGradientBackup(), std::string(name) != "TDgrEveDialOld") << "the dial has no flag";
  }
}

TEST(LegacyEveRound, ClockHandsAndHourDots) {
  auto block = MakeLegacy("TDgrEveClockOld");
  auto& clock = Made<TDgrEveClockOld>(block);
  // The angles run clockwise from twelve for 1:15:30. Seconds give 30 * 6 = 180, minutes 15 * 6 =
  // 90, and the hour 1 * 30 + 15 * 0.5 = 37.5. The seconds do not push the minute hand on, or it
  // would stand at 93.
  EXPECT_EQ(clock.HandAngles(), (std::array<double, 3>{180, 90, 37.5}));
  // Second hand down, minute hand right, hour hand at 37.5 degrees; ends rounded.
  EXPECT_EQ(Drawn(*block, "Line"),
            (std::vector<std::string>{"Line(35,35,35,62)", "Line(35,35,56,35)", "Line(35,35,43,24)"}));
  const std::vector<std::string> ellipses = Drawn(*block, "Ellipse");
  ASSERT_EQ(ellipses.size(), 3u + 13u + 6u) << "rim and face, thirteen dots, two ends of each hand";
  // Rim and face take indices 0 to 2, so the thirteen dots take 3 to 15. The last dot closes the
  // circle and lands on the first.
  EXPECT_EQ(ellipses[3], ellipses[15]) << "the top dot twice";
  clock.SecondVisible = false;
  EXPECT_EQ(Drawn(*block, "Line").size(), 2u);
  // The second hand is switched on again first, so the empty list below shows that hiding the hour
  // and minute hands takes the second hand away too.
  clock.SecondVisible = true;
  clock.HourMinuteVisible = false;
  EXPECT_TRUE(Drawn(*block, "Line").empty());
  // Without hands their six rounded ends go as well, which leaves 3 + 13 = 16 ellipses.
  EXPECT_EQ(Drawn(*block, "Ellipse").size(), 16u);
  clock.TicksVisible = false;
  clock.Flat = true;
  EXPECT_EQ(Drawn(*block, "Ellipse").size(), 1u) << "the flat face alone";
}

TEST(LegacyEveRound, DialMarkerTurnsFromStraightDown) {
  // The values are zero, a quarter, a half and the whole of 65535. The marker runs from 19 to 29
  // units away from the centre at 35,35: down at 0 (54 to 64), left at a quarter (16 to 6), up at
  // a half, and down again after the full turn.
  const std::pair<double, const char*> cases[] = {
      {0, "Line(35,54,35,64)"},
      {16383.75, "Line(16,35,6,35)"},
      {32767.5, "Line(35,16,35,6)"},
      {65535, "Line(35,54,35,64)"},
  };
  auto block = MakeLegacy("TDgrEveDialOld");
  auto& dial = Made<TDgrEveDialOld>(block);
  for (const auto& [value, line] : cases) {
    SCOPED_TRACE(value);
    As<IQnValueProperty>(*block).SetValue(value);
    dial.Flat = true;
    EXPECT_EQ(Drawn(*block, "Line"), std::vector<std::string>{line});
    // Each pass ends with Flat false, and the shadow check after the loop relies on that state.
    dial.Flat = false;
    const std::vector<std::string> raised = Drawn(*block, "Line");
    ASSERT_EQ(raised.size(), 2u) << "the shadow first";
    EXPECT_EQ(raised[1], line);
  }
  dial.Value = 0;
  // The shadow is the marker moved half a unit left and up: 35,54 becomes 34.5,53.5.
  EXPECT_EQ(Drawn(*block, "Line")[0], "Line(34.5,53.5,34.5,63.5)");
}

TEST(LegacyEveRound, GaugeScaleAndNeedle) {
  auto block = MakeLegacy("TDgrEveGaugeOld");
  auto& gauge = Made<TDgrEveGaugeOld>(block);
  // The scale sweeps 270 degrees from 225. Ten major divisions are 27 degrees each and need eleven
  // ticks, the last at 225 + 10 * 27 = 495.
  const std::vector<double> majors = gauge.MajorTickAngles();
  ASSERT_EQ(majors.size(), 11u);
  for (std::size_t i = 0; i < majors.size(); ++i) EXPECT_EQ(majors[i], 225 + 27.0 * i);
  // Five minor divisions split each 27 degrees into steps of 5.4. Four ticks fit between two
  // majors, 230.4 to 246.6; the fifth would fall on the major at 252, so the next minor is 257.4.
  // The size is asserted first because the lines below index up to 4.
  const std::vector<double> minors = gauge.MinorTickAngles();
  ASSERT_GE(minors.size(), 40u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(minors[i], 230.4 + 5.4 * i, 1e-9);
  EXPECT_NEAR(minors[4], 257.4, 1e-9) << "none at the major tick";
  EXPECT_EQ(Drawn(*block, "Line").size(), majors.size() + minors.size() + 1);

  // The needle from the centre: lower left at 0, lower right at Range.
  EXPECT_EQ(gauge.NeedleAngle(), 225);
  // The needle is drawn after the ticks, so it is the last line recorded. At 225 degrees it ends
  // 19 units left of the centre and 19 below it.
  EXPECT_EQ(Drawn(*block, "Line").back(), "Line(35,35,16,54)");
  gauge.Value = 100;
  // The angle is 225 + 100 / 100 * 270 = 495 and is not brought back below 360, so it can be
  // compared directly with the last major tick.
  EXPECT_EQ(gauge.NeedleAngle(), 495);
  EXPECT_EQ(Drawn(*block, "Line").back(), "Line(35,35,54,54)");

  // One major division leaves only the two end ticks, and one minor division has no inner tick to
  // draw.
  As<IQnTicksProperty>(*block).SetMajor(1);
  As<IQnTicksProperty>(*block).SetMinor(1);
  EXPECT_EQ(gauge.MajorTickAngles(), (std::vector<double>{225, 495}));
  EXPECT_TRUE(gauge.MinorTickAngles().empty());
  As<IQnNoPTRProperty>(*block).SetNoPTR(true);
  EXPECT_EQ(Drawn(*block, "Line").size(), 2u) << "no needle";
  // NoPTR is still set here, so hiding the ticks leaves no line at all.
  As<IQnTicksVisibleProperty>(*block).SetTicksVisible(false);
  EXPECT_TRUE(Drawn(*block, "Line").empty());
}

TEST(LegacyEveRound, GaugeWithZeroDivisorsDrawsNoNaN) {
  auto block = MakeLegacy("TDgrEveGaugeOld");
  auto& gauge = Made<TDgrEveGaugeOld>(block);
  // Value divided by a Range of 0 has no usable result, so the needle angle falls back to the
  // start of the scale.
  gauge.Range = 0;
  gauge.Value = 50;
  EXPECT_EQ(gauge.NeedleAngle(), 225) << "the needle at the start";
  // The divisors are zeroed one after the other: without minor divisions the eleven majors stay,
  // and without major divisions those go too.
  gauge.MinorTick = 0;
  EXPECT_EQ(gauge.MajorTickAngles().size(), 11u);
  EXPECT_TRUE(gauge.MinorTickAngles().empty());
  gauge.MajorTick = 0;
  EXPECT_TRUE(gauge.MajorTickAngles().empty());
  // The canvas records coordinates as text, so a NaN that reached the drawing would be readable in
  // the line.
  const std::vector<std::string> lines = Drawn(*block, "Line");
  ASSERT_EQ(lines.size(), 1u) << "the needle alone";
  EXPECT_EQ(lines[0].find("nan"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace vel::designer
