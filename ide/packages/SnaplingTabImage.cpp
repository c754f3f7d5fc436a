/*
 * Draws a short text centred in white on a copy of a picture, and supplies a ground picture for it
 * that is painted once and then shared.
 */
#include "ide/packages/SnaplingTabImage.h"

#include <QPainter>

#include "ide/common/QtText.h"

namespace vel::ide {

QImage TSnaplingTabImage::Render(const std::string& text, const QImage& picture) {
  QImage badge = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (text.empty() || text.size() > 3) return badge;
  QPainter painter(&badge);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont font = painter.font();
  // The size counts bytes: "7" and "42" get 10 pixels in bold, "99+" gets 8 pixels in normal
  // weight to fit.
  font.setPixelSize(text.size() == 3 ? 8 : 10);
  font.setBold(text.size() < 3);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(badge.rect(), Qt::AlignCenter, ToQ(text));
  return badge;
}

const QImage& TSnaplingTabImage::Ground() {
  static const QImage ground = [] {
    QImage image(20, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC1, 0x0D, 0x05));
    // The radius is half the height of 17, which rounds the short sides fully.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 19, 17), 8.5, 8.5);
    return image;
  }();
  return ground;
}

}  // namespace vel::ide
