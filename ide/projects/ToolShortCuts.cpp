/*
 * Turns a packed shortcut number into a Qt key sequence: the low bits are looked up as a key, the
 * top three become modifiers, and the text form is made from that sequence.
 */
#include "ide/projects/ToolShortCuts.h"

#include "ide/projects/ToolsFile.h"

namespace vel::ide {

namespace {

// The thirteen bits below scShift, so 0x4041 splits into scCtrl and 0x41, the letter A.
constexpr uint16_t KeyCodeMask = 0x1FFF;

// Windows key codes: letters and digits as their characters, F1 = 0x70.
int QtKey(uint16_t code) {
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return code;
  // Relies on Qt numbering its function keys consecutively: 0x73 is Key_F1 + 3, F4.
  if (code >= vkF1 && code < vkF1 + 24) return Qt::Key_F1 + (code - vkF1);
  switch (code) {
    case vkBack:
      return Qt::Key_Backspace;
    case vkInsert:
      return Qt::Key_Insert;
    case vkDelete:
      return Qt::Key_Delete;
    default:
      return 0;
  }
}

}  // namespace

QKeySequence KeysFromShortCut(uint16_t shortCut) {
  const int key = QtKey(shortCut & KeyCodeMask);
  if (key == 0) return {};
  Qt::KeyboardModifiers modifiers;
  if (shortCut & scShift) modifiers |= Qt::ShiftModifier;
  if (shortCut & scCtrl) modifiers |= Qt::ControlModifier;
  if (shortCut & scAlt) modifiers |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

QString ShortCutText(uint16_t shortCut) {
  return KeysFromShortCut(shortCut).toString(QKeySequence::PortableText);
}

}  // namespace vel::ide
