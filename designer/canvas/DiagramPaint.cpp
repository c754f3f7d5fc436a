// Drawing of the page, the grid, the objects and the rulers.
#include <QHelpEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "designer/canvas/Diagram.h"
#include "designer/canvas/PainterCanvas.h"

namespace vel::designer {

// The order matters: the handler for drawn blocks can paint over the block, and the handles come
// last so that neither covers them.
void TatDiagram::PaintControl(TDiagramControl& object, TCanvas& canvas) {
  object.Paint(canvas);
  if (auto* block = dynamic_cast<TCustomDiagramBlock*>(&object); block != nullptr && OnBlockDrawn)
    OnBlockDrawn(*block, canvas);
  if (object.Selected() && !object.InSelectedGroup()) object.PaintHandles(canvas);
}

void TatDiagram::LayOutObjects() {
  for (const std::unique_ptr<TDiagramControl>& o : FObjects) o->LayOut();
}

// Later objects cover earlier ones; ObjectAt walks the same list backwards to match.
void TatDiagram::PaintObjects(TCanvas& canvas) {
  for (const std::unique_ptr<TDiagramControl>& o : FObjects)
    if (LayerVisible(o->Layer())) PaintControl(*o, canvas);
}

// Draws the page at its own size, whatever the zoom, without grid or handles. That is why it calls
// Paint and OnBlockDrawn itself instead of PaintControl, which would add the handles.
QImage TatDiagram::PageImage() {
  const QRectF page = PageRect();
  // At least one pixel each way, because a QImage of zero size is null and cannot be painted on.
  QImage image(std::max(1, static_cast<int>(page.width())), std::max(1, static_cast<int>(page.height())),
               QImage::Format_RGB32);
  image.fill(ToQColor(Color));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, Smoothing);
  TPainterCanvas canvas(painter);
  for (const std::unique_ptr<TDiagramControl>& o : FObjects) {
    if (!LayerVisible(o->Layer())) continue;
    o->Paint(canvas);
    if (auto* block = dynamic_cast<TCustomDiagramBlock*>(o.get()); block != nullptr && OnBlockDrawn)
      OnBlockDrawn(*block, canvas);
  }
  return image;
}

// Fills the exposed part with grey and the page over it, then draws the grid on the page. The
// painter works in diagram coordinates here.
void TatDiagram::drawBackground(QPainter* painter, const QRectF& rect) {
  painter->fillRect(rect, QColor(0x80, 0x80, 0x80));
  const QRectF page = PageRect();
  painter->fillRect(page, ToQColor(Color));
  // Steps below 2 would fill the page with grid, and a step of zero or less would keep the loops
  // below from ending.
  if (!SnapGrid.Visible || SnapGrid.SizeX < 2 || SnapGrid.SizeY < 2) return;
  QPen pen(ToQColor(SnapGrid.Pen.Color, SnapGrid.Pen.Transparency));
  pen.setWidth(0);  // one device pixel at every zoom
  painter->setPen(pen);
  // Only the exposed part of the page gets a grid, which keeps small repaints cheap.
  const QRectF area = rect.intersected(page);
  // Starts at the first multiple of the step inside the area: with a left edge at 23 and a step of
  // 10, that is 30. Counting from 0 keeps the grid in place whichever part is repainted.
  const double x0 = std::ceil(area.left() / SnapGrid.SizeX) * SnapGrid.SizeX;
  const double y0 = std::ceil(area.top() / SnapGrid.SizeY) * SnapGrid.SizeY;
  if (SnapGrid.Style == TGridStyle::gsLines) {
    for (double x = x0; x <= area.right(); x += SnapGrid.SizeX)
      painter->drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    for (double y = y0; y <= area.bottom(); y += SnapGrid.SizeY)
      painter->drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    return;
  }
  for (double x = x0; x <= area.right(); x += SnapGrid.SizeX)
    for (double y = y0; y <= area.bottom(); y += SnapGrid.SizeY) painter->drawPoint(QPointF(x, y));
}

void TatDiagram::paintEvent(QPaintEvent* event) {
  QGraphicsView::paintEvent(event);
  // Opened after the base class has painted, so it draws over the objects. This painter has no
  // zoom or scroll transform: the frame's corners must be converted, its line stays one pixel
  // wide, and OnAfterPaint draws in viewport pixels.
  QPainter painter(viewport());
  if (FDrag && FDrag->Mode == TDrag::TMode::Area) {
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(QRectF(CanvasToClient(FDrag->Start), CanvasToClient(FDrag->Last)).normalized());
  }
  if (OnAfterPaint) {
    TPainterCanvas canvas(painter);
    OnAfterPaint(canvas);
  }
}

// Ticks every 10 pixels of the diagram, longer every 50, numbered every 100.
void TatDiagram::PaintRulers(QPainter& painter) {
  const int left = LeftRuler.Visible ? LeftRuler.Size : 0;
  const int top = TopRuler.Visible ? TopRuler.Size : 0;
  // The viewport's place within the view widget. The rulers lie outside it, above and to the left.
  const QRect area = viewport()->geometry();
  QFont font = painter.font();
  font.setPixelSize(9);
  painter.setFont(font);
  const double scale = FZoom / 100.0;
  if (TopRuler.Visible) {
    painter.fillRect(QRect(area.left(), area.top() - top, area.width(), top), ToQColor(TopRuler.Color));
    painter.setPen(Qt::black);
    const double first = ClientToCanvas(QPointF(0, 0)).x();
    // The last multiple of 10 at or before the edge. For -37, floor gives -40, where a plain cast
    // would give -30 and could miss a tick.
    for (int v = static_cast<int>(std::floor(first / 10)) * 10;; v += 10) {
      const double x = area.left() + CanvasToClient(QPointF(v, 0)).x();
      // The loop's only exit; x grows with v, so no later tick can be visible.
      if (x > area.right()) break;
      if (x < area.left()) continue;
      // For a ruler of 20 pixels the ticks are 20, 10 and 5 long.
      const int length = v % 100 == 0 ? top : v % 50 == 0 ? top / 2 : top / 4;
      painter.drawLine(QPointF(x, area.top() - length), QPointF(x, area.top()));
      // Numbers need at least 30 screen pixels between them: they show at a zoom of 30 and
      // disappear at 25.
      if (v % 100 == 0 && 100 * scale >= 30)
        painter.drawText(QPointF(x + 2, area.top() - top + 9), QString::number(v));
    }
  }
  if (LeftRuler.Visible) {
    painter.fillRect(QRect(area.left() - left, area.top(), left, area.height()), ToQColor(LeftRuler.Color));
    painter.setPen(Qt::black);
    const double first = ClientToCanvas(QPointF(0, 0)).y();
    for (int v = static_cast<int>(std::floor(first / 10)) * 10;; v += 10) {
      const double y = area.top() + CanvasToClient(QPointF(0, v)).y();
      if (y > area.bottom()) break;
      if (y < area.top()) continue;
      const int length = v % 100 == 0 ? left : v % 50 == 0 ? left / 2 : left / 4;
      painter.drawLine(QPointF(area.left() - length, y), QPointF(area.left(), y));
      if (v % 100 == 0 && 100 * scale >= 30) {
        // Numbers run upwards along the ruler.
        painter.save();
        // The origin moves to the tick before it turns, so the text drawn at (0, 0) starts there.
        // The save and restore around it keep the following ticks upright.
        painter.translate(area.left() - left + 9, y - 2);
        painter.rotate(-90);
        painter.drawText(QPointF(0, 0), QString::number(v));
        painter.restore();
      }
    }
  }
  // The corner where the rulers meet belongs to neither of the strips filled above.
  if (TopRuler.Visible && LeftRuler.Visible)
    painter.fillRect(QRect(area.left() - left, area.top() - top, left, top), ToQColor(TopRuler.Color));
}

// The rulers lie on the view widget itself, not on its viewport, whose painting goes through
// paintEvent. They are therefore drawn during the widget's own Paint event, after the base class,
// because Qt allows a painter on a widget only then.
bool TatDiagram::event(QEvent* event) {
  if (event->type() == QEvent::Paint) {
    const bool done = QGraphicsView::event(event);
    QPainter painter(this);
    PaintRulers(painter);
    return done;
  }
  return QGraphicsView::event(event);
}

}  // namespace vel::designer
