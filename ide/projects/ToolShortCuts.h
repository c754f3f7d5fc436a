// Tool shortcut numbers (key code + 8192 Shift + 16384 Ctrl + 32768 Alt) as Qt key sequences.
#pragma once

#include <QKeySequence>
#include <QString>
#include <cstdint>

namespace vel::ide {

// An empty sequence for 0 or a key that has no Qt key.
QKeySequence KeysFromShortCut(uint16_t shortCut);
QString ShortCutText(uint16_t shortCut);

}  // namespace vel::ide
