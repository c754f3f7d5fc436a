/*
 * Checks the line widget: its default points and pen, changes made through its property
 * interfaces, a save and reload as component text, and the conversion of a legacy line. The line
 * is described by two points, index 0 and 1, and carries a second pen, SelPen, that the pen
 * interface keeps in step with the first in colour and width.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "designer/canvas/RecordingCanvas.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/EventProperties.h"
#include "designer/widgets/DgrLine.h"
#include "designer/widgets/WidgetClasses.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

// Values is public so that a test can change it between two assignments; LegacyValues hands out a
// copy of its state at the time of the call.
class TFixtureLegacyLine final : public IQnLegacyWidget {
 public:
  TLegacyWidgetValues Values;
  std::string LegacyClassName() const override { return "TDgrLineOld"; }
  TLegacyWidgetValues LegacyValues() const override { return Values; }
};

TEST(WidgetLine, NewLineIsBlackFromHundredToHundredFifty) {
  TDgrLine line;
  EXPECT_EQ(line.Point(0), QPointF(100, 100));
  EXPECT_EQ(line.Point(1), QPointF(150, 150));
  EXPECT_EQ(line.Pen.Color, 0);
  EXPECT_EQ(line.Pen.Width, 1);
  EXPECT_EQ(line.Tag, 255);
  EXPECT_TRUE(line.Visible);
  TRecordingCanvas canvas;
  line.Paint(canvas);
  EXPECT_EQ(canvas.Calls, (std::vector<std::string>{"Pen($000000,1,psSolid,0)", "Line(100,100,150,150)"}));
}

TEST(WidgetLine, InterfacesMoveOnePointAndKeepTheSelectionPen) {
  TDgrLine line;
  IQnLinePointsProperty* points = Supports<IQnLinePointsProperty>(&line);
  // Changes one coordinate of one point: the second goes from 150, 150 to 200, 150 and the first
  // stays.
  points->SetSecondLeft(200);
  EXPECT_EQ(line.Point(0), QPointF(100, 100));
  EXPECT_EQ(line.Point(1), QPointF(200, 150));
  points->SetFirstTop(90);
  EXPECT_EQ(points->GetFirstTop(), 90);

  IQnPenProperty* pen = Supports<IQnPenProperty>(&line);
  pen->SetPenColor(0x0000FF);
  pen->SetPenWidth(3);
  EXPECT_EQ(line.SelPen.Color, 0x0000FF);
  EXPECT_EQ(line.SelPen.Width, 3);
  pen->SetPenStyle(TPenStyle::psDash);
  EXPECT_EQ(line.Pen.Style, TPenStyle::psDash);
  EXPECT_EQ(line.SelPen.Style, TPenStyle::psSolid);
  line.SelPen.Color = 0x00FF00;
  // The getter has a side effect: it returns the colour of Pen and also puts it back into SelPen,
  // which was just set to 0x00FF00. The next check therefore depends on this call coming first.
  EXPECT_EQ(pen->GetPenColor(), 0x0000FF);
  EXPECT_EQ(line.SelPen.Color, 0x0000FF);

  Supports<IQnOpacityProperty>(&line)->SetOpacity(60);
  EXPECT_EQ(line.Transparency, 40);
  EXPECT_EQ(Supports<IQnBrushProperty>(&line), nullptr);
  // The line has OnEvent names, which are saved with it, but does not offer them through the event
  // interface.
  EXPECT_EQ(Supports<IQnEventProperties>(&line), nullptr);
}

TEST(WidgetLine, RoundTripsThroughText) {
  TClassRegistry classes;
  RegisterWidgetClasses(classes);
  TDgrLine line;
  line.SetName("Line1");
  line.SetPoint(1, {210, 40});
  line.Static_ = true;
  line.OnEvent[2] = "Line1Click";
  const std::string text = SaveComponentText(line);
  std::unique_ptr<TStreamable> loaded = LoadComponentText(text, classes);
  auto& copy = dynamic_cast<TDgrLine&>(*loaded);
  EXPECT_EQ(copy.Point(0), QPointF(100, 100));
  EXPECT_EQ(copy.Point(1), QPointF(210, 40));
  EXPECT_TRUE(copy.Static_);
  EXPECT_EQ(copy.OnEvent[2], "Line1Click");
  // Saving the copy again has to give the identical text, which covers saved properties that are
  // not compared one by one above.
  EXPECT_EQ(SaveComponentText(copy), text);
}

TEST(WidgetLine, LegacyLineKeepsItsVisibilityInTheFirstTextCell) {
  TFixtureLegacyLine legacy;
  legacy.Values.Name = "Line3";
  legacy.Values.LinePoints = {QPointF(1, 2), QPointF(30, 40)};
  legacy.Values.PenWidth = 2;
  legacy.Values.Tag = 4;
  // This flag alone decides a line's visibility: the vertical shadow offset is 1, which leaves a
  // box visible, and yet the line is hidden.
  legacy.Values.FirstCellDControlAngle = false;
  legacy.Values.ShadowVOffset = 1;
  TDgrLine line;
  line.Assign(legacy);
  EXPECT_FALSE(line.Visible);
  EXPECT_EQ(line.GetName(), "Line3");
  EXPECT_EQ(line.Point(1), QPointF(30, 40));
  EXPECT_EQ(line.Pen.Width, 2);
  EXPECT_EQ(line.Tag, 4);
  // Assigned a second time to the same line, to show that a hidden line becomes visible again.
  legacy.Values.FirstCellDControlAngle = true;
  line.Assign(legacy);
  EXPECT_TRUE(line.Visible);
}

}  // namespace
}  // namespace vel::designer
