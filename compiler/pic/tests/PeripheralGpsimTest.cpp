// UART and I2C set-up built by tallix from constant rates, run in gpsim and in our simulator: the
// generator and speed registers hold what the clock calls for once the set-up has run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/pic/tests/TallixProgram.h"

namespace vel::testing {
namespace {

// One register after the set-up: the bits under Mask must equal Value.
struct TRegisterCheck {
  std::string Gpsim;  // gpsim's name of the register
  int32_t Address;
  int32_t Mask;
  int32_t Value;
};

struct TSetupCase {
  TPicDevice Device;
  std::vector<TRegisterCheck> Registers;
  bool OurSimulator = true;  // our enhanced PIC16 simulator lacks an instruction the linked program uses
};

// The library routines the set-up calls once the registers are written.
constexpr const char* LibraryRoutines =
    "procedure UART1_Init;\nbegin\nend;\n"
    "procedure I2C1_Init;\nbegin\nend;\n";

TEST(PeripheralGpsim, UartAndI2cRegistersAt8MHz) {
  // 9600 bps at 8 MHz: the 8-bit generator takes 51 at high speed, the 16-bit one 207 with
  // BRG16 set; 100 kHz I2C takes 20. BRGH is TXSTA bit 2, BRG16 BAUDCON bit 3.
  const std::vector<TSetupCase> cases = {
      {{"P16F877A", TPicFamily::PIC16, "PORTB", 0x06},
       {{"spbrg", 0x99, 0xFF, 51}, {"txsta", 0x98, 0x04, 0x04}, {"sspadd", 0x93, 0xFF, 20}}},
      {{"P16F1823", TPicFamily::PIC16_Enh, "PORTC", 0x0E},
       {{"spbrgl", 0x19B, 0xFF, 207},
        {"spbrgh", 0x19C, 0xFF, 0},
        {"txsta", 0x19E, 0x04, 0x04},
        {"baudcon", 0x19F, 0x08, 0x08},
        {"ssp1add", 0x212, 0xFF, 20}},
       false},
      {{"P18F4520", TPicFamily::PIC18, "PORTB", 0xF81},
       {{"spbrg", 0xFAF, 0xFF, 207},
        {"spbrgh", 0xFB0, 0xFF, 0},
        {"txsta", 0xFAC, 0x04, 0x04},
        {"baudcon", 0xFB8, 0x08, 0x08},
        {"sspadd", 0xFC8, 0xFF, 20}}},
  };
  for (const TSetupCase& c : cases) {
    SCOPED_TRACE(c.Device.Name);
    TScratchFolder folder;
    std::string messages;
    const std::string hex = BuildTallixProgram(
        folder, c.Device, 8000000, LibraryRoutines,
        "  UART1_Init(9600);\n  I2C1_Init(100000);\n  " + std::string(c.Device.Port) + " := 1;", messages);
    ASSERT_TRUE(std::ifstream(hex).good()) << messages;
    std::string commands;
    for (const TRegisterCheck& r : c.Registers) commands += r.Gpsim + "\n";
    std::string error;
    const std::vector<int64_t> gpsim = GpsimValues(hex, c.Device, 1, commands, error);
    EXPECT_EQ(error, "");
    std::vector<int32_t> ours;
    if (c.OurSimulator)
      RunToPortChanges(
          hex, c.Device, 1,
          [&](auto& sim) {
            for (const TRegisterCheck& r : c.Registers) ours.push_back(sim.Ram.ReadByte(r.Address));
          },
          error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(gpsim.size(), c.Registers.size());
    if (c.OurSimulator) {
      ASSERT_EQ(ours.size(), c.Registers.size());
    }
    for (size_t i = 0; i < c.Registers.size(); ++i) {
      const TRegisterCheck& r = c.Registers[i];
      SCOPED_TRACE(r.Gpsim);
      EXPECT_EQ(gpsim[i] & r.Mask, r.Value);
      if (c.OurSimulator) {
        EXPECT_EQ(ours[i] & r.Mask, r.Value);
      }
    }
  }
}

}  // namespace
}  // namespace vel::testing
