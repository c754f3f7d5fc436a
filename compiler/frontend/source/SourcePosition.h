// A place in a source text as the compiler's messages carry it.
#pragma once

#include <cstdint>

namespace vel {

// A source position: the line in the low 32 bits, the column in the high 32 bits.
using TPosition = int64_t;

inline TPosition PackPosition(int32_t line, int32_t column) {
  return static_cast<TPosition>(static_cast<uint64_t>(static_cast<uint32_t>(column)) << 32 |
                                static_cast<uint32_t>(line));
}
inline int32_t PositionLine(TPosition position) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(position)));
}
inline int32_t PositionColumn(TPosition position) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(position) >> 32));
}

}  // namespace vel
