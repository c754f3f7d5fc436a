// Operand sizes as the code generators count them.
#pragma once

#include <cstdint>

#include "compiler/frontend/symbols/Symbol.h"

namespace vel {

// A symbol without a size takes one byte.
inline int32_t SizeOf(const TSymbol* s) {
  return s->Size > 0 ? s->Size : 1;
}

// The highest byte an operation writes into dest: at most byte 3.
inline int32_t LastByte(const TSymbol* dest) {
  return (SizeOf(dest) < 4 ? SizeOf(dest) : 4) - 1;
}

}  // namespace vel
