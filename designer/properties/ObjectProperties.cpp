/*
 * Moves rows between the 16-byte set and four 32-bit words by shifts, so the layout does not
 * depend on the machine's byte order.
 */
#include "designer/properties/ObjectProperties.h"

namespace vel::designer {

TObjectProperties TObjectProperties::FromWords(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
  TObjectProperties set;
  const std::array<uint32_t, 4> words{w0, w1, w2, w3};
  // Lowest byte first: w1 = 1 with the other words 0 sets FBytes[4] to 1, which is row 32.
  for (std::size_t i = 0; i < 16; ++i) set.FBytes[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
  return set;
}

uint32_t TObjectProperties::Word(int index) const {
  uint32_t w = 0;
  // Starts at the highest byte, so bytes 0x78 0x56 0x34 0x12 give 0x12345678.
  for (int i = 3; i >= 0; --i) w = (w << 8) | FBytes[static_cast<std::size_t>(index * 4 + i)];
  return w;
}

bool TObjectProperties::Contains(TObjectProperty p) const {
  const auto n = static_cast<unsigned>(p);
  return (FBytes[n / 8] >> (n % 8) & 1) != 0;
}

void TObjectProperties::Include(TObjectProperty p) {
  const auto n = static_cast<unsigned>(p);
  FBytes[n / 8] = static_cast<uint8_t>(FBytes[n / 8] | 1u << (n % 8));
}

void TObjectProperties::Exclude(TObjectProperty p) {
  const auto n = static_cast<unsigned>(p);
  FBytes[n / 8] = static_cast<uint8_t>(FBytes[n / 8] & ~(1u << (n % 8)));
}

}  // namespace vel::designer
