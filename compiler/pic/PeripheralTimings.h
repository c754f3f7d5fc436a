// Divider and prescaler values of the PWM (timer 2), I2C (MSSP) and UART peripherals, computed
// from the project's clock when a program initialises them with a constant rate.
#pragma once

#include <cstdint>

namespace vel {

// How timer 2's prescaler is set: a 3-bit field counting halvings (1:1 to 1:128), the enhanced
// PIC16 2-bit field counting quarterings (1:1 to 1:64), or the classic 2-bit field (1:1, 1:4,
// 1:16).
enum class TT2Prescaler : uint8_t { ThreeBit = 0, Enhanced = 1, Classic = 2 };

struct TPwmSetting {
  int32_t Period = 0;       // PR2
  int32_t Steps = 0;        // prescaler steps taken (0: 1:1)
  bool OutOfRange = false;  // the period does not fit a byte even with the largest prescaler
};

// The timer 2 period for a PWM frequency in Hz; the frequency must be above 0.
TPwmSetting ComputePwm(double clockMHz, int32_t frequency, TT2Prescaler prescaler);

// The MSSP baud-rate register value for an I2C clock rate in Hz (above 0).
int32_t ComputeI2cDivider(double clockMHz, int32_t rate);

struct TUartSetting {
  bool Valid = false;      // false when no divider reaches the rate
  bool HighSpeed = false;  // BRGH (or the new UART's BRGS)
  int32_t Divider = 0;     // the baud-rate generator's value
  int32_t Rate = 0;        // the rate produced, bits per second
  double ErrorPercent = 0;
};

// The baud-rate generator set-up for a rate in bits per second (above 0), with a 16-bit
// generator or an 8-bit one.
TUartSetting ComputeUart(double clockMHz, int32_t baud, bool sixteenBit);

}  // namespace vel
