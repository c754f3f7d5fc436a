// The rules an inspector edit passes before it reaches a widget: limits of position, size,
// corner radius, character ranges and value ranges. Each returns the value the widget takes.
#pragma once

#include <cstdint>

namespace vel::designer {

// A left or top of the limit (the screen's width or height) or more becomes limit - 4.
double LimitPosition(double value, double limit);
// A corner radius r fits when 2r + 2 is at most both height - 1 and width - 1.
bool CornerRadiusFits(int32_t radius, double width, double height);

struct TCharRange {
  int32_t Start = 32;
  int32_t End = 127;
  bool WindowsFont = true;     // a font of the host rather than the display's system font
  bool EveSystemFont = false;  // "Nouveau IBM" in an FT8xx project
};
int32_t StartCharRule(int32_t value, const TCharRange& current);
int32_t EndCharRule(int32_t value, const TCharRange& current);

// Progress bars: a position outside min..max becomes the minimum; a minimum of the maximum or
// more becomes 0; a maximum of the minimum or less becomes minimum + 1.
int32_t PositionRule(int32_t position, int32_t minPos, int32_t maxPos);
int32_t MinPosRule(int32_t minPos, int32_t maxPos);
int32_t MaxPosRule(int32_t maxPos, int32_t minPos);
// A range below 1 or above 65535 becomes 100; a size of the range or more, or below 1, stays the
// current size.
int32_t RangeRule(int32_t range);
int32_t SizeRule(int32_t size, int32_t range, int32_t current);

// The largest value of an EVE dial and of signed and unsigned EVE numbers.
inline constexpr double EveDialMax = 65535;
inline constexpr double EveSignedNumberMax = 2147483647;
inline constexpr double EveUnsignedNumberMax = 4294967295.0;

}  // namespace vel::designer
