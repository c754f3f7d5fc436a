// The STMPE610 unit of bin/Uses/P18 on unit I2C, called by runtime/tests/touch/TouchStmpe610.vrsc
// built by tallix for P18F4520 and run in our simulator beside a model of the chip on the bus.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/tests/BusProgram.h"
#include "tests/support/DisplayBus.h"
#include "tests/support/I2cModel.h"
#include "tests/support/Stmpe610Model.h"

namespace vel::testing {
namespace {

struct TStmpe610Run {
  TBusRun Run;
  std::array<uint8_t, 12> Results{};  // $300..$30B
};

TStmpe610Run RunWith(const TScratchFolder& folder, TI2cDevice* chip) {
  TI2cModel bus;
  if (chip) bus.Attach(*chip);
  TBusPins pins;
  pins.Cs = TBusPin{};
  TDisplayBusRecorder recorder(kBusDevice, pins);
  recorder.AddPeripheral(&bus);
  TStmpe610Run result{recorder.Run(folder.Path() + "TouchStmpe610.dbg", 2'000'000), {}};
  for (std::size_t i = 0; i < result.Results.size(); ++i)
    result.Results[i] = recorder.Ram(0x300 + static_cast<int32_t>(i));
  return result;
}

class Stmpe610 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FFolder = new TScratchFolder;
    FBuilt =
        BuildBusProgram(*FFolder, "touch", "TouchStmpe610", {"STMPE610.vlb", "I2C.vlb", "TouchScale.vlb"});
  }
  static void TearDownTestSuite() {
    delete FFolder;
    FFolder = nullptr;
  }
  void SetUp() override { ASSERT_EQ(FBuilt, ""); }

  static TScratchFolder* FFolder;
  static std::string FBuilt;
};
TScratchFolder* Stmpe610::FFolder = nullptr;
std::string Stmpe610::FBuilt;

// The board's set-up reaches the chip's registers with the values of its settings, and of two
// samples in the FIFO the last one comes back scaled by the calibration: 3000, 1000 on 150..3900
// is (243, 54) on 320 x 240. The FIFO is empty after it. With the panel turned a quarter
// (rotation 1) the same sample is (72, 239 - 182).
TEST_F(Stmpe610, ConfiguresTheBoardsSettingsAndReadsTheLastSample) {
  TStmpe610Model chip;
  chip.Touched = true;
  chip.Touches = {{500, 600, 40}, {3000, 1000, 50}};
  const TStmpe610Run run = RunWith(*FFolder, &chip);
  ASSERT_EQ(run.Run.Error, "");

  const std::vector<std::pair<uint8_t, uint8_t>> writes = {
      {0x03, 0x02}, {0x03, 0x00},  // soft reset
      {0x04, 0x0C},                // touch screen and ADC clocks on
      {0x17, 0x02},                // GPIO 1 as GPIO
      {0x13, 0x02}, {0x11, 0x02},  // GPIO 1 out, low
      {0x04, 0x0C}, {0x0A, 0x01},  // INT_EN: touch detected
      {0x09, 0x03},                // INT_CTRL: active low, edge, on
      {0x20, 0x48},                // ADC_CTRL1: 80 clocks, 12 bits, internal reference
      {0x21, 0x01},                // ADC_CTRL2: 3.25 MHz
      {0x17, 0x02},                // GPIO 4..7 keep their touch screen function
      {0x41, 0x9A},                // TSC_CFG: 4 samples, 500 us delay, 500 us settling
      {0x4A, 0x01},                // FIFO_TH
      {0x4B, 0x01}, {0x4B, 0x00},  // FIFO reset
      {0x58, 0x01},                // TSC_I_DRIVE: 50 mA
      {0x40, 0x11},                // TSC_CTRL: window 4, XYZ, on
      {0x56, 0x04},                // TSC_FRACTION_Z: 4.4
      {0x0B, 0xFF},                // INT_STA cleared
      {0x09, 0x01}, {0x40, 0x11},  // on again for the turned read
  };
  EXPECT_EQ(chip.Writes, writes);
  EXPECT_EQ(run.Results[0], 0) << "STMPE610_OK";
  EXPECT_EQ(run.Results[1], 1) << "STMPE610_PressDetect";
  EXPECT_EQ(run.Results[2], 0) << "STMPE610_GetLastCoordinates";
  EXPECT_EQ(run.Results[3], 1) << "STMPE610_GetLastCoordinates with the FIFO empty";
  EXPECT_EQ(run.Results[4] | run.Results[5] << 8, 243);
  EXPECT_EQ(run.Results[6] | run.Results[7] << 8, 54);
  EXPECT_EQ(run.Results[8] | run.Results[9] << 8, 72);
  EXPECT_EQ(run.Results[10] | run.Results[11] << 8, 57);
}

// A chip that answers without its id, and no chip at all, are not operational; nothing is written.
TEST_F(Stmpe610, WithoutTheChipIdTheSetUpFails) {
  TStmpe610Model chip;
  chip.ChipId = 0;
  for (TI2cDevice* device : {static_cast<TI2cDevice*>(&chip), static_cast<TI2cDevice*>(nullptr)}) {
    const TStmpe610Run run = RunWith(*FFolder, device);
    ASSERT_EQ(run.Run.Error, "");
    EXPECT_EQ(run.Results[0], 1) << "STMPE610_IO_NOT_OPERATIONAL, chip "
                                 << (device ? "without id" : "absent");
  }
  EXPECT_TRUE(chip.Writes.empty());
}

}  // namespace
}  // namespace vel::testing
