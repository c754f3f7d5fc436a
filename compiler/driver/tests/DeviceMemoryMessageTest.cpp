// tallix reports the memory of the device it loads from bin/Defs.
#include <gtest/gtest.h>

#include "tests/support/TallixRun.h"

namespace vel {
namespace {

TEST(DeviceMemoryMessage, ReportsAvailableRamAndRomOfTheDefinition) {
  struct TCase {
    const char* Device;
    const char* Record;
  };
  // RAM is what variables may use: the data sheet's figure less the working registers.
  constexpr TCase cases[] = {
      {"P16F877A", "155\t0/0\t \tAvailable RAM: 352 [bytes], Available ROM: 8192 [bytes]\xFF\r\n"},
      {"P16F1827", "155\t0/0\t \tAvailable RAM: 368 [bytes], Available ROM: 4096 [bytes]\xFF\r\n"},
      {"P18F45K22", "155\t0/0\t \tAvailable RAM: 1520 [bytes], Available ROM: 32768 [bytes]\xFF\r\n"},
  };
  testing::TScratchFolder folder;
  folder.Write("x.vrsc", "program x; begin end.");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    const auto run =
        testing::RunTallix({std::string("-p") + c.Device, "-fo8", "-SP" + folder.Path(), "x.vrsc"});
    EXPECT_TRUE(run.Output.starts_with(c.Record)) << run.Output;
  }
}

}  // namespace
}  // namespace vel
