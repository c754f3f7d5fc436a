/*
 * Paints a pie of weighted slices with a legend column to its right. SetSlices replaces the stored
 * list and asks for a repaint. The paint handler works out all proportions anew from that list, so
 * nothing derived is kept between paints.
 */
#include "ide/tools/UsagePie.h"

#include <QPainter>
#include <QRadialGradient>

#include "ide/common/QtText.h"

namespace vel::ide {

namespace {
// Red sits in the lowest byte and blue in the third, so 0x0000FF gives pure red.
QColor FromBgr(uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}
}  // namespace

TUsagePie::TUsagePie(QWidget* parent) : QWidget(parent) {
  setMinimumSize(260, 200);
}

void TUsagePie::SetSlices(std::vector<TPieSlice> slices) {
  FSlices = std::move(slices);
  update();
}

void TUsagePie::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Keeps 120 pixels for the legend and 10 for the margin: at 260 by 200 the pie is min(140, 200)
  // - 10 = 130 wide.
  const int side = std::min(width() - 120, height()) - 10;
  if (side <= 0) return;
  const QRectF pie(5, (height() - side) / 2.0, side, side);
  double total = 0;
  for (const TPieSlice& s : FSlices) total += std::max(s.Value, 0.0);
  painter.setPen(palette().color(QPalette::Mid));
  if (total <= 0) {
    painter.drawEllipse(pie);
    return;
  }
  // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock. Starting at
  // 90 * 16 with negative spans runs clockwise from the top; a quarter share spans -1440.
  int start = 90 * 16;
  int legendY = static_cast<int>(pie.top()) + 10;
  for (const TPieSlice& s : FSlices) {
    const int span = -static_cast<int>(std::max(s.Value, 0.0) / total * 360 * 16);
    QRadialGradient gradient(pie.center(), side / 2.0);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, FromBgr(s.Colour));
    painter.setBrush(gradient);
    if (span != 0) painter.drawPie(pie, start, span);
    start += span;
    painter.setPen(palette().color(QPalette::Mid));
    painter.fillRect(side + 20, legendY, 12, 12, FromBgr(s.Colour));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(side + 38, legendY + 11, ToQ(s.Caption) + QString(" %1").arg(s.Value, 0, 'f', 1));
    legendY += 20;
  }
}

}  // namespace vel::ide
