// The legacy widgets' paint, body and text steps on a recording canvas.
#include <gtest/gtest.h>

#include <algorithm>

#include "designer/canvas/RecordingCanvas.h"
#include "designer/legacy/DgrEveButtonOld.h"
#include "designer/legacy/tests/LegacyTestSupport.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::MakeLegacy;

// Matches the start of the recorded call, so a caller can count an operation by name, as with
// "RoundRect(", or one exact call with its arguments. The bracket keeps out longer names that
// begin alike.
int Count(const std::vector<std::string>& calls, std::string_view prefix) {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [prefix](const std::string& c) { return c.starts_with(prefix); }));
}

// The last brush set before the last rounded rectangle.
std::string LastFill(const std::vector<std::string>& calls) {
  // Follows the newest brush and copies it at each rounded rectangle, so a brush set later, for
  // instance for the caption, does not count. Brush A, RoundRect, Brush B gives A; without a
  // rounded rectangle the result is empty.
  std::string brush;
  std::string last;
  for (const std::string& c : calls) {
    if (c.starts_with("Brush(")) brush = c;
    if (c.starts_with("RoundRect(")) last = brush;
  }
  return last;
}

// The expected value is 50 plus half the transparency: 0 gives 50, 40 gives 70 and 100 gives 100.
TEST(LegacyDrawing, EveButtonDrawsItsLastFillHalfTransparentAtLeast) {
  testing::TFakeCaptionMeasurer measurer;
  const auto button = MakeLegacy("TDgrEveButtonOld");
  for (const auto& [transparency, expected] : {std::pair{0, "Brush(solid,$D17802,50)"},
                                               std::pair{100, "Brush(solid,$D17802,100)"},
                                               std::pair{40, "Brush(solid,$D17802,70)"}}) {
    button->Transparency = transparency;
    // A new canvas for each pass, as the counts below are for a single paint.
    TRecordingCanvas canvas;
    button->Paint(canvas);
    EXPECT_EQ(LastFill(canvas.Calls), expected) << transparency;
    EXPECT_EQ(Count(canvas.Calls, "RoundRect("), 4);
    // The caption in black, then in its own colour.
    EXPECT_EQ(Count(canvas.Calls, "TextRect("), 2);
  }
}

// Flat leaves out the extra layers and the black copy of the caption. Its fill has transparency 0,
// so the lower limit of 50 does not apply to it.
TEST(LegacyDrawing, FlatEveButtonDrawsOneRoundedRectangleAndOneCaption) {
  testing::TFakeCaptionMeasurer measurer;
  const auto button = MakeLegacy("TDgrEveButtonOld");
  button->Flat = true;
  TRecordingCanvas canvas;
  button->Paint(canvas);
  EXPECT_EQ(Count(canvas.Calls, "RoundRect("), 1);
  EXPECT_EQ(Count(canvas.Calls, "TextRect("), 1);
  EXPECT_EQ(LastFill(canvas.Calls), "Brush(solid,$D17802,0)");
  // No outline.
  EXPECT_EQ(Count(canvas.Calls, "Pen($FFFFFF,0,psSolid,100)"), 1);
}

TEST(LegacyDrawing, EveButtonWithAFontThatDoesNotScaleWritesPlainTextAndReturnsToGdiPlus) {
  testing::TFakeCaptionMeasurer measurer;
  const auto button = MakeLegacy("TDgrEveButtonOld");
  button->FirstCell().Font.Name = "Terminal";
  TRecordingCanvas canvas;
  button->Paint(canvas);
  EXPECT_EQ(Count(canvas.Calls, "TextOut("), 2);
  // The text step turns GDI+ drawing off for such a font and must turn it on again; left off,
  // OutlinePolygon would also start to return points.
  EXPECT_TRUE(button->DrawsWithGdiPlus());
}

// Right, left, bottom, top and middle have a counterpart in the cell; _taNone, _tavNone and
// _taCenterX have none and leave the cell as it was.
TEST(LegacyDrawing, AlignmentStepCopiesOnlyPlainAlignments) {
  testing::TFakeCaptionMeasurer measurer;
  const auto button = MakeLegacy("TDgrButtonOld");
  TTextCell& cell = button->FirstCell();
  const struct {
    TTextAlignment Horz;
    TTextAlignmentVertical Vert;
    THorzAlign Cell;
    TVertAlign CellVert;
  } rows[] = {
      {TTextAlignment::_taRight, TTextAlignmentVertical::_tavBottom, THorzAlign::taRightJustify, TVertAlign::vaBottom},
      {TTextAlignment::_taNone, TTextAlignmentVertical::_tavNone, THorzAlign::taLeftJustify, TVertAlign::vaTop},
      {TTextAlignment::_taCenterX, TTextAlignmentVertical::_tavTop, THorzAlign::taLeftJustify, TVertAlign::vaTop},
      {TTextAlignment::_taLeft, TTextAlignmentVertical::_tavMiddle, THorzAlign::taLeftJustify, TVertAlign::vaCenter},
  };
  for (const auto& row : rows) {
    // Starts each row from left and top, or the second row would still hold the right and bottom
    // of the first.
    cell.Alignment = THorzAlign::taLeftJustify;
    cell.VertAlign = TVertAlign::vaTop;
    button->TextAlign = row.Horz;
    button->TextAlignVertical = row.Vert;
    TRecordingCanvas canvas;
    // The copy is made while painting, not when TextAlign is set.
    button->Paint(canvas);
    EXPECT_EQ(cell.Alignment, row.Cell) << static_cast<int>(row.Horz);
    EXPECT_EQ(cell.VertAlign, row.CellVert) << static_cast<int>(row.Vert);
  }
}

// The sizes are the default ones. The corner arguments of 6 are the diameter for the default
// radius of 3.
TEST(LegacyDrawing, BodiesOfTheShapes) {
  testing::TFakeCaptionMeasurer measurer;
  const std::pair<const char*, const char*> rows[] = {
      {"TDgrBoxOld", "Polygon("},
      {"TDgrBoxRoundOld", "RoundRect(0,0,50,25,6,6)"},
      {"TDgrCircleOld", "Ellipse(0,0,37,37)"},
      {"TDgrButtonRoundOld", "RoundRect(0,0,50,25,6,6)"},
  };
  for (const auto& [className, body] : rows) {
    const auto block = MakeLegacy(className);
    TRecordingCanvas canvas;
    block->Paint(canvas);
    EXPECT_EQ(Count(canvas.Calls, body), 1) << className;
  }
}

TEST(LegacyDrawing, OutlinePolygonWithoutGdiPlus) {
  // The plain block's polygon operation is the block's rectangle.
  const auto eve = MakeLegacy("TDgrEveButtonOld");
  eve->SetBounds(10, 20, 100, 15);
  // No outline is given while the block draws with GDI+.
  EXPECT_TRUE(eve->OutlinePolygon().empty());
  eve->SetDrawsWithGdiPlus(false);
  // Runs from the top left down and round, and repeats the first point to close: 20 + 15 = 35 and
  // 10 + 100 = 110.
  EXPECT_EQ(eve->OutlinePolygon(),
            (std::vector<QPointF>{{10, 20}, {10, 35}, {110, 35}, {110, 20}, {10, 20}}));
  EXPECT_EQ(static_cast<TLegacyCustomBlock&>(*eve).PolygonOperation(), eve->OutlinePolygon());
  const auto box = MakeLegacy("TDgrBoxOld");
  EXPECT_TRUE(box->OutlinePolygon().empty());
  box->SetDrawsWithGdiPlus(false);
  EXPECT_EQ(box->OutlinePolygon(), (std::vector<QPointF>{{0, 0}, {0, 25}, {50, 25}, {50, 0}, {0, 0}}));
  const auto circle = MakeLegacy("TDgrCircleOld");
  circle->SetDrawsWithGdiPlus(false);
  // The curve is made of many points; their exact number is left open.
  EXPECT_GT(circle->OutlinePolygon().size(), 8u);
}

}  // namespace
}  // namespace vel::designer
