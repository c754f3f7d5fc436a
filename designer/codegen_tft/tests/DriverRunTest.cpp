// Designs on shipped boards generated, built by tallix and run in our simulator beside the touch
// controller's model: on the resistive board Start_TP draws the start screen (its objects in a
// group), a press on the button and its release run the button's OnClick handler, a press on the
// check box flips it; on the capacitive board a swipe without a handler does nothing.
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
#include "tests/support/Ft5x06Model.h"
#include "tests/support/I2cModel.h"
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

void Place(TDiagramControl& control, double left, double top, double width, double height) {
  auto& bounds = dynamic_cast<IQnBoundsProperty&>(control);
  bounds.SetLeft(left);
  bounds.SetTop(top);
  bounds.SetWidth(width);
  bounds.SetHeight(height);
}

class DriverRun : public TftDesignFixture {
 protected:
  // The shipped board (a P18F4620) with its calibration taken as preset; Screen1 starts, with
  // Button1 at (100, 90), 120 x 60, whose OnClick counts in Clicks, and CheckBox1 at (20, 200).
  void OpenShippedBoard(const std::string& boardFile) {
    UseShippedCatalogues();
    OpenProject({});
    TBoard& board = Project->Board();
    ASSERT_TRUE(board.LoadFromFile(std::string(VEL_BIN_DIR) + "/Board Defs/" + boardFile));
    board.ExtMem.ResourcesInCode = true;
    board.CalibrationPreset = true;
    Screen = AddScreen("Screen1");
    Screen->QnDiagram()->StartScreen = true;
    TDiagramControl* button = AddWidget(*Screen, "TDgrButton", "Button1");
    Place(*button, 100, 90, 120, 60);
    dynamic_cast<IQnEventProperties*>(button)->SetOnClick("Button1OnClick");
    Place(*AddWidget(*Screen, "TDgrCheckBox", "CheckBox1"), 20, 200, 100, 25);
  }

  // The units generated, the user's handler typed into the events unit, the program built with
  // the libraries; the run's debug file.
  std::string Build(const std::vector<std::string>& libraries) {
    TCodeGenerator_P generator;
    generator.SetProjectFile(Project->ProjectFileName);
    generator.SetScreens(Screens);
    generator.FillUsedObjectTypes();
    generator.SetEventHandlerNames({"Button1OnClick"});
    std::string events = UnitText(generator.GenerateEventsCode(TStringList()));
    const std::size_t stub = events.find("procedure Button1OnClick();", events.find("// Event Handlers"));
    EXPECT_NE(stub, std::string::npos) << events;
    if (stub == std::string::npos) return "";
    events.replace(stub, events.find("end;", stub) + 5 - stub, ClickHandler);
    events.insert(events.find("//-------------- End of User code declarations"), "var Clicks : byte; absolute $5F1;\n");

    Scratch.Write("MyDisplayProject_driver.vrsc", UnitText(generator.GenerateDriver()));
    Scratch.Write("MyDisplayProject_objects.vrsc", UnitText(generator.GenerateObjects()));
    Scratch.Write("MyDisplayProject_events_code.vrsc", events);
    Scratch.Write("MyDisplayProject_resources.vrsc", "unit MyDisplayProject_resources;\nimplementation\nend.\n");
    Scratch.Write("Panel.vrsc", std::string(RunProgram));
    std::vector<std::string> arguments{"-PP18F4620",
                                       "-DBG",
                                       "-SP" + Scratch.Path(),
                                       "Panel.vrsc",
                                       "MyDisplayProject_driver.vrsc",
                                       "MyDisplayProject_objects.vrsc",
                                       "MyDisplayProject_events_code.vrsc",
                                       "MyDisplayProject_resources.vrsc",
                                       "__Lib_String.vlb",
                                       "Conversions.vlb",
                                       "TFT.vlb",
                                       "TFT_Defs.vlb",
                                       "TFT_Fonts.vlb"};
    arguments.insert(arguments.end(), libraries.begin(), libraries.end());
    const ::vel::testing::TTallixRun built = ::vel::testing::RunTallix(arguments, Scratch.Path());
    EXPECT_EQ(built.ExitCode, 0) << built.Output;
    return built.ExitCode == 0 ? Scratch.Path() + "Panel.dbg" : "";
  }

  TQnScreen* Screen = nullptr;
  ::vel::testing::TScratchFolder Scratch;
};

// The button and the check box grouped: the group block takes no place in the drawing order.
TEST_F(DriverRun, DrawsTheStartScreenAndAnswersTouches) {
  OpenShippedBoard("Velloran_HX8347D_320x240.XML");
  Screen->QnDiagram()->SelectAll();
  ASSERT_NE(Screen->QnDiagram()->GroupSelecteds(), nullptr);
  const std::string debugFile = Build({"TFT_TouchPanel.vlb", "ADC.vlb", "TouchScale.vlb"});
  ASSERT_FALSE(debugFile.empty());

  TAdcModel adc(PanelAnswer);
  TDisplayBusRecorder recorder("P18F4620", ::vel::testing::TBusPins{});
  recorder.AddPeripheral(&adc);
  const ::vel::testing::TBusRun run = recorder.Run(debugFile, 40'000'000);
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

// The capacitive board: a swipe up away from the button, on a screen without a swipe handler,
// does nothing (no jump through an empty handler, no click), and the program ends.
TEST_F(DriverRun, ASwipeWithoutHandlerDoesNothing) {
  OpenShippedBoard("Velloran_ILI9341_FT5X06.XML");
  const std::string debugFile = Build({"FT5xx6.vlb", "FT5xx6_Gesture_Decoder.vlb", "I2C.vlb"});
  ASSERT_FALSE(debugFile.empty());

  ::vel::testing::TFt5x06Model chip;
  // The finger swipes in phases 1 and 3 and is lifted in between.
  struct TFinger : ::vel::testing::TPeripheralModel {
    explicit TFinger(::vel::testing::TFt5x06Model& c) : Chip(c) {}
    void AfterInstruction(TPicSimulator& sim) override {
      const uint8_t phase = sim.Ram.ReadByte(kPhase);
      if (phase == 1 || phase == 3)
        Chip.Touch(20, 20, ::vel::testing::kFt5MoveUp);
      else
        Chip.Release();
    }
    ::vel::testing::TFt5x06Model& Chip;
  } finger(chip);
  ::vel::testing::TI2cModel bus;
  bus.Attach(chip);
  TDisplayBusRecorder recorder("P18F4620", ::vel::testing::TBusPins{});
  recorder.AddPeripheral(&finger);
  recorder.AddPeripheral(&bus);
  const ::vel::testing::TBusRun run = recorder.Run(debugFile, 40'000'000);
  ASSERT_EQ(run.Error, "");
  EXPECT_EQ(recorder.Ram(kPhase), 4) << "the program ends";
  EXPECT_EQ(recorder.Ram(kClicks), 0);
  EXPECT_EQ(recorder.Ram(kChecked), 1) << "the check box as it started";
}

}  // namespace
}  // namespace vel::designer::testing
