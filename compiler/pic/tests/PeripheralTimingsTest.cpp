/*
 * Checks the arithmetic that turns a clock in MHz and a wanted rate into PWM, I2C and UART
 * settings. PWM and UART run through tables whose loops trace each case by its clock and rate,
 * while I2C is a few direct calls. Limits are tested along with ordinary rates, so a change in
 * rounding or in the choice of prescaler or speed shows up here.
 */
#include "compiler/pic/PeripheralTimings.h"

#include <gtest/gtest.h>

#include <string>

namespace vel {
namespace {

TEST(PeripheralTimings, PwmPeriodAndPrescaler) {
  struct TCase {
    double Clock;
    int32_t Frequency;
    TT2Prescaler Prescaler;
    // Period starts as instruction cycles less one; each step divides it by 4, or by 2 for
    // ThreeBit. Classic stops at two steps even when the period still exceeds 255, as 1041 does.
    int32_t Period, Steps;
    bool OutOfRange;
  };
  constexpr TCase cases[] = {
      {8, 5000, TT2Prescaler::Classic, 99, 1, false},     // 1600 cycles: 399 -> 1:4
      {8, 1000, TT2Prescaler::Classic, 124, 2, false},    // 1999 -> 499 -> 124, 1:16
      {8, 1000, TT2Prescaler::Enhanced, 124, 2, false},   // two quarterings
      {8, 1000, TT2Prescaler::ThreeBit, 249, 3, false},   // 1999 halved three times
      {20, 20000, TT2Prescaler::Classic, 249, 0, false},  // fits without prescaler
      {4, 250, TT2Prescaler::Classic, 249, 2, false},
      {4, 60, TT2Prescaler::Classic, 1041, 2, true},  // 16665 >> 4: too slow for 1:16
      {4, 60, TT2Prescaler::Enhanced, 65, 4, true},   // and for 1:64
      {4, 250, TT2Prescaler::Enhanced, 249, 2, false},
      {64, 1000, TT2Prescaler::ThreeBit, 249, 6, false},  // 15999 >> 6
      {64, 100, TT2Prescaler::ThreeBit, 156, 10, true},   // beyond 1:128
      {8, 3000000, TT2Prescaler::Classic, 0, 0, true},    // above a quarter of the clock
      {8, 2000000, TT2Prescaler::Classic, 0, 0, false},   // exactly one cycle per period step
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Clock) + " MHz " + std::to_string(c.Frequency) + " Hz");
    const TPwmSetting s = ComputePwm(c.Clock, c.Frequency, c.Prescaler);
    EXPECT_EQ(s.Period, c.Period);
    EXPECT_EQ(s.Steps, c.Steps);
    EXPECT_EQ(s.OutOfRange, c.OutOfRange);
  }
}

// The divider is clock / (4 * rate) with the fraction dropped: 20 MHz / 1.6 MHz = 12.5 gives 12.
TEST(PeripheralTimings, I2cDivider) {
  EXPECT_EQ(ComputeI2cDivider(8, 100000), 20);
  EXPECT_EQ(ComputeI2cDivider(20, 400000), 12);
  EXPECT_EQ(ComputeI2cDivider(64, 100000), 160);
  EXPECT_EQ(ComputeI2cDivider(32, 10000), 800);  // too large for the register: the caller reports it
}

TEST(PeripheralTimings, UartDividerSpeedAndError) {
  struct TCase {
    double Clock;
    int32_t Baud;
    bool SixteenBit;
    bool Valid, HighSpeed;
    int32_t Divider, Rate;
    // Unsigned percentage, taken from the whole-number Rate: (9615 - 9600) / 9600 = 0.15625 %.
    double Error;
  };
  // At 4 MHz and 300 baud high speed needs 4000000 / (16 * 300) - 1 = 832, too much for eight
  // bits, so low speed divides by 64 and gives 207.
  constexpr TCase cases[] = {
      {8, 9600, true, true, true, 207, 9615, 0.15625},
      {8, 9600, false, true, true, 51, 9615, 0.15625},
      {4, 9600, false, true, true, 25, 9615, 0.15625},
      {20, 115200, true, true, true, 42, 116279, 0.93663},
      {20, 115200, false, true, true, 10, 113636, 1.35764},
      {64, 9600, true, true, true, 1666, 9598, 0.02083},
      {64, 300, false, false, false, 0, 0, 0},  // beyond the 8-bit generator at both speeds
      {64, 300, true, true, true, 53332, 300, 0},
      {4, 300, false, true, false, 207, 300, 0},
      {0.032768, 9600, false, false, false, 0, 0, 0},  // too fast for the clock
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Clock) + " MHz " + std::to_string(c.Baud) + (c.SixteenBit ? " 16" : " 8"));
    const TUartSetting s = ComputeUart(c.Clock, c.Baud, c.SixteenBit);
    EXPECT_EQ(s.Valid, c.Valid);
    // The zeros in invalid rows are only fillers and are not compared.
    if (!c.Valid) continue;
    EXPECT_EQ(s.HighSpeed, c.HighSpeed);
    EXPECT_EQ(s.Divider, c.Divider);
    EXPECT_EQ(s.Rate, c.Rate);
    EXPECT_NEAR(s.ErrorPercent, c.Error, 1e-4);
  }
}

}  // namespace
}  // namespace vel
