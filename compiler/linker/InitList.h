// The value image of a constant or an initial value, byte by byte.
#pragma once

#include <cstdint>
#include <vector>

namespace vel {

struct TInitList {
  static constexpr int32_t PlainByte = 0x7FFFFFFF;

  // Per byte of the value: PlainByte, or the record index of the symbol whose address the byte
  // holds (while initialising instructions are built, Bytes then holds the relocation kind:
  // 1 low, 2 high, 3 third, 4 fourth byte of that address).
  std::vector<int32_t> Items;
  // The bytes as they go to program memory: on the PIC16 families two per value byte, the byte
  // and 0x34 (RETLW), once the image is complete.
  std::vector<uint8_t> Bytes;
};

}  // namespace vel
