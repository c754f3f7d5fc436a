// Instruction steps that the PIC16 and enhanced PIC16 cores run alike, and the interrupt entry
// of every family. Core supplies Get, Put, Result, Next, Skip, Tick and Page, the loop state
// (Sim, Slots, PC (see PcOf), Cycles, Last) and kPageBits, the bits of PC that PCLATH selects.
#pragma once

#include <cstdint>

#include "compiler/simulator/ExecSlot.h"
#include "compiler/simulator/PicSimulator.h"

namespace vel {

// The Z flag (and the N flag, when `negative` is not 0) of each byte result, looked up instead of
// computed.
struct TZeroNegative {
  uint8_t Flags[256];
  constexpr TZeroNegative(uint8_t zero, uint8_t negative) : Flags{} {
    for (int r = 0; r < 256; ++r)
      Flags[r] = static_cast<uint8_t>((r == 0 ? zero : 0) | ((r & 0x80) != 0 ? negative : 0));
  }
  uint32_t operator()(uint32_t r) const { return Flags[r & 0xFF]; }
};

// A write that may start a timer or request an interrupt: Peripherals runs after the instruction.
template <class Core>
void WakePeripherals(Core& c) {
  c.PeripheralsDue = true;
  c.Event |= kEventWake;
}

// The timers count the cycles of the instruction; an interrupt whose flag rose before its last
// cycle is taken at once (Core::Interrupt), else the entry is the next step. True when taken.
// With the timers idle and no interrupt requested, the next call is due only after a write to a
// timer or interrupt register (WakePeripherals, called by the write path).
template <class Core>
bool RunPeripherals(Core& c) {
  const bool early = c.Sim.Timers.Advance(c.Ram, c.Prev, c.Cycles);
  c.Vector = c.Sim.Timers.Pending(c.Ram);
  c.PeripheralsDue = c.Vector != 0 || !c.Sim.Timers.Idle();
  if (c.Vector == 0 || !early) return false;
  c.Interrupt(false);
  return true;
}

// The cycle of an interrupt entry, once the family has entered it (GIE cleared, PC at the vector).
template <class Core>
void CountEntryCycle(Core& c, bool alone) {
  c.Cycles += 1;
  c.Last = alone ? 1 : c.Last + 1;
  c.Event |= kEventDepth;
  c.Sim.Timers.Advance(c.Ram, c.Prev, c.Cycles);
  c.Vector = c.Sim.Timers.Pending(c.Ram);
}

// Calls run.template operator()<F>() with F the operand form of a slot whose operation does not
// tell it (the DECFSZ of a delay loop, the counters of the loop).
template <class TRun>
void WithForm(const TExecSlot& s, TRun run) {
  switch (s.Dest & (kDestFile | kDestFixed | kDestBanked)) {
    case 0:
      return run.template operator()<0>();
    case kDestFile:
      return run.template operator()<kDestFile>();
    case kDestFixed:
      return run.template operator()<kDestFixed>();
    case kDestBanked:
      return run.template operator()<kDestBanked>();
    case kDestFile | kDestBanked:
      return run.template operator()<kDestFile | kDestBanked>();
    default:
      return run.template operator()<kDestFile | kDestFixed>();
  }
}

// A compiler delay loop of `levels` levels passes in one step: level k decrements the register of
// slot PC + 2k. The counters end at 0, as the loop run instruction by instruction leaves them.
template <class Core>
void PassDelayLoop(Core& c, int levels) {
  int32_t counters[4] = {};
  for (int k = 0; k < levels; ++k) {
    const TExecSlot& s = (&c.Here())[2 * k];
    WithForm(s, [&]<uint8_t F>() { counters[k] = c.template Get<F>(s); });
  }
  for (int k = 0; k < levels; ++k) {
    const TExecSlot& s = (&c.Here())[2 * k];
    WithForm(s, [&]<uint8_t F>() { c.template Put<F>(s, 0); });
  }
  const int64_t cycles = TPicSimulator::DelayCycles(counters, levels);
  c.StepPc(2 * levels);
  c.Tick(cycles);
}

template <class Core>
struct TMidrangeSteps {
  template <uint8_t F>
  void CountSkip(const TExecSlot& s, uint32_t step, uint32_t skipAt) {
    const uint32_t f = Self().template Get<F>(s);
    Self().template Result<F>(s, f + step);
    Self().Skip(f == skipAt);
  }
  template <uint8_t F>
  void BitSet(const TExecSlot& s, bool set) {
    Self().Next();
    const uint32_t f = Self().template Get<F>(s);
    Self().template Put<F>(s, set ? f | s.Bit : f & ~uint32_t{s.Bit});
  }
  template <uint8_t F>
  void BitTest(const TExecSlot& s, bool skipWhenSet) {
    Self().Skip(((Self().template Get<F>(s) & s.Bit) != 0) == skipWhenSet);
  }
  // The loop jumps back inside the page PCLATH selects, so it is one only when that page is PC's.
  bool DelayLoop(const TExecSlot& s) {
    Core& c = Self();
    if (c.Sim.DisassemblyMode || c.Page() != (c.PcValue() & Core::kPageBits) ||
        c.Sim.Timers.InterruptsEnabled(c.Ram))
      return false;
    PassDelayLoop(c, s.Value);
    return true;
  }
  template <uint8_t F>
  void Decfsz(const TExecSlot& s) {
    CountSkip<F>(s, 0xFFFFFFFFu, 1);
  }
  // Every change of PC but a step forward: a jump out of the program ends a quiet stretch.
  void Land(uint32_t target) {
    Core& c = Self();
    if (!c.SetPc(target)) [[unlikely]]
      c.Event |= kEventOutside;
  }
  // The DECFSZ of a delay loop, in the form of its slot.
  void DecfszDelay(const TExecSlot& s) {
    if (!DelayLoop(s)) WithForm(s, [&]<uint8_t F>() { Decfsz<F>(s); });
  }

 private:
  Core& Self() { return static_cast<Core&>(*this); }
};

}  // namespace vel
