/*
 * Turns designer colours into display numbers: ColorToRGB first resolves system colours to
 * 0x00BBGGRR, and the other two functions reorder or shorten that result.
 */
#include "designer/codegen/Colors.h"

#include <array>

namespace vel::designer {

namespace {

// The standard scheme's system colours by index, 0x00BBGGRR.
constexpr std::array<uint32_t, 31> SystemColors{
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xC56A31, 0xC8D0D4};

}  // namespace

uint32_t ColorToRGB(TColor color) {
  const auto value = static_cast<uint32_t>(color);
  if ((value & 0xFF000000u) == 0xFF000000u) {
    // Just the low byte counts as the index; an index above 30 gives black.
    const uint32_t index = value & 0xFF;
    return index < SystemColors.size() ? SystemColors[index] : 0;
  }
  return value & 0xFFFFFF;
}

uint32_t ColorToRgb24(TColor color) {
  const uint32_t rgb = ColorToRGB(color);
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

uint32_t ColorToRgb565(TColor color, bool display24Bit, bool force16) {
  if (display24Bit && !force16) return ColorToRgb24(color);
  const uint32_t rgb = ColorToRGB(color);
  const uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  // Drops the low bits of each part: pure red 0x0000FF has r = 255, 255 >> 3 = 31, and 31 << 11 =
  // 0xF800.
  return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

}  // namespace vel::designer
