// Integers carried in a string list's object slot, as the class library's lists carry them.
// The value is stored shifted left with the low bit set, so it can never be taken for a real
// object (IsIntObject); a list holding such values must not own its objects. A missing object
// reads as 0, but IntToObject(0) is not nil.
#pragma once

#include <cstdint>

#include "platform/StringList.h"

namespace vel {

inline TObject* IntToObject(intptr_t value) {
  return reinterpret_cast<TObject*>((static_cast<uintptr_t>(value) << 1) | 1u);
}
inline bool IsIntObject(const TObject* object) {
  return (reinterpret_cast<uintptr_t>(object) & 1u) != 0;
}
inline intptr_t ObjectToInt(const TObject* object) {
  return reinterpret_cast<intptr_t>(object) >> 1;
}

}  // namespace vel
