#include "compiler/simulator/PicTimers.h"

#include <algorithm>

namespace vel {

namespace {
constexpr uint8_t kGie = 0x80, kPeie = 0x40, kTmr0If = 0x04, kTmr1If = 0x01, kIpen = 0x80;
constexpr int32_t kHighVector16 = 0x04, kHighVector18 = 0x08, kLowVector18 = 0x18;

void Store(uint8_t* ram, uint8_t* previous, int32_t address, uint8_t value) {
  previous[address] = ram[address];
  ram[address] = value;
}
}  // namespace

void TPicTimers::Reset(int64_t cycles) {
  FCycles = cycles;
  FTmr0Written = false;
  FTimer0 = TTimer();
  FTimer1 = TTimer();
}

// OPTION_REG: T0CS (bit 5) selects the pin, PSA (bit 3) gives the prescaler to the watchdog, PS
// (bits 2:0) divides by 2 to 256. T0CON adds TMR0ON (bit 7) and T08BIT (bit 6).
TPicTimers::TTimerSetup TPicTimers::Timer0Setup(const uint8_t* ram) const {
  const uint8_t v = ram[At(FLayout.T0Control)];
  const bool internal = (v & 0x20) == 0;
  return {.On = FLayout.Pic18 ? internal && (v & 0x80) != 0 : internal,
          .Prescale = (v & 0x08) != 0 ? 1 : int64_t{2} << (v & 7),
          .Rate = 1,
          .Low = At(FLayout.Tmr0L),
          .High = FLayout.Pic18 && (v & 0x40) == 0 ? At(FLayout.Tmr0H) : -1,
          .FlagAddress = At(FLayout.Intcon),
          .FlagBit = kTmr0If};
}

// T1CON: TMR1ON (bit 0), the prescaler (bits 5:4), the clock (TMR1CS bit 1, or bits 7:6 on the
// enhanced core, where Fosc counts four a cycle). An external clock does not count.
TPicTimers::TTimerSetup TPicTimers::Timer1Setup(const uint8_t* ram) const {
  const uint8_t v = ram[At(FLayout.T1Control)];
  bool on = (v & 1) != 0;
  int64_t rate = 1;
  if (FLayout.EnhancedT1Clock) {
    on = on && (v >> 6) <= 1;
    rate = (v >> 6) == 1 ? 4 : 1;
  } else {
    on = on && (v & 0x02) == 0;
  }
  return {.On = on,
          .Prescale = int64_t{1} << ((v >> 4) & 3),
          .Rate = rate,
          .Low = At(FLayout.Tmr1L),
          .High = At(FLayout.Tmr1H),
          .FlagAddress = At(FLayout.Pir[0]),
          .FlagBit = kTmr1If};
}

int64_t TPicTimers::Window(TTimer& timer, bool on, int64_t cycles) const {
  int64_t counted = on ? cycles : 0;
  if (on != timer.On)
    counted = on ? std::min<int64_t>(cycles, FLayout.SwitchOffset)
                 : std::max<int64_t>(0, cycles - FLayout.SwitchOffset);
  timer.On = on;
  const int64_t skipped = std::min(cycles, timer.Inhibit);
  timer.Inhibit -= skipped;
  return std::max<int64_t>(0, counted - skipped);
}

bool TPicTimers::CountTimer(uint8_t* ram, uint8_t* previous, TTimer& timer, const TTimerSetup& setup,
                            int64_t cycles) {
  if (cycles == 0) return false;
  const int64_t before = timer.Prescaled;
  const int64_t total = before + cycles * setup.Rate;
  const int64_t ticks = total / setup.Prescale;
  timer.Prescaled = total % setup.Prescale;
  if (ticks == 0) return false;
  const int64_t limit = setup.High < 0 ? 0x100 : 0x10000;
  int64_t value = ram[setup.Low];
  if (setup.High >= 0) value |= int64_t{ram[setup.High]} << 8;
  bool early = false;
  if (const int64_t toOverflow = limit - value; ticks >= toOverflow) {
    Store(ram, previous, setup.FlagAddress, ram[setup.FlagAddress] | setup.FlagBit);
    const int64_t overflowCycle = (toOverflow * setup.Prescale - before + setup.Rate - 1) / setup.Rate;
    early = overflowCycle < cycles;
  }
  value = (value + ticks) % limit;
  Store(ram, previous, setup.Low, static_cast<uint8_t>(value));
  if (setup.High >= 0) Store(ram, previous, setup.High, static_cast<uint8_t>(value >> 8));
  return early;
}

bool TPicTimers::Count(uint8_t* ram, uint8_t* previous, int64_t cycles) {
  const int64_t elapsed = std::max<int64_t>(0, cycles - FCycles);
  FCycles = cycles;
  const TTimerSetup setup0 = Timer0Setup(ram), setup1 = Timer1Setup(ram);
  int64_t counted0 = Window(FTimer0, setup0.On, elapsed);
  if (FTmr0Written) {
    FTmr0Written = false;
    FTimer0.Prescaled = 0;
    FTimer0.Inhibit = 1;
    counted0 = 0;
  }
  const int64_t counted1 = Window(FTimer1, setup1.On, elapsed);
  const bool early0 = CountTimer(ram, previous, FTimer0, setup0, counted0);
  const bool early1 = CountTimer(ram, previous, FTimer1, setup1, counted1);
  return early0 || early1;
}

// INTCON's enables (bits 5:3) match its flags (bits 2:0): TMR0, INT, port change. With IPEN the
// PIC18 sorts them by INTCON2's TMR0IP (bit 2) and RBIP (bit 0), INT0 always high, and the
// peripherals by their IPR bits.
bool TPicTimers::Requests(const uint8_t* ram, bool high) const {
  const uint8_t intcon = ram[At(FLayout.Intcon)];
  const bool priorities = FLayout.Pic18 && (ram[At(FLayout.Rcon)] & kIpen) != 0;
  uint32_t core = (intcon >> 3) & intcon & 7u;
  uint32_t peripheral = 0;
  for (std::size_t i = 0; i < FLayout.Pir.size(); ++i)
    peripheral |= ram[At(FLayout.Pie[i])] & ram[At(FLayout.Pir[i])] &
                  (!priorities ? 0xFFu
                   : high      ? ram[At(FLayout.Ipr[i])]
                               : ~uint32_t{ram[At(FLayout.Ipr[i])]});
  if (!priorities) return core != 0 || ((intcon & kPeie) != 0 && peripheral != 0);
  const uint8_t intcon2 = ram[At(FLayout.Intcon2)];
  const uint32_t highCore = (intcon2 & 0x04u) | 0x02u | (intcon2 & 0x01u);
  core &= high ? highCore : ~highCore;
  return core != 0 || peripheral != 0;
}

int32_t TPicTimers::Requested(const uint8_t* ram) const {
  const uint8_t intcon = ram[At(FLayout.Intcon)];
  if (!FLayout.Pic18) return Requests(ram, true) ? kHighVector16 : 0;
  if (Requests(ram, true)) return kHighVector18;
  const bool priorities = (ram[At(FLayout.Rcon)] & kIpen) != 0;
  return priorities && (intcon & kPeie) != 0 && Requests(ram, false) ? kLowVector18 : 0;
}

bool TPicTimers::InterruptsEnabled(const uint8_t* ram) const {
  const uint8_t intcon = ram[At(FLayout.Intcon)];
  if ((intcon & kGie) == 0) return false;
  bool peripheral = false;
  for (int32_t pie : FLayout.Pie) peripheral = peripheral || ram[At(pie)] != 0;
  return (intcon & 0x38) != 0 || peripheral;
}

uint8_t TPicTimers::IntconOnEntry(const uint8_t* ram, int32_t vector) const {
  const uint8_t intcon = ram[At(FLayout.Intcon)];
  return static_cast<uint8_t>(intcon & ~(vector == kLowVector18 ? kPeie : kGie));
}

uint8_t TPicTimers::IntconOnReturn(const uint8_t* ram) const {
  const uint8_t intcon = ram[At(FLayout.Intcon)];
  const bool priorities = FLayout.Pic18 && (ram[At(FLayout.Rcon)] & kIpen) != 0;
  return static_cast<uint8_t>(intcon | (priorities && (intcon & kGie) != 0 ? kPeie : kGie));
}

}  // namespace vel
