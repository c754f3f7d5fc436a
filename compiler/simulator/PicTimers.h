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
  // PIC18 with a vectored interrupt controller: source 8n + b is bit b of PIRn, PIEn and IPRn at
  // these offsets + n; IPEN is INTCON bit 5 and INTCON holds no flags; timer 0 is of the
  // T0CON0/T0CON1 kind (T0Control and T0Control1), its flag PIR3 bit 7; no timer 1.
  int32_t VectoredPir = -1, VectoredPie = -1, VectoredIpr = -1, VectoredGroups = 0, T0Control1 = -1;

  bool Vectored() const { return VectoredGroups > 0; }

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
// The P18F26K42 kind: timer 0 at 0x3FB6-0x3FB9, PIR0-PIR10 at 0x39B0, PIE at 0x39A0, IPR at
// 0x3990 (offsets from the core registers' 4 KB block).
inline constexpr TTimerLayout kPic18VectoredTimers{.Tmr0L = 0xFB6,
                                                   .Tmr0H = 0xFB7,
                                                   .T0Control = 0xFB8,
                                                   .Tmr1L = -1,
                                                   .Tmr1H = -1,
                                                   .T1Control = -1,
                                                   .Intcon = 0xFF2,
                                                   .Intcon2 = -1,
                                                   .Rcon = -1,
                                                   .Pir = {-1, -1},
                                                   .Pie = {-1, -1},
                                                   .Ipr = {-1, -1},
                                                   .Pic18 = true,
                                                   .EnhancedT1Clock = false,
                                                   .SwitchOffset = 1,
                                                   .VectoredPir = 0x9B0,
                                                   .VectoredPie = 0x9A0,
                                                   .VectoredIpr = 0x990,
                                                   .VectoredGroups = 11,
                                                   .T0Control1 = 0xFB9};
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
  // Vectored controller: interrupts go through the vector table (MVECEN) at address 8, where the
  // word of source n (at 8 + 2n) is its handler's address divided by 4; Pending then gives the
  // slot's address. Else they go to the fixed vectors 0x08 and 0x18.
  void SetVectorTable(bool on) { FVectorTable = on && FLayout.Vectored(); }
  bool VectorTable() const { return FVectorTable; }
  const TTimerLayout& Layout() const { return FLayout; }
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
    int64_t Prescaled = 0;   // cycles (× rate) counted by the prescaler
    int64_t Inhibit = 0;     // cycles still not counted after a write
    int64_t Postscaled = 0;  // periods counted by the postscaler
  };
  // What a timer counts: on, its prescaler, counts per cycle, width in bits and registers.
  struct TTimerSetup {
    bool On;
    int64_t Prescale, Rate;
    int32_t Low, High;  // High -1: 8 bits
    int32_t FlagAddress;
    uint8_t FlagBit;
    int64_t Period = 0;     // counts from 0 to the flag's event; 0: up to the overflow
    int64_t Postscale = 1;  // events per raised flag
  };
  // A control register switches a timer on (its clock still to be checked).
  bool Switched(const uint8_t* ram) const {
    const uint8_t t0 = ram[At(FLayout.T0Control)];
    if (FLayout.Vectored()) return (t0 & 0x80) != 0;
    return (FLayout.Pic18 ? (t0 & 0xA0) == 0x80 : (t0 & 0x20) == 0) || (ram[At(FLayout.T1Control)] & 1) != 0;
  }
  TTimerSetup VectoredTimer0Setup(const uint8_t* ram) const;
  // Two priorities: RCON.IPEN, or INTCON.IPEN with a vectored controller.
  bool Priorities(const uint8_t* ram) const;
  // The lowest requesting source of the vectored controller of that priority; -1 when none.
  int32_t VectoredSource(const uint8_t* ram, bool high) const;
  int32_t VectoredRequest(const uint8_t* ram) const;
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
  bool FVectorTable = false;
  TTimer FTimer0, FTimer1;
};

}  // namespace vel
