// Test model of the PIC18 converter: when a program sets GO, the result registers receive the
// answer for the selected channel and GO clears, as at the end of a conversion.
#pragma once

#include <cstdint>
#include <functional>

#include "tests/support/DisplayBus.h"

namespace vel::testing {

constexpr int32_t kAdresL = 0xFC3, kAdresH = 0xFC4, kAdcon0 = 0xFC2;

class TAdcModel : public TPeripheralModel {
 public:
  // The conversion's 10-bit result, given the simulator (for the pins) and the channel.
  using TAnswer = std::function<uint16_t(TPicSimulator& sim, int channel)>;
  explicit TAdcModel(TAnswer answer) : FAnswer(std::move(answer)) {}

  void AfterInstruction(TPicSimulator& sim) override {
    const uint8_t adcon0 = sim.Ram.ReadByte(kAdcon0);
    if ((adcon0 & 0x03) != 0x03) return;  // ADON and GO
    const uint16_t value = FAnswer(sim, (adcon0 >> 2) & 0x0F) & 0x3FF;
    sim.Ram.WriteByte(kAdresH, static_cast<uint8_t>(value >> 8));
    sim.Ram.WriteByte(kAdresL, static_cast<uint8_t>(value));
    sim.Ram.WriteByte(kAdcon0, static_cast<uint8_t>(adcon0 & ~0x02));
  }

 private:
  TAnswer FAnswer;
};

}  // namespace vel::testing
