// The driver unit's routine section built by tallix for P18F4520: a resistive board with touch, a
// design of a button and a check box, the declarations and draw procedures written as stand-ins.
#include <string>

#include "designer/codegen_tft/CodeGenerator_P.h"
#include "designer/codegen_tft/tests/TftDesign.h"
#include "designer/hardware/TPController.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

// The pins of the TFT unit's tests and of the board's touch panel.
constexpr std::string_view Declarations =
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
    "  TFT_WR_Direction : sbit at TRISE.1;\n"
    "  DriveX_Left : sbit at LATB.0;\n"
    "  DriveX_Right : sbit at LATB.1;\n"
    "  DriveY_Up : sbit at LATB.2;\n"
    "  DriveY_Down : sbit at LATB.3;\n"
    "  DriveX_Left_Direction : sbit at TRISB.0;\n"
    "  DriveX_Right_Direction : sbit at TRISB.1;\n"
    "  DriveY_Up_Direction : sbit at TRISB.2;\n"
    "  DriveY_Down_Direction : sbit at TRISB.3;\n"
    "var Screen1 : TScreen;\n"
    "type TButtonPtr = ^TButton;\n"
    "type TCheckBoxPtr = ^TCheckBox;\n";

constexpr std::string_view Routines =
    "function IsInsideObject(X, Y, Left, Top, Width, Height : word) : byte;\n"
    "begin\n  Result := 0;\nend;\n"
    "function GetButton(index : byte) : TButtonPtr;\nbegin\n  Result := 0;\nend;\n"
    "function GetCheckBox(index : byte) : TCheckBoxPtr;\nbegin\n  Result := 0;\nend;\n"
    "procedure DrawButton(Abutton : ^TButton);\nbegin\nend;\n"
    "procedure DrawCheckBox(ACheckBox : ^TCheckBox);\nbegin\nend;\n"
    "procedure InitializeObjects();\nbegin\nend;\n";

constexpr std::string_view Program =
    "program Panel;\n"
    "uses MyDisplayProject_driver;\n"
    "begin\n"
    "  Start_TP();\n"
    "  while TRUE do\n"
    "    Check_TP();\n"
    "end.\n";

class DriverBuild : public TftDesignFixture {};

TEST_F(DriverBuild, RoutineSectionBuildsForP18F4520) {
  OpenProject({});
  TBoard& board = Project->Board();
  board.TouchController->AdcInitCode.Clear();
  for (const char* line : {"procedure Init_ADC();", "begin", "  ADCON2 := $BE;", "end;"})
    board.TouchController->AdcInitCode.Add(line);
  for (const char* line : {"procedure Init_MCU();", "begin", "  ADCON1 := $0D;", "end;"}) board.McuInit.Add(line);
  TQnScreen* screen = AddScreen("Screen1");
  screen->QnDiagram()->StartScreen = true;
  AddWidget(*screen, "TDgrButton", "Button1");
  AddWidget(*screen, "TDgrCheckBox", "CheckBox1");
  TCodeGenerator_P generator;
  generator.SetProjectFile(Project->ProjectFileName);
  generator.SetScreens(Screens);
  generator.FillUsedObjectTypes();
  std::string driver = UnitText(generator.GenerateDriver());
  const std::size_t implementation = driver.find("\nimplementation\n");
  ASSERT_NE(implementation, std::string::npos) << driver;
  driver.insert(implementation + 16, Routines);
  driver.insert(implementation + 1, Declarations);

  ::vel::testing::TScratchFolder scratch;
  scratch.Write("MyDisplayProject_driver.vrsc", driver);
  scratch.Write("MyDisplayProject_objects.vrsc", UnitText(generator.GenerateObjects()));
  scratch.Write("MyDisplayProject_resources.vrsc", "unit MyDisplayProject_resources;\nimplementation\nend.\n");
  scratch.Write("Panel.vrsc", std::string(Program));
  const ::vel::testing::TTallixRun built = ::vel::testing::RunTallix(
      {"-PP18F4520", "-SP" + scratch.Path(), "Panel.vrsc", "MyDisplayProject_driver.vrsc",
       "MyDisplayProject_objects.vrsc", "MyDisplayProject_resources.vrsc", "TFT.vlb", "TFT_Defs.vlb",
       "TFT_Fonts.vlb", "TFT_TouchPanel.vlb", "ADC.vlb", "TouchScale.vlb", "__Lib_String.vlb", "Conversions.vlb"},
      scratch.Path());
  EXPECT_EQ(built.ExitCode, 0) << built.Output << "\n" << driver;
}

}  // namespace
}  // namespace vel::designer::testing
