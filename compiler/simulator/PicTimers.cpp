#include "compiler/simulator/PicTimers.h"

#include <algorithm>
#include <bit>

namespace vel {

namespace {
constexpr uint8_t kGie = 0x80, kPeie = 0x40, kTmr0If = 0x04, kTmr1If = 0x01, kIpen = 0x80,
                  kVectoredIpen = 0x20;
constexpr int32_t kHighVector16 = 0x04, kHighVector18 = 0x08, kLowVector18 = 0x18, kVectorTableBase = 0x08;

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
  if (FLayout.Vectored()) return VectoredTimer0Setup(ram);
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

// T0CON0: T0EN (bit 7), T016BIT (bit 4), the postscaler (bits 3:0, 1:1 to 1:16). T0CON1: the
// clock (bits 7:5, 010 Fosc/4; the others do not count), the prescaler (bits 3:0, 1:2^n). With
// eight bits TMR0L counts up to TMR0H and starts again from 0, each restart an event of the
// postscaler; with sixteen TMR0H:TMR0L counts to its overflow.
TPicTimers::TTimerSetup TPicTimers::VectoredTimer0Setup(const uint8_t* ram) const {
  const uint8_t c0 = ram[At(FLayout.T0Control)];
  const uint8_t c1 = ram[At(FLayout.T0Control1)];
  const bool wide = (c0 & 0x10) != 0;
  return {.On = (c0 & 0x80) != 0 && (c1 >> 5) == 2,
          .Prescale = int64_t{1} << (c1 & 0x0F),
          .Rate = 1,
          .Low = At(FLayout.Tmr0L),
          .High = wide ? At(FLayout.Tmr0H) : -1,
          .FlagAddress = At(FLayout.VectoredPir + 3),
          .FlagBit = 0x80,
          .Period = wide ? 0 : int64_t{ram[At(FLayout.Tmr0H)]} + 1,
          .Postscale = (c0 & 0x0F) + 1};
}

// T1CON: TMR1ON (bit 0), the prescaler (bits 5:4), the clock (TMR1CS bit 1, or bits 7:6 on the
// enhanced core, where Fosc counts four a cycle). An external clock does not count.
TPicTimers::TTimerSetup TPicTimers::Timer1Setup(const uint8_t* ram) const {
  if (FLayout.T1Control < 0)
    return {.On = false, .Prescale = 1, .Rate = 1, .Low = -1, .High = -1, .FlagAddress = -1, .FlagBit = 0};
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
  const int64_t width = setup.High < 0 ? 0x100 : 0x10000;
  int64_t value = ram[setup.Low];
  if (setup.High >= 0) value |= int64_t{ram[setup.High]} << 8;
  // A count above the period passes the counter's own overflow first, which is no event.
  const int64_t limit = setup.Period > 0 && value < setup.Period ? setup.Period : width;
  const int64_t toEvent = limit - value;
  bool early = false;
  if (ticks >= toEvent) {
    const int64_t events = limit == width && setup.Period > 0 ? 0 : 1 + (ticks - toEvent) / limit;
    const int64_t missing = setup.Postscale - timer.Postscaled;  // events until the flag rises
    timer.Postscaled = (timer.Postscaled + events) % setup.Postscale;
    if (events >= missing) {
      Store(ram, previous, setup.FlagAddress, ram[setup.FlagAddress] | setup.FlagBit);
      const int64_t flagTick = toEvent + (missing - 1) * limit;
      const int64_t flagCycle = (flagTick * setup.Prescale - before + setup.Rate - 1) / setup.Rate;
      early = flagCycle < cycles;
    }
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

bool TPicTimers::Priorities(const uint8_t* ram) const {
  if (FLayout.Vectored()) return (ram[At(FLayout.Intcon)] & kVectoredIpen) != 0;
  return FLayout.Pic18 && (ram[At(FLayout.Rcon)] & kIpen) != 0;
}

// Without IPEN every source is of high priority.
int32_t TPicTimers::VectoredSource(const uint8_t* ram, bool high) const {
  const bool priorities = Priorities(ram);
  for (int32_t n = 0; n < FLayout.VectoredGroups; ++n) {
    const uint32_t ipr = ram[At(FLayout.VectoredIpr + n)];
    const uint32_t level = !priorities ? (high ? 0xFFu : 0u) : high ? ipr : ~ipr;
    const uint32_t bits = ram[At(FLayout.VectoredPir + n)] & ram[At(FLayout.VectoredPie + n)] & level & 0xFFu;
    if (bits != 0) return 8 * n + std::countr_zero(bits);
  }
  return -1;
}

// A high request needs GIEH, a low one GIEL as well; the table slot of the source, or the fixed
// vector of its priority.
int32_t TPicTimers::VectoredRequest(const uint8_t* ram) const {
  int32_t source = VectoredSource(ram, true);
  bool low = false;
  if (source < 0 && Priorities(ram) && (ram[At(FLayout.Intcon)] & kPeie) != 0) {
    source = VectoredSource(ram, false);
    low = true;
  }
  if (source < 0) return 0;
  if (FVectorTable) return kVectorTableBase + 2 * source;
  return low ? kLowVector18 : kHighVector18;
}

// INTCON's enables (bits 5:3) match its flags (bits 2:0): TMR0, INT, port change. With IPEN the
// PIC18 sorts them by INTCON2's TMR0IP (bit 2) and RBIP (bit 0), INT0 always high, and the
// peripherals by their IPR bits.
bool TPicTimers::Requests(const uint8_t* ram, bool high) const {
  const uint8_t intcon = ram[At(FLayout.Intcon)];
  const bool priorities = Priorities(ram);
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
  if (FLayout.Vectored()) return VectoredRequest(ram);
  if (!FLayout.Pic18) return Requests(ram, true) ? kHighVector16 : 0;
  if (Requests(ram, true)) return kHighVector18;
  const bool priorities = (ram[At(FLayout.Rcon)] & kIpen) != 0;
  return priorities && (intcon & kPeie) != 0 && Requests(ram, false) ? kLowVector18 : 0;
}

bool TPicTimers::InterruptsEnabled(const uint8_t* ram) const {
  const uint8_t intcon = ram[At(FLayout.Intcon)];
  if ((intcon & kGie) == 0) return false;
  if (FLayout.Vectored()) {
    for (int32_t n = 0; n < FLayout.VectoredGroups; ++n)
      if (ram[At(FLayout.VectoredPie + n)] != 0) return true;
    return false;
  }
  bool peripheral = false;
  for (int32_t pie : FLayout.Pie) peripheral = peripheral || ram[At(pie)] != 0;
  return (intcon & 0x38) != 0 || peripheral;
}

// A table slot is of low priority when its source is.
uint8_t TPicTimers::IntconOnEntry(const uint8_t* ram, int32_t vector) const {
  const uint8_t intcon = ram[At(FLayout.Intcon)];
  bool low = vector == kLowVector18;
  if (FVectorTable && vector >= kVectorTableBase) {
    const int32_t source = (vector - kVectorTableBase) / 2;
    low = Priorities(ram) && (ram[At(FLayout.VectoredIpr + source / 8)] & (1u << (source % 8))) == 0;
  }
  return static_cast<uint8_t>(intcon & ~(low ? kPeie : kGie));
}

uint8_t TPicTimers::IntconOnReturn(const uint8_t* ram) const {
  const uint8_t intcon = ram[At(FLayout.Intcon)];
  const bool priorities = Priorities(ram);
  return static_cast<uint8_t>(intcon | (priorities && (intcon & kGie) != 0 ? kPeie : kGie));
}

}  // namespace vel
