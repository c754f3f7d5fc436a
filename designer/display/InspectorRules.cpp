/*
 * Settles which number a widget keeps when an inspector edit clashes with its other settings,
 * mostly by returning a replacement instead of an error. The functions hold no state and take the
 * current values as arguments, so a caller reads those before it writes.
 */
#include "designer/display/InspectorRules.h"

namespace vel::designer {

double LimitPosition(double value, double limit) {
  // With a limit of 320 both 320 and 500 give 316; smaller values, negative ones included, pass
  // unchanged.
  return value >= limit ? limit - 4 : value;
}

bool CornerRadiusFits(int32_t radius, double width, double height) {
  const double need = 2.0 * radius + 2;
  return need <= height - 1 && need <= width - 1;
}

int32_t StartCharRule(int32_t value, const TCharRange& current) {
  if (current.EveSystemFont && value != 0 && value != 128) return current.Start;
  // Together with EndCharRule this keeps a host font from covering 0..255 or 1..255.
  if (current.WindowsFont && (value == 0 || value == 1) && current.End == 255) return 2;
  if (value > current.End) return current.Start;
  return value;
}

int32_t EndCharRule(int32_t value, const TCharRange& current) {
  if (current.EveSystemFont && value != 127 && value != 255) return current.End;
  if (value < current.Start) return current.End;
  if (current.WindowsFont && value == 255 && (current.Start == 0 || current.Start == 1)) return 254;
  return value;
}

int32_t PositionRule(int32_t position, int32_t minPos, int32_t maxPos) {
  return position < minPos || position > maxPos ? minPos : position;
}

int32_t MinPosRule(int32_t minPos, int32_t maxPos) {
  return minPos >= maxPos ? 0 : minPos;
}

int32_t MaxPosRule(int32_t maxPos, int32_t minPos) {
  return maxPos <= minPos ? minPos + 1 : maxPos;
}

int32_t RangeRule(int32_t range) {
  return range < 1 || range > 65535 ? 100 : range;
}

int32_t SizeRule(int32_t size, int32_t range, int32_t current) {
  return size >= range || size < 1 ? current : size;
}

}  // namespace vel::designer
