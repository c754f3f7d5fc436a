// The TFT generator's names, fixed from the board and resource setting at its creation, and its
// board-derived queries: touch connections and the display size by the start screen.
#include "designer/codegen_tft/CodeGenerator_P.h"
#include "designer/codegen_tft/tests/TftFixture.h"

namespace vel::designer::testing {
namespace {

// Checks what the TFT generator takes from the opened project's board: its naming set, its touch
// pin lookup and the display size. A test that needs a board opens the project before it
// constructs the generator, because the names are taken at construction and not refreshed later.
// The two parameterised suites each run one test body over a table of cases. The size tests also
// hand the fixture's screens to the generator before asking for the size, since the result depends
// on the start screen's orientation.
struct TNamesCase {
  const char* Title;
  TTftBoard Board;
  TTFTGenerationNames Expected;
};

class GenerationNames : public TftFixture, public ::testing::WithParamInterface<TNamesCase> {};

TEST_P(GenerationNames, FollowTheBoardAndResourceSetting) {
  OpenProject(GetParam().Board);
  const TCodeGenerator_P generator;
  const TTFTGenerationNames& names = generator.Names();
  const TTFTGenerationNames& expected = GetParam().Expected;
  EXPECT_EQ(names.DisplayPrefix, expected.DisplayPrefix);
  EXPECT_EQ(names.DisplaySuffix, expected.DisplaySuffix);
  EXPECT_EQ(names.TouchPrefix, expected.TouchPrefix);
  EXPECT_EQ(names.FontRoutineName, expected.FontRoutineName);
  EXPECT_EQ(names.ImageRoutineName, expected.ImageRoutineName);
  EXPECT_EQ(names.CaptionHeightName, expected.CaptionHeightName);
  EXPECT_EQ(names.CaptionLengthName, expected.CaptionLengthName);
}

// BinaryResources alone changes just the font and image routine names, which gain "Ext". In the
// TIVA case the display prefix becomes TFTIntern_ although Tft16BitLibrary is set, while the
// caption names still carry _16bit. Each Title becomes part of a GoogleTest name, so it must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Boards, GenerationNames,
    ::testing::Values(
        TNamesCase{"EightBitController",
                   {},
                   {"TFT_", "", "TP_TFT_", "TFT_Set_Font", "TFT_Image", "caption_height", "caption_length"}},
        TNamesCase{
            "BinaryResources",
            {.BinaryResources = true},
            {"TFT_", "", "TP_TFT_", "TFT_Set_Ext_Font", "TFT_Ext_Image", "caption_height", "caption_length"}},
        TNamesCase{"SSD1963OnPic",
                   {.Display = "SSD1963", .Touch = "TSC2006"},
                   {"TFT_16bit_", "_16bit", "TSC2006_", "TFT_16bit_Set_Font", "TFT_16bit_Image",
                    "caption_height_16bit", "caption_length_16bit"}},
        TNamesCase{"InternalControllerWinsOver16Bit",
                   {.Display = "TIVA", .Touch = "STMPE610", .BinaryResources = true, .Tft16BitLibrary = true},
                   {"TFTIntern_", "_Intern", "STMPE610_", "TFTIntern_Set_Ext_Font", "TFTIntern_Ext_Image",
                    "caption_height_16bit", "caption_length_16bit"}},
        TNamesCase{"FT5XTouch",
                   {.Display = "ILI9341_16bit", .Touch = "FT5X06"},
                   {"TFT_16bit_", "_16bit", "FT5XX6_", "TFT_16bit_Set_Font", "TFT_16bit_Image",
                    "caption_height_16bit", "caption_length_16bit"}}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST_F(TftFixture, NamesStayThoseOfTheGeneratorsCreation) {
  OpenProject({});
  const TTftBaseOnly generator;
  // Changes the board after the generator exists. The old generator must keep TFT_Set_Font, and
  // one constructed afterwards picks up the new setting.
  Project->Board().ExtMem.ResourcesInCode = false;
  EXPECT_EQ(generator.Names().FontRoutineName, "TFT_Set_Font");
  EXPECT_EQ(TTftBaseOnly().Names().FontRoutineName, "TFT_Set_Ext_Font");
}

TEST_F(TftFixture, TouchConnectionIsLookedUpInCapitals) {
  OpenProject({});
  const TTftBaseOnly generator;
  // Both spellings must reach the same entry, so the caller's case does not matter. A pin without
  // a connection gives an empty string.
  EXPECT_EQ(generator.GetTPConnection("DriveX_Left"), "LATB.0");
  EXPECT_EQ(generator.GetTPConnection("drivex_left"), "LATB.0");
  EXPECT_EQ(generator.GetTPConnection("DriveY_Up"), "");
}

TEST_F(TftFixture, WithoutDesignerProjectTheGeneratorHasNoBoard) {
  // No project is opened here, so Board() is null and the queries have to answer with empty values
  // instead of reading through it.
  TTftBaseOnly generator;
  EXPECT_EQ(generator.Board(), nullptr);
  EXPECT_EQ(generator.GetTPConnection("DriveX_Left"), "");
  EXPECT_EQ(generator.ControllerGestures().Count(), 0);
  generator.SetDisplaySize();
  EXPECT_EQ(generator.DisplayWidth(), 0);
}

struct TSizeCase {
  const char* Title;
  bool HasStartScreen;
  bool Portrait;
  int32_t Width, Height;
};

class DisplaySize : public TftFixture, public ::testing::WithParamInterface<TSizeCase> {};

TEST_P(DisplaySize, FollowsTheStartScreensOrientation) {
  OpenProject({.Size = "240x320"});
  TQnScreen* other = AddScreen("Other");
  // Other always gets the opposite orientation of Start, so taking the wrong screen would swap
  // width and height. For the Portrait case Start has 0 and Other has 1, and the 240x320 board
  // stays 240 wide.
  other->QnDiagram()->SetOrientation(GetParam().Portrait ? 1 : 0);
  TQnScreen* start = AddScreen("Start");
  start->QnDiagram()->SetOrientation(GetParam().Portrait ? 0 : 1);
  // With no screen marked by this test, the orientation 0 of Start must not count: the
  // NoneMarkedStart case expects 320x240.
  start->QnDiagram()->StartScreen = GetParam().HasStartScreen;
  TTftBaseOnly generator;
  generator.SetScreens(Screens);
  generator.SetDisplaySize();
  EXPECT_EQ(generator.DisplayWidth(), GetParam().Width);
  EXPECT_EQ(generator.DisplayHeight(), GetParam().Height);
}

INSTANTIATE_TEST_SUITE_P(StartScreens, DisplaySize,
                         ::testing::Values(TSizeCase{"Portrait", true, true, 240, 320},
                                           TSizeCase{"Landscape", true, false, 320, 240},
                                           TSizeCase{"NoneMarkedStart", false, true, 320, 240}),
                         [](const auto& info) { return std::string(info.param.Title); });

}  // namespace
}  // namespace vel::designer::testing
