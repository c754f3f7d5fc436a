/*
 * Paints routines as rows of horizontal bars, scaled to the widget at each repaint. The setters
 * only store their data and ask for a repaint; paintEvent then works out the label width, the plot
 * area and the scale from the stored entries. Bars start at zero and show sizes, while Gantt bars
 * start at the routine's address, measured from the lowest one.
 */
#include "ide/tools/RoutineChart.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ide/common/QtText.h"
#include "platform/Numbers.h"

namespace vel::ide {

TRoutineChart::TRoutineChart(TChartKind kind, QWidget* parent) : QWidget(parent), FKind(kind) {
  setMinimumWidth(600);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void TRoutineChart::SetEntries(std::string title, std::vector<TChartEntry> entries, bool namedMarks) {
  FTitle = std::move(title);
  setAccessibleName(ToQ(FTitle));
  FEntries = std::move(entries);
  FNamedMarks = namedMarks;
  update();
}

void TRoutineChart::SetFooter(std::string footer) {
  FFooter = std::move(footer);
  update();
}

std::string TRoutineChart::MarkText(std::size_t index) const {
  // An index past the last entry throws, as at() does.
  const TChartEntry& e = FEntries.at(index);
  if (FKind == TChartKind::Bars) return IntToStr(e.Size) + " (bytes)";
  return FNamedMarks ? e.Name : std::string();
}

void TRoutineChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  painter.drawText(QRect(0, 4, width(), metrics.height()), Qt::AlignHCenter, ToQ(FTitle));
  const int footerLines = FFooter.empty() ? 0 : 2;
  if (footerLines > 0)
    painter.drawText(QRect(4, height() - 2 * metrics.height() - 4, width() - 8, 2 * metrics.height()),
                     Qt::AlignLeft | Qt::AlignBottom, ToQ(FFooter));
  if (FEntries.empty()) return;
  int labelWidth = 0;
  for (const TChartEntry& e : FEntries) labelWidth = std::max(labelWidth, metrics.horizontalAdvance(ToQ(e.Name)));
  // The 90 keeps room for the marks on the right. With a width of 600 and labels of 100, the area
  // starts at 112 and is 600 - 100 - 24 - 90 = 386 wide.
  const QRect area(labelWidth + 12, metrics.height() + 12, width() - labelWidth - 24 - 90,
                   height() - (footerLines + 1) * metrics.height() - 24);
  // A window too small for a plot shows just the title and footer.
  if (area.width() <= 0 || area.height() <= 0) return;
  int64_t low = 0;
  // Starts at 1, so entries that all have size 0 still give a usable scale.
  int64_t high = 1;
  if (FKind == TChartKind::Gantt) {
    low = FEntries.front().Address;
    for (const TChartEntry& e : FEntries) {
      low = std::min<int64_t>(low, e.Address);
      high = std::max<int64_t>(high, int64_t{e.Address} + e.Size);
    }
  } else {
    for (const TChartEntry& e : FEntries) high = std::max<int64_t>(high, e.Size);
  }
  const double scale = static_cast<double>(area.width()) / static_cast<double>(std::max<int64_t>(high - low, 1));
  const double row = static_cast<double>(area.height()) / static_cast<double>(FEntries.size());
  painter.setPen(Qt::gray);
  painter.drawLine(area.bottomLeft(), area.topLeft());
  for (std::size_t i = 0; i < FEntries.size(); ++i) {
    const TChartEntry& e = FEntries[i];
    // Bars put entry 0 at the top, the Gantt chart at the bottom.
    const std::size_t slot = FKind == TChartKind::Bars ? i : FEntries.size() - 1 - i;
    const double top = area.top() + row * static_cast<double>(slot);
    // In a row 30 high a size bar is 21 high and a Gantt bar 8; the next line centres it, 4.5
    // below the top of the row for the former.
    const double barHeight = FKind == TChartKind::Gantt ? std::min(8.0, row) : std::max(row * 0.7, 1.0);
    const double y = top + (row - barHeight) / 2;
    const int64_t from = FKind == TChartKind::Gantt ? e.Address : 0;
    // With low = 100 and a scale of 2, a routine at 150 of size 20 starts 100 right of the axis
    // and is 40 wide. The minimum width of 1 keeps tiny routines visible.
    const QRectF bar(area.left() + static_cast<double>(from - low) * scale, y,
                     std::max(static_cast<double>(e.Size) * scale, 1.0), barHeight);
    QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
    gradient.setColorAt(0, QColor(0, 160, 0));
    gradient.setColorAt(1, QColor(0, 96, 0));
    painter.fillRect(bar, gradient);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, top, labelWidth + 6, row), Qt::AlignRight | Qt::AlignVCenter, ToQ(e.Name));
    const std::string mark = MarkText(i);
    if (!mark.empty())
      painter.drawText(QRectF(bar.right() + 4, top, 200, row), Qt::AlignLeft | Qt::AlignVCenter, ToQ(mark));
  }
}

void TRoutineChart::mouseDoubleClickEvent(QMouseEvent* event) {
  if (OnDoubleClick) OnDoubleClick();
  event->accept();
}

}  // namespace vel::ide
