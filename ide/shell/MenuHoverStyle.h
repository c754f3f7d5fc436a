// The application's style: the platform's own, with menus that let a disabled entry become
// current, so resting the mouse on it shows its status tip ("Not installed: ..."); clicking it
// still does nothing.
#pragma once

#include <QProxyStyle>

namespace vel::ide {

class TMenuHoverStyle final : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
};

// Installs the style on the running application.
void UseMenuHoverStyle();

}  // namespace vel::ide
