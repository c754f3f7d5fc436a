// Designs on every shipped TFT board, taken as shipped, generated, built by tallix and run in our
// simulator beside the display bus and a model of the board's touch panel with a finger on it.
// Start_TP draws and, where the board calibrates, waits for touches at the marked corners; then a
// press on the check box flips it, and a press and release on a button away from the middle runs
// its OnClick handler, which draws the second screen. The panel is wired either way round; on the
// capacitive board a swipe without a handler does nothing.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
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
#include "tests/support/SpiModel.h"
#include "tests/support/Stmpe610Model.h"
#include "tests/support/TallixRun.h"
#include "tests/support/TouchFinger.h"
#include "tests/support/Tsc2006Model.h"

namespace vel::designer::testing {
namespace {

using ::vel::testing::TDisplayBusRecorder;
using ::vel::testing::TFinger;
using ::vel::testing::TPanelAxis;
using ::vel::testing::TScreenPoint;

// Start_TP, then the polls that the finger's touches need; the check box's state at the end.
constexpr std::string_view RunProgram =
    "program Panel;\n"
    "uses MyDisplayProject_objects, MyDisplayProject_driver;\n"
    "var checked : byte; absolute $5F2;\n"
    "    i : byte;\n"
    "begin\n"
    "  Start_TP();\n"
    "  for i := 1 to 12 do\n"
    "    Check_TP();\n"
    "  checked := CheckBox1.Checked;\n"
    "end.\n";

constexpr int32_t kClicks = 0x5F1, kChecked = 0x5F2;

// Under the sanitizers a panel wired the other way or a display in portrait runs the same C++ as
// the plain case of its board, only longer: those cases run in the plain build alone.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
constexpr uint16_t kBlue = 0x001F, kRed = 0xF800;

constexpr std::string_view ClickHandler =
    "procedure Button1OnClick();\n"
    "  begin\n"
    "    Inc(Clicks);\n"
    "    DrawScreen(@Screen2);\n"
    "  end;\n";

void Place(TDiagramControl& control, double left, double top, double width, double height) {
  auto& bounds = dynamic_cast<IQnBoundsProperty&>(control);
  bounds.SetLeft(left);
  bounds.SetTop(top);
  bounds.SetWidth(width);
  bounds.SetHeight(height);
}

// Where a point of the display lies on the panel, whose axes follow the display's longer side (X)
// and its shorter one (Y) as in landscape. A controller in portrait either exchanges rows and
// columns (HX8347-D) or turns the picture a quarter (ILI9341).
struct TGlass {
  int Long = 320, Short = 240;
  bool Portrait = false;
  bool Turned = false;
  void Place(TScreenPoint p, int& x, int& y) const {
    x = Portrait ? p.Y : p.X;
    y = !Portrait ? p.Y : Turned ? Short - 1 - p.X : p.X;
  }
};

// A panel: the finger on it as the program reads it, the readings along the panel's axes.
struct TPanel {
  TGlass Glass;
  TPanelAxis X, Y;
  void Readings(const TFinger& finger, int& x, int& y) const {
    int gx = 0, gy = 0;
    Glass.Place(finger.At(), gx, gy);
    x = X.Reading(gx, Glass.Long);
    y = Y.Reading(gy, Glass.Short);
  }
};

// The resistive panel on the converter, its plates switched by LATB.0..3 (X left, X right, Y up,
// Y down): a press is sensed with only Y down on, above the board's threshold of 900.
class TResistivePanel {
 public:
  TResistivePanel(const TPanel& panel, TFinger& finger)
      : Adc([this](TPicSimulator& sim, int channel) { return Answer(sim, channel); }),
        FPanel(panel),
        FFinger(finger) {}
  ::vel::testing::TAdcModel Adc;

 private:
  static constexpr uint8_t DriveX = 0x3, DriveY = 0xC, Sense = 0x8;
  uint16_t Answer(TPicSimulator& sim, int channel) {
    const uint8_t plates = sim.Ram.ReadByte(::vel::testing::kLatB) & 0x0F;
    if (plates == Sense && channel == 0) return FFinger.PressPoll() ? 1000 : 30;
    int x = 0, y = 0;
    FPanel.Readings(FFinger, x, y);
    if (!FFinger.Down()) return 0;
    if (plates == DriveX && channel == 0) return static_cast<uint16_t>(x);
    if (plates == DriveY && channel == 1) {
      FFinger.PositionRead();
      return static_cast<uint16_t>(y);
    }
    return 0;
  }
  TPanel FPanel;
  TFinger& FFinger;
};

// The STMPE610 with the finger on its panel: TSC_CTRL's touched flag and, while the finger is
// down, one sample in the FIFO at each look at an empty FIFO but the one after a sample.
class TStmpe610Panel : public ::vel::testing::TStmpe610Model {
 public:
  TStmpe610Panel(const TPanel& panel, TFinger& finger) : FPanel(panel), FFinger(finger) {}

 protected:
  uint8_t ReadRegister(uint8_t reg) override {
    constexpr uint8_t tscCtrl = 0x40, fifoSta = 0x4B, dataXyz = 0xD7;
    if (reg == tscCtrl) Touched = FFinger.PressPoll();
    if (reg == fifoSta && Fifo.empty()) {
      const bool down = FFinger.PressPoll();
      if (down && !FFilled) {
        int x = 0, y = 0;
        FPanel.Readings(FFinger, x, y);
        Fifo.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(y), 60});
      }
      FFilled = !FFilled && down;
    }
    const std::size_t before = Fifo.size();
    const uint8_t value = TStmpe610Model::ReadRegister(reg);
    if (reg == dataXyz && Fifo.size() < before) FFinger.PositionRead();
    return value;
  }

 private:
  TPanel FPanel;
  TFinger& FFinger;
  bool FFilled = false;
};

// The TSC2006 with the finger on its panel: Z1 above the board's threshold of 400 while pressed.
class TTsc2006Panel : public ::vel::testing::TTsc2006Model {
 public:
  TTsc2006Panel(const TPanel& panel, TFinger& finger) : FPanel(panel), FFinger(finger) {}

 protected:
  uint16_t ReadRegister(int reg) override {
    if (reg == ::vel::testing::kTsc2006Z1) return FFinger.PressPoll() ? 1000 : 0;
    int x = 0, y = 0;
    FPanel.Readings(FFinger, x, y);
    if (reg == ::vel::testing::kTsc2006X) return static_cast<uint16_t>(x);
    if (reg == ::vel::testing::kTsc2006Y) {
      FFinger.PositionRead();
      return static_cast<uint16_t>(y);
    }
    return TTsc2006Model::ReadRegister(reg);
  }

 private:
  TPanel FPanel;
  TFinger& FFinger;
};

// The FT5x06 with the finger on it: each look at TD_STATUS is a poll, the first point's Y a read.
class TFt5x06Panel : public ::vel::testing::TFt5x06Model {
 public:
  explicit TFt5x06Panel(TFinger& finger) : FFinger(finger) {}

 protected:
  uint8_t ReadRegister(uint8_t reg) override {
    if (reg == ::vel::testing::kFt5TdStatus) {
      if (FFinger.PressPoll())
        Touch(static_cast<uint16_t>(FFinger.At().X), static_cast<uint16_t>(FFinger.At().Y), 0);
      else
        Release();
    }
    if (reg == ::vel::testing::kFt5Touch1Xh + 3) FFinger.PositionRead();
    return TFt5x06Model::ReadRegister(reg);
  }

 private:
  TFinger& FFinger;
};

enum class TTouchKind : uint8_t { Resistive, Stmpe610, Tsc2006, Ft5x06 };

struct TBoardCase {
  const char* Name;
  const char* File;
  TTouchKind Touch;
  bool Portrait = false;
  bool Reversed = false;  // the panel's readings fall along both axes
};

void PrintTo(const TBoardCase& c, std::ostream* os) {
  *os << c.Name;
}

struct TBoardBuild {
  std::string DebugFile;  // empty when the build failed
  std::string Output;
  std::string Device;
  int Width = 0, Height = 0;
  TScreenPoint CheckBox, Button;
};

class BoardRun : public TftDesignFixture, public ::testing::WithParamInterface<TBoardCase> {
 protected:
  static void TearDownTestSuite() { Builds().clear(); }

  // The shipped board as it is; Screen1, blue, starts with CheckBox1 and Button1 away from the
  // middle of the display, grouped; Button1's OnClick counts in Clicks and draws Screen2, red.
  const TBoardBuild& Built(const TBoardCase& c) {
    const std::string key = std::string(c.File) + (c.Portrait ? "/portrait" : "");
    std::unique_ptr<TBoardBuild>& built = Builds()[key];
    if (built != nullptr) return *built;
    built = std::make_unique<TBoardBuild>();
    UseShippedCatalogues();
    OpenProject({});
    TBoard& board = Project->Board();
    EXPECT_TRUE(board.LoadFromFile(std::string(VEL_BIN_DIR) + "/Board Defs/" + c.File + ".XML"));
    const bool landscape = board.Width >= board.Height;
    built->Device = board.DefaultDevice;
    built->Width = c.Portrait == landscape ? board.Height : board.Width;
    built->Height = c.Portrait == landscape ? board.Width : board.Height;
    TQnScreen* screen1 = AddScreen("Screen1");
    TQnScreen* screen2 = AddScreen("Screen2");
    for (TQnScreen* screen : {screen1, screen2})
      if (c.Portrait) {
        screen->QnDiagram()->SetOrientation(0);
        screen->SetScreenWidth(built->Width);
        screen->SetScreenHeight(built->Height);
      }
    screen1->QnDiagram()->StartScreen = true;
    screen1->QnDiagram()->Color = 0xFF0000;
    screen2->QnDiagram()->Color = 0x0000FF;
    const int w = built->Width, h = built->Height;
    TDiagramControl* checkBox = AddWidget(*screen1, "TDgrCheckBox", "CheckBox1");
    Place(*checkBox, w / 16, h * 5 / 6, 100, 25);
    built->CheckBox = {w / 16 + 10, h * 5 / 6 + 12};
    TDiagramControl* button = AddWidget(*screen1, "TDgrButton", "Button1");
    Place(*button, w * 7 / 10, h * 7 / 10, w / 5, h / 5);
    built->Button = {w * 8 / 10, h * 8 / 10};
    dynamic_cast<IQnEventProperties*>(button)->SetOnClick("Button1OnClick");
    screen1->QnDiagram()->SelectAll();
    EXPECT_NE(screen1->QnDiagram()->GroupSelecteds(), nullptr);

    TCodeGenerator_P generator;
    generator.SetProjectFile(Project->ProjectFileName);
    generator.SetScreens(Screens);
    generator.FillUsedObjectTypes();
    generator.SetEventHandlerNames({"Button1OnClick"});
    std::string events = UnitText(generator.GenerateEventsCode(TStringList()));
    const std::size_t stub = events.find("procedure Button1OnClick();", events.find("// Event Handlers"));
    if (stub == std::string::npos) {
      built->Output = events;
      return *built;
    }
    events.replace(stub, events.find("end;", stub) + 5 - stub, ClickHandler);
    events.insert(events.find("//-------------- End of User code declarations"),
                  "var Clicks : byte; absolute $5F1;\n");
    ::vel::testing::TScratchFolder& folder = Folder();
    folder.Write("MyDisplayProject_driver.vrsc", UnitText(generator.GenerateDriver()));
    folder.Write("MyDisplayProject_objects.vrsc", UnitText(generator.GenerateObjects()));
    folder.Write("MyDisplayProject_events_code.vrsc", events);
    folder.Write("MyDisplayProject_resources.vrsc",
                 "unit MyDisplayProject_resources;\nimplementation\nend.\n");
    folder.Write("Panel.vrsc", std::string(RunProgram));
    std::vector<std::string> arguments{"-P" + built->Device,
                                       "-DBG",
                                       "-SP" + folder.Path(),
                                       "Panel.vrsc",
                                       "MyDisplayProject_driver.vrsc",
                                       "MyDisplayProject_objects.vrsc",
                                       "MyDisplayProject_events_code.vrsc",
                                       "MyDisplayProject_resources.vrsc",
                                       "__Lib_String.vlb",
                                       "Conversions.vlb",
                                       "TFT.vlb",
                                       "TFT_Defs.vlb",
                                       "TFT_Fonts.vlb",
                                       "TouchScale.vlb"};
    const std::map<TTouchKind, std::vector<std::string>> touchLibraries{
        {TTouchKind::Resistive, {"TFT_TouchPanel.vlb", "ADC.vlb"}},
        {TTouchKind::Stmpe610, {"STMPE610.vlb", "I2C.vlb"}},
        {TTouchKind::Tsc2006, {"TSC2006.vlb", "SPI.vlb"}},
        {TTouchKind::Ft5x06, {"FT5xx6.vlb", "FT5xx6_Gesture_Decoder.vlb", "I2C.vlb"}}};
    for (const std::string& library : touchLibraries.at(c.Touch)) arguments.push_back(library);
    const ::vel::testing::TTallixRun run = ::vel::testing::RunTallix(arguments, folder.Path());
    built->Output = run.Output;
    if (run.ExitCode == 0) built->DebugFile = folder.Path() + "Panel.dbg";
    return *built;
  }

  // The finger's touches: the corners the board's calibration marks, in order, then the check box
  // and the button.
  static std::vector<TFinger::TTouch> Touches(const TBoardCase& c, const TBoardBuild& b) {
    const int r = b.Width - 1, d = b.Height - 1;
    std::vector<TScreenPoint> corners;
    if (c.Touch == TTouchKind::Resistive)
      corners =
          c.Portrait ? std::vector<TScreenPoint>{{r, d}, {0, 0}} : std::vector<TScreenPoint>{{r, 0}, {0, d}};
    else if (c.Touch == TTouchKind::Stmpe610)
      corners = {{0, 0}, {0, d}, {r, d}, {r, 0}};
    else if (c.Touch == TTouchKind::Tsc2006)
      corners = {{0, 0}, {r, 0}, {r, d}, {0, d}};
    std::vector<TFinger::TTouch> touches;
    for (TScreenPoint corner : corners) touches.push_back({corner, 1});
    touches.push_back({b.CheckBox, 2});
    touches.push_back({b.Button, 2});
    return touches;
  }

  // The board's panel, its readings over the calibration range of the board's definition.
  static TPanel Panel(const TBoardCase& c, const TBoardBuild& b) {
    TPanel panel;
    panel.Glass = {std::max(b.Width, b.Height), std::min(b.Width, b.Height), c.Portrait,
                   c.Touch == TTouchKind::Stmpe610};
    switch (c.Touch) {
      case TTouchKind::Resistive:
        panel.X = {120, 910};
        panel.Y = {110, 920};
        break;
      case TTouchKind::Stmpe610:
        panel.X = {150, 3900};
        panel.Y = {150, 3900};
        break;
      default:
        panel.X = {250, 3850};
        panel.Y = {300, 3800};
        break;
    }
    if (c.Reversed) {
      std::swap(panel.X.From, panel.X.To);
      std::swap(panel.Y.From, panel.Y.To);
    }
    return panel;
  }

 private:
  static std::map<std::string, std::unique_ptr<TBoardBuild>>& Builds() {
    static std::map<std::string, std::unique_ptr<TBoardBuild>> builds;
    return builds;
  }
  static ::vel::testing::TScratchFolder& Folder() {
    static std::vector<std::unique_ptr<::vel::testing::TScratchFolder>> folders;
    return *folders.emplace_back(std::make_unique<::vel::testing::TScratchFolder>());
  }
};

TEST_P(BoardRun, CalibratesAndAButtonAwayFromTheMiddleShowsTheNextScreen) {
  const TBoardCase& c = GetParam();
  if (kSanitized && (c.Reversed || c.Portrait)) GTEST_SKIP() << "the plain case of the board runs this C++";
  const TBoardBuild& built = Built(c);
  ASSERT_FALSE(built.DebugFile.empty()) << built.Output;

  TFinger finger(Touches(c, built));
  const TPanel panel = Panel(c, built);
  ::vel::testing::TBusPins pins;
  TDisplayBusRecorder recorder(built.Device, pins);
  ::vel::testing::TI2cModel i2c;
  std::unique_ptr<TResistivePanel> resistive;
  std::unique_ptr<::vel::testing::TI2cDevice> i2cChip;
  std::unique_ptr<TTsc2006Panel> tsc2006;
  std::unique_ptr<::vel::testing::TSpiModel> spi;
  switch (c.Touch) {
    case TTouchKind::Resistive:
      resistive = std::make_unique<TResistivePanel>(panel, finger);
      recorder.AddPeripheral(&resistive->Adc);
      break;
    case TTouchKind::Stmpe610:
    case TTouchKind::Ft5x06:
      if (c.Touch == TTouchKind::Stmpe610)
        i2cChip = std::make_unique<TStmpe610Panel>(panel, finger);
      else
        i2cChip = std::make_unique<TFt5x06Panel>(finger);
      i2c.Attach(*i2cChip);
      recorder.AddPeripheral(&i2c);
      break;
    case TTouchKind::Tsc2006:
      tsc2006 = std::make_unique<TTsc2006Panel>(panel, finger);
      spi =
          std::make_unique<::vel::testing::TSpiModel>(*tsc2006, ::vel::testing::TBusPin{0xF89, 5});  // LATA.5
      recorder.AddPeripheral(spi.get());
      break;
  }
  const ::vel::testing::TBusRun run = recorder.Run(built.DebugFile, 400'000'000);
  ASSERT_EQ(run.Error, "");
  EXPECT_EQ(finger.Released(), Touches(c, built).size()) << "every touch was waited for";
  EXPECT_EQ(recorder.Ram(kChecked), 0) << "the check box, checked at start, flips once";
  EXPECT_EQ(recorder.Ram(kClicks), 1) << "pressed and released over the button";

  // The start screen filled blue, then the second screen red over all of it.
  const bool ssd1963 = c.Touch == TTouchKind::Tsc2006;
  const std::vector<::vel::testing::TMemoryWrite> writes = ::vel::testing::MemoryWrites(
      run.Records, ssd1963 ? ::vel::testing::TPixelBus::ThreeBytes : ::vel::testing::TPixelBus::TwoBytes,
      c.Touch == TTouchKind::Resistive);
  ::vel::testing::TFrame frame(built.Width, built.Height);
  bool blue = false;
  for (const ::vel::testing::TMemoryWrite& write : writes) {
    frame.Apply(write);
    if (write.Covers(0, 0, built.Width - 1, built.Height - 1) && !write.Pixels.empty())
      blue = blue || write.Pixels.front() == kBlue;
  }
  EXPECT_TRUE(blue);
  EXPECT_EQ(frame.At(built.Button.X, built.Button.Y), kRed);
  EXPECT_EQ(frame.At(built.Width / 2, built.Height / 2), kRed);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedBoards, BoardRun,
    ::testing::Values(TBoardCase{"HX8347D", "Velloran_HX8347D_320x240", TTouchKind::Resistive},
                      TBoardCase{"HX8347D_Reversed", "Velloran_HX8347D_320x240", TTouchKind::Resistive, false,
                                 true},
                      TBoardCase{"HX8347D_Portrait_Reversed", "Velloran_HX8347D_320x240",
                                 TTouchKind::Resistive, true, true},
                      TBoardCase{"STMPE610", "Velloran_ILI9341_STMPE610", TTouchKind::Stmpe610},
                      TBoardCase{"STMPE610_Portrait_Reversed", "Velloran_ILI9341_STMPE610",
                                 TTouchKind::Stmpe610, true, true},
                      TBoardCase{"SSD1963", "Velloran_SSD1963_800x480", TTouchKind::Tsc2006},
                      TBoardCase{"FT5X06", "Velloran_ILI9341_FT5X06", TTouchKind::Ft5x06}),
    [](const ::testing::TestParamInfo<TBoardCase>& info) { return std::string(info.param.Name); });

// The capacitive board: a swipe up away from the button, on a screen without a swipe handler,
// does nothing (no jump through an empty handler, no click), and the program ends.
TEST_F(BoardRun, ASwipeWithoutHandlerDoesNothing) {
  const TBoardBuild& built = Built({"FT5X06", "Velloran_ILI9341_FT5X06", TTouchKind::Ft5x06});
  ASSERT_FALSE(built.DebugFile.empty()) << built.Output;
  // The finger swipes until the program has polled the panel six times, then lifts.
  struct TSwipe : ::vel::testing::TFt5x06Model {
    int Polls = 0;
    uint8_t ReadRegister(uint8_t reg) override {
      if (reg == ::vel::testing::kFt5TdStatus) {
        if (++Polls < 6)
          Touch(20, 20, ::vel::testing::kFt5MoveUp);
        else
          Release();
      }
      return TFt5x06Model::ReadRegister(reg);
    }
  } swipe;
  ::vel::testing::TI2cModel bus;
  bus.Attach(swipe);
  TDisplayBusRecorder recorder(built.Device, ::vel::testing::TBusPins{});
  recorder.AddPeripheral(&bus);
  const ::vel::testing::TBusRun run = recorder.Run(built.DebugFile, 400'000'000);
  ASSERT_EQ(run.Error, "");
  EXPECT_EQ(recorder.Ram(kClicks), 0);
  EXPECT_EQ(recorder.Ram(kChecked), 1) << "the check box as it started";
}

}  // namespace
}  // namespace vel::designer::testing
