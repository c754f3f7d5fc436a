// Test utility: the data-memory bits our simulators and gpsim model alike, per family (0: the
// register is not compared after a step).
#pragma once

#include <cstdint>

#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"

namespace vel::testing {

// TMR0, TMR1, FSR, PCLATH, INTCON and the general-purpose RAM of the four banks (0x70-0x7F
// shared). gpsim leaves GIE clear when RETFIE returns from a routine entered by CALL, and set
// when it enters an interrupt; the chip sets and clears it.
inline uint8_t Pic16ComparedBits(int32_t a) {
  const int32_t offset = a & 0x7F;
  if (a == TPic16Simulator::kIntcon) return 0x7F;
  if (a == TPic16Simulator::kTmr0 || a == 0x0E || a == 0x0F) return 0xFF;
  return a == 0x04 || a == 0x0A || offset >= 0x20 || (a >= 0x110 && offset >= 0x10) ? 0xFF : 0;
}

// The general-purpose RAM (gpsim marks what the device lacks), the core registers both
// simulators keep alike, the timers and INTCON but GIEH (see above). gpsim's dump does not show
// TOS.
inline uint8_t Pic18ComparedBits(int32_t a) {
  using S = TPic18Simulator;
  if (a == S::kIntcon) return 0x7F;
  if (a == S::kTmr0L || a == 0xFCE || a == 0xFCF) return 0xFF;
  constexpr int32_t kCore[] = {S::kFsr0L,   S::kFsr0H,   S::kFsr1L,  S::kFsr1H,  S::kFsr2L,  S::kFsr2H,
                               S::kBsr,     S::kWreg,    S::kProdL,  S::kProdH,  S::kTablat, S::kTblptrL,
                               S::kTblptrH, S::kTblptrU, S::kPclath, S::kPclatu, S::kStkptr};
  if (a < 0xF80) return 0xFF;
  for (int32_t r : kCore)
    if (a == r) return 0xFF;
  return 0;
}

}  // namespace vel::testing
