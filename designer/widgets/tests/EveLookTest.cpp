/*
 * Checks the drawing helpers shared by EVE widgets: faces with their raised rims, lines,
 * transparency and the polar geometry. A painter is built from a canvas, a transparency and a pen,
 * and the recording canvas keeps its calls in order, so the tests also fix which layer lies on
 * top. The geometry test calls the free functions directly and needs no canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/canvas/DiagramBlock.h"
#include "designer/canvas/RecordingCanvas.h"
#include "designer/widgets/EveLook.h"

namespace vel::designer {
namespace {

// Box takes x, y, width and height, while the recorder prints edges: 10 + 100 and 20 + 8 give the
// 110 and 28 in the expected calls.
const TEveFace EveLookTrack{
    .Shape = TEveShape::esRoundRect, .Box = QRectF(10, 20, 100, 8), .Corner = QSizeF(8, 8)};

// The pen is recorded with width 0 although the one passed in is 2 wide, so a face gets no
// outline.
TEST(EveLook, FlatFillsTheFaceOnceWithoutOutline) {
  TRecordingCanvas canvas;
  TDiagramPen pen;
  pen.Width = 2;
  TEvePainter painter(canvas, 0, pen);
  painter.FillFace(EveLookTrack, EveFaceColor, true, EveRimBlackExtended);
  EXPECT_EQ(canvas.Calls, (std::vector<std::string>{"Pen($000000,0,psSolid,100)", "Brush(solid,$D17802,0)",
                                                    "RoundRect(10,20,110,28,8,8)"}));
}

TEST(EveLook, RaisedFillsTwoRimsThenTheFace) {
  struct TCase {
    TEveRim Rim;
    std::vector<std::string> Fills;
  };
  const std::vector<TCase> cases{
      {EveRimBlackExtended,
       {"Brush(solid,$000000,0)", "RoundRect(9.5,19.5,110,28,8,8)", "Brush(solid,$FFFFFF,0)",
        "RoundRect(10,20,110.5,28.5,8,8)", "Brush(solid,$D17802,0)", "RoundRect(10,20,110,28,8,8)"}},
      {EveRimWhiteMoved,
       {"Brush(solid,$FFFFFF,0)", "RoundRect(9.5,19.5,109.5,27.5,8,8)", "Brush(solid,$000000,0)",
        "RoundRect(10.5,20.5,110.5,28.5,8,8)", "Brush(solid,$D17802,0)", "RoundRect(10,20,110,28,8,8)"}},
  };
  for (const TCase& c : cases) {
    TRecordingCanvas canvas;
    TEvePainter painter(canvas, 0, TDiagramPen());
    painter.FillFace(EveLookTrack, EveFaceColor, false, c.Rim);
    // Drops the leading pen call, so that only the fills are compared.
    canvas.Calls.erase(canvas.Calls.begin());
    EXPECT_EQ(canvas.Calls, c.Fills);
  }
}

TEST(EveLook, TransparencyReachesEveryFillAndLine) {
  TRecordingCanvas canvas;
  TDiagramPen pen;
  pen.Width = 3;
  pen.Color = 0x0000FF;
  TEvePainter painter(canvas, 100, pen);
  painter.FillFace(EveLookTrack, EveFaceColor, false, EveRimBlackExtended);
  // The line brings its own width 2 and colour, which replace the 3 and 0x0000FF of the painter's
  // pen.
  painter.Line({0, 0}, {5, 5}, 2, 0x00FF00);
  for (const std::string& call : canvas.Calls)
    if (call.starts_with("Brush") || call.starts_with("Pen")) {
      EXPECT_TRUE(call.ends_with(",100)")) << call;
    }
  EXPECT_NE(std::find(canvas.Calls.begin(), canvas.Calls.end(), "Pen($00FF00,2,psSolid,100)"),
            canvas.Calls.end());
  // A clear pen hides lines also on an opaque widget.
  pen.Style = TPenStyle::psClear;
  TEvePainter clear(canvas, 0, pen);
  EXPECT_EQ(clear.LinePen().Transparency, 100);
}

TEST(EveLook, GeometryRunsClockwiseFromUpAndRoundsHalvesToEven) {
  const QPointF c(50, 50);
  // Angle 90 lies to the right and 0 lies up, where y is smaller because it grows downwards: 50 -
  // 10 = 40.
  EXPECT_NEAR(EvePointAt(c, 10, 90).x(), 60, 1e-9);
  EXPECT_NEAR(EvePointAt(c, 10, 90).y(), 50, 1e-9);
  EXPECT_NEAR(EvePointAt(c, 10, 0).y(), 40, 1e-9);
  EXPECT_NEAR(EvePointAt(c, 10, 180).y(), 60, 1e-9);
  // Offsets of 2.5 and -3.5 round to 2 and -4.
  EXPECT_EQ(EveRoundedPointAt(c, 2.5, 90).x(), 52);
  EXPECT_EQ(EveRoundedPointAt(c, 3.5, 180).y(), 54);
  EXPECT_EQ(EveRound(3.5), 4);
  EXPECT_EQ(EveRound(-2.5), -2);
  // Half of 64, the shorter side here; SetEveRadius goes the other way and makes both sides twice
  // the radius.
  EXPECT_DOUBLE_EQ(EveRadius(128, 64), 32);
  TDiagramBlock block;
  SetEveRadius(block, 40);
  EXPECT_EQ(block.Width(), 80);
  EXPECT_EQ(block.Height(), 80);
}

}  // namespace
}  // namespace vel::designer
