// Instruction steps that the PIC16 and enhanced PIC16 cores run alike, and the interrupt entry
// of every family. Core supplies Get, Put,
// Result, Next, Skip and Page, the loop state (Sim, Slots, Pc, Cycles, Last) and kPageBits, the
// bits of PC that PCLATH selects.
#pragma once

#include <cstdint>

#include "compiler/simulator/ExecSlot.h"
#include "compiler/simulator/PicSimulator.h"

namespace vel {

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

template <class Core>
struct TMidrangeSteps {
  void CountSkip(const TExecSlot& s, uint32_t step, uint32_t skipAt) {
    const uint32_t f = Self().Get(s);
    Self().Result(s, f + step);
    Self().Skip(f == skipAt);
  }
  void BitSet(const TExecSlot& s, bool set) {
    Self().Next();
    const uint32_t f = Self().Get(s);
    Self().Put(s, set ? f | s.Bit : f & ~uint32_t{s.Bit});
  }
  void BitTest(const TExecSlot& s, bool skipWhenSet) {
    Self().Skip(((Self().Get(s) & s.Bit) != 0) == skipWhenSet);
  }
  // Level k of the loop decrements the register of slot Pc + 2k; the loop jumps back inside
  // the page PCLATH selects, so it is one only when that page is PC's. The counters end at 0,
  // as the loop run instruction by instruction leaves them.
  bool DelayLoop(const TExecSlot& s) {
    Core& c = Self();
    if (c.Sim.DisassemblyMode || c.Page() != (c.Pc & Core::kPageBits) ||
        c.Sim.Timers.InterruptsEnabled(c.Ram))
      return false;
    const int levels = s.Value;
    int32_t counters[4] = {};
    for (int k = 0; k < levels; ++k) counters[k] = c.Get(c.Slots[c.Pc + 2 * k]);
    const int64_t cycles = TPicSimulator::DelayCycles(counters, levels);
    for (int k = 0; k < levels; ++k) c.Put(c.Slots[c.Pc + 2 * k], 0);
    c.Pc += 2 * levels;
    c.Cycles += cycles;
    c.Last = cycles;
    return true;
  }
  void Decfsz(const TExecSlot& s, bool delay) {
    if (!delay || !DelayLoop(s)) CountSkip(s, 0xFFFFFFFFu, 1);
  }

 private:
  Core& Self() { return static_cast<Core&>(*this); }
};

}  // namespace vel
