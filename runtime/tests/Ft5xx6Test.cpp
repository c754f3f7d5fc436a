// The FT5xx6 and FT5xx6_Gesture_Decoder units of bin/Uses/P18 on unit I2C, called by
// runtime/tests/touch/TouchFt5xx6.vrsc built by tallix for P18F4520 and run in our simulator
// beside a model of an FT5x06 on the bus.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>

#include "runtime/tests/BusProgram.h"
#include "tests/support/DisplayBus.h"
#include "tests/support/Ft5x06Model.h"
#include "tests/support/I2cModel.h"

namespace vel::testing {
namespace {

// Set up as FT5XX6_Config does, the chip's swipe up reaches Process_TP_Gesture; a touch at
// (100, 50) on the panel and the swipe read back turned by each rotation of a 320 x 240 display
// (a swipe up on the panel turned by 90 degrees is one to the left on the display); an address
// with no chip is not operational; the decoder finds each gesture in a track of points.
TEST(Ft5xx6, ConfiguresTheChipAndReadsGesturesAndRotatedTouches) {
  TScratchFolder folder;
  ASSERT_EQ(BuildBusProgram(folder, "touch", "TouchFt5xx6", {"FT5xx6.vlb", "FT5xx6_Gesture_Decoder.vlb", "I2C.vlb"}),
            "");
  TFt5x06Model chip;
  chip.Touch(100, 50, kFt5MoveUp);
  TI2cModel bus;
  bus.Attach(chip);
  TBusPins pins;
  pins.Cs = TBusPin{};  // no display
  TDisplayBusRecorder recorder(kBusDevice, pins);
  recorder.AddPeripheral(&bus);
  const TBusRun run = recorder.Run(folder.Path() + "TouchFt5xx6.dbg", 2'000'000);
  ASSERT_EQ(run.Error, "");

  EXPECT_EQ(recorder.Ram(0x300), 0) << "FT5XX6_Config";
  EXPECT_EQ(chip.Writes, (std::vector<std::pair<uint8_t, uint8_t>>{{kFt5DeviceMode, 0x00}, {kFt5GMode, 0x00}}));
  EXPECT_EQ(recorder.Ram(0x301), kFt5MoveUp) << "FT5XX6_GetGesture";
  EXPECT_EQ(recorder.Ram(0x302), 1) << "the gesture equals ft5xx6_gest_move_up";
  EXPECT_EQ(recorder.Ram(0x303), 1) << "FT5XX6_IsOperational without a chip";

  const std::array<std::pair<uint16_t, uint16_t>, 4> turned = {{{100, 50}, {50, 139}, {219, 189}, {269, 100}}};
  const std::array<uint8_t, 4> swipes = {kFt5MoveUp, kFt5MoveLeft, kFt5MoveDown, kFt5MoveRight};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(recorder.Ram(0x320 + r), swipes[static_cast<std::size_t>(r)]) << "the swipe at rotation " << r;
    EXPECT_EQ(recorder.Ram(0x314 + r), 0) << "FT5XX6_GetCoordinates at rotation " << r;
    EXPECT_EQ(recorder.RamWord(0x304 + 2 * r), turned[static_cast<std::size_t>(r)].first) << "x at rotation " << r;
    EXPECT_EQ(recorder.RamWord(0x30C + 2 * r), turned[static_cast<std::size_t>(r)].second) << "y at rotation " << r;
  }

  // up, none more in the same touch, down, left, right, zoom in, zoom out, none below the threshold
  const std::array<uint8_t, 8> decoded = {kFt5MoveUp, 0, kFt5MoveDown, kFt5MoveLeft, kFt5MoveRight, 0x48, 0x49, 0};
  for (std::size_t i = 0; i < decoded.size(); ++i)
    EXPECT_EQ(recorder.Ram(static_cast<int32_t>(0x318 + i)), decoded[i]) << "track " << i;
}

}  // namespace
}  // namespace vel::testing
