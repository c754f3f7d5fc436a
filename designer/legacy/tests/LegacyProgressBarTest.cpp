// The legacy progress bars: construction, the interface particulars, the caption and the fill
// drawn on a recording canvas.
#include <gtest/gtest.h>

#include <algorithm>

#include "designer/legacy/DgrProgressBarOld.h"
#include "designer/legacy/tests/LegacyTestSupport.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::As;
using testing::Drawn;
using testing::MakeLegacy;

// Gives access to the bar's own members while the block keeps ownership. A block of another class
// makes the reference cast throw std::bad_cast, which fails the test.
TDgrProgressBarOld& Bar(std::unique_ptr<TLegacyBlock>& block) {
  return dynamic_cast<TDgrProgressBarOld&>(*block);
}

// Reads the defaults through LegacyValues, the flat set of values that a legacy object hands out,
// and so checks both the construction and the transfer into that set.
TEST(LegacyProgressBar, NewBarOutsideAndInsideEve) {
  for (const bool eve : {false, true}) {
    SCOPED_TRACE(eve ? "in EVE" : "outside EVE");
    testing::TProjectKindScope kind(eve);
    auto block = MakeLegacy("TDgrProgressBarOld");
    ASSERT_NE(block, nullptr);
    const TLegacyWidgetValues v = block->LegacyValues();
    EXPECT_EQ(v.Width, 100);
    EXPECT_EQ(v.Height, 12.5);
    EXPECT_EQ(v.Color, 0xF0CAA6);
    EXPECT_EQ(v.GradientVisible, !eve);
    EXPECT_EQ(v.GradientEndColor, 0x00FF00);
    EXPECT_EQ(v.Control.BackColor, 0x808080);
    EXPECT_EQ(v.Control.Position, 50);
    EXPECT_EQ(v.Control.MaxPos, 100);
    // The new bar's caption is the bare position, although ShowPercentage is already true; the
    // next test sees the percent sign after a paint.
    EXPECT_EQ(v.CaptionText, "50");
    EXPECT_TRUE(v.Control.Rounded);
    EXPECT_EQ(v.CornerRadius, 1);
    EXPECT_TRUE(v.Control.Smooth);
    EXPECT_TRUE(v.Control.ShowPercentage);
    EXPECT_TRUE(v.Control.ShowPosition);
    EXPECT_EQ(v.ShadowColor, 0xE2E2E2);
    EXPECT_EQ(v.CaptionFont.Name, eve ? "Roboto" : "Tahoma");
    EXPECT_EQ(v.CaptionFont.Size, eve ? 10 : 8);
    EXPECT_EQ(v.StartChar, eve ? 0 : 32);
    EXPECT_EQ(block->TextCells.size(), 2u);
  }
}

TEST(LegacyProgressBar, CaptionAndFillOfThePosition) {
  testing::TProjectKindScope kind(false);
  auto block = MakeLegacy("TDgrProgressBarOld");
  // The block spans 10 to 110 and 20 to 32. The rounded bar's fill keeps 1 away from each end,
  // which leaves 98 for the full range, 11 to 109.
  block->TCustomDiagramBlock::SetBounds(10, 20, 100, 12);
  Bar(block).MaxPos = 200;
  struct TRow {
    int32_t Position;
    bool Percentage, ShowPosition;
    const char* Caption;
    std::vector<std::string> Fill;
  };
  // Position 25 of 200 is 12.5 percent: the fill ends at 11 + 98 * 0.125 = 23.25 and the caption
  // shows 12%. Positions -5 and 300 are held to the ends of the range. The two flags change the
  // caption and leave the fill alone. An empty Fill means that no Rectangle call is made, not one
  // of zero width.
  const TRow rows[] = {
      {25, true, true, "12%", {"Rectangle(11,20,23.25,32)"}},
      {-5, true, true, "0%", {}},
      {300, true, true, "100%", {"Rectangle(11,20,109,32)"}},
      {25, false, true, "25", {"Rectangle(11,20,23.25,32)"}},
      {25, true, false, "", {"Rectangle(11,20,23.25,32)"}},
  };
  for (const TRow& row : rows) {
    // One bar serves all rows, so each row sets all three values; otherwise a flag from the row
    // before would carry over.
    Bar(block).Position = row.Position;
    Bar(block).ShowPercentage = row.Percentage;
    Bar(block).ShowPosition = row.ShowPosition;
    // Background and frame are RoundRect calls while Rounded is on, so the Rectangle calls are the
    // fill alone. The caption is compared after this paint.
    EXPECT_EQ(Drawn(*block, "Rectangle("), row.Fill) << row.Position;
    EXPECT_EQ(block->FirstCell().Text, row.Caption) << row.Position;
  }
  // An empty range: no division, an empty bar.
  Bar(block).MinPos = 10;
  Bar(block).MaxPos = 10;
  // The last row left ShowPosition off, which would give an empty caption instead of 0%.
  Bar(block).ShowPercentage = true;
  Bar(block).ShowPosition = true;
  EXPECT_TRUE(Drawn(*block, "Rectangle(").empty());
  EXPECT_EQ(block->FirstCell().Text, "0%");
  EXPECT_EQ(Drawn(*block, "RoundRect(").size(), 2u) << "background and frame";
}

// With Rounded off the background, the fill and the frame are all Rectangle calls, so the expected
// list also fixes the order of painting. The default position of 50 out of 100 fills 0 to 50. The
// vertical orientation is set, and the bar is still expected to fill along x.
TEST(LegacyProgressBar, SegmentsOfABarThatIsNotSmooth) {
  testing::TProjectKindScope kind(false);
  auto block = MakeLegacy("TDgrProgressBarOld");
  block->TCustomDiagramBlock::SetBounds(0, 0, 100, 10);
  Bar(block).Smooth = false;
  Bar(block).Rounded = false;
  Bar(block).Orientation = TProgressBarAlignment::_pbVertical;
  std::vector<std::string> expected{"Rectangle(0,0,100,10)", "Rectangle(0,0,50,10)"};
  // The separators are 1 wide and 7 apart, which leaves segments of 6. The last is at 6 + 6 * 7 =
  // 48; the next would be 55, beyond the fill's end at 50.
  for (int x : {6, 13, 20, 27, 34, 41, 48}) expected.push_back("Rectangle(" + std::to_string(x) + ",0," +
                                                               std::to_string(x + 1) + ",10)");
  expected.push_back("Rectangle(0,0,100,10)");
  EXPECT_EQ(Drawn(*block, "Rectangle("), expected);
}

TEST(LegacyProgressBar, TextInterfaceParticulars) {
  testing::TProjectKindScope kind(false);
  auto block = MakeLegacy("TDgrProgressBarOld");
  auto& text = As<IQnTextProperty>(*block);
  // The value given to SetMaxLength lands in the shadow's horizontal offset, while GetMaxLength
  // goes on answering 5.
  text.SetMaxLength(9);
  EXPECT_EQ(text.GetMaxLength(), 5);
  EXPECT_EQ(block->Shadow.HOffset, 9);
  // The bar has no alignment of its own: setting one leaves _taNoAlignmentObject in place.
  text.SetTextAlign(TTextAlignment::_taLeft);
  EXPECT_EQ(block->TextAlign, TTextAlignment::_taNoAlignmentObject);
  text.SetCaption("1\r\n2");
  EXPECT_EQ(block->FirstCell().Text, "1\r\n2");
  EXPECT_THROW(As<IQnEventProperties>(*block), std::logic_error);
  auto& corner = As<IQnCornerRadiusProperty>(*block);
  corner.SetRounded(false);
  EXPECT_FALSE(block->LegacyValues().Control.Rounded);
}

TEST(LegacyProgressBar, EveBarTrackAndFill) {
  auto block = MakeLegacy("TDgrEveProgressBarOld");
  ASSERT_NE(block, nullptr);
  auto& bar = dynamic_cast<TDgrEveProgressBarOld&>(*block);
  EXPECT_EQ(bar.Width(), 100);
  EXPECT_EQ(bar.Height(), 8);
  EXPECT_EQ(bar.Range, 100);
  EXPECT_EQ(bar.Color, 0x472901);
  EXPECT_EQ(bar.BackColor, 0xD17802);
  EXPECT_FALSE(bar.Flat);
  bar.TCustomDiagramBlock::SetBounds(10, 20, 100, 8);
  // The bar's width is 100 and so is Range. A small value is drawn as a dot 6 across, larger ones
  // as a rounded bar starting at 11.
  const std::pair<double, const char*> fills[] = {
      {5, "Ellipse(11,21,17,27)"},
      {50, "RoundRect(11,20.5,63.5,27.5,8,8)"},
      {98, "RoundRect(11,20.5,107.5,27.5,8,8)"},
  };
  for (const auto& [value, fill] : fills) {
    bar.Value = value;
    // The fill is an ellipse or a rounded rectangle depending on the value, so both kinds of call
    // are gathered before counting and searching.
    std::vector<std::string> shapes = Drawn(bar, "RoundRect(");
    const std::vector<std::string> dots = Drawn(bar, "Ellipse(");
    shapes.insert(shapes.end(), dots.begin(), dots.end());
    EXPECT_EQ(shapes.size(), 4u) << value << ": three track layers and the fill";
    EXPECT_NE(std::find(shapes.begin(), shapes.end(), fill), shapes.end()) << value;
  }
  // Range 0: the empty track, nothing divided.
  bar.Range = 0;
  // With Flat on, one rounded rectangle over the full bounds replaces the three track layers; the
  // radii of 8 equal the height.
  bar.Flat = true;
  EXPECT_EQ(Drawn(bar, "RoundRect("), (std::vector<std::string>{"RoundRect(10,20,110,28,8,8)"}));
  EXPECT_TRUE(Drawn(bar, "Ellipse(").empty());
  bar.TCustomDiagramBlock::SetBounds(10, 20, 100, 40);
  // Called for the paint alone, its result dropped: afterwards the minimum width is expected to
  // equal the new height of 40.
  Drawn(bar, "");
  EXPECT_EQ(bar.MinWidth, 40);
  EXPECT_EQ(As<IQnRangeProperty>(bar).GetRange(), 0);
  // The value is stored as given even though Range is 0: no limit is applied on setting.
  As<IQnValueProperty>(bar).SetValue(12.5);
  EXPECT_EQ(bar.LegacyValues().Eve.Value, 12.5);
}

}  // namespace
}  // namespace vel::designer
