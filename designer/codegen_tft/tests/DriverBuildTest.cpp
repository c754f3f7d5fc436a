// The generated units built by tallix for P18F4520 on a resistive and a capacitive board, with
// dynamic screens and with a const screen.
#include <filesystem>
#include <string>
#include <vector>

#include "designer/codegen_tft/CodeGenerator_P.h"
#include "designer/codegen_tft/tests/TftDesign.h"
#include "designer/hardware/TPController.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

constexpr std::string_view PanelProgram =
    "program Panel;\n"
    "uses MyDisplayProject_driver;\n"
    "begin\n"
    "  Start_TP();\n"
    "  while TRUE do\n"
    "    Check_TP();\n"
    "end.\n";

struct TBuildCase {
  std::string Name;
  TTftBoard Board;
  bool ConstScreen = false;  // Main, const, beside the dynamic start screen
  std::vector<std::string> Libraries;
};

void PrintTo(const TBuildCase& c, std::ostream* out) {
  *out << c.Name;
}

const std::vector<std::string> ResistiveLibraries{"TFT.vlb",  "TFT_Defs.vlb",   "TFT_Fonts.vlb",
                                                  "TFT_TouchPanel.vlb", "ADC.vlb", "TouchScale.vlb"};
const std::vector<std::string> CapacitiveLibraries{"TFT.vlb", "TFT_Defs.vlb", "TFT_Fonts.vlb", "FT5xx6.vlb",
                                                   "FT5xx6_Gesture_Decoder.vlb", "I2C.vlb"};

class DriverBuild : public TftDesignFixture, public ::testing::WithParamInterface<TBuildCase> {};

TEST_P(DriverBuild, RoutineSectionBuildsForP18F4520) {
  const TBuildCase& c = GetParam();
  OpenProject(c.Board);
  TBoard& board = Project->Board();
  board.TouchController->AdcInitCode.Clear();
  for (const char* line : {"procedure Init_ADC();", "begin", "  ADCON2 := $BE;", "end;"})
    board.TouchController->AdcInitCode.Add(line);
  for (const char* line : {"procedure Init_MCU();", "begin", "  ADCON1 := $0D;", "end;"}) board.McuInit.Add(line);
  TQnScreen* screen = AddScreen("Screen1");
  screen->QnDiagram()->StartScreen = true;
  AddWidget(*screen, "TDgrButton", "Button1");
  AddWidget(*screen, "TDgrCheckBox", "CheckBox1");
  if (c.ConstScreen) {
    TQnScreen* main = AddScreen("Main");
    main->QnDiagram()->Static_ = true;
    for (const char* kind : {"TDgrButton", "TDgrCircleButton", "TDgrLabel", "TDgrRadioButton", "TDgrLine"})
      AddWidget(*main, kind, std::string(kind).substr(4) + "2", true);
  }
  TCodeGenerator_P generator;
  generator.SetProjectFile(Project->ProjectFileName);
  generator.SetScreens(Screens);
  generator.FillUsedObjectTypes();
  const std::string driver = UnitText(generator.GenerateDriver());

  ::vel::testing::TScratchFolder scratch;
  scratch.Write("MyDisplayProject_driver.vrsc", driver);
  scratch.Write("MyDisplayProject_objects.vrsc", UnitText(generator.GenerateObjects()));
  scratch.Write("MyDisplayProject_resources.vrsc", "unit MyDisplayProject_resources;\nimplementation\nend.\n");
  scratch.Write("Panel.vrsc", std::string(PanelProgram));
  std::vector<std::string> arguments{"-PP18F4520",
                                     "-SP" + scratch.Path(),
                                     "Panel.vrsc",
                                     "MyDisplayProject_driver.vrsc",
                                     "MyDisplayProject_objects.vrsc",
                                     "MyDisplayProject_resources.vrsc",
                                     "__Lib_String.vlb",
                                     "Conversions.vlb"};
  arguments.insert(arguments.end(), c.Libraries.begin(), c.Libraries.end());
  const ::vel::testing::TTallixRun built = ::vel::testing::RunTallix(arguments, scratch.Path());
  EXPECT_EQ(built.ExitCode, 0) << built.Output << "\n" << driver;
  EXPECT_TRUE(std::filesystem::exists(scratch.Path() + "Panel.hex")) << built.Output;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, DriverBuild,
    ::testing::Values(TBuildCase{"ResistiveDynamic", {}, false, ResistiveLibraries},
                      TBuildCase{"ResistiveConstScreen", {}, true, ResistiveLibraries},
                      TBuildCase{"CapacitiveConstScreen", {.Display = "ILI9341", .Touch = "FT5X06"}, true,
                                 CapacitiveLibraries}),
    [](const ::testing::TestParamInfo<TBuildCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace vel::designer::testing
