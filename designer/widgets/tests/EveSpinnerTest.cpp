/*
 * Checks the EVE spinner, whose size comes from the height of the active project's board and from
 * its scale. Layout reads that height into DispHeight and computes the bounds, so it has to run
 * before painting. A scope object installs a project with a 480 x 272 board; where a test needs a
 * spinner without a board, the project kind scope is used instead. The styles are checked by the
 * position of single calls in the recorded list, so an added or dropped pen or brush call shifts
 * the expected indexes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "designer/canvas/RecordingCanvas.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/tests/HardwareFixture.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/widgets/DgrEveSpinner.h"
#include "designer/widgets/WidgetClasses.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

// While it lives, the active project is a designer project on a 480 x 272 board of a folder of
// small controller catalogues.
class TSpinnerBoardScope {
 public:
  // FPrevious is the last member, so the project already exists when the source that points to it
  // is installed. The source captures this, which is why the class cannot be copied.
  TSpinnerBoardScope() : FPrevious(SetActiveProjectSource([this] { return &FProject; })) {
    FProject.Board().SetSize("480x272");
  }
  // Puts the earlier source back before the members are destroyed, so no caller can reach a dead
  // project.
  ~TSpinnerBoardScope() { SetActiveProjectSource(FPrevious); }
  TSpinnerBoardScope(const TSpinnerBoardScope&) = delete;
  TSpinnerBoardScope& operator=(const TSpinnerBoardScope&) = delete;

 private:
  testing::THardwareFolder FFolder;
  TProjectVistel FProject;
  TActiveProjectSource FPrevious;
};

// Lays out first, because a changed style, scale or board only reaches the bounds there.
std::vector<std::string> SpinnerCalls(TDgrEveSpinner& spinner) {
  TRecordingCanvas canvas;
  spinner.LayOut();
  spinner.Paint(canvas);
  return canvas.Calls;
}

TEST(EveSpinner, SizeFollowsTheBoardAndTheScale) {
  TSpinnerBoardScope board;
  TDgrEveSpinner spinner;
  struct TScaleCase {
    TSpinnerScale Scale;
    double Side;
  };
  for (const TScaleCase& c :
       {TScaleCase{TSpinnerScale::_scNone, 68}, TScaleCase{TSpinnerScale::_scHalf_Screen, 136},
        TScaleCase{TSpinnerScale::_scFull_Screen, 272}}) {
    spinner.SetScale(c.Scale);
    spinner.LayOut();
    EXPECT_EQ(spinner.DispHeight, 272);
    EXPECT_EQ(spinner.BoundsRect(), QRectF(0, 0, c.Side, c.Side));
  }
  // The bounds interface sizes it until the next layout.
  Supports<IQnBoundsProperty>(static_cast<IQnSpinnerProperty*>(&spinner))->SetWidth(10);
  EXPECT_EQ(spinner.Width(), 10);
  // Layout computes the size anew from board and scale, which are still full screen from the loop,
  // so the width of 10 is lost.
  spinner.LayOut();
  EXPECT_EQ(spinner.Width(), 272);
}

TEST(EveSpinner, EachStyleDrawsItsDots) {
  TSpinnerBoardScope board;
  TDgrEveSpinner spinner;
  std::vector<std::string> calls = SpinnerCalls(spinner);
  // Eight dots of radius 8.5 on a circle of 25.5; the left one bright, the others faint.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.starts_with("Ellipse("); }),
            8);
  EXPECT_EQ(calls[1], "Pen($000000,0,psClear,100)");
  // Dots run clockwise from the top, each with a brush call and an ellipse call, so dot k is at
  // index 3 + 2k. The bright left one is dot 6, at 6 * 45 = 270 degrees.
  EXPECT_EQ(calls[2], "Brush(solid,$D17802,70)");
  EXPECT_EQ(calls[3], "Ellipse(25.5,0,42.5,17)");
  EXPECT_EQ(calls[14], "Brush(solid,$D17802,0)");
  EXPECT_EQ(calls[15], "Ellipse(0,25.5,17,42.5)");

  spinner.SetStyle(TSpinnerStyle::_ssLineDots);
  calls = SpinnerCalls(spinner);
  // Five dots of 17 with four gaps of 1.7 make 85 + 6.8 = 91.8, and each dot starts 18.7 after the
  // one before.
  EXPECT_NEAR(spinner.Width(), 91.8, 1e-9);
  EXPECT_EQ(spinner.Height(), 17);
  EXPECT_EQ(calls[3], "Ellipse(0,0,17,17)");
  // One brush call serves the four faint dots, so their ellipses follow each other directly up to
  // index 8.
  EXPECT_EQ(calls[4], "Brush(solid,$D17802,70)");
  EXPECT_EQ(calls[5], "Ellipse(18.7,0,35.7,17)");
  EXPECT_EQ(calls[8], "Ellipse(74.8,0,91.8,17)");

  spinner.SetStyle(TSpinnerStyle::_ssRotatingClock);
  calls = SpinnerCalls(spinner);
  EXPECT_EQ(spinner.BoundsRect(), QRectF(0, 0, 68, 68));
  EXPECT_EQ(calls[3], "Ellipse(0,0,68,68)");
  EXPECT_EQ(calls[5], "Ellipse(33,33,35,35)");
  EXPECT_EQ(calls[6], "Ellipse(33.5,63.5,34.5,64.5)");
  // The hand runs from the centre, 34, to 30 below it, where the small circle recorded before it
  // is centred.
  EXPECT_EQ(calls[8], "Line(34,34,34,64)");

  // Orbiting dots at b = 128: 37.4 + 44.8 wide, 37.4 high.
  spinner.SetStyle(TSpinnerStyle::_ssOrbitingDots);
  spinner.SetScale(TSpinnerScale::_scFull_Screen);
  // Shows that the board's height replaces whatever the field held.
  spinner.DispHeight = 0;
  spinner.LayOut();
  ASSERT_EQ(spinner.DispHeight, 272);
  TDgrEveSpinner orbiting;
  orbiting.SetStyle(TSpinnerStyle::_ssOrbitingDots);
  orbiting.DispHeight = 4 * 128;
  orbiting.Transparency = 20;
  {
    // Hides the board for this block, so that layout keeps the DispHeight of 512 set by hand; a
    // quarter of it is the 128 used in the sizes.
    testing::TProjectKindScope noBoard(true);
    calls = SpinnerCalls(orbiting);
  }
  EXPECT_NEAR(orbiting.Width(), 82.2, 1e-9);
  EXPECT_NEAR(orbiting.Height(), 37.4, 1e-9);
  // The black brush stays opaque although the spinner's Transparency is 20.
  EXPECT_EQ(calls[2], "Brush(solid,$000000,0)");
  // Dots of 35.2 inset 1.1 in the black circles.
  EXPECT_EQ(calls[6], "Ellipse(1.1,1.1,36.3,36.3)");
}

TEST(EveSpinner, WithoutProjectSizeIsZeroAndBrushHasNoSecondColour) {
  testing::TProjectKindScope kind(true);
  TDgrEveSpinner spinner;
  spinner.LayOut();
  EXPECT_EQ(spinner.DispHeight, 0);
  EXPECT_EQ(spinner.Tag, 0);
  IQnBrushProperty* brush = Supports<IQnBrushProperty>(static_cast<IQnSpinnerProperty*>(&spinner));
  brush->SetColorTo(0x123456);
  // The colour just set is not what comes back, because the spinner keeps no second colour; the
  // press flag below likewise stays false.
  EXPECT_EQ(brush->GetColorTo(), 0x1FFFFFFFu);
  brush->SetPressColor(0x123456);
  brush->SetPressColorEnabled(true);
  EXPECT_FALSE(brush->GetPressColorEnabled());
  brush->SetColor(0x00FF00);
  EXPECT_EQ(spinner.SelColor, 0x00FF00u);
  spinner.Visible = false;
  TRecordingCanvas canvas;
  // An invisible spinner makes no canvas call at all, not even Save.
  spinner.Paint(canvas);
  EXPECT_TRUE(canvas.Calls.empty());
}

TEST(EveSpinner, FileAndLegacyKeepStyleAndScale) {
  testing::TProjectKindScope kind(true);
  TClassRegistry classes;
  RegisterWidgetClasses(classes);
  TDgrEveSpinner spinner;
  spinner.SetName("Spinner1");
  spinner.SetStyle(TSpinnerStyle::_ssRotatingClock);
  spinner.SetScale(TSpinnerScale::_scHalf_Screen);
  spinner.Enabled = true;
  const std::string text = SaveComponentText(spinner);
  // The style is written by the name of its enumerator, so renaming one would change the file
  // format.
  EXPECT_NE(text.find("Style = _ssRotatingClock"), std::string::npos);
  std::unique_ptr<TStreamable> loaded = LoadComponentText(text, classes);
  auto& copy = dynamic_cast<TDgrEveSpinner&>(*loaded);
  EXPECT_EQ(copy.GetStyle(), TSpinnerStyle::_ssRotatingClock);
  EXPECT_EQ(copy.GetScale(), TSpinnerScale::_scHalf_Screen);
  EXPECT_TRUE(copy.Enabled);
}

}  // namespace
}  // namespace vel::designer
