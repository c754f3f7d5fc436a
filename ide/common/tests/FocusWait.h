// Focus given to a widget of a shown window arrives through the event loop, which a busy machine
// may keep waiting for seconds.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace vel::ide::testing {

inline bool WaitForFocus(QWidget& widget) {
  widget.setFocus();
  return QTest::qWaitFor([&widget] { return QApplication::focusWidget() == &widget; }, 20000);
}

}  // namespace vel::ide::testing
