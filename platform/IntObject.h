// Integers carried in a string list's object slot, as the class library's lists carry them.
// A list holding such values must not own its objects.
#pragma once

#include <cstdint>

#include "platform/StringList.h"

namespace vel {

inline TObject* IntToObject(intptr_t value) { return reinterpret_cast<TObject*>(value); }
inline intptr_t ObjectToInt(const TObject* object) { return reinterpret_cast<intptr_t>(object); }

}  // namespace vel
