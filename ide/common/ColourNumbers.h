// The platform's colour numbers as settings files keep them: red in the low byte, then green and
// blue.
#pragma once

#include <QColor>
#include <cstdint>

namespace vel::ide {

// Numbers outside 24 bits (no colour, system colours) give an invalid colour, which stands for
// the default.
inline QColor ColourFromNumber(int32_t number) {
  if (number < 0 || number > 0xFFFFFF) return {};
  return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

}  // namespace vel::ide
