// runtime/tests/touch/TouchLinkAll.vrsc names every touch routine and constant the generated
// display drivers write; built by tallix for P18F4520 with the touch units of bin/Uses/P18, it
// links with no missing name.
#include <gtest/gtest.h>

#include "runtime/tests/BusProgram.h"

namespace vel::testing {
namespace {

TEST(TouchLink, EveryNameTheDriversWriteLinks) {
  TScratchFolder folder;
  EXPECT_EQ(BuildBusProgram(folder, "touch", "TouchLinkAll",
                            {"TFT_TouchPanel.vlb", "ADC.vlb", "TSC2006.vlb", "SPI.vlb", "FT5xx6.vlb",
                             "FT5xx6_Gesture_Decoder.vlb", "STMPE610.vlb", "I2C.vlb"}),
            "");
}

}  // namespace
}  // namespace vel::testing
