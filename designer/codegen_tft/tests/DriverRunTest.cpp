// A design on the resistive board generated, built by tallix and run in our simulator beside the
// panel's converter: Start_TP draws the start screen, a press on the button and its release run
// the button's OnClick handler, a press on the check box flips it.
#include <string>
#include <vector>

#include "designer/codegen_tft/CodeGenerator_P.h"
#include "designer/codegen_tft/tests/TftDesign.h"
#include "designer/hardware/TPController.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/EventProperties.h"
#include "tests/support/AdcModel.h"
#include "tests/support/DisplayBus.h"
#include "tests/support/DisplayModel.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

using ::vel::testing::TAdcModel;
using ::vel::testing::TDisplayBusRecorder;

// The program steps through the phases; the panel answers by the phase the program is in. The
// results sit at fixed addresses for the test to read.
constexpr std::string_view RunProgram =
    "program Panel;\n"
    "uses MyDisplayProject_objects, MyDisplayProject_driver;\n"
    "var phase : byte; absolute $5F0;\n"
    "    checked : byte; absolute $5F2;\n"
    "    i : byte;\n"
    "begin\n"
    "  phase := 0;\n"
    "  Start_TP();\n"
    "  for phase := 1 to 4 do\n"
    "    for i := 1 to 6 do\n"
    "      Check_TP();\n"
    "  checked := CheckBox1.Checked;\n"
    "end.\n";

constexpr int32_t kPhase = 0x5F0, kClicks = 0x5F1, kChecked = 0x5F2;

// The plates as the driver's pins LATB.0..3 switch them (X left, X right, Y up, Y down).
constexpr uint8_t kDriveX = 0x3, kDriveY = 0xC, kSense = 0x8;

// Phase 1 a finger at the button's centre (160, 120), phase 3 on the check box at (30, 212), in
// converter counts of the board's calibration 120..910 by 110..920 on 320 x 240, above its
// threshold 900; released in between.
uint16_t PanelAnswer(TPicSimulator& sim, int channel) {
  const uint8_t phase = sim.Ram.ReadByte(kPhase);
  const bool down = phase == 1 || phase == 3;
  const uint16_t x = phase == 1 ? 515 : 195, y = phase == 1 ? 515 : 826;
  const uint8_t plates = sim.Ram.ReadByte(::vel::testing::kLatB) & 0x0F;
  if (plates == kSense && channel == 0) return down ? 1000 : 30;
  if (!down) return 0;
  if (plates == kDriveX && channel == 0) return x;
  if (plates == kDriveY && channel == 1) return y;
  return 0;
}

constexpr std::string_view ClickHandler =
    "procedure Button1OnClick();\n"
    "  begin\n"
    "    Inc(Clicks);\n"
    "  end;\n";

class DriverRun : public TftDesignFixture {};

void Place(TDiagramControl& control, double left, double top, double width, double height) {
  auto& bounds = dynamic_cast<IQnBoundsProperty&>(control);
  bounds.SetLeft(left);
  bounds.SetTop(top);
  bounds.SetWidth(width);
  bounds.SetHeight(height);
}

TEST_F(DriverRun, DrawsTheStartScreenAndAnswersTouches) {
  OpenProject({});
  // The shipped board (a P18F4620), its calibration taken as preset.
  TBoard& board = Project->Board();
  ASSERT_TRUE(board.LoadFromFile(std::string(VEL_BIN_DIR) + "/Board Defs/Velloran_HX8347D_320x240.XML"));
  board.ExtMem.ResourcesInCode = true;
  board.CalibrationPreset = true;
  TQnScreen* screen = AddScreen("Screen1");
  screen->QnDiagram()->StartScreen = true;
  TDiagramControl* button = AddWidget(*screen, "TDgrButton", "Button1");
  Place(*button, 100, 90, 120, 60);
  dynamic_cast<IQnEventProperties*>(button)->SetOnClick("Button1OnClick");
  Place(*AddWidget(*screen, "TDgrCheckBox", "CheckBox1"), 20, 200, 100, 25);

  TCodeGenerator_P generator;
  generator.SetProjectFile(Project->ProjectFileName);
  generator.SetScreens(Screens);
  generator.FillUsedObjectTypes();
  generator.SetEventHandlerNames({"Button1OnClick"});
  // The user's handler and the global it counts in, as typed into the events unit.
  std::string events = UnitText(generator.GenerateEventsCode(TStringList()));
  const std::size_t stub = events.find("procedure Button1OnClick();", events.find("// Event Handlers"));
  ASSERT_NE(stub, std::string::npos) << events;
  events.replace(stub, events.find("end;", stub) + 5 - stub, ClickHandler);
  const std::string declarations = "//-------------- End of User code declarations";
  events.insert(events.find(declarations), "var Clicks : byte; absolute $5F1;\n");

  ::vel::testing::TScratchFolder scratch;
  scratch.Write("MyDisplayProject_driver.vrsc", UnitText(generator.GenerateDriver()));
  scratch.Write("MyDisplayProject_objects.vrsc", UnitText(generator.GenerateObjects()));
  scratch.Write("MyDisplayProject_events_code.vrsc", events);
  scratch.Write("MyDisplayProject_resources.vrsc", "unit MyDisplayProject_resources;\nimplementation\nend.\n");
  scratch.Write("Panel.vrsc", std::string(RunProgram));
  const ::vel::testing::TTallixRun built = ::vel::testing::RunTallix(
      {"-PP18F4620", "-DBG", "-SP" + scratch.Path(), "Panel.vrsc", "MyDisplayProject_driver.vrsc",
       "MyDisplayProject_objects.vrsc", "MyDisplayProject_events_code.vrsc", "MyDisplayProject_resources.vrsc",
       "__Lib_String.vlb", "Conversions.vlb", "TFT.vlb", "TFT_Defs.vlb", "TFT_Fonts.vlb", "TFT_TouchPanel.vlb",
       "ADC.vlb", "TouchScale.vlb"},
      scratch.Path());
  ASSERT_EQ(built.ExitCode, 0) << built.Output;

  TAdcModel adc(PanelAnswer);
  TDisplayBusRecorder recorder("P18F4620", ::vel::testing::TBusPins{});
  recorder.AddPeripheral(&adc);
  const ::vel::testing::TBusRun run = recorder.Run(scratch.Path() + "Panel.dbg", 40'000'000);
  ASSERT_EQ(run.Error, "");
  EXPECT_EQ(recorder.Ram(kPhase), 4) << "the program ends";
  EXPECT_EQ(recorder.Ram(kClicks), 1) << "pressed and released over the button";
  EXPECT_EQ(recorder.Ram(kChecked), 0) << "the check box, checked at start, flips once";

  // The start screen is filled, the button drawn at its place, and drawn again when pressed.
  ::vel::testing::TFrame frame(320, 240);
  int buttonDraws = 0;
  for (const ::vel::testing::TMemoryWrite& write : ::vel::testing::MemoryWrites(run.Records, false, true)) {
    frame.Apply(write);
    if (write.X1 == 100 && write.Y1 >= 90 && write.X2 <= 220 && write.Y2 <= 150) ++buttonDraws;
  }
  EXPECT_GT(buttonDraws, 1);
  EXPECT_NE(frame.At(160, 120), frame.At(5, 5));
  EXPECT_NE(frame.At(5, 5), -1);
}

}  // namespace
}  // namespace vel::designer::testing
