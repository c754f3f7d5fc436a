// The controller set-up routines of the driver: headers, calibrations, Start_TP, the pin form of
// the TSC2006, the board code sections, and the shipped boards' settings.
#include <algorithm>
#include <filesystem>

#include "designer/codegen/GenerationReport.h"
#include "designer/codegen_tft/BoardSettings.h"
#include "designer/codegen_tft/TouchSetup.h"
#include "designer/codegen_tft/tests/TftFixture.h"
#include "designer/hardware/BoardDefinitionFiles.h"
#include "designer/hardware/DisplayChipTIVA.h"
#include "designer/hardware/TPControllerSTMPE610.h"
#include "designer/hardware/TPControllerTSC2006.h"

namespace vel::designer::testing {
namespace {

// Checks the Pascal text that the set-up writers of the touch and display controllers add for a
// project on a chosen board. A test opens the project, adjusts its board or controllers, builds a
// generator over the fixture's screens and hands it to a writer together with the shared list
// Lines. The writers append, so a test that runs one again for a second comparison clears Lines
// first. The results are compared as whole lists, as slices, or as the lines that contain a given
// piece of text. Refused settings show up as report entries, which the tests require to be absent
// or, in one case, to be a single known entry.
std::vector<std::string> Containing(const TStringList& list, std::string_view part) {
  std::vector<std::string> found;
  // Order and duplicates are kept, so an expectation on the result also checks how often and in
  // what sequence the lines occur.
  for (const std::string& line : LinesOf(list))
    if (line.find(part) != std::string::npos) found.push_back(line);
  return found;
}

// gtest builds a new fixture object for each test, so Lines, Report and Settings start fresh every
// time.
class TouchSetup : public TftFixture {
 protected:
  // The generator over the project, with a start screen of the orientation.
  std::unique_ptr<TTftBaseOnly> Generator(bool portrait = false) {
    // Only the first call adds a screen. Later calls reuse it and change its orientation, which
    // lets one test compare portrait with landscape, or generate again, without a second screen.
    TQnScreen* screen = Screens.empty() ? AddScreen("Screen1") : Screens[0];
    screen->QnDiagram()->StartScreen = true;
    // Orientation 0 is portrait and 1 is landscape.
    screen->QnDiagram()->SetOrientation(portrait ? 0 : 1);
    auto generator = std::make_unique<TTftBaseOnly>();
    generator->SetScreens(Screens);
    // Comes after the orientation is set. The calibration cases below expect marks up to x = 239
    // in portrait and up to y = 239 in landscape, both on a 320x240 board.
    generator->SetDisplaySize();
    return generator;
  }
  template <typename T>
  T& Touch() {
    // The reference form of dynamic_cast throws std::bad_cast when the board carries another
    // controller, so a test with the wrong Touch name fails here instead of writing to a foreign
    // object.
    return dynamic_cast<T&>(*Project->Board().TouchController);
  }
  // Needs an open project whose Touch is TSC2006. The values are texts that the writer turns into
  // constants: "4 MHZ" becomes _TSC2006_CFR0_CLK_4MHz and "100 US" becomes
  // _TSC2006_CFR0_PVS_100uS.
  void SetTSC2006Settings() {
    auto& tsc = Touch<TQnTPController_TSC2006>();
    // A pin is written as port, dot, B and bit number. On ARM this one becomes @GPIOA with
    // _GPIO_PINMASK_5.
    tsc.TSC2006_CS = "GPIOA.B5";
    tsc.TSC2006_RST = "GPIOD.B14";
    tsc.ADC_RESOLUTION = "12BIT";
    tsc.ADC_CONVERSION_CLOCK = "4 MHZ";
    tsc.STABILIZATION_TIME = "100 US";
    tsc.PRECHARGE_TIME = "84 US";
    tsc.SENSE_TIME = "96 US";
    // "False" selects _TSC2006_CFR0_LSM_OFF in the expected text.
    tsc.LONGER_SAMPLING_MODE = "False";
    tsc.TOUCH_TRESHOLD = "400";
  }

  TGenerationReport Report;
  // Built from Report, so it must be declared after it; members are constructed in order of
  // declaration.
  TBoardSettings Settings{Report};
  TStringList Lines;
};

// The STMPE610 routine is a function because Start_TP compares its result with STMPE610_OK, while
// the TSC2006 routine is a plain procedure. The spaces before the colon and the semicolon belong
// to the expected text.
TEST_F(TouchSetup, SetUpHeadersFollowTheTouchController) {
  OpenProject({.Display = "SSD1963", .Touch = "STMPE610"});
  AddSTMPE610Config(*Generator(), Settings, Lines);
  EXPECT_EQ(Lines[1], "function STMPE610_Config()  : byte;");
  OpenProject({.Display = "SSD1963", .Touch = "TSC2006"});
  Lines.Clear();
  AddTSC2006Config(*Generator(), Settings, Lines);
  // Index 1 skips the blank line that opens the routine.
  EXPECT_EQ(Lines[1], "procedure TSC2006_Config() ;");
}

// Compares the whole routine once, for the PIC device of the fixture's board, then only the two
// pin lines after the architecture is changed to ARM.
TEST_F(TouchSetup, TSC2006PinsAreOutputsByDirectionBitsOnPicAndGpioElsewhere) {
  OpenProject({.Display = "SSD1963", .Touch = "TSC2006", .Size = "800x480"});
  SetTSC2006Settings();
  AddTSC2006Config(*Generator(), Settings, Lines);
  // An empty report means that each of the settings above was recognised.
  EXPECT_TRUE(Report.Empty());
  EXPECT_EQ(
      LinesOf(Lines),
      (std::vector<std::string>{
          "",
          "procedure TSC2006_Config() ;",
          "begin",
          "    TSC2006_CS_DIRECTION := 0;",
          "    TSC2006_RST_DIRECTION := 0;",
          "    TSC2006_Reset();",
          "    TSC2006_WriteCB1(_TSC2006_CB1_RES_12_BIT or _TSC2006_CB1_STOP or  _TSC2006_CB1_SWRST);",
          "    TSC2006_WriteCB1(0);",
          "    TSC2006_WriteCB0(_TSC2006_CB0_CMD_WRITE_REG or  _TSC2006_CB0_ADDR_CFR0,",
          "                      (_TSC2006_CFR0_TSC_CONV or  _TSC2006_CFR0_STS_NRML or "
          "_TSC2006_CFR0_RM_12_BIT or "
          "_TSC2006_CFR0_CLK_4MHz or _TSC2006_CFR0_PVS_100uS or ",
          "                      _TSC2006_CFR0_PRE_84us or _TSC2006_CFR0_SNS_96us or "
          "_TSC2006_CFR0_LSM_OFF));",
          "    TSC2006_WriteCB0(_TSC2006_CB0_CMD_WRITE_REG, _TSC2006_CB0_ADDR_CFR1  or "
          "_TSC2006_CFR1_BTD_0mS);",
          "    TSC2006_WriteCB0(_TSC2006_CB0_CMD_WRITE_REG or _TSC2006_CB0_ADDR_CFR2, (_TSC2006_CFR2_DAV1 or "
          "_TSC2006_CFR2_ZONE_DIS or _TSC2006_CFR2_MAVE_DIS));",
          "    TSC2006_WriteCB1(_TSC2006_CB1_RES_12_BIT or _TSC2006_CB1_CF_XYZ1Z2_SCAN);",
          "    TSC2006_SetTouchPressureThreshold(400);",
          "    TSC2006_SetDisplaySize(800, 480);",
          "end;",
          "",
      }));
  // Only the architecture changes. The pin settings stay on the same controller object, so any
  // difference in the pin lines comes from the architecture.
  Project->Board().Architecture = TArchitecture::_arARM;
  Lines.Clear();
  AddTSC2006Config(*Generator(), Settings, Lines);
  EXPECT_EQ(Lines[3], "    GPIO_Digital_Output(@GPIOA, _GPIO_PINMASK_5);");
  EXPECT_EQ(Lines[4], "    GPIO_Digital_Output(@GPIOD, _GPIO_PINMASK_14);");
}

// On 320x240 the two texts stand at y 105 and 135, 15 pixels either side of the middle at 120.
// With equal margins, x 45 leaves 230 pixels for the first text and x 55 leaves 210 for the
// second.
TEST_F(TouchSetup, ControllerCalibrationCentresItsTextAndGoesRoundTheCorners) {
  OpenProject({.Touch = "STMPE610"});
  AddControllerCalibrate(*Generator(), Lines);
  const std::vector<std::string> body = LinesOf(Lines);
  EXPECT_EQ(
      std::vector(body.begin(), body.begin() + 7),
      (std::vector<std::string>{"", "procedure Calibrate();", "  begin", "    TFT_Fill_Screen(CL_BLACK);",
                                "    TFT_Set_Font(@TFT_defaultFont, CL_WHITE, FO_HORIZONTAL);",
                                "    TFT_Write_Text('Touch points on the screen as they', 45, 105);",
                                "    TFT_Write_Text('appear to calibrate touchscreen.', 55, 135);"}));
  // One corner's step: a white circle marks the point, the controller takes the touch, and after a
  // pause the same circle is drawn in black to wipe it out.
  EXPECT_EQ(
      std::vector(body.begin() + 7, body.begin() + 14),
      (std::vector<std::string>{"    STMPE610_ClearInterruptFlagsAndFIFO();",
                                "    TFT_Set_Brush(1, CL_WHITE, 0, 0, 0, 0);", "    TFT_Circle(0, 0, 3);",
                                "    STMPE610_CalibratePoint(STMPE610_FIRST_CORNER);", "    Delay_ms(500);",
                                "    TFT_Set_Brush(1, CL_BLACK, 0, 0, 0, 0);", "    TFT_Circle(0, 0, 3);"}));
  EXPECT_EQ(Containing(Lines, "CalibratePoint"),
            (std::vector<std::string>{"    STMPE610_CalibratePoint(STMPE610_FIRST_CORNER);",
                                      "    STMPE610_CalibratePoint(STMPE610_SECOND_CORNER);",
                                      "    STMPE610_CalibratePoint(STMPE610_THIRD_CORNER);",
                                      "    STMPE610_CalibratePoint(STMPE610_FOURTH_CORNER);"}));
  // Found twice because the circle is drawn once in white and once in black.
  EXPECT_EQ(Containing(Lines, "Circle(TFT_DISP_WIDTH-1, 0"),
            std::vector<std::string>(2, "    TFT_Circle(TFT_DISP_WIDTH-1, 0, 3);"));
  // The routine ends at the top right corner, which is therefore the STMPE610's fourth; the
  // TSC2006 below takes that corner second.
  EXPECT_EQ(std::vector(body.end() - 5, body.end()),
            (std::vector<std::string>{"    TFT_Set_Brush(1, CL_BLACK, 0, 0, 0, 0);",
                                      "    TFT_Circle(TFT_DISP_WIDTH-1, 0, 3);", "    Delay_ms(500);",
                                      "  end;", ""}));

  OpenProject({.Display = "SSD1963", .Touch = "TSC2006", .Size = "800x480"});
  Lines.Clear();
  AddControllerCalibrate(*Generator(), Lines);
  EXPECT_EQ(Containing(Lines, "CalibratePoint"),
            (std::vector<std::string>{"    TSC2006_CalibratePoint(_TSC2006_DISP_0_0);",
                                      "    TSC2006_CalibratePoint(_TSC2006_DISP_XMAX_0);",
                                      "    TSC2006_CalibratePoint(_TSC2006_DISP_XMAX_YMAX);",
                                      "    TSC2006_CalibratePoint(_TSC2006_DISP_0_YMAX);"}));
  // On this SSD1963 board both the drawing calls and the width constant carry the TFT_16bit_
  // prefix.
  EXPECT_EQ(Containing(Lines, "Circle(TFT_16bit_DISP_WIDTH-1, 0"),
            std::vector<std::string>(2, "    TFT_16bit_Circle(TFT_16bit_DISP_WIDTH-1, 0, 3);"));
  // Clearing interrupt flags and the FIFO is a step of the STMPE610 form only.
  EXPECT_TRUE(Containing(Lines, "ClearInterrupt").empty());
}

// One combination of the board's RotatedCalibration flag and the start screen's orientation, with
// the positions and marks expected for it.
struct TResistiveCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and hold only
  // letters, digits or underscores.
  const char* Title;
  bool Rotated, Portrait;
  const char* Instruction;  // its position
  // The "x, y" text as it stands in the call. The test expects the call twice at this same place.
  const char* FirstHere;
  std::vector<std::string> Second;  // the second corner's mark
};

// Takes the generator helper and the shared list from TouchSetup and adds the case as a parameter,
// so each case runs on its own fixture.
class ResistiveCalibration : public TouchSetup, public ::testing::WithParamInterface<TResistiveCase> {};

TEST_P(ResistiveCalibration, MarksTheCornersOfItsCase) {
  const TResistiveCase& c = GetParam();
  OpenProject({});
  Project->Board().RotatedCalibration = c.Rotated;
  AddResistiveCalibrate(*Generator(c.Portrait), Lines);
  EXPECT_EQ(Containing(Lines, "Touch selected"),
            std::vector<std::string>{"    TFT_Write_Text('Touch selected corners for calibration', " +
                                     std::string(c.Instruction) + ");"});
  EXPECT_EQ(
      Containing(Lines, "first here"),
      std::vector<std::string>(2, "    TFT_Write_Text('first here', " + std::string(c.FirstHere) + ");"));
  const std::vector<std::string> lines = LinesOf(Lines);
  // Searches from the back for the last switch to the white font, the line after which the second
  // corner's mark is drawn.
  const auto white =
      std::find(lines.rbegin(), lines.rend(), "    TFT_Set_Font(@TFT_defaultFont, CL_WHITE, FO_HORIZONTAL);");
  // The distance from rbegin is the number of lines after the one found, so this makes sure that
  // four can be read. In a list of 20 with the match at index 10 it is 9.
  ASSERT_GE(white - lines.rbegin(), 4);
  EXPECT_EQ(std::vector(white.base(), white.base() + 4), c.Second);
}

// The cases cover all four combinations of the two flags. The order inside Second counts, since it
// is compared as a slice: the rotated cases write the text before the lines, the others after
// them. So does the space at the end of 'now here ', which the Portrait case alone lacks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResistiveCalibration,
    ::testing::Values(
        TResistiveCase{"RotatedLandscape",
                       true,
                       false,
                       "50, 80",
                       "210, 220",
                       {"    TFT_Write_Text('now here ', 20, 5);", "    TFT_Line(0, 0, 5, 0);",
                        "    TFT_Line(0, 0, 0, 5);", "    TFT_Line(0, 0, 10, 10);"}},
        TResistiveCase{"RotatedPortrait",
                       true,
                       true,
                       "1, 120",
                       "20, 290",
                       {"    TFT_Write_Text('now here ', 160, 15);", "    TFT_Line(239, 0, 234, 0);",
                        "    TFT_Line(239, 0, 239, 5);", "    TFT_Line(239, 0, 229, 10);"}},
        TResistiveCase{"Landscape",
                       false,
                       false,
                       "50, 80",
                       "230, 20",
                       {"    TFT_Line(0, 239, 0, 235);", "    TFT_Line(0, 239, 5, 239);",
                        "    TFT_Line(0, 239, 10, 230);", "    TFT_Write_Text('now here ', 15, 200);"}},
        TResistiveCase{"Portrait",
                       false,
                       true,
                       "1, 160",
                       "160, 290",
                       {"    TFT_Line(0, 0, 10, 10);", "    TFT_Line(0, 0, 6, 0);",
                        "    TFT_Line(0, 0, 0, 6);", "    TFT_Write_Text('now here', 20, 5);"}}),
    [](const auto& info) { return std::string(info.param.Title); });

// CalibrateMaxFirst swaps the two calls to the touch library, while the corners marked on the
// screen keep their order.
TEST_F(TouchSetup, ResistiveCalibrationOfTheMaximumFirstExchangesOnlyTheCalls) {
  OpenProject({});
  AddResistiveCalibrate(*Generator(), Lines);
  // The line for the minimum is the same in both orders. The one for the maximum has 23 spaces
  // before its comment when it comes second and 22 when it comes first, so it is spelt out each
  // time.
  const std::string min =
      "    TP_TFT_Calibrate_Min();" + std::string(22, ' ') + "// Calibration of TP minimum";
  EXPECT_EQ(Containing(Lines, "TP_TFT_Calibrate_"),
            (std::vector<std::string>{
                min, "    TP_TFT_Calibrate_Max();" + std::string(23, ' ') + "// Calibration of TP maximum"}));
  // Kept from the first run, before the flag changes and Lines is cleared, to be compared with the
  // second.
  const std::vector<std::string> marks = Containing(Lines, "TFT_Line");
  Project->Board().CalibrateMaxFirst = true;
  Lines.Clear();
  AddResistiveCalibrate(*Generator(), Lines);
  EXPECT_EQ(Containing(Lines, "TP_TFT_Calibrate_"),
            (std::vector<std::string>{
                "    TP_TFT_Calibrate_Max();" + std::string(22, ' ') + "// Calibration of TP maximum", min}));
  EXPECT_EQ(Containing(Lines, "TFT_Line"), marks);
}

// With a preset calibration Start_TP fills TPConstsStruct from the controller's settings and hands
// it over, and contains no call of Calibrate. If STMPE610_Config does not return STMPE610_OK, the
// generated code stays in an endless loop.
TEST_F(TouchSetup, StartTPSetsThePresetCalibrationForTheStartScreen) {
  OpenProject({.Touch = "STMPE610"});
  Project->Board().CalibrationPreset = true;
  auto& stmpe = Touch<TQnTPController_STMPE610>();
  // The texts are copied as they are: XMIN "150" appears as X_Min := 150. ROTATION is different,
  // as its result also depends on the orientation of the start screen.
  stmpe.XMIN = "150", stmpe.XMAX = "3900", stmpe.YMIN = "160", stmpe.YMAX = "3800", stmpe.ROTATION = "0";
  // In portrait the setting "0" gives Rotate := 3; the landscape run at the end gives 0 from the
  // same setting.
  AddStartTP(*Generator(true), Lines);
  EXPECT_EQ(LinesOf(Lines),
            (std::vector<std::string>{
                "",
                "procedure Start_TP();",
                "var TPConstsStruct : TTPConstants;",
                "  begin",
                "    InitializeTouchPanel();",
                "    if (STMPE610_Config() = STMPE610_OK) then",
                "      begin",
                "      end",
                "    else",
                "      while (TRUE) do ;",
                "",
                "",
                "    // You can get calibration constants using touch panel calibration example",
                "    TPConstsStruct.X_Min := 150;",
                "    TPConstsStruct.X_Max := 3900;",
                "    TPConstsStruct.Y_Min := 160;",
                "    TPConstsStruct.Y_Max := 3800;",
                "    TPConstsStruct.Rotate := 3;",
                "    STMPE610_SetCalibrationConsts(@TPConstsStruct);",
                "",
                "    InitializeObjects();",
                "    display_width := Screen1.Width;",
                "    display_height := Screen1.Height;",
                "    DrawScreen(@Screen1);",
                "  end;",
                "",
                "end."}));
  Lines.Clear();
  AddStartTP(*Generator(false), Lines);
  EXPECT_EQ(Containing(Lines, "Rotate"), std::vector<std::string>{"    TPConstsStruct.Rotate := 0;"});
}

// Without a preset the user calibrates by hand, so Calibrate is called between two screen fills.
// The order before it matters as well: the MCU first, then external memory, then the touch panel.
TEST_F(TouchSetup, StartTPCallsTheBoardCodeAndCalibratesByHand) {
  OpenProject({.BinaryResources = true});
  Project->Board().McuInit.Add("procedure Init_MCU(); begin end;");
  Project->Board().ExtMem.INIT.Add("procedure Init_Ext_Mem(); begin end;");
  AddStartTP(*Generator(), Lines);
  const std::vector<std::string> lines = LinesOf(Lines);
  // The slice leaves out the three opening lines and ends before the objects are initialised.
  EXPECT_EQ(std::vector(lines.begin() + 3, lines.begin() + 14),
            (std::vector<std::string>{"    Init_MCU();", "", "    Init_Ext_Mem();", "",
                                      "    InitializeTouchPanel();", "", "    Delay_ms(1000);",
                                      "    TFT_Fill_Screen(0);", "    Calibrate();",
                                      "    TFT_Fill_Screen(0);", ""}));
}

// Each setting is chosen so that its own constant can be recognised in the output, and the
// expectations then pick out the calls one by one.
TEST_F(TouchSetup, InternalControllerSetUpWithPingPongBuffers) {
  OpenProject({.Display = "TIVA", .Touch = "TSC2006"});
  // The project's clock is the last argument of TFTIntern_ModeSet, after the controller's
  // CLOCK_FREQUENCY of 30000000.
  Project->SetClock(120000000);
  auto& tiva = dynamic_cast<TQnDisplayChip_TIVA&>(*Project->Board().DisplayController);
  // "Load Pallete and Data" yields two flags joined by or, in parentheses, instead of one
  // constant.
  tiva.CLOCK_FREQUENCY = "30000000", tiva.PALLETE = "24 Bit Packed",
  tiva.DATA_LOADING = "Load Pallete and Data";
  tiva.TIMING_SYNC = "Rising", tiva.OE_ACTIVE = "Active High", tiva.PXL_CLOCK_ACTIVE = "Active High";
  tiva.HSYNC_ACTIVE = "Active Low", tiva.VSYNC_ACTIVE = "Active Low", tiva.DMA_BYTE_ORDER = "0123";
  tiva.DMA_BURST_SIZE = "16", tiva.DMA_FIFO_SIZE = "64", tiva.DMA_PRIORITY = "Priority 2";
  // The offset is read as hexadecimal although it has no prefix: "400" becomes 0x400, added to the
  // base 0x60000000.
  tiva.MAPPED_MEMORY_SPACE = "0x60000000", tiva.MEMORY_SPACE_OFFSET = "400",
  tiva.DMA_PING_PONG_TRANSFER = "True";
  AddTFTInternConfig(*Generator(), Settings, Lines);
  EXPECT_TRUE(Report.Empty());
  // Index 0, because this routine starts without the blank line that opens the TSC2006 one.
  EXPECT_EQ(Lines[0], "procedure TFTIntern_Config() ;");
  EXPECT_EQ(Containing(Lines, "TFTIntern_ModeSet("),
            std::vector<std::string>{"    TFTIntern_ModeSet(_TFT_INTERN_MODE_RASTER or "
                                     "_TFT_INTERN_MODE_AUTO_UFLOW_RESTART, 30000000, 120000000);"});
  EXPECT_EQ(Containing(Lines, "RasterConfigSet"),
            std::vector<std::string>{"    TFTIntern_RasterConfigSet(_RASTER_FMT_ACTIVE_24BPP_PACKED or "
                                     "(_RASTER_LOAD_DATA_ONLY or _RASTER_LOAD_PALETTE_ONLY), 0);"});
  EXPECT_EQ(Containing(Lines, "Timings.config"),
            std::vector<std::string>{"    Timings.config :=  _RASTER_TIMING_SYNCS_ON_RISING_PIXCLK or "
                                     "_RASTER_TIMING_ACTIVE_HIGH_OE or _RASTER_TIMING_ACTIVE_HIGH_PIXCLK or "
                                     "_RASTER_TIMING_ACTIVE_LOW_HSYNC or _RASTER_TIMING_ACTIVE_LOW_VSYNC;"});
  EXPECT_EQ(Containing(Lines, "DMAConfigSet"),
            std::vector<std::string>{"    TFTIntern_DMAConfigSet(_TFT_INTERN_DMA_PRIORITY_2 or "
                                     "_TFT_INTERN_DMA_FIFORDY_64_WORDS or _TFT_INTERN_DMA_BURST_16 or "
                                     "_TFT_INTERN_DMA_BYTE_ORDER_0123 or _TFT_INTERN_DMA_PING_PONG);"});
  // Ping-pong transfer makes the writer set frame buffers 0 and 1. The length 153600 equals 320 x
  // 240 x 2.
  EXPECT_EQ(
      Containing(Lines, "FrameBufferSet"),
      (std::vector<std::string>{"    TFTIntern_RasterFrameBufferSet(0, ^dword(0x60000000+0x400),153600);",
                                "    TFTIntern_RasterFrameBufferSet(1, ^dword(0x60000000+0x400),153600);"}));
  EXPECT_EQ(Lines[Lines.Count() - 2], "end;");
}

// Plain functions on numbers and texts, so neither a project nor the fixture is needed.
TEST(TouchSetupTexts, FT5XRotationAndMemoryOffset) {
  // Quarter turns become 0 to 3; an angle without a code, such as 45, comes back unchanged.
  for (const auto& [degrees, code] : {std::pair{0, 0}, {90, 1}, {180, 2}, {270, 3}, {45, 45}})
    EXPECT_EQ(GetFT5XRotationCode(degrees), code) << degrees;
  // The prefix is added only where it is absent. One that is already there keeps its case, so
  // "0X400" is not rewritten.
  EXPECT_EQ(MemorySpaceOffsetText("400"), "0x400");
  EXPECT_EQ(MemorySpaceOffsetText("0X400"), "0X400");
  EXPECT_EQ(MemorySpaceOffsetText("0x400"), "0x400");
}

// First a board with binary resources but no external memory code, which must be reported, then
// the same board with code whose placeholder is filled in.
TEST_F(TouchSetup, BoardCodeNamesTheResourceFileAndBinaryResourcesNeedIt) {
  OpenProject({.BinaryResources = true});
  auto generator = Generator();
  // The entry goes to the generator's own report, not to the fixture's Report member.
  CheckExternMemoryCode(*generator);
  // An assertion rather than an expectation, since the next check reads entry 0.
  ASSERT_EQ(generator->Report().Entries().size(), 1u);
  EXPECT_NE(generator->Report().Entries()[0].Text.find("The board Board has no EXT_MEM code"),
            std::string::npos);

  // The placeholder is replaced in any mix of cases and at each place in the line: %file_name and
  // %FILE_NAME both become MyDispla.RES.
  Project->Board().ExtMem.INIT.Add("  Mmc_Fat_Assign('%file_name', 0); // %FILE_NAME");
  Project->Board().ExtMem.READ.Add("  TFT_Set_Ext_Buffer('%File_Name');");
  // A new generator starts with an empty report; the first one still holds its entry and would
  // fail the check below.
  generator = Generator();
  generator->SetResourceFileName("MyDispla.RES");
  CheckExternMemoryCode(*generator);
  EXPECT_TRUE(generator->Report().Empty());
  // Each section is appended after a blank line, hence the two empty strings in the expected list.
  generator->AddExternMemoryInit(&Lines);
  generator->AddExternMemoryRead(&Lines);
  EXPECT_EQ(LinesOf(Lines),
            (std::vector<std::string>{"", "  Mmc_Fat_Assign('MyDispla.RES', 0); // MyDispla.RES", "",
                                      "  TFT_Set_Ext_Buffer('MyDispla.RES');"}));
}

// Every shipped board's settings are accepted: its set-up writes no empty argument, and a touch
// pressure threshold is a number.
TEST_F(TouchSetup, ShippedBoardsSetUpWithoutRefusal) {
  const std::string program = std::string(VEL_SOURCE_DIR) + "/data/designer/";
  const std::unique_ptr<TStringList> names = GetBoardDefinitionFiles(program);
  // Without this an empty list of boards would let the loop, and so the test, pass without
  // checking anything.
  ASSERT_GT(names->Count(), 0);
  // Installs the active project source. It reads Project at each call, so the projects made in the
  // loop become active without another OpenProject.
  OpenProject({});
  for (int i = 0; i < names->Count(); ++i) {
    // Adds the board's name to each failure message from this round.
    SCOPED_TRACE((*names)[i]);
    // A new project for each board, so that no setting of the previous board is left over.
    Project = std::make_unique<TProjectVistel>();
    // The names in the list carry no extension, so it is added here. A board that cannot be loaded
    // ends the whole test.
    ASSERT_TRUE(Project->Board().LoadFromFile(BoardDefinitionFolder() + (*names)[i] + ".XML"));
    auto generator = Generator();
    TGenerationReport report;
    TBoardSettings settings(report, true);
    Lines.Clear();
    // All the writers run for every board, whichever controllers it has, and none of them may
    // leave an entry in the report.
    AddTFTInternConfig(*generator, settings, Lines);
    AddTSC2006Config(*generator, settings, Lines);
    AddSTMPE610Config(*generator, settings, Lines);
    AddFT5XX6Config(*generator, Lines);
    AddStartTP(*generator, Lines);
    CheckExternMemoryCode(*generator);
    EXPECT_TRUE(report.Empty()) << (report.Empty() ? "" : report.Entries()[0].Text);
    EXPECT_TRUE(generator->Report().Empty());
    for (const std::string& line : Containing(Lines, "SetTouchPressureThreshold(")) {
      // Cuts out the text between the first pair of parentheses: SetTouchPressureThreshold(400)
      // gives 400.
      const std::size_t open = line.find('(') + 1;
      const std::string argument = line.substr(open, line.find(')') - open);
      // The check for empty text is needed because all_of is true for an empty range.
      EXPECT_TRUE(!argument.empty() && std::all_of(argument.begin(), argument.end(), ::isdigit)) << line;
    }
  }
  // Checked once after the loop, so a dialog raised for any of the boards fails the test.
  EXPECT_TRUE(Hardware.Dialogs.Calls().empty());
}

}  // namespace
}  // namespace vel::designer::testing
