/*
 * Checks a polygon and an audio object, two widgets that depart from the usual pattern. The
 * polygon starts hidden and with an empty inspector set, yet it still paints, answers hit tests
 * and offers property interfaces, while the audio object is a fixed icon that offers none. Both
 * are also saved to text and loaded again through a registry filled beforehand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "designer/canvas/RecordingCanvas.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/widgets/DgrAudio.h"
#include "designer/widgets/DgrPolygon.h"
#include "designer/widgets/WidgetClasses.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::TProjectKindScope;

TEST(WidgetPolygon, NewPolygonIsAnOctagonWithoutInspectorRows) {
  TProjectKindScope kind(false);
  TDgrPolygon polygon;
  EXPECT_EQ(polygon.BoundsRect(), QRectF(0, 0, 100, 100));
  EXPECT_FALSE(polygon.Visible);
  EXPECT_EQ(polygon.ObjectProperties, TObjectProperties());
  EXPECT_EQ(polygon.Shadow.Color, 0xE2E2E2);
  EXPECT_TRUE(polygon.FillGradient.Visible);
  // The octagon cuts a quarter of each side off the corners: 40 / 4 = 10 across and 80 / 4 = 20
  // down. The points therefore use x 10, 20, 40, 50 and y 10, 30, 70, 90.
  polygon.SetBounds(10, 10, 40, 80);
  TRecordingCanvas canvas;
  polygon.Paint(canvas);
  EXPECT_EQ(canvas.Calls,
            (std::vector<std::string>{
                "Save()", "Pen($000000,2,psSolid,0)", "Brush(gradient,$FFFFFF,$C0C0C0,gdTopBottom,0)",
                "Polygon(10,30,10,70,20,90,40,90,50,70,50,30,40,10,20,10)", "Restore()"}));
  // This point is inside the bounds but in the cut corner, so the test has to follow the outline.
  EXPECT_FALSE(polygon.HitTest(QPointF(11, 12)));
  EXPECT_TRUE(polygon.HitTest(QPointF(30, 50)));

  // The inner scope takes over from the TFT one for the polygon built next.
  TProjectKindScope eve(true);
  EXPECT_FALSE(TDgrPolygon().FillGradient.Visible);
}

TEST(WidgetPolygon, PressColourIsTheShadowColour) {
  TProjectKindScope kind(false);
  TDgrPolygon polygon;
  IQnBrushProperty* brush = Supports<IQnBrushProperty>(&polygon);
  brush->SetPressColor(0x123456);
  EXPECT_EQ(polygon.Shadow.Color, 0x123456);
  EXPECT_EQ(brush->GetPressColor(), 0x123456);
  brush->SetPressColorEnabled(true);
  EXPECT_TRUE(polygon.PressColorEnabled);
  EXPECT_FALSE(brush->GetPressColorEnabled());
  // The gradient switch acts on FillGradient.Visible, which is separate from the polygon's own
  // Visible.
  brush->SetGradientEnabled(false);
  EXPECT_FALSE(polygon.FillGradient.Visible);
  EXPECT_FALSE(polygon.Visible);
  EXPECT_NE(Supports<IQnBoundsProperty>(&polygon), nullptr);

  TClassRegistry classes;
  RegisterWidgetClasses(classes);
  polygon.SetName("Polygon1");
  const std::string text = SaveComponentText(polygon);
  std::unique_ptr<TStreamable> loaded = LoadComponentText(text, classes);
  EXPECT_EQ(dynamic_cast<TDgrPolygon&>(*loaded).Shadow.Color, 0x123456);
  EXPECT_EQ(SaveComponentText(*loaded), text);
}

TEST(WidgetAudio, AudioObjectIsAFixedIconWithABuffer) {
  TDgrAudio audio;
  EXPECT_EQ(audio.BoundsRect(), QRectF(0, 0, 30, 30));
  EXPECT_EQ(audio.BufferSize, 5000);
  EXPECT_EQ(audio.Tag, 0);
  EXPECT_TRUE(audio.Restrictions.Contains(TRestriction::crNoResize));
  EXPECT_TRUE(audio.HiddenHandles.Contains(TBlockHandle::bhBottomRight));
  EXPECT_EQ(audio.Picture.size(), QSize(30, 30));
  // Casting through the base pointer asks the object at run time; null means no property interface
  // can be reached from it.
  EXPECT_EQ(dynamic_cast<IInterface*>(static_cast<TDiagramControl*>(&audio)), nullptr);
  TRecordingCanvas canvas;
  audio.SetBounds(5, 6, 30, 30);
  audio.Paint(canvas);
  EXPECT_EQ(canvas.Calls, (std::vector<std::string>{"Picture(5,6,35,36,30x30)"}));

  TClassRegistry classes;
  RegisterWidgetClasses(classes);
  audio.SetName("Audio1");
  audio.BufferSize = 1024;
  const std::string text = SaveComponentText(audio);
  // A Tag of 0 is left out of the text.
  EXPECT_EQ(text.find("Tag ="), std::string::npos);
  std::unique_ptr<TStreamable> loaded = LoadComponentText(text, classes);
  // A new audio object has 5000, so 1024 must have come from the text.
  EXPECT_EQ(dynamic_cast<TDgrAudio&>(*loaded).BufferSize, 1024);
}

}  // namespace
}  // namespace vel::designer
