// Designer colours as the display's colour numbers.
#pragma once

#include <cstdint>

#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

// 0x00BBGGRR; a system colour (0xFF000000 + index) takes the fixed value of the standard scheme.
uint32_t ColorToRGB(TColor color);
// 0xRRGGBB.
uint32_t ColorToRgb24(TColor color);
// 5-6-5 bits, or the 24-bit value when the display takes 24 bits (FT812/FT813) and 16 are not forced.
uint32_t ColorToRgb565(TColor color, bool display24Bit, bool force16);

}  // namespace vel::designer
