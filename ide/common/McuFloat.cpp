/*
 * Rearranges sign and exponent bits between the two layouts; the low 16 bits pass unchanged.
 */
#include "ide/common/McuFloat.h"

#include <bit>
#include <cmath>

namespace vel::ide {

uint32_t IeeeToMchp(double value) {
  const bool negative = value < 0;
  double magnitude = std::fabs(value);
  const bool corrected = magnitude != 0 && magnitude < std::ldexp(1.0, -127);
  if (corrected) magnitude /= 2;
  const auto single = std::bit_cast<uint32_t>(static_cast<float>(magnitude));
  const uint32_t s3 = single >> 24, s2 = (single >> 16) & 0xFF;
  // 1.0 is 0x3F800000 in IEEE form; 0x3F shifted left plus the top bit of 0x80 gives 0x7F, so the
  // result is 0x7F000000.
  uint32_t b3 = ((s3 << 1) & 0xFF) | (s2 >> 7);
  uint32_t b2 = (s3 & 0x80) | (s2 & 0x7F);
  if (corrected) b3 = (b3 + 1) & 0xFF;
  // The conversion ran on the magnitude, so the sign is added last: -1.0 gives 0x7F800000.
  if (negative) b2 |= 0x80;
  return b3 << 24 | b2 << 16 | (single & 0xFFFF);
}

float MchpToIeee(uint32_t pattern) {
  const uint32_t b3 = pattern >> 24, b2 = (pattern >> 16) & 0xFF;
  const uint32_t ieee = (b2 & 0x80) << 24 | b3 << 23 | (b2 & 0x7F) << 16 | (pattern & 0xFFFF);
  return std::bit_cast<float>(ieee);
}

}  // namespace vel::ide
