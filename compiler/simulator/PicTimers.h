// Timer 0 and timer 1 counting instruction cycles, and the interrupt their flags and the other
// interrupt flags request, on the data image of any family.
#pragma once

#include <array>
#include <cstdint>

namespace vel {

// Where a family keeps the registers (PIC18: offsets from SfrBase); -1 where it has none.
struct TTimerLayout {
  int32_t Tmr0L, Tmr0H, T0Control, Tmr1L, Tmr1H, T1Control, Intcon, Intcon2, Rcon;
  std::array<int32_t, 2> Pir, Pie, Ipr;
  bool Pic18;            // T0CON and the interrupt priorities; else OPTION_REG
  bool EnhancedT1Clock;  // T1CON's clock select is bits 7:6 (00 Fosc/4, 01 Fosc)
  int32_t SwitchOffset;  // 1: a write that starts or stops a timer takes effect in its own cycle

  // The registers whose writes may start a timer or request an interrupt (TMR0 aside); -1 where
  // the family has none.
  constexpr std::array<int32_t, 11> Controls() const {
    return {T0Control, T1Control, Intcon, Intcon2, Rcon, Pir[0], Pir[1], Pie[0], Pie[1], Ipr[0], Ipr[1]};
  }
};

inline constexpr TTimerLayout kPic16Timers{.Tmr0L = 0x01,
                                           .Tmr0H = -1,
                                           .T0Control = 0x81,
                                           .Tmr1L = 0x0E,
                                           .Tmr1H = 0x0F,
                                           .T1Control = 0x10,
                                           .Intcon = 0x0B,
                                           .Intcon2 = -1,
                                           .Rcon = -1,
                                           .Pir = {0x0C, 0x0D},
                                           .Pie = {0x8C, 0x8D},
                                           .Ipr = {-1, -1},
                                           .Pic18 = false,
                                           .EnhancedT1Clock = false,
                                           .SwitchOffset = 1};
inline constexpr TTimerLayout kPic16EnhTimers{.Tmr0L = 0x15,
                                              .Tmr0H = -1,
                                              .T0Control = 0x95,
                                              .Tmr1L = 0x16,
                                              .Tmr1H = 0x17,
                                              .T1Control = 0x18,
                                              .Intcon = 0x0B,
                                              .Intcon2 = -1,
                                              .Rcon = -1,
                                              .Pir = {0x11, 0x12},
                                              .Pie = {0x91, 0x92},
                                              .Ipr = {-1, -1},
                                              .Pic18 = false,
                                              .EnhancedT1Clock = true,
                                              .SwitchOffset = 1};
inline constexpr TTimerLayout kPic18Timers{.Tmr0L = 0xFD6,
                                           .Tmr0H = 0xFD7,
                                           .T0Control = 0xFD5,
                                           .Tmr1L = 0xFCE,
                                           .Tmr1H = 0xFCF,
                                           .T1Control = 0xFCD,
                                           .Intcon = 0xFF2,
                                           .Intcon2 = 0xFF1,
                                           .Rcon = 0xFD0,
                                           .Pir = {0xF9E, 0xFA1},
                                           .Pie = {0xF9D, 0xFA0},
                                           .Ipr = {0xF9F, 0xFA2},
                                           .Pic18 = true,
                                           .EnhancedT1Clock = false,
                                           .SwitchOffset = 1};

class TPicTimers {
 public:
  explicit TPicTimers(const TTimerLayout& layout) : FLayout(layout) {}

  // PIC18: the block of the core registers.
  void SetBase(int32_t base) { FBase = base; }
  // Both timers stopped, their prescalers clear, counting from `cycles` on.
  void Reset(int64_t cycles);
  // An instruction wrote TMR0 (TMR0L): the prescaler clears and the next cycle does not count.
  void Tmr0Written() { FTmr0Written = true; }
  // Counts the cycles since the last call (the instruction that ended at `cycles`) and raises
  // the overflow flags. True when a flag rose before the last cycle of that instruction. Runs
  // after every instruction while the timers are not Idle. A stopped timer counts only from the
  // first cycle of the instruction that starts it, so the calls left out while both stood still
  // change nothing.
  bool Advance(uint8_t* ram, uint8_t* previous, int64_t cycles) {
    if (FTimer0.On || FTimer1.On || FTmr0Written || Switched(ram)) return Count(ram, previous, cycles);
    FCycles = cycles;
    FTimer0.Inhibit = 0;
    return false;
  }
  // Both timers stopped and nothing of a TMR0 write left to take in: until a write to TMR0 or
  // to one of the layout's Controls, Advance changes nothing.
  bool Idle() const {
    return !FTimer0.On && !FTimer1.On && !FTmr0Written && FTimer0.Inhibit == 0 && FTimer1.Inhibit == 0;
  }
  // Vector of the interrupt the enables and flags request now; 0 when none.
  int32_t Pending(const uint8_t* ram) const {
    return (ram[IntconAddress()] & 0x80) == 0 ? 0 : Requested(ram);
  }
  // Interrupts are on and some source is enabled: a delay loop must run instruction by instruction.
  bool InterruptsEnabled(const uint8_t* ram) const;
  // INTCON when an interrupt through `vector` is taken (GIE, GIEH or GIEL cleared) and after
  // RETFIE (the one cleared set again).
  uint8_t IntconOnEntry(const uint8_t* ram, int32_t vector) const;
  uint8_t IntconOnReturn(const uint8_t* ram) const;
  int32_t IntconAddress() const { return FBase + FLayout.Intcon; }

 private:
  struct TTimer {
    bool On = false;
    int64_t Prescaled = 0;  // cycles (× rate) counted by the prescaler
    int64_t Inhibit = 0;    // cycles still not counted after a write
  };
  // What a timer counts: on, its prescaler, counts per cycle, width in bits and registers.
  struct TTimerSetup {
    bool On;
    int64_t Prescale, Rate;
    int32_t Low, High;  // High -1: 8 bits
    int32_t FlagAddress;
    uint8_t FlagBit;
  };
  // A control register switches a timer on (its clock still to be checked).
  bool Switched(const uint8_t* ram) const {
    const uint8_t t0 = ram[At(FLayout.T0Control)];
    return (FLayout.Pic18 ? (t0 & 0xA0) == 0x80 : (t0 & 0x20) == 0) || (ram[At(FLayout.T1Control)] & 1) != 0;
  }
  bool Count(uint8_t* ram, uint8_t* previous, int64_t cycles);
  int32_t Requested(const uint8_t* ram) const;
  TTimerSetup Timer0Setup(const uint8_t* ram) const;
  TTimerSetup Timer1Setup(const uint8_t* ram) const;
  // Cycles of the last instruction (`cycles` of them) the timer counts.
  int64_t Window(TTimer& timer, bool on, int64_t cycles) const;
  bool CountTimer(uint8_t* ram, uint8_t* previous, TTimer& timer, const TTimerSetup& setup, int64_t cycles);
  int32_t At(int32_t offset) const { return FBase + offset; }
  // Flags of enabled sources, split by priority (PIC18 with IPEN; else all count as high).
  bool Requests(const uint8_t* ram, bool high) const;

  TTimerLayout FLayout;
  int32_t FBase = 0;
  int64_t FCycles = 0;
  bool FTmr0Written = false;
  TTimer FTimer0, FTimer1;
};

}  // namespace vel
