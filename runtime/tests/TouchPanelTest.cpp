// The resistive touch panel unit of bin/Uses/P18, called by runtime/tests/touch/TouchPanel.vrsc
// built by tallix for P18F4520 and run in our simulator beside a converter answering for a panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/tests/BusProgram.h"
#include "tests/support/AdcModel.h"
#include "tests/support/DisplayBus.h"

namespace vel::testing {
namespace {

// The plates as the program's pins LATB.0..3 switch them (X left, X right, Y up, Y down).
constexpr uint8_t kDriveX = 0x3, kDriveY = 0xC, kSense = 0x8;
constexpr int kXChannel = 0, kYChannel = 1;

// A finger at (X, Y) in converter counts; each press sense takes the next entry of Pressed
// (released once they are used up). A channel read with the plates set otherwise gives 0.
struct TPanel {
  uint16_t X = 0, Y = 0;
  std::vector<bool> Pressed;
  std::size_t Senses = 0;

  uint16_t Answer(TPicSimulator& sim, int channel) {
    const uint8_t plates = sim.Ram.ReadByte(kLatB) & 0x0F;
    const bool down = Senses < Pressed.size() && Pressed[Senses];
    if (plates == kSense && channel == kXChannel) {
      ++Senses;
      return down ? uint16_t{900} : uint16_t{30};
    }
    if (!down) return 0;
    if (plates == kDriveX && channel == kXChannel) return X;
    if (plates == kDriveY && channel == kYChannel) return Y;
    return 0;
  }
};

// Pressed at 512, 512 with the calibration 120..910 by 110..920 on 320 x 240: the press is seen,
// read as (158, 119) (scaled linearly, truncated); released, neither the sense nor the read
// report a press.
TEST(TouchPanel, ReadsTheCalibratedPositionAndSensesTheRelease) {
  TScratchFolder folder;
  ASSERT_EQ(BuildBusProgram(folder, "touch", "TouchPanel", {"TFT_TouchPanel.vlb", "ADC.vlb"}), "");
  TPanel panel{512, 512, {true, true, false, false}};
  TAdcModel adc([&panel](TPicSimulator& sim, int channel) { return panel.Answer(sim, channel); });
  TDisplayBusRecorder recorder(kBusDevice, TBusPins{});
  recorder.AddPeripheral(&adc);
  ASSERT_EQ(recorder.Run(folder.Path() + "TouchPanel.dbg", 2'000'000).Error, "");
  EXPECT_EQ(panel.Senses, 4u);
  EXPECT_EQ(recorder.Ram(0x304), 1) << "TP_TFT_Press_Detect while pressed";
  EXPECT_EQ(recorder.Ram(0x305), 0) << "TP_TFT_Get_Coordinates while pressed";
  EXPECT_EQ(recorder.RamWord(0x300), 158);
  EXPECT_EQ(recorder.RamWord(0x302), 119);
  EXPECT_EQ(recorder.Ram(0x306), 0) << "TP_TFT_Press_Detect released";
  EXPECT_NE(recorder.Ram(0x307), 0) << "TP_TFT_Get_Coordinates released";
}

}  // namespace
}  // namespace vel::testing
