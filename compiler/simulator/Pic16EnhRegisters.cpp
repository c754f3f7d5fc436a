// The enhanced PIC16 core's rare paths: the writes of special registers other than INDF0 and
// INDF1, the interrupt entry and return. They run on the cold core, apart from the inner loop,
// so that the loop stays small.
#include "compiler/simulator/Pic16EnhCore.h"

namespace vel {

void TEnhCore::WriteSpecial(uint32_t r, uint8_t v) {
  switch (TDataMap::Code(r)) {
    case E::kCodeStatus:  // TO and PD cannot be written
      return SetStatus(static_cast<uint8_t>(~(kFlagTO | kFlagPD)), v & ~uint32_t{kFlagTO | kFlagPD});
    case E::kCodeWreg:
      return SetW(v);
    case E::kCodeBsr:
      return SetBsr(v);
    case E::kCodeZero:
      return;
    case E::kCodeStkptr:
      return Slow([this, v] { Sim.WriteRam(E::kStkptr, v); });
    case E::kCodePcl:
      Event |= kEventPcl;
      break;
    case E::kCodePclath:
      v &= 0x7F;
      break;
    case E::kCodeTmr0:
      Sim.Timers.Tmr0Written();
      [[fallthrough]];
    case E::kCodeTimerControl:
      WakePeripherals(*this);
      break;
    default:
      break;
  }
  const int32_t h = TDataMap::Home(r);
  Prev[h] = Ram[h];
  Ram[h] = v;
}

// Returning from an interrupt enables interrupts again (INTCON.GIE).
void TEnhCore::RetfieCold() {
  for (uint32_t i = 0; i < 8; ++i) Write(static_cast<uint32_t>(E::kShadowed[i]), Read(E::kStatusShad + i));
  Write(E::kIntcon, Sim.Timers.IntconOnReturn(Ram));
  Return();
}

// The context saved in the shadows, GIE cleared, the return address pushed, PC at the vector.
void TEnhCore::InterruptCold(bool alone) {
  for (uint32_t i = 0; i < 8; ++i) Write(E::kStatusShad + i, Read(static_cast<uint32_t>(E::kShadowed[i])));
  Write(E::kIntcon, Sim.Timers.IntconOnEntry(Ram, Vector));
  const int32_t vector = Vector;
  CountEntryCycle(*this, alone);
  if (!Sim.Push(Ram, Prev, static_cast<int64_t>(PcValue()))) return StackFault(E::kStkovf, 0);
  SetPc(static_cast<uint32_t>(vector));
}

}  // namespace vel
