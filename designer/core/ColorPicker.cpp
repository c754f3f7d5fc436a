/*
 * Converts between class-library colours and Qt's, and keeps a button's swatch in step with its
 * stored colour. A click runs the colour dialog, whose result goes through SetColor before
 * OnChange is called, so the callback already reads the new colour.
 */
#include "designer/core/ColorPicker.h"

#include <QColorDialog>
#include <QPixmap>

namespace vel::designer {

QColor ToQColor(TColor color) {
  // Catches negative system colours as well as clNone and clDefault, which exceed 0xFFFFFF.
  if (color < 0 || color > 0xFFFFFF) return QColor(Qt::black);
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color) {
  return color.red() | (color.green() << 8) | (color.blue() << 16);
}

TColorPicker::TColorPicker(QWidget* parent) : QToolButton(parent) {
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setIconSize(QSize(40, 14));
  SetColor(0);
  connect(this, &QToolButton::clicked, this, [this] { Choose(); });
}

void TColorPicker::SetColor(TColor color) {
  FColor = color;
  QPixmap swatch(iconSize());
  swatch.fill(ToQColor(color));
  setIcon(QIcon(swatch));
}

void TColorPicker::Choose() {
  const QColor chosen = QColorDialog::getColor(ToQColor(FColor), this);
  // A cancelled dialog returns an invalid colour; the old one stays and OnChange is not called.
  if (!chosen.isValid()) return;
  SetColor(FromQColor(chosen));
  if (OnChange) OnChange();
}

}  // namespace vel::designer
