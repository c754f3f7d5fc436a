// The integer the display's key commands carry: the key's virtual key code in the low 16 bits,
// the shift state (Shift 1, Alt 2, Ctrl 4) in bits 16 to 23.
#pragma once

#include <Qt>
#include <cstdint>

namespace vel::designer {

inline constexpr int32_t ShiftStateCtrl = 4;
inline constexpr int32_t VirtualKeyLeft = 37;
inline constexpr int32_t VirtualKeyDown = 40;

// 0 in the low bits for a key without a virtual key code.
int32_t FormKeyValue(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace vel::designer
