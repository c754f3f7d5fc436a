// The stopwatch of a debug session: the debugger's cycle total as three counts (since the start,
// since the last reset, since the last halt) and their times at a clock the user may change
// without touching the project.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vel::ide {

// The six texts of the stopwatch and its clock.
struct TWatchClockTexts {
  std::string CurrentCycles, CurrentTime;
  std::string StopwatchCycles, StopwatchTime;
  std::string DeltaCycles, DeltaTime;
  std::string Clock;
};

class TWatchClock {
 public:
  // Reset and action marks 0, clock 8 MHz, no halt seen yet.
  void Initialize();
  void SetClock(double mhz) { FClockMHz = mhz; }
  double Clock() const { return FClockMHz; }
  // Four clock periods make an instruction cycle on every family.
  void SetProcessor() { FClocksPerCycle = 4; }

  // "%.0n": the count with its thousands grouped.
  static std::string CountText(int64_t cycles);
  // The time of `cycles` instruction cycles: microseconds, milliseconds above 1000 us, seconds
  // above 10000000 us, with two decimals and the unit.
  std::string TimeText(int64_t cycles) const;
  std::string ClockText() const;
  // The clock typed in MHz ("." separates the decimals); false, and the clock unchanged, when
  // the text is no number above 0.
  bool SetClockText(std::string_view text);
  // The message shown for a clock text that is no number.
  static std::string InvalidClockMessage(std::string_view text);

  // The current count only.
  void CurrentTexts(int64_t total, TWatchClockTexts& texts) const;
  // Every text for the cycle total; the marks stay and the delta is the one shown last.
  TWatchClockTexts Texts(int64_t total) const;
  // Every text for the cycle total. After a halt (`afterHalt`) the delta is what the last run or
  // step cost; the action mark then moves to the total.
  TWatchClockTexts Refresh(int64_t total, bool afterHalt);
  // "Reset To Zero": the stopwatch counts from the total on.
  void ResetToZero(int64_t total) { FResetMark = total; }

 private:
  double FClockMHz = 8.0;
  int FClocksPerCycle = 4;
  int64_t FResetMark = 0;
  int64_t FActionMark = 0;
  int64_t FDelta = 0;  // the cycles the last refresh showed as the delta
  bool FHalted = false;
};

}  // namespace vel::ide
