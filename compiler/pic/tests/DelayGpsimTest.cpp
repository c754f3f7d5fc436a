// A delay built by tallix, measured in gpsim and in our simulator: the cycles between two writes
// of PORTB with the delay between them, less those of the same program without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/pic/tests/TallixProgram.h"

namespace vel::testing {
namespace {

constexpr TPicDevice P16{"P16F877A", TPicFamily::PIC16, "PORTB", 0x06};
constexpr TPicDevice P18{"P18F4520", TPicFamily::PIC18, "PORTB", 0xF81};

struct TMeasured {
  int64_t Gpsim = -1;
  int64_t Simulator = -1;
};

// Cycles between two writes of the port with `statement` between them.
TMeasured Measure(const TPicDevice& device, int64_t clockHz, const std::string& statement) {
  TScratchFolder folder;
  std::string messages;
  const std::string port = std::string("  ") + device.Port;
  const std::string hex = BuildTallixProgram(
      folder, device, clockHz, "", port + " := 1;\n  " + statement + "\n" + port + " := 2;", messages);
  EXPECT_TRUE(std::ifstream(hex).good()) << messages;
  TMeasured measured;
  std::string error;
  const std::vector<int64_t> counts = GpsimValues(hex, device, 2, "cycles\n", error);
  EXPECT_EQ(error, "");
  if (counts.size() == 2) measured.Gpsim = counts[1] - counts[0];
  error.clear();
  std::vector<int64_t> at;
  RunToPortChanges(
      hex, device, 2, [&](auto& sim) { at.push_back(sim.CycleTotal); }, error);
  EXPECT_EQ(error, "");
  if (at.size() == 2) measured.Simulator = at[1] - at[0];
  return measured;
}

TEST(DelayGpsim, A1000MicrosecondDelayTakesItsCycles) {
  struct TCase {
    const TPicDevice* Device;
    int64_t ClockHz;
  };
  constexpr TCase cases[] = {{&P16, 8000000}, {&P18, 8000000}, {&P18, 40000000}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device->Name) + " at " + std::to_string(c.ClockHz) + " Hz");
    const int64_t expected = c.ClockHz / 4000;  // instruction cycles in 1000 us
    const TMeasured with = Measure(*c.Device, c.ClockHz, "Delay_us(1000);");
    const TMeasured without = Measure(*c.Device, c.ClockHz, "");
    EXPECT_NEAR(with.Gpsim - without.Gpsim, expected, 1);
    EXPECT_NEAR(with.Simulator - without.Simulator, expected, 1);
  }
}

}  // namespace
}  // namespace vel::testing
