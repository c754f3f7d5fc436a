// Test utility: runs a PIC16 HEX file in gpsim one instruction at a time, recording W, STATUS,
// PC, the cycle count and the first 0x200 bytes of RAM after each step.
#pragma once

#include <string>

#include "compiler/simulator/tests/GpsimFamilyHarness.h"

namespace vel::testing {

// Steps `steps` instructions from power-on.
inline TGpsimFamilyRun RunGpsim(const std::string& hexFile, int steps,
                                const std::string& processor = "p16f877a") {
  return RunGpsimSteps(hexFile, processor, steps, 0x200);
}

}  // namespace vel::testing
