// The pieces of the objects unit.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "designer/codegen_tft/ObjectsUnit.h"
#include "designer/codegen_tft/tests/TftFixture.h"

namespace vel::designer::testing {
namespace {

// Checks the screen ID constants that AddScreenIDConstants writes from the generator's screens.
// Const and ordinary screens are counted separately from 0, and const ones have 32768 added, so
// Main and Info get 32768 and 32769 while Setup and the long name get 0 and 1. If no screen is
// const, nothing is written, not even the blank lines around the block.
TEST_F(TftFixture, ScreenIDsCountEachKindApartAndMarkConstScreens) {
  OpenProject({});
  AddScreen("Main")->QnDiagram()->Static_ = true;
  AddScreen("Setup");
  AddScreen("Info")->QnDiagram()->Static_ = true;
  AddScreen("AVeryLongScreenName");
  TTftBaseOnly generator;
  generator.SetScreens(Screens);
  TStringList lines;
  AddScreenIDConstants(lines, generator);
  // Names are padded to 14 characters before the equals sign; a longer one is not cut and just
  // gets a single space.
  EXPECT_THAT(LinesOf(lines),
              ::testing::ElementsAre("", "  const MainScreenID   = 32768;", "  const SetupScreenID  = 0;",
                                     "  const InfoScreenID   = 32769;",
                                     "  const AVeryLongScreenNameScreenID = 1;", ""));
}

TEST_F(TftFixture, WithoutConstScreensNoScreenIDs) {
  OpenProject({});
  AddScreen("Main");
  TTftBaseOnly generator;
  generator.SetScreens(Screens);
  TStringList lines;
  AddScreenIDConstants(lines, generator);
  EXPECT_EQ(lines.Count(), 0);
}

}  // namespace
}  // namespace vel::designer::testing
