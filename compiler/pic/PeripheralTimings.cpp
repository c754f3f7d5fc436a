// Peripheral dividers computed at compile time.
#include "compiler/pic/PeripheralTimings.h"

#include <cmath>
#include <cstdlib>

#include "platform/Numbers.h"

namespace vel {

namespace {

// The clock in Hz, truncated.
int64_t ClockHz(double clockMHz) {
  return static_cast<int64_t>(std::trunc(static_cast<long double>(clockMHz) * 1000000.0L));
}

// Shifts `count` right by `shift` bits per step until it fits a byte; the steps taken.
int32_t StepsToByte(uint32_t& count, int32_t shift) {
  int32_t steps = 0;
  while (count > 255) {
    count >>= shift;
    ++steps;
  }
  return steps;
}

}  // namespace

TPwmSetting ComputePwm(double clockMHz, int32_t frequency, TT2Prescaler prescaler) {
  TPwmSetting setting;
  const int64_t cyclesPerPeriod = ClockHz(clockMHz) / frequency;
  const auto g = static_cast<int32_t>(static_cast<uint32_t>(cyclesPerPeriod) >> 2) - 1;
  // Above a quarter of the clock no period is short enough.
  if (g < 0) {
    setting.OutOfRange = true;
    return setting;
  }
  auto count = static_cast<uint32_t>(g);
  if (count <= 255) {
    setting.Period = g;
    return setting;
  }
  switch (prescaler) {
    case TT2Prescaler::ThreeBit:
      setting.Steps = StepsToByte(count, 1);
      setting.OutOfRange = setting.Steps > 7;
      break;
    case TT2Prescaler::Enhanced:
      setting.Steps = StepsToByte(count, 2);
      setting.OutOfRange = setting.Steps > 3;
      break;
    case TT2Prescaler::Classic:
      count >>= 2;
      setting.Steps = 1;
      if (count > 255) {
        count >>= 2;
        setting.Steps = 2;
        setting.OutOfRange = count > 255;
      }
      break;
  }
  setting.Period = static_cast<int32_t>(count);
  return setting;
}

int32_t ComputeI2cDivider(double clockMHz, int32_t rate) {
  return static_cast<int32_t>(static_cast<uint32_t>(ClockHz(clockMHz) / rate) >> 2);
}

TUartSetting ComputeUart(double clockMHz, int32_t baud, bool sixteenBit) {
  TUartSetting setting;
  const long double ratio = static_cast<long double>(clockMHz) / baud;
  const int64_t top = sixteenBit ? 65535 : 255;
  // Cycles of the clock per bit divided by the generator's divisor, high speed first.
  const long double highScale = sixteenBit ? 250000.0L : 62500.0L;
  int64_t g = Round(ratio * highScale) - 1;
  setting.HighSpeed = g >= 0 && g <= top;
  if (!setting.HighSpeed) g = Round(ratio * (highScale / 4)) - 1;
  if (g < 0 || g > top) return setting;
  setting.Valid = true;
  setting.Divider = static_cast<int32_t>(g);
  const int64_t divisor = (sixteenBit ? 4 : 16) * (setting.HighSpeed ? 1 : 4);
  const long double clockHz = static_cast<long double>(clockMHz) * 1000000.0L;
  setting.Rate = static_cast<int32_t>(Round(clockHz / static_cast<long double>(divisor * (g + 1))));
  setting.ErrorPercent =
      static_cast<double>(std::abs(static_cast<long double>(setting.Rate - baud)) / baud * 100.0L);
  return setting;
}

}  // namespace vel
