// What the conversion of the EVE gauge, dial, clock, sketch and spinner reads of their legacy widgets
// beyond the common values; each flag and count as the legacy class keeps it.
#pragma once

#include <cstdint>

#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

struct TLegacyEveValues {
  bool Flat = false;
  bool NoBG = false;
  bool NoPTR = false;
  bool TicksVisible = true;
  bool HourMinuteVisible = true;
  bool SecondVisible = true;
  double Value = 0;
  // The gauge's MajorTick, MinorTick and Range.
  uint16_t MajorTick = 0;
  uint16_t MinorTick = 0;
  uint16_t Range = 0;
  // The clock's hh, mm, ss and ms.
  int32_t Hour = 0;
  int32_t Minute = 0;
  int32_t Second = 0;
  uint8_t MiliSecond = 0;
  // The sketch.
  TColor DrawColor = 0;
  int32_t ColorFormat = 0;
  bool Clear = false;
  bool Enabled = false;
  // The spinner's style and scale, in the order of the current enumerations.
  TSpinnerStyle SpinnerStyle = TSpinnerStyle::_ssCircleDots;
  TSpinnerScale SpinnerScale = TSpinnerScale::_scNone;
};

}  // namespace vel::designer
