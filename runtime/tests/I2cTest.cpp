// The I2C unit of bin/Uses/P18 (the MSSP as master), called by runtime/tests/i2c/I2cReadBack.vrsc
// built by tallix for P18F4520 and run in our simulator beside a register device on the bus.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runtime/tests/BusProgram.h"
#include "tests/support/DisplayBus.h"
#include "tests/support/I2cModel.h"

namespace vel::testing {
namespace {

// Two registers written from $10 on come back after a repeated start, every byte to the slave is
// acknowledged, and an address no slave has is not.
TEST(I2c, WritesAndReadsBackRegistersOfASlave) {
  TScratchFolder folder;
  ASSERT_EQ(BuildBusProgram(folder, "i2c", "I2cReadBack", {"I2C.vlb"}), "");
  TI2cRegisterDevice slave(0x50);
  TI2cModel bus;
  bus.Attach(slave);
  TBusPins pins;
  pins.Cs = TBusPin{};
  TDisplayBusRecorder recorder(kBusDevice, pins);
  recorder.AddPeripheral(&bus);
  const TBusRun run = recorder.Run(folder.Path() + "I2cReadBack.dbg", 200'000);
  ASSERT_EQ(run.Error, "");

  EXPECT_EQ(slave.Writes, (std::vector<std::pair<uint8_t, uint8_t>>{{0x10, 0x5A}, {0x11, 0xC3}}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(recorder.Ram(0x300 + i), 0) << "acknowledge of byte " << i;
  EXPECT_EQ(recorder.Ram(0x304), 0x5A);
  EXPECT_EQ(recorder.Ram(0x305), 0xC3);
  EXPECT_EQ(recorder.Ram(0x306), 1) << "no slave at $51";
  EXPECT_EQ(bus.Starts(), 4);
  EXPECT_EQ(bus.Stops(), 3);
}

}  // namespace
}  // namespace vel::testing
