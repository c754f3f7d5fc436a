// The gesture fields and assignments and the handler declarations of the TFT units.
#include <gmock/gmock.h>

#include "designer/codegen_tft/TFTDeclarations.h"
#include "designer/codegen_tft/tests/TftFixture.h"

namespace vel::designer::testing {
namespace {

// Checks the Pascal lines that bind touch gestures and event handlers to a screen. Each test
// appends the output of one or two generator functions to a TStringList and compares the whole
// list, so blanks, order and missing lines all count. The gesture functions work from the list
// ControllerGestures() returns, which depends on the project, so OpenProject comes first.
TEST_F(TftFixture, ScreenGesturesAreAssignedWhereTheControllerReportsThem) {
  OpenProject({.Touch = "FT5X06"});
  TQnScreen* screen = AddScreen("Screen1");
  TQnDiagram& diagram = *screen->QnDiagram();
  diagram.OnSwipeUp = "Swipe_Up";
  diagram.OnSwipeLeft = "Swipe_Left";  // the controller lacks it
  diagram.OnZoomIn = "0";
  const TTftBaseOnly generator;
  TStringList lines;
  AddScreenGestureAssignments(lines, screen, generator.ControllerGestures());
  // A null screen adds nothing, so the two lines expected below both come from the first call.
  AddScreenGestureAssignments(lines, nullptr, generator.ControllerGestures());
  // A handler name gets an @ before it, while the value 0 is written bare. The field name is
  // padded to 20 characters: OnSwipeUpPtr has 12 and gets 8 blanks.
  EXPECT_THAT(LinesOf(lines), ::testing::ElementsAre("    Screen1.OnSwipeUpPtr        := @Swipe_Up;",
                                                     "    Screen1.OnZoomInPtr         := 0;"));
  TStringList fields;
  AddGesturePointerFields(fields, generator.ControllerGestures());
  EXPECT_THAT(LinesOf(fields),
              ::testing::ElementsAre("   OnSwipeUpPtr: ^TOnEventPtr;", "   OnZoomInPtr: ^TOnEventPtr;"));
}

TEST_F(TftFixture, WithoutFT5XControllerNoGestureIsAssigned) {
  OpenProject({});
  TQnScreen* screen = AddScreen("Screen1");
  screen->QnDiagram()->OnSwipeUp = "Swipe_Up";
  TStringList lines;
  AddScreenGestureAssignments(lines, screen, TTftBaseOnly().ControllerGestures());
  EXPECT_EQ(lines.Count(), 0);
}

TEST(TftDeclarations, LongGestureFieldsAreNotCut) {
  TStringList lines;
  // With Ptr the name has 25 characters, more than the 20 of the padded column, so := follows it
  // directly.
  AddGestureAssignment(lines, "OnAVeryLongGestureName", "H", "S");
  EXPECT_EQ(lines[0], "    S.OnAVeryLongGestureNamePtr:= @H;");
}

TEST(TftDeclarations, HandlersAreDeclaredInOrderExternalOrForward) {
  TStringList external, forward;
  AddEventHandlerDeclarations(external, {"ButtonClick", "Swipe_Up"}, true);
  AddEventHandlerDeclarations(forward, {"ButtonClick", "Swipe_Up"}, false);
  EXPECT_THAT(LinesOf(external), ::testing::ElementsAre("procedure ButtonClick(); external;",
                                                        "procedure Swipe_Up(); external;"));
  EXPECT_THAT(LinesOf(forward), ::testing::ElementsAre("procedure ButtonClick();", "procedure Swipe_Up();"));
}

}  // namespace
}  // namespace vel::designer::testing
