// The generated units built by tallix on a resistive and a capacitive board, with dynamic screens
// and with a const screen.
#include <filesystem>
#include <string>
#include <vector>

#include "designer/codegen_tft/CodeGenerator_P.h"
#include "designer/codegen_tft/tests/TftDesign.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/hardware/TPController.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

// Minimal program of the build: it uses only the driver unit and calls Start_TP once and Check_TP
// in an endless loop, so the build succeeds only if the driver unit makes both routines available
// to a program.
constexpr std::string_view PanelProgram =
    "program Panel;\n"
    "uses MyDisplayProject_driver;\n"
    "begin\n"
    "  Start_TP();\n"
    "  while TRUE do\n"
    "    Check_TP();\n"
    "end.\n";

// The generated driver, objects and (or an empty) resources unit with the panel program, built by
// tallix for the device with the libraries: exit 0 and a HEX.
void ExpectPanelBuilds(TCodeGenerator_P& generator, const std::string& device, bool withResources,
                       const std::vector<std::string>& libraries) {
  // The driver text is kept in a variable because it is used twice: written to the scratch folder
  // here and printed with the compiler output when the exit code is wrong.
  const std::string driver = UnitText(generator.GenerateDriver());
  ::vel::testing::TScratchFolder scratch;
  scratch.Write("MyDisplayProject_driver.vrsc", driver);
  scratch.Write("MyDisplayProject_objects.vrsc", UnitText(generator.GenerateObjects()));
  // The argument list below always names the resources file, so it must exist even when no
  // resources are generated. GenerateResources is called, and its result dereferenced, only when
  // withResources is true.
  scratch.Write("MyDisplayProject_resources.vrsc",
                withResources ? UnitText(*generator.GenerateResources())
                              : "unit MyDisplayProject_resources;\nimplementation\nend.\n");
  scratch.Write("Panel.vrsc", std::string(PanelProgram));
  // The sources are named without a folder; the scratch path is given both in the -SP argument and
  // to RunTallix. The two libraries at the end are common to the builds here, and the caller's
  // list follows them.
  std::vector<std::string> arguments{"-P" + device,
                                     "-SP" + scratch.Path(),
                                     "Panel.vrsc",
                                     "MyDisplayProject_driver.vrsc",
                                     "MyDisplayProject_objects.vrsc",
                                     "MyDisplayProject_resources.vrsc",
                                     "__Lib_String.vlb",
                                     "Conversions.vlb"};
  arguments.insert(arguments.end(), libraries.begin(), libraries.end());
  const ::vel::testing::TTallixRun built = ::vel::testing::RunTallix(arguments, scratch.Path());
  EXPECT_EQ(built.ExitCode, 0) << built.Output << "\n" << driver;
  // File name and path are joined without a separator, so Path() has to end with one. Both checks
  // are EXPECTs, so a wrong exit code doesn't hide a missing HEX.
  EXPECT_TRUE(std::filesystem::exists(scratch.Path() + "Panel.hex")) << built.Output;
}

// Name becomes the last part of the test's name, so it must be unique in the suite and hold only
// letters and digits. A default Board gives the resistive design.
struct TBuildCase {
  std::string Name;
  TTftBoard Board;
  bool ConstScreen = false;  // Home, const, beside the dynamic start screen
  std::vector<std::string> Libraries;
};

// googletest finds this overload by argument-dependent lookup and prints the case by its name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const TBuildCase& c, std::ostream* out) {
  *out << c.Name;
}

const std::vector<std::string> ResistiveLibraries{
    "TFT.vlb", "TFT_Defs.vlb", "TFT_Fonts.vlb", "TFT_TouchPanel.vlb", "ADC.vlb", "TouchScale.vlb"};
const std::vector<std::string> CapacitiveLibraries{
    "TFT.vlb", "TFT_Defs.vlb", "TFT_Fonts.vlb", "FT5xx6.vlb", "FT5xx6_Gesture_Decoder.vlb", "I2C.vlb"};
// The two display libraries are exchanged for their 16-bit forms, while TFT_Fonts and the touch
// libraries stay those of the capacitive list.
const std::vector<std::string> Wide16BitLibraries{"TFT_16bit.vlb", "TFT_16bit_Defs.vlb", "TFT_Fonts.vlb",
                                                  "FT5xx6.vlb", "FT5xx6_Gesture_Decoder.vlb", "I2C.vlb"};

class DriverBuild : public TftDesignFixture, public ::testing::WithParamInterface<TBuildCase> {};

// The second screen's objects do not fit the 32 kB of P18F4520: that design builds for P18F4620.
TEST_P(DriverBuild, BuildsToAHex) {
  const TBuildCase& c = GetParam();
  OpenProject(c.Board);
  TBoard& board = Project->Board();
  // The ADC code is cleared first, so Init_ADC consists of exactly the four lines added below.
  // McuInit isn't cleared: its lines are appended to what the project already holds.
  board.TouchController->AdcInitCode.Clear();
  for (const char* line : {"procedure Init_ADC();", "begin", "  ADCON2 := $BE;", "end;"})
    board.TouchController->AdcInitCode.Add(line);
  for (const char* line : {"procedure Init_MCU();", "begin", "  ADCON1 := $0D;", "end;"})
    board.McuInit.Add(line);
  // The pins of the shipped HX8347-D board; a 16-bit bus takes PORTB as its high byte.
  board.DisplayController->Connections.Clear();
  // Connection names carry the prefix of the display library, for example TFT_DataPort=PORTD on an
  // 8-bit board and TFT_16bit_DataPort_Lo=PORTD on a 16-bit one.
  const std::string p = c.Board.Tft16BitLibrary ? "TFT_16bit_" : "TFT_";
  const std::vector<std::string> ports =
      c.Board.Tft16BitLibrary
          ? std::vector<std::string>{"DataPort_Lo=PORTD", "DataPort_Hi=PORTB", "DataPort_Lo_Direction=TRISD",
                                     "DataPort_Hi_Direction=TRISB"}
          : std::vector<std::string>{"DataPort=PORTD", "DataPort_Direction=TRISD"};
  for (const std::string& port : ports) board.DisplayController->Connections.Add(p + port);
  // The control pins and their direction bits are the same for both bus widths; only the prefix
  // differs.
  for (const char* pin : {"BLED=LATC.2", "CS=LATE.2", "RD=LATE.0", "RS=LATC.0", "RST=LATC.1", "WR=LATE.1",
                          "BLED_Direction=TRISC.2", "CS_Direction=TRISE.2", "RD_Direction=TRISE.0",
                          "RST_Direction=TRISC.1", "RS_Direction=TRISC.0", "WR_Direction=TRISE.1"})
    board.DisplayController->Connections.Add(p + pin);
  // Only the default touch controller has drive pins to bind, and they take PORTB bits 0 to 3. The
  // 16-bit case needs PORTB for its high data byte, and its touch controller is FT5X06.
  if (board.IsDefaultTouchController()) {
    board.TouchController->Connections.Clear();
    for (const char* pin :
         {"DriveX_Left=LATB.0", "DriveX_Right=LATB.1", "DriveY_Up=LATB.2", "DriveY_Down=LATB.3",
          "DriveX_Left_Direction=TRISB.0", "DriveX_Right_Direction=TRISB.1", "DriveY_Up_Direction=TRISB.2",
          "DriveY_Down_Direction=TRISB.3"})
      board.TouchController->Connections.Add(pin);
  }
  TQnScreen* screen = AddScreen("Screen1");
  screen->QnDiagram()->StartScreen = true;
  AddWidget(*screen, "TDgrButton", "Button1");
  AddWidget(*screen, "TDgrCheckBox", "CheckBox1");
  // The const screen is added second, so the dynamic Screen1 remains the start screen. Dropping
  // the four letters TDgr and adding 2 names its objects: TDgrButton becomes Button2, which
  // doesn't collide with Button1.
  if (c.ConstScreen) {
    TQnScreen* main = AddScreen("Home");  // "Main" is the program's own routine
    main->QnDiagram()->Static_ = true;
    for (const char* kind : {"TDgrButton", "TDgrCircleButton", "TDgrLabel", "TDgrRadioButton", "TDgrLine"})
      AddWidget(*main, kind, std::string(kind).substr(4) + "2", true);
  }
  // The generator gets the project file and the screens before FillUsedObjectTypes runs, and the
  // units are generated only after that. Keep this order; the shipped-board test follows it too.
  TCodeGenerator_P generator;
  generator.SetProjectFile(Project->ProjectFileName);
  generator.SetScreens(Screens);
  generator.FillUsedObjectTypes();
  ExpectPanelBuilds(generator, c.ConstScreen ? "P18F4620" : "P18F4520", false, c.Libraries);
}

// Only the first case has no const screen and so builds for the smaller device; the other three
// add Home and build for P18F4620.
INSTANTIATE_TEST_SUITE_P(Boards, DriverBuild,
                         ::testing::Values(TBuildCase{"ResistiveDynamic", {}, false, ResistiveLibraries},
                                           TBuildCase{"ResistiveConstScreen", {}, true, ResistiveLibraries},
                                           TBuildCase{"CapacitiveConstScreen",
                                                      {.Display = "ILI9341", .Touch = "FT5X06"},
                                                      true,
                                                      CapacitiveLibraries},
                                           TBuildCase{"Wide16BitConstScreen",
                                                      {.Display = "ILI9341_16bit",
                                                       .Touch = "FT5X06",
                                                       .Tft16BitLibrary = true},
                                                      true,
                                                      Wide16BitLibraries}),
                         [](const ::testing::TestParamInfo<TBuildCase>& info) { return info.param.Name; });

// One object of every kind, all dynamic or on a const screen, on each shipped board.
struct TShippedCase {
  // BoardFile is a file name inside the Board Defs folder. Libraries holds only what the touch
  // controller needs, because the test puts the three display libraries in front.
  std::string Name;
  std::string BoardFile;
  bool ConstScreen = false;
  std::vector<std::string> Libraries;
};

void PrintTo(const TShippedCase& c, std::ostream* out) {
  *out << c.Name;
}

class ShippedBoardBuild : public TftDesignFixture, public ::testing::WithParamInterface<TShippedCase> {};

TEST_P(ShippedBoardBuild, EveryKindBuildsToAHex) {
  const TShippedCase& c = GetParam();
  // The shipped catalogues are chosen before the project is opened, and the board file is then
  // loaded into that project's board. The ASSERT stops the test there, since a design on a board
  // that failed to load would prove nothing.
  UseShippedCatalogues();
  OpenProject({});
  ASSERT_TRUE(Project->Board().LoadFromFile(std::string(VEL_BIN_DIR) + "/Board Defs/" + c.BoardFile));
  // Set after the load, so it holds whatever the board file says.
  Project->Board().ExtMem.ResourcesInCode = true;
  if (c.ConstScreen)
    BuildConstDesign("Home");  // "Main" is the program's own routine
  else
    BuildDynamicDesign();
  // Relies on the design builder having added at least one screen; the first one becomes the start
  // screen in either form.
  Screens.front()->QnDiagram()->StartScreen = true;
  TCodeGenerator_P generator;
  generator.SetProjectFile(Project->ProjectFileName);
  generator.SetScreens(Screens);
  generator.FillUsedObjectTypes();
  std::vector<std::string> libraries{"TFT.vlb", "TFT_Defs.vlb", "TFT_Fonts.vlb"};
  libraries.insert(libraries.end(), c.Libraries.begin(), c.Libraries.end());
  // The device comes from the board file, not from the case, and here the real resources unit is
  // generated and compiled.
  ExpectPanelBuilds(generator, Project->Board().DefaultDevice, true, libraries);
}

const std::vector<std::string> Stmpe610Libraries{"STMPE610.vlb", "I2C.vlb"};
const std::vector<std::string> Tsc2006Libraries{"TSC2006.vlb", "SPI.vlb"};
const std::vector<std::string> ShippedResistiveLibraries{"TFT_TouchPanel.vlb", "ADC.vlb", "TouchScale.vlb"};
const std::vector<std::string> ShippedCapacitiveLibraries{"FT5xx6.vlb", "FT5xx6_Gesture_Decoder.vlb", "I2C.vlb"};

// Four boards, each built once with a dynamic and once with a const design. A new board needs both
// entries and the library list of its touch controller.
INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedBoardBuild,
    ::testing::Values(
        TShippedCase{"HX8347D", "Velloran_HX8347D_320x240.XML", false, ShippedResistiveLibraries},
        TShippedCase{"HX8347DConst", "Velloran_HX8347D_320x240.XML", true, ShippedResistiveLibraries},
        TShippedCase{"FT5X06", "Velloran_ILI9341_FT5X06.XML", false, ShippedCapacitiveLibraries},
        TShippedCase{"FT5X06Const", "Velloran_ILI9341_FT5X06.XML", true, ShippedCapacitiveLibraries},
        TShippedCase{"STMPE610", "Velloran_ILI9341_STMPE610.XML", false, Stmpe610Libraries},
        TShippedCase{"STMPE610Const", "Velloran_ILI9341_STMPE610.XML", true, Stmpe610Libraries},
        TShippedCase{"SSD1963", "Velloran_SSD1963_800x480.XML", false, Tsc2006Libraries},
        TShippedCase{"SSD1963Const", "Velloran_SSD1963_800x480.XML", true, Tsc2006Libraries}),
    [](const ::testing::TestParamInfo<TShippedCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace vel::designer::testing
