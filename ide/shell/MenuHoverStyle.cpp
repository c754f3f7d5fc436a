/*
 * Answers one style hint itself and passes the others to the base style; QApplication takes
 * ownership of the style object it is given.
 */
#include "ide/shell/MenuHoverStyle.h"

#include <QApplication>

namespace vel::ide {

int TMenuHoverStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const {
  if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void UseMenuHoverStyle() {
  QApplication::setStyle(new TMenuHoverStyle);
}

}  // namespace vel::ide
