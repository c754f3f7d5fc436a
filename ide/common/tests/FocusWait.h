// Focus given to a widget of a shown window arrives through the event loop, which a busy machine
// may keep waiting for seconds; while a modal window is still closing, its owner is not active yet,
// so the window is activated and the focus given again until it arrives.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "tests/support/StateWait.h"

namespace vel::ide::testing {

inline bool WaitForFocus(QWidget& widget) {
  return vel::testing::WaitForState([&widget] {
    if (QApplication::focusWidget() == &widget) return true;
    if (QApplication::activeModalWidget() == nullptr) {
      widget.window()->activateWindow();
      widget.setFocus();
    }
    return QApplication::focusWidget() == &widget;
  });
}

}  // namespace vel::ide::testing
