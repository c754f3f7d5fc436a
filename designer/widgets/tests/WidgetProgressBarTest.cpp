/*
 * Checks how a progress bar turns its range and position into a filled part, a caption and a
 * minimum size. Setters change the state, LayOut brings the caption and the size up to date, and
 * Paint draws the result, so layout has to run before the drawing is compared. A fake measurer
 * gives captions known sizes where a test depends on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "designer/canvas/RecordingCanvas.h"
#include "designer/widgets/DgrProgressBar.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::TFakeCaptionMeasurer;
using testing::TProjectKindScope;

// Lays the bar out before painting it, so the recorded calls match the values set just before.
std::vector<std::string> ProgressCalls(TDgrProgressBar& bar) {
  TRecordingCanvas canvas;
  bar.LayOut();
  bar.Paint(canvas);
  return canvas.Calls;
}

TEST(WidgetProgressBar, NewBarIsHalfFilledAndShowsFiftyPercent) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(false);
  TDgrProgressBar bar;
  EXPECT_EQ(bar.Width(), 100);
  EXPECT_EQ(bar.Height(), 50);
  bar.LayOut();
  EXPECT_EQ(bar.GetCaption(), "50%");
  EXPECT_TRUE(bar.FillGradient.Visible);
  // Rounded with corner radius 1: the fill runs from 1 to 1 + 98 · 0.5.
  const std::vector<std::string> calls = ProgressCalls(bar);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Rectangle(1,0,50,50)"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Brush(gradient,$FFFFFF,$00FF00,gdTopBottom,0)"),
            calls.end());
  bar.SetShowPercentage(false);
  bar.LayOut();
  EXPECT_EQ(bar.GetCaption(), "50");
  bar.SetShowPosition(false);
  bar.LayOut();
  EXPECT_EQ(bar.GetCaption(), "");
  // The alignment and length of the caption are fixed.
  bar.SetTextAlign(TTextAlignment::_taLeft);
  bar.SetMaxLength(20);
  EXPECT_EQ(bar.GetTextAlign(), TTextAlignment::_taNoAlignmentObject);
  EXPECT_EQ(bar.TextAlign, TTextAlignment::_taNoAlignmentObject);
  EXPECT_EQ(bar.GetMaxLength(), 5);
  EXPECT_FALSE(bar.GetPressColorEnabled());
}

TEST(WidgetProgressBar, FractionAndCaptionFollowTheRange) {
  TProjectKindScope kind(false);
  struct TCase {
    int32_t MinPos, MaxPos, Position;
    double Fraction;
    std::string Percent, Value;
  };
  // Halves go to the even neighbour, so 12.5 gives "12%" and 37.5 gives "38%". A position outside
  // the range is limited for the fraction and the percentage, but the plain value is shown as set.
  // An empty range such as 7 to 7 counts as 0 instead of dividing by zero.
  const std::vector<TCase> cases{
      {0, 200, 50, 0.25, "25%", "50"}, {0, 8, 1, 0.125, "12%", "1"}, {0, 8, 3, 0.375, "38%", "3"},
      {0, 100, 150, 1, "100%", "150"}, {0, 100, -5, 0, "0%", "-5"},  {7, 7, 7, 0, "0%", "7"},
  };
  for (const TCase& c : cases) {
    TDgrProgressBar bar;
    bar.SetMinPos(c.MinPos);
    bar.SetMaxPos(c.MaxPos);
    bar.SetPosition(c.Position);
    EXPECT_DOUBLE_EQ(bar.FillFraction(), c.Fraction) << c.Position;
    EXPECT_EQ(bar.CaptionText(), c.Percent);
    bar.SetShowPercentage(false);
    EXPECT_EQ(bar.CaptionText(), c.Value);
  }
}

TEST(WidgetProgressBar, MinimumSizeHoldsCornersAndCaption) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(false);
  TDgrProgressBar bar;
  bar.SetCornerRadius(10);
  bar.SetBounds(0, 0, 20, 20);
  bar.LayOut();
  // Two corner radii and 4 more pixels set the minimum: 2 * 10 + 4 = 24 in both directions.
  EXPECT_EQ(bar.Width(), 24);
  EXPECT_EQ(bar.Height(), 24);
  // "100%" is 24 wide: the bar grows to 28.
  bar.SetPosition(100);
  bar.LayOut();
  EXPECT_EQ(bar.Width(), 28);
}

TEST(WidgetProgressBar, SegmentsLeaveOnePixelGapsClippedAtTheFillEnd) {
  TProjectKindScope kind(false);
  TDgrProgressBar bar;
  // With square corners the fill starts at the left edge and ends at 10 + 100 * 486 / 1000 = 58.6.
  bar.SetBounds(10, 0, 100, 20);
  bar.SetRounded(false);
  bar.SetSmooth(false);
  bar.SetMaxPos(1000);
  bar.SetPosition(486);
  const std::vector<std::string> calls = ProgressCalls(bar);
  const auto gaps = std::find(calls.begin(), calls.end(), "Pen($E2E2E2,1,psSolid,0)");
  ASSERT_NE(gaps, calls.end());
  EXPECT_EQ(
      std::vector<std::string>(gaps + 2, gaps + 9),
      (std::vector<std::string>{"Rectangle(16,0,17,20)", "Rectangle(23,0,24,20)", "Rectangle(30,0,31,20)",
                                "Rectangle(37,0,38,20)", "Rectangle(44,0,45,20)", "Rectangle(51,0,52,20)",
                                "Rectangle(58,0,58.6,20)"}));
  // The black pen must be back once the gaps are drawn.
  EXPECT_EQ(*(gaps + 9), "Pen($000000,1,psSolid,0)");
  // The plain fill keeps off the pen's width at top and bottom.
  bar.SetGradientEnabled(false);
  const std::vector<std::string> plain = ProgressCalls(bar);
  EXPECT_NE(std::find(plain.begin(), plain.end(), "Rectangle(10,1,58.6,19)"), plain.end());
}

TEST(WidgetProgressBar, EveDefaults) {
  TProjectKindScope kind(true);
  TDgrProgressBar bar;
  EXPECT_EQ(bar.GetFontName(), "Roboto");
  EXPECT_EQ(bar.GetFontSize(), 10);
  EXPECT_EQ(bar.StartChar, 0);
  EXPECT_EQ(bar.EndChar, 127);
  EXPECT_TRUE(bar.SystemFont);
  EXPECT_FALSE(bar.FillGradient.Visible);
  // The inspector set differs by kind: EVE offers no row for rounding but keeps the one for the
  // percentage.
  EXPECT_FALSE(bar.ObjectProperties.Contains(TObjectProperty::_opRounded));
  EXPECT_TRUE(bar.ObjectProperties.Contains(TObjectProperty::_opShowPercent));
}

}  // namespace
}  // namespace vel::designer
