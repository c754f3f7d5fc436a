// The PIC18 registers with behaviour of their own: the indirect registers, PCL, the stack
// registers, the masked ones and those that wake the timers. They run on the cold core, apart
// from the inner loop, so that the loop stays small.
#include "compiler/simulator/Pic18Core.h"

namespace vel {

// Resolves an indirect register to the data address it reaches, or kNone when FSRn points at an
// indirect register itself. Kind 1 moves the pointer here, and kEventPreDone stops a second call
// from moving it again while that bit is set; kinds 2 and 3 only record their post step in Event.
uint32_t TPic18Core::Target(uint8_t code) {
  const int n = S::IndirectFsr(code), kind = S::IndirectKind(code);
  const uint32_t bit = 1u << n;
  if (kind == 1 && (Event & kEventPreDone * bit) == 0) {
    Event |= kEventPreDone * bit;
    SetFsr(n, Fsr(n) + 1);
  }
  if (kind == 2) Event |= kEventPostDec * bit;
  if (kind == 3) Event |= kEventPostInc * bit;
  // PLUSW adds WREG as a signed byte: with W = 0xFF and FSR = 0x100 the target is 0x0FF. The mask
  // wraps the sum into the pointer's range.
  const int32_t offset = kind == 0 ? static_cast<int8_t>(W) : 0;
  const uint32_t t = (Fsr(n) + static_cast<uint32_t>(offset)) & FsrMask;
  return S::IsIndirectCode(TDataMap::Code(Routes[t])) ? kNone : t;
}

uint8_t TPic18Core::ReadPcl() {
  // With Latch set, the read also latches the upper PC bytes: at 0x012344 PCLATU gets 0x01, PCLATH
  // 0x23, and the result is 0x44.
  if (Latch) {
    Store(Base + S::kPclath, static_cast<uint8_t>(PcBytes() >> 8));
    Store(Base + S::kPclatu, static_cast<uint8_t>(PcBytes() >> 16));
  }
  return static_cast<uint8_t>(PcBytes());
}

uint8_t TPic18Core::ReadReg(uint32_t r) {
  if (r < TDataMap::kFirstSpecial) return Ram[r & 0xFFFF];
  switch (TDataMap::Code(r)) {
    case S::kCodeStatus:
      return static_cast<uint8_t>(St);
    case S::kCodeWreg:
      return static_cast<uint8_t>(W);
    case S::kCodeBsr:
      return static_cast<uint8_t>(Bsr);
    case S::kCodePcl:
      return ReadPcl();
    case S::kCodeZero:
      return 0;
    default:
      return Ram[TDataMap::Home(r)];
  }
}

uint8_t TPic18Core::ReadSpecial(uint32_t a) {
  const uint32_t r = Routes[a];
  if (!S::IsIndirectCode(TDataMap::Code(r))) return ReadReg(r);
  const uint32_t t = Target(TDataMap::Code(r));
  return t == kNone ? 0 : ReadReg(Routes[t]);
}

void TPic18Core::WriteReg(uint32_t r, uint8_t v) {
  const auto h = static_cast<uint32_t>(TDataMap::Home(r));
  switch (TDataMap::Code(r)) {
    case S::kCodeStatus:
      return SetStatus(0xFF, v);
    case S::kCodeWreg:
      return SetW(v);
    case S::kCodeBsr:
      return SetBsr(v);
    case S::kCodeZero:
      return;
    case S::kCodeStkptr:
    case S::kCodeTos:
      // The simulator's WriteRam keeps FStack and TOS in step: a new STKPTR reloads TOS, a TOS
      // byte changes the stack entry.
      return Slow([this, h, v] { Sim.WriteRam(static_cast<int32_t>(h), v); });
    case S::kCodePcl:
      // The store comes first because the target is built from Ram[h]. Halving turns the byte
      // address into a word number: 0x012344 becomes 0x91A2.
      Store(h, v & 0xFE);
      Jump(((Ram[Base + S::kPclatu] & uint32_t{S::kPclatuBits}) << 16 |
            uint32_t{Ram[Base + S::kPclath]} << 8 | Ram[h]) /
           2);
      Event |= kEventPclWritten;
      return;
    case S::kCodeFsrHigh:
      return Store(h, static_cast<uint8_t>(v & (FsrMask >> 8)));
    case S::kCodeTmr0:
      Sim.Timers.Tmr0Written();
      [[fallthrough]];
    case S::kCodeTimerControl:
      WakePeripherals(*this);
      return Store(h, v);
    default:
      return Store(h, v);
  }
}

// An indirect register keeps the value in its own byte too.
void TPic18Core::WriteSpecial(uint32_t a, uint8_t v) {
  const uint32_t r = Routes[a];
  if (!S::IsIndirectCode(TDataMap::Code(r))) return WriteReg(r, v);
  Store(a, v);
  // Going through WriteReg lets a pointer at PCL jump as a direct write would.
  if (const uint32_t t = Target(TDataMap::Code(r)); t != kNone) WriteReg(Routes[t], v);
}

}  // namespace vel
