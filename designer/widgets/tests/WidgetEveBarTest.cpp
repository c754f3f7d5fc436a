/*
 * Checks the geometry and colours of the EVE slider, scroll bar and progress bar by painting them
 * into a recording canvas and reading back the call texts. EveBarHas asks whether a call was made
 * at all, and FilledIn pairs a brush with the call right after it, which ties a colour to its
 * shape. Several tests change one widget step by step and paint it again, so later expectations
 * depend on the settings made before them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "designer/canvas/Diagram.h"
#include "designer/canvas/RecordingCanvas.h"
#include "designer/canvas/tests/DiagramFixture.h"
#include "designer/widgets/DgrEveProgressBar.h"
#include "designer/widgets/DgrScrollBar.h"
#include "designer/widgets/DgrSlider.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

std::vector<std::string> EveBarCalls(TDiagramControl& widget) {
  TRecordingCanvas canvas;
  widget.Paint(canvas);
  return canvas.Calls;
}

bool EveBarHas(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The call after the brush of the colour.
std::string FilledIn(const std::vector<std::string>& calls, const std::string& brush) {
  // Finds the first brush with this text, so a second fill in the same colour goes unnoticed. An
  // absent brush gives the empty string, which a test can expect as proof that nothing was filled.
  const auto it = std::find(calls.begin(), calls.end(), brush);
  return it == calls.end() || it + 1 == calls.end() ? "" : *(it + 1);
}

TEST(WidgetEveSlider, FillsToTheValueAndCentresTheThumbThere) {
  TDgrEveSlider slider;
  slider.SetBounds(10, 20, 100, 8);
  slider.SetValue(50);
  const std::vector<std::string> calls = EveBarCalls(slider);
  // Skips the first two calls and compares the next three brush and shape pairs: a black rim
  // reaching half a unit beyond the left and top, a white rim reaching half a unit beyond the
  // right and bottom, then the track that covers all but those edges.
  EXPECT_EQ(std::vector<std::string>(calls.begin() + 2, calls.begin() + 8),
            (std::vector<std::string>{"Brush(solid,$000000,0)", "RoundRect(9.5,19.5,110,28,8,8)",
                                      "Brush(solid,$FFFFFF,0)", "RoundRect(10,20,110.5,28.5,8,8)",
                                      "Brush(solid,$D17802,0)", "RoundRect(10,20,110,28,8,8)"}));
  // Value 50 fills half of the 100 wide track, from 10 to 60. The thumb is centred on that end: 60
  // - 8 = 52 and 60 + 8 = 68.
  EXPECT_EQ(FilledIn(calls, "Brush(solid,$472901,0)"), "RoundRect(10,20,60,28,8,8)");
  // A white thumb of diameter 16 over its two rims.
  EXPECT_TRUE(EveBarHas(calls, "Ellipse(51.5,15.5,68,32)"));
  EXPECT_TRUE(EveBarHas(calls, "Ellipse(52,16,68.5,32.5)"));
  // Counting from the end shows that the white thumb is the last shape painted, on top of its
  // rims.
  EXPECT_EQ(calls[calls.size() - 2], "Ellipse(52,16,68,32)");
  EXPECT_EQ(calls[calls.size() - 3], "Brush(solid,$FFFFFF,0)");

  slider.SetFlat(true);
  const std::vector<std::string> flat = EveBarCalls(slider);
  EXPECT_FALSE(EveBarHas(flat, "RoundRect(9.5,19.5,110,28,8,8)"));
  EXPECT_FALSE(EveBarHas(flat, "Ellipse(51.5,15.5,68,32)"));

  // A zero range draws the track alone.
  slider.SetRange(0);
  const std::vector<std::string> empty = EveBarCalls(slider);
  EXPECT_TRUE(EveBarHas(empty, "RoundRect(10,20,110,28,8,8)"));
  // The slider is still flat here, so no rims add to the count and the one rounded rectangle is
  // the track.
  EXPECT_EQ(
      std::count_if(empty.begin(), empty.end(), [](const std::string& c) { return c.starts_with("Round"); }),
      1);
  EXPECT_FALSE(EveBarHas(empty, "Ellipse(52,16,68,32)"));
}

TEST(WidgetEveSlider, TallerThanWideIsTurnedWithoutChangingItsSize) {
  TDgrEveSlider slider;
  slider.SetBounds(10, 20, 8, 100);
  slider.SetValue(25);
  const std::vector<std::string> calls = EveBarCalls(slider);
  // The bar is drawn lying down, 100 by 8, and turned about the centre of its first 8 by 8 square:
  // 10 + 4 = 14 and 20 + 4 = 24. The corner (110,28) then lands on (10,120), inside the upright
  // bounds.
  EXPECT_TRUE(EveBarHas(calls, "Rotate(90,14,24)"));
  EXPECT_EQ(FilledIn(calls, "Brush(solid,$472901,0)"), "RoundRect(10,20,35,28,8,8)");
  EXPECT_EQ(slider.Width(), 8);
  EXPECT_EQ(slider.Height(), 100);
  // Equal sides are not turned; the height must exceed the width.
  slider.SetBounds(10, 20, 50, 50);
  const std::vector<std::string> square = EveBarCalls(slider);
  EXPECT_TRUE(std::none_of(square.begin(), square.end(),
                           [](const std::string& c) { return c.starts_with("Rotate"); }));
}

TEST(WidgetEveScrollBar, ThumbStartsAtTheValueWithCornersOfItsLengthAtMost) {
  TDgrEveScrollBar bar;
  bar.SetBounds(10, 20, 100, 8);
  bar.SetValue(30);
  EXPECT_EQ(bar.Size, 40);
  std::vector<std::string> calls = EveBarCalls(bar);
  // The thumb runs from 10 + 30 = 40 over the default size of 40 to 80.
  EXPECT_EQ(calls[calls.size() - 2], "RoundRect(40,20,80,28,8,8)");
  EXPECT_TRUE(EveBarHas(calls, "RoundRect(39.5,19.5,80,28,8,8)"));
  bar.SetSize(5);
  calls = EveBarCalls(bar);
  // A thumb 5 long cannot hold corners of 8, so they shrink to 5.
  EXPECT_EQ(calls[calls.size() - 2], "RoundRect(40,20,45,28,5,5)");
  // Flat is stored and shown at the next paint.
  Supports<IQnFlatProperty>(&bar)->SetFlat(true);
  EXPECT_TRUE(bar.Flat);
  EXPECT_FALSE(EveBarHas(EveBarCalls(bar), "RoundRect(39.5,19.5,45,28,5,5)"));
}

TEST(WidgetEveSlider, PressedShowsOnlyTheTrackInPressColor) {
  testing::TProjectKindScope kind(true);
  std::unique_ptr<TatDiagram> diagram = testing::ShownDiagram();
  auto* slider = static_cast<TDgrEveSlider*>(diagram->AddObject(std::make_unique<TDgrEveSlider>()));
  slider->SetBounds(40, 40, 100, 8);
  slider->SetValue(50);
  diagram->Select(slider);
  testing::SendMouse(*diagram, QEvent::MouseButtonPress, QPointF(60, 44));
  ASSERT_TRUE(diagram->Pressed());
  const std::vector<std::string> calls = EveBarCalls(*slider);
  EXPECT_EQ(FilledIn(calls, "Brush(solid,$FEC67A,0)"), "RoundRect(40,40,140,48,8,8)");
  EXPECT_FALSE(EveBarHas(calls, "Brush(solid,$D17802,0)"));
  // The press leaves the value at 50: the filled part still ends at 40 + 50 = 90 and keeps its own
  // colour.
  EXPECT_EQ(FilledIn(calls, "Brush(solid,$472901,0)"), "RoundRect(40,40,90,48,8,8)");
  testing::SendMouse(*diagram, QEvent::MouseButtonRelease, QPointF(60, 44));
}

TEST(WidgetEveSlider, DefaultsAndOpacity) {
  TDgrEveSlider slider;
  EXPECT_EQ(slider.Tag, 255);
  EXPECT_EQ(slider.Color, EveDarkColor);
  EXPECT_EQ(slider.BackColor, EveFaceColor);
  EXPECT_EQ(slider.PressColor, EveLightColor);
  EXPECT_EQ(slider.Sound[0], "None");
  EXPECT_TRUE(slider.ObjectProperties.Contains(TObjectProperty::_opThumbColor));
  EXPECT_TRUE(slider.ObjectProperties.Contains(TObjectProperty::_opTonePress));
  EXPECT_FALSE(slider.ObjectProperties.Contains(TObjectProperty::_opSize));
  TDgrEveScrollBar bar;
  EXPECT_EQ(bar.Color, 0xFFFFFFu);
  EXPECT_TRUE(bar.ObjectProperties.Contains(TObjectProperty::_opSize));
  bar.SetOpacity(0);
  for (const std::string& call : EveBarCalls(bar))
    if (call.starts_with("Brush") || call.starts_with("Pen")) {
      // Opacity and the recorded transparency run in opposite directions, so opacity 0 must appear
      // as 100.
      EXPECT_TRUE(call.ends_with(",100)")) << call;
    }
}

TEST(WidgetEveProgressBar, DotAtZeroAndBarEndingInsideTheTrack) {
  TDgrEveProgressBar bar;
  bar.SetBounds(10, 20, 100, 8);
  EXPECT_EQ(bar.Value, 0);
  std::vector<std::string> calls = EveBarCalls(bar);
  // At value 0 the dot is a circle one unit inside the track: 8 - 2 = 6 across.
  EXPECT_EQ(FilledIn(calls, "Brush(solid,$472901,0)"), "Ellipse(11,21,17,27)");
  EXPECT_TRUE(EveBarHas(calls, "RoundRect(9.5,19.5,110,28,8,8)"));
  bar.SetValue(50);
  EXPECT_EQ(FilledIn(EveBarCalls(bar), "Brush(solid,$472901,0)"), "RoundRect(11,20.5,63.5,27.5,8,8)");
  bar.SetValue(100);
  // The second half of the range moves the right end by 46, from 63.5 to 109.5, and not by 50 as
  // in the slider. A full bar stops half a unit before the track's edge at 110.
  EXPECT_EQ(FilledIn(EveBarCalls(bar), "Brush(solid,$472901,0)"), "RoundRect(11,20.5,109.5,27.5,8,8)");
  bar.SetFlat(true);
  calls = EveBarCalls(bar);
  EXPECT_FALSE(EveBarHas(calls, "RoundRect(9.5,19.5,110,28,8,8)"));
  bar.SetRange(0);
  EXPECT_EQ(FilledIn(EveBarCalls(bar), "Brush(solid,$472901,0)"), "");
  // Never narrower than high.
  bar.SetBounds(10, 20, 20, 30);
  // LayOut enforces the minimum width: it raises 20 to the height of 30.
  bar.LayOut();
  EXPECT_EQ(bar.Width(), 30);
}

}  // namespace
}  // namespace vel::designer
