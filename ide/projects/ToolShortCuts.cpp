#include "ide/projects/ToolShortCuts.h"

#include "ide/projects/ToolsFile.h"

namespace vel::ide {

namespace {

constexpr uint16_t KeyCodeMask = 0x1FFF;

// Windows key codes: letters and digits as their characters, F1 = 0x70.
int QtKey(uint16_t code) {
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return code;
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

uint16_t KeyCode(int key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<uint16_t>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<uint16_t>(vkF1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace:
      return vkBack;
    case Qt::Key_Insert:
      return vkInsert;
    case Qt::Key_Delete:
      return vkDelete;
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

uint16_t ShortCutFromKeys(const QKeySequence& keys) {
  if (keys.isEmpty()) return 0;
  const QKeyCombination combination = keys[0];
  const uint16_t code = KeyCode(combination.key());
  if (code == 0) return 0;
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  uint16_t shortCut = code;
  if (modifiers & Qt::ShiftModifier) shortCut |= scShift;
  if (modifiers & Qt::ControlModifier) shortCut |= scCtrl;
  if (modifiers & Qt::AltModifier) shortCut |= scAlt;
  return shortCut;
}

QString ShortCutText(uint16_t shortCut) {
  return KeysFromShortCut(shortCut).toString(QKeySequence::PortableText);
}

}  // namespace vel::ide
