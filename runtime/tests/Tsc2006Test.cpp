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

namespace vel::testing {
namespace {

// The chip's frames: control byte 1 (bit 7) alone; control byte 0 with a register (bits 6..3)
// written or read (bit 0) as 16 bits, high byte first.
class TTsc2006Model : public TSpiDevice {
 public:
  std::array<uint16_t, 16> Registers{};
  std::vector<int> ControlBytes1;
  std::vector<std::pair<int, uint16_t>> Writes;  // register, value

  void Select() override { FCount = 0; }
  uint8_t Transfer(uint8_t sent) override {
    const int n = FCount++;
    if (n == 0) {
      if (sent & 0x80) {
        ControlBytes1.push_back(sent);
        FRegister = -1;
        return 0;
      }
      FRegister = (sent >> 3) & 0x0F;
      FRead = sent & 1;
      return 0;
    }
    if (FRegister < 0 || n > 2) return 0;
    uint16_t& r = Registers[static_cast<std::size_t>(FRegister)];
    if (FRead) return static_cast<uint8_t>(n == 1 ? r >> 8 : r);
    FValue = n == 1 ? static_cast<uint16_t>(sent << 8) : static_cast<uint16_t>(FValue | sent);
    if (n == 2) Writes.emplace_back(FRegister, FValue);
    return 0;
  }

 private:
  int FCount = 0, FRegister = -1;
  bool FRead = false;
  uint16_t FValue = 0;
};

constexpr int kX = 0, kY = 1, kZ1 = 2, kCfr0 = 12, kCfr2 = 14;

// The set-up reaches the chip (reset pulse, control bytes, configuration registers), and a touch
// at 2050, 2050 with the pressure above the threshold reads back as (160, 120).
TEST(Tsc2006, ConfiguresTheChipAndReadsTheCalibratedPosition) {
  TScratchFolder folder;
  ASSERT_EQ(BuildBusProgram(folder, "touch", "TouchTsc2006", {"TSC2006.vlb", "SPI.vlb"}), "");
  TTsc2006Model chip;
  chip.Registers[kX] = 2050;
  chip.Registers[kY] = 2050;
  chip.Registers[kZ1] = 1000;
  TSpiModel spi(chip, TBusPin{kLatC, 2});
  TBusPins pins;
  pins.Cs = TBusPin{};  // no display: the bus records only the reset pin
  TDisplayBusRecorder recorder(kBusDevice, pins);
  recorder.AddPeripheral(&spi);
  const TBusRun run = recorder.Run(folder.Path() + "TouchTsc2006.dbg", 2'000'000);
  ASSERT_EQ(run.Error, "");

  const std::vector<TBusRecord> pulse = {{TBusKind::ResetLow, 0}, {TBusKind::ResetHigh, 0}};
  EXPECT_TRUE(std::search(run.Records.begin(), run.Records.end(), pulse.begin(), pulse.end()) != run.Records.end());
  EXPECT_EQ(chip.ControlBytes1, (std::vector<int>{0x87, 0x80, 0x84}));
  EXPECT_NE(std::find(chip.Writes.begin(), chip.Writes.end(), std::pair<int, uint16_t>{kCfr0, 0xB34C}), chip.Writes.end());
  EXPECT_NE(std::find(chip.Writes.begin(), chip.Writes.end(), std::pair<int, uint16_t>{kCfr2, 0x4000}), chip.Writes.end());
  EXPECT_EQ(recorder.Ram(0x304), 0) << "TSC2006_GetCoordinates";
  EXPECT_EQ(recorder.Ram(0x300) | recorder.Ram(0x301) << 8, 160);
  EXPECT_EQ(recorder.Ram(0x302) | recorder.Ram(0x303) << 8, 120);
}

}  // namespace
}  // namespace vel::testing
