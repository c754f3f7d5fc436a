// The TSC2006 unit of bin/Uses/P18 on unit SPI, called by runtime/tests/touch/TouchTsc2006.vrsc built
// by tallix for P18F4520 and run in our simulator beside a model of the chip on the MSSP.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "runtime/tests/BusProgram.h"
#include "tests/support/DisplayBus.h"
#include "tests/support/SpiModel.h"
#include "tests/support/Tsc2006Model.h"

namespace vel::testing {
namespace {

constexpr int kCfr0 = 12, kCfr2 = 14;

// The set-up reaches the chip (reset pulse, control bytes, configuration registers), and a touch
// at 2050, 2050 with the pressure above the threshold reads back as (160, 120).
TEST(Tsc2006, ConfiguresTheChipAndReadsTheCalibratedPosition) {
  TScratchFolder folder;
  ASSERT_EQ(BuildBusProgram(folder, "touch", "TouchTsc2006", {"TSC2006.vlb", "SPI.vlb"}), "");
  TTsc2006Model chip;
  chip.Registers[kTsc2006X] = 2050;
  chip.Registers[kTsc2006Y] = 2050;
  chip.Registers[kTsc2006Z1] = 1000;
  TSpiModel spi(chip, TBusPin{kLatC, 2});
  TBusPins pins;
  pins.Cs = TBusPin{};  // no display: the bus records only the reset pin
  TDisplayBusRecorder recorder(kBusDevice, pins);
  recorder.AddPeripheral(&spi);
  const TBusRun run = recorder.Run(folder.Path() + "TouchTsc2006.dbg", 2'000'000);
  ASSERT_EQ(run.Error, "");

  const std::vector<TBusRecord> pulse = {{TBusKind::ResetLow, 0}, {TBusKind::ResetHigh, 0}};
  EXPECT_TRUE(std::search(run.Records.begin(), run.Records.end(), pulse.begin(), pulse.end()) !=
              run.Records.end());
  EXPECT_EQ(chip.ControlBytes1, (std::vector<int>{0x87, 0x80, 0x84}));
  EXPECT_NE(std::find(chip.Writes.begin(), chip.Writes.end(), std::pair<int, uint16_t>{kCfr0, 0xB34C}),
            chip.Writes.end());
  EXPECT_NE(std::find(chip.Writes.begin(), chip.Writes.end(), std::pair<int, uint16_t>{kCfr2, 0x4000}),
            chip.Writes.end());
  EXPECT_EQ(recorder.Ram(0x304), 0) << "TSC2006_GetCoordinates";
  EXPECT_EQ(recorder.Ram(0x300) | recorder.Ram(0x301) << 8, 160);
  EXPECT_EQ(recorder.Ram(0x302) | recorder.Ram(0x303) << 8, 120);
}

}  // namespace
}  // namespace vel::testing
