/*
 * Turns a running cycle total into the stopwatch's texts. The object stores only marks into that
 * total, the last delta and the clock; the caller passes the total in on each call. Refresh
 * updates the delta and the action mark, while Texts merely formats what is stored.
 */
#include "ide/debugger/WatchClock.h"

#include <cmath>

#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

void TWatchClock::Initialize() {
  FResetMark = 0;
  FClockMHz = 8.0;
  FActionMark = 0;
  FDelta = 0;
  FHalted = false;
}

std::string TWatchClock::CountText(int64_t cycles) {
  return Format("%.0n", {static_cast<long double>(cycles)});
}

std::string TWatchClock::TimeText(int64_t cycles) const {
  // Clock periods divided by MHz give microseconds: 3000 cycles * 4 / 8 MHz = 1500 us, shown as
  // "1.50 ms".
  const long double us = static_cast<long double>(cycles) * FClocksPerCycle / FClockMHz;
  if (us > 10000000) return Format("%1.2f", {us / 1000000}) + " s";
  if (us > 1000) return Format("%1.2f", {us / 1000}) + " ms";
  return Format("%1.2f", {us}) + " us";
}

std::string TWatchClock::ClockText() const {
  return FloatToStr(FClockMHz);
}

bool TWatchClock::SetClockText(std::string_view text) {
  long double mhz = 0;
  // A clock that is not above 0 gives no time.
  if (!TryStrToFloat(text, mhz) || !(mhz > 0) || !std::isfinite(mhz)) return false;
  FClockMHz = static_cast<double>(mhz);
  return true;
}

std::string TWatchClock::InvalidClockMessage(std::string_view text) {
  return Joined(text, " is not a valid floating point value.");
}

void TWatchClock::CurrentTexts(int64_t total, TWatchClockTexts& texts) const {
  texts.CurrentCycles = CountText(total);
  texts.CurrentTime = TimeText(total);
}

TWatchClockTexts TWatchClock::Texts(int64_t total) const {
  TWatchClockTexts texts;
  CurrentTexts(total, texts);
  texts.StopwatchCycles = CountText(total - FResetMark);
  texts.StopwatchTime = TimeText(total - FResetMark);
  texts.DeltaCycles = CountText(FDelta);
  texts.DeltaTime = TimeText(FDelta);
  texts.Clock = ClockText();
  return texts;
}

TWatchClockTexts TWatchClock::Refresh(int64_t total, bool afterHalt) {
  // The flag stays set until Initialize, so from the first halt on each refresh moves the action
  // mark.
  if (afterHalt) FHalted = true;
  FDelta = total - FActionMark;
  // Texts reads FDelta, so the delta is set before this call and the mark moves only after it.
  const TWatchClockTexts texts = Texts(total);
  if (FHalted) FActionMark = total;
  return texts;
}

}  // namespace vel::ide
