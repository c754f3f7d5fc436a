// The driver unit's routine section built by tallix for P18F4520 on a resistive and a capacitive
// board, with dynamic screens and with a const screen; the declarations of the screens and objects
// and the draw procedures are written as stand-ins.
#include <filesystem>
#include <string>
#include <vector>

#include "designer/codegen_tft/DriverKinds.h"

#include "designer/codegen_tft/CodeGenerator_P.h"
#include "designer/codegen_tft/tests/TftDesign.h"
#include "designer/hardware/TPController.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

// The pins of the TFT unit's tests and of the resistive board's touch panel.
constexpr std::string_view DisplayPins =
    "var\n"
    "  TFT_DataPort : char at PORTD;\n"
    "  TFT_RST : sbit at LATC.1;\n"
    "  TFT_BLED : sbit at LATC.2;\n"
    "  TFT_RS : sbit at LATC.0;\n"
    "  TFT_CS : sbit at LATE.2;\n"
    "  TFT_RD : sbit at LATE.0;\n"
    "  TFT_WR : sbit at LATE.1;\n"
    "  TFT_DataPort_Direction : char at TRISD;\n"
    "  TFT_RST_Direction : sbit at TRISC.1;\n"
    "  TFT_BLED_Direction : sbit at TRISC.2;\n"
    "  TFT_RS_Direction : sbit at TRISC.0;\n"
    "  TFT_CS_Direction : sbit at TRISE.2;\n"
    "  TFT_RD_Direction : sbit at TRISE.0;\n"
    "  TFT_WR_Direction : sbit at TRISE.1;\n";
constexpr std::string_view PanelPins =
    "var\n"
    "  DriveX_Left : sbit at LATB.0;\n"
    "  DriveX_Right : sbit at LATB.1;\n"
    "  DriveY_Up : sbit at LATB.2;\n"
    "  DriveY_Down : sbit at LATB.3;\n"
    "  DriveX_Left_Direction : sbit at TRISB.0;\n"
    "  DriveX_Right_Direction : sbit at TRISB.1;\n"
    "  DriveY_Up_Direction : sbit at TRISB.2;\n"
    "  DriveY_Down_Direction : sbit at TRISB.3;\n";

// The accessors, the draw procedures and the hit test of the used kinds, and InitializeObjects.
std::string StandInRoutines(TObjTypesSet used) {
  std::string text = "function IsInsideObject(X, Y, Left, Top, Width, Height : word) : byte;\n"
                     "begin\n  Result := 0;\nend;\n";
  for (const TDriverKind& kind : DriverKinds) {
    if (!used.Contains(kind.Type)) continue;
    const std::string type(ObjTypeToTypeName(kind.Type));
    text += "function " + std::string(kind.Getter) + "(index : byte) : " + type + "Ptr;\nbegin\n  Result := 0;\nend;\n";
    text += "procedure " + std::string(kind.Draw) + "(AObject : ^" + type + ");\nbegin\nend;\n";
  }
  return text + "procedure InitializeObjects();\nbegin\nend;\n";
}

std::string StandInDeclarations(const TCodeGenerator_P& generator) {
  std::string text;
  for (const TDriverKind& kind : DriverKinds)
    if (generator.UsedObjTypes().Contains(kind.Type)) {
      const std::string type(ObjTypeToTypeName(kind.Type));
      text += "type " + type + "Ptr = ^" + type + ";\n";
    }
  if (generator.HasConstScreens())
    text += "var CurrentQnScreen : TQnScreen;\n"
            "    CScreens : array[1] of ^TCScreen;\n"
            "    DScreens : array[1] of ^TScreen;\n";
  for (const TQnScreen* screen : generator.Screens())
    if (!screen->QnDiagram()->Static_) text += "var " + screen->QnDiagram()->GetName() + " : TScreen;\n";
  return text;
}

constexpr std::string_view Program =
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
  const bool resistive = board.IsDefaultTouchController();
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
  std::string driver = UnitText(generator.GenerateDriver());
  const std::size_t implementation = driver.find("\nimplementation\n");
  ASSERT_NE(implementation, std::string::npos) << driver;
  driver.insert(implementation + 16, StandInRoutines(generator.UsedObjTypes()));
  driver.insert(implementation + 1, std::string(DisplayPins) + std::string(resistive ? PanelPins : "") +
                                        StandInDeclarations(generator));

  ::vel::testing::TScratchFolder scratch;
  scratch.Write("MyDisplayProject_driver.vrsc", driver);
  scratch.Write("MyDisplayProject_objects.vrsc", UnitText(generator.GenerateObjects()));
  scratch.Write("MyDisplayProject_resources.vrsc", "unit MyDisplayProject_resources;\nimplementation\nend.\n");
  scratch.Write("Panel.vrsc", std::string(Program));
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
