/*
 * Paints a lamp widget from stored state: the setters skip an unchanged value, store a new one and
 * ask for a repaint, and paintEvent later reads the result. It picks the colour from the on state,
 * then hands the canvas to OnDrawLed or draws the ellipse, rectangle or triangle itself. The bevel
 * applies to rectangles and triangles, not to the ellipse. Of the setters, SetLedOn alone also
 * reports through OnChange.
 */
#include "ide/tools/DsLed.h"

#include <QMouseEvent>
#include <QPainter>

namespace vel::ide {

namespace {

// Which edges of a triangle (corner 0 to 1, 1 to 2, 2 to 0) take the shadow colour when it is
// lowered; raised exchanges the two colours.
struct TTriangleEdges {
  TdsLedShape Shape;
  std::array<bool, 3> LoweredShadow;
};
// The flags follow the corner order of TrianglePoints, so the two must change together. For
// ltTriangleTop the third edge runs from the apex down to the left corner, and this left slope is
// the one in shadow when lowered.
constexpr TTriangleEdges TriangleEdges[] = {
    {.Shape = TdsLedShape::ltTriangleTop, .LoweredShadow = {false, false, true}},
    {.Shape = TdsLedShape::ltTriangleBottom, .LoweredShadow = {true, false, true}},
    {.Shape = TdsLedShape::ltTriangleLeft, .LoweredShadow = {true, false, true}},
    {.Shape = TdsLedShape::ltTriangleRight, .LoweredShadow = {false, false, true}},
};

}  // namespace

TdsLed::TdsLed(QWidget* parent) : QWidget(parent) {
  resize(24, 24);
}

// Halves are whole pixels, so a width of 25 puts the apex at 12. The default branch also takes
// ltEllipse and ltRectangle, so callers should pass a triangle shape.
std::array<QPoint, 3> TdsLed::TrianglePoints(TdsLedShape shape, int w, int h) {
  switch (shape) {
    case TdsLedShape::ltTriangleTop:
      return {QPoint(0, h), QPoint(w, h), QPoint(w / 2, 0)};
    case TdsLedShape::ltTriangleBottom:
      return {QPoint(0, 0), QPoint(w, 0), QPoint(w / 2, h)};
    case TdsLedShape::ltTriangleLeft:
      return {QPoint(0, 0), QPoint(0, h), QPoint(w, h / 2)};
    default:
      return {QPoint(w, 0), QPoint(w, h), QPoint(0, h / 2)};
  }
}

void TdsLed::SetShape(TdsLedShape value) {
  if (value == FShape) return;
  FShape = value;
  update();
}

void TdsLed::SetLedOn(bool value) {
  if (value == FLedOn) return;
  FLedOn = value;
  update();
  // Called after the new state is stored, so a handler that reads LedOn sees it.
  DoChange();
}

void TdsLed::SetOnColor(const QColor& value) {
  if (value == FOnColor) return;
  FOnColor = value;
  update();
}

void TdsLed::SetOffColor(const QColor& value) {
  if (value == FOffColor) return;
  FOffColor = value;
  update();
}

void TdsLed::SetBevel(TdsLedBevel value) {
  if (value == FBevel) return;
  FBevel = value;
  update();
}

void TdsLed::DoChange() {
  if (OnChange) OnChange();
}

void TdsLed::DoDrawLed(QPainter& canvas) {
  if (OnDrawLed) OnDrawLed(rect(), canvas);
}

void TdsLed::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  const QColor brush = FLedOn ? FOnColor : FOffColor;
  // Nothing has been painted at this point, so without an OnDrawLed handler the lamp draws
  // nothing.
  if (Style == TdsLedStyle::lsOwnerDraw) return DoDrawLed(canvas);
  canvas.setPen(brush);
  canvas.setBrush(brush);
  switch (FShape) {
    case TdsLedShape::ltEllipse:
      canvas.setRenderHint(QPainter::Antialiasing);
      // The half-pixel inset keeps the one-pixel outline inside the widget: at 24 x 24 it runs
      // from 0.5 to 23.5.
      canvas.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
      break;
    case TdsLedShape::ltRectangle:
      PaintRectangle(canvas);
      break;
    default:
      PaintTriangle(canvas);
      break;
  }
}

void TdsLed::PaintRectangle(QPainter& canvas) {
  // A one-pixel pen makes drawRect cover one pixel more than the size given, hence the minus one.
  canvas.drawRect(0, 0, width() - 1, height() - 1);
  const QColor shadow = palette().color(QPalette::Shadow);
  const QColor light = palette().color(QPalette::Light);
  if (FBevel == TdsLedBevel::blBorder) {
    canvas.setPen(shadow);
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(0, 0, width() - 1, height() - 1);
  } else if (FBevel != TdsLedBevel::blNone) {
    const QColor topLeft = FBevel == TdsLedBevel::blLowered ? shadow : light;
    const QColor bottomRight = FBevel == TdsLedBevel::blLowered ? light : shadow;
    const int r = width() - 1, b = height() - 1;
    // Two nested one-pixel frames make the bevel: at width 24 the top line runs from 0 to 23, then
    // from 1 to 22. The bottom right colour is drawn last and takes the corners both share.
    for (int i = 0; i < 2; ++i) {
      canvas.setPen(topLeft);
      canvas.drawLine(i, i, r - i, i);
      canvas.drawLine(i, i, i, b - i);
      canvas.setPen(bottomRight);
      canvas.drawLine(r - i, i, r - i, b - i);
      canvas.drawLine(i, b - i, r - i, b - i);
    }
  }
}

void TdsLed::PaintTriangle(QPainter& canvas) {
  const std::array<QPoint, 3> points = TrianglePoints(FShape, width(), height());
  canvas.drawPolygon(points.data(), 3);
  DrawTriangleEdges(canvas, points);
}

void TdsLed::DrawTriangleEdges(QPainter& canvas, const std::array<QPoint, 3>& points) {
  if (FBevel == TdsLedBevel::blNone) return;
  const QColor shadow = palette().color(QPalette::Shadow);
  const QColor light = palette().color(QPalette::Light);
  for (const TTriangleEdges& edges : TriangleEdges) {
    if (edges.Shape != FShape) continue;
    for (std::size_t i = 0; i < 3; ++i) {
      const bool inShadow = FBevel == TdsLedBevel::blBorder    ? true
                            : FBevel == TdsLedBevel::blLowered ? edges.LoweredShadow[i]
                                                               : !edges.LoweredShadow[i];
      canvas.setPen(QPen(inShadow ? shadow : light, 2));
      // The modulo closes the outline, joining corner 2 back to corner 0.
      canvas.drawLine(points[i], points[(i + 1) % 3]);
    }
  }
}

void TdsLed::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseUp) OnMouseUp(*event);
  QWidget::mouseReleaseEvent(event);
}

}  // namespace vel::ide
