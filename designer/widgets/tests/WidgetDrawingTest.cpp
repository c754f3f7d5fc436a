/*
 * Paints box, rounded box and circle widgets into a recording canvas and compares the text of the
 * calls they make, so fills, pens and shapes are checked without pixels. DrawCalls uses a new
 * canvas for each paint, and HasCall looks for one exact call among those recorded. Each test
 * opens a TProjectKindScope before it creates a widget, because the same box fills with a gradient
 * in a TFT-library project and with a solid colour in an EVE one. The press test also sends mouse
 * events through a diagram.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "designer/canvas/RecordingCanvas.h"
#include "designer/canvas/tests/DiagramFixture.h"
#include "designer/widgets/DgrBox.h"
#include "designer/widgets/DgrBoxRound.h"
#include "designer/widgets/DgrCircle.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::TProjectKindScope;

std::vector<std::string> DrawCalls(TDiagramControl& widget) {
  TRecordingCanvas canvas;
  widget.Paint(canvas);
  return canvas.Calls;
}

bool HasCall(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(WidgetDrawing, BoxFillsItsColourGradientOrNothing) {
  TProjectKindScope kind(false);
  TDgrBox box;
  // SetBounds takes a width and a height, while the recorded rectangle gives right and bottom: 10
  // + 50 = 60 and 20 + 25 = 45.
  box.SetBounds(10, 20, 50, 25);
  // A TFT-library box shows its gradient from white to silver.
  EXPECT_EQ(DrawCalls(box), (std::vector<std::string>{"Save()", "Pen($000000,1,psSolid,0)",
                                                      "Brush(gradient,$FFFFFF,$C0C0C0,gdTopBottom,0)",
                                                      "Rectangle(10,20,60,45)", "Restore()"}));
  box.FillGradient.Direction = TGradientKind::grLeftRight;
  EXPECT_TRUE(HasCall(DrawCalls(box), "Brush(gradient,$FFFFFF,$C0C0C0,gdLeftRight,0)"));
  // A gradient without direction fills solid.
  box.FillGradient.Direction = TGradientKind::grNone;
  EXPECT_TRUE(HasCall(DrawCalls(box), "Brush(solid,$C0C0C0,0)"));
  // One transparency value reaches both the brush and the pen, as the last number of their calls.
  box.Transparency = 40;
  box.FillGradient.Visible = false;
  EXPECT_TRUE(HasCall(DrawCalls(box), "Brush(solid,$C0C0C0,40)"));
  EXPECT_TRUE(HasCall(DrawCalls(box), "Pen($000000,1,psSolid,40)"));
  box.SetTransparent(true);
  // The clear brush is recorded with 0, although the transparency of 40 is still set.
  EXPECT_TRUE(HasCall(DrawCalls(box), "Brush(clear,$FFFFFF,0)"));
}

TEST(WidgetDrawing, ClearPenStrokesNothing) {
  TProjectKindScope kind(false);
  TDgrBoxRound round;
  Supports<IQnPenProperty>(&round)->SetPenStyle(TPenStyle::psClear);
  // A clear pen is recorded with 100 as its last number, where the solid pen of the box above has
  // 0.
  EXPECT_TRUE(HasCall(DrawCalls(round), "Pen($000000,1,psClear,100)"));
}

TEST(WidgetDrawing, RoundedBoxAndCircleDrawTheirShapes) {
  TProjectKindScope kind(true);
  TDgrBoxRound round;
  round.SetBounds(0, 0, 60, 30);
  round.SetCornerRadius(6);
  const std::vector<std::string> calls = DrawCalls(round);
  // The canvas gets the full width and height of the corner ellipse, so radius 6 becomes 12, 12.
  EXPECT_TRUE(HasCall(calls, "RoundRect(0,0,60,30,12,12)"));
  // The EVE rounded box has no gradient: it fills its colour.
  EXPECT_TRUE(HasCall(calls, "Brush(solid,$C0C0C0,0)"));

  TDgrCircle circle;
  circle.SetRadius(10);
  EXPECT_TRUE(HasCall(DrawCalls(circle), "Ellipse(0,0,20,20)"));
}

TEST(WidgetDrawing, TransparentRoundedBoxWithGradientDrawsNoFill) {
  TProjectKindScope kind(false);
  TDgrBoxRound round;
  // Without a visible gradient at the start, finding no gradient brush below would prove nothing.
  ASSERT_TRUE(round.FillGradient.Visible);
  round.SetTransparent(true);
  const std::vector<std::string> calls = DrawCalls(round);
  EXPECT_TRUE(HasCall(calls, "Brush(clear,$FFFFFF,0)"));
  EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                           [](const std::string& c) { return c.starts_with("Brush(gradient"); }));
}

TEST(WidgetDrawing, PressedSelectedBoxFillsItsPressColour) {
  TProjectKindScope kind(true);
  std::unique_ptr<TatDiagram> diagram = testing::ShownDiagram();
  // The diagram takes ownership of the box; the raw pointer is usable for as long as the diagram
  // lives.
  auto* box = static_cast<TDgrBox*>(diagram->AddObject(std::make_unique<TDgrBox>()));
  box->SetBounds(40, 40, 50, 25);
  auto* clear = static_cast<TDgrBox*>(diagram->AddObject(std::make_unique<TDgrBox>()));
  clear->SetBounds(140, 40, 50, 25);
  clear->SetTransparent(true);
  EXPECT_TRUE(HasCall(DrawCalls(*box), "Brush(solid,$C0C0C0,0)"));

  diagram->Select(box);
  // The point (60,50) lies inside the box, which spans 40 to 90 by 40 to 65.
  testing::SendMouse(*diagram, QEvent::MouseButtonPress, QPointF(60, 50));
  ASSERT_TRUE(diagram->Pressed());
  EXPECT_TRUE(HasCall(DrawCalls(*box), "Brush(solid,$E2E2E2,0)"));
  testing::SendMouse(*diagram, QEvent::MouseButtonRelease, QPointF(60, 50));
  EXPECT_TRUE(HasCall(DrawCalls(*box), "Brush(solid,$C0C0C0,0)"));

  // Ctrl held: no pressed look.
  testing::SendMouse(*diagram, QEvent::MouseButtonPress, QPointF(60, 50), Qt::ControlModifier);
  EXPECT_FALSE(HasCall(DrawCalls(*box), "Brush(solid,$E2E2E2,0)"));
  testing::SendMouse(*diagram, QEvent::MouseButtonRelease, QPointF(60, 50), Qt::ControlModifier);

  // A transparent box shows no fill, pressed or not.
  diagram->Select(clear);
  testing::SendMouse(*diagram, QEvent::MouseButtonPress, QPointF(160, 50));
  EXPECT_TRUE(HasCall(DrawCalls(*clear), "Brush(clear,$FFFFFF,0)"));
  testing::SendMouse(*diagram, QEvent::MouseButtonRelease, QPointF(160, 50));
}

}  // namespace
}  // namespace vel::designer
