/*
 * Packs a Qt key and its modifiers into the one integer that the display's key commands carry.
 * FormKeyValue builds the shift bits and puts the code from VirtualKey below them.
 */
#include "designer/display/DisplayKeys.h"

#include <array>
#include <utility>

namespace vel::designer {

namespace {

// Digits and letters pass unchanged, because Qt gives them their ASCII values and the virtual key
// codes are the same. The rest goes through the table, and a key found nowhere gives 0.
int32_t VirtualKey(int qtKey) {
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return qtKey;
  static constexpr std::array<std::pair<int, int32_t>, 16> keys{{{Qt::Key_Backspace, 8},
                                                                 {Qt::Key_Tab, 9},
                                                                 {Qt::Key_Return, 13},
                                                                 {Qt::Key_Enter, 13},
                                                                 {Qt::Key_Escape, 27},
                                                                 {Qt::Key_Space, 32},
                                                                 {Qt::Key_PageUp, 33},
                                                                 {Qt::Key_PageDown, 34},
                                                                 {Qt::Key_End, 35},
                                                                 {Qt::Key_Home, 36},
                                                                 {Qt::Key_Left, VirtualKeyLeft},
                                                                 {Qt::Key_Up, 38},
                                                                 {Qt::Key_Right, 39},
                                                                 {Qt::Key_Down, VirtualKeyDown},
                                                                 {Qt::Key_Insert, 45},
                                                                 {Qt::Key_Delete, 46}}};
  for (const auto& [key, code] : keys)
    if (key == qtKey) return code;
  // Plus and equals share one code, so zooming or typing with either arrives as the same key.
  if (qtKey == Qt::Key_Plus || qtKey == Qt::Key_Equal) return 187;
  if (qtKey == Qt::Key_Minus) return 189;
  return 0;
}

}  // namespace

int32_t FormKeyValue(int qtKey, Qt::KeyboardModifiers modifiers) {
  int32_t shift = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) shift |= 1;
  if (modifiers.testFlag(Qt::AltModifier)) shift |= 2;
  if (modifiers.testFlag(Qt::ControlModifier)) shift |= ShiftStateCtrl;
  // Ctrl with Left gives 4 << 16 = 262144, plus 37 makes 262181. The mask keeps the value within
  // 24 bits. An unknown key still carries its modifiers, with 0 in the low bits.
  return ((shift << 16) | VirtualKey(qtKey)) & 0xFFFFFF;
}

}  // namespace vel::designer
