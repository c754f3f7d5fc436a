/*
 * Carries out canvas calls on a QPainter. Pens reach the painter at once, but a brush is only
 * remembered, because a gradient needs the rectangle of the figure it fills; the filled figures
 * therefore call UseBrush just before drawing. The font is both set and remembered, since the text
 * methods take their colour from it. Save and Restore keep the painter's own stack and FSaved in
 * step.
 */
#include "designer/canvas/PainterCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

#include "platform/Text.h"

namespace vel::designer {
namespace {

// Reads each byte as one Latin-1 character, so multi-byte encodings are not decoded.
QString ToQString(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Start and end point of a linear gradient over the rectangle; false for the radial directions.
bool LinearEnds(TGradientDirection d, const QRectF& r, QPointF& start, QPointF& end) {
  using enum TGradientDirection;
  const QPointF c = r.center();
  switch (d) {
    case gdTopBottom:
      start = r.topLeft(), end = r.bottomLeft();
      return true;
    case gdBottomTop:
      start = r.bottomLeft(), end = r.topLeft();
      return true;
    case gdLeftRight:
      start = r.topLeft(), end = r.topRight();
      return true;
    case gdRightLeft:
      start = r.topRight(), end = r.topLeft();
      return true;
    case gdTopLeftBottomRight:
      start = r.topLeft(), end = r.bottomRight();
      return true;
    case gdBottomRightTopLeft:
      start = r.bottomRight(), end = r.topLeft();
      return true;
    case gdTopRightBottomLeft:
      start = r.topRight(), end = r.bottomLeft();
      return true;
    case gdBottomLeftTopRight:
      start = r.bottomLeft(), end = r.topRight();
      return true;
    case gdHorizCenterOut:
    case gdHorizCenterIn:
      // Covers only the half from the centre to the top edge; UseBrush mirrors it into the other
      // half.
      start = c, end = QPointF(c.x(), r.top());
      return true;
    case gdVertCenterOut:
    case gdVertCenterIn:
      start = c, end = QPointF(r.left(), c.y());
      return true;
    default:
      return false;
  }
}

}  // namespace

// Red sits in the lowest byte and blue in the third, so 0x0000FF is red. Transparency is clamped
// to 0-100 and runs opposite to alpha: 25 gives 255 * 75 / 100 = 191.
QColor ToQColor(TColor color, int32_t transparency) {
  const auto rgb = static_cast<uint32_t>(color);
  const int alpha = 255 * (100 - std::clamp(transparency, 0, 100)) / 100;
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF), alpha);
}

void TPainterCanvas::SetPen(const TCanvasPen& pen) {
  // Indexed by the pen style's number, so the entries must keep the order of TPenStyle.
  static constexpr Qt::PenStyle Styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                            Qt::NoPen};
  QPen qpen(ToQColor(pen.Color, pen.Transparency));
  qpen.setWidthF(pen.Width);
  qpen.setStyle(Styles[static_cast<int>(pen.Style)]);
  // Qt's default join is bevelled, which would cut the corners of figures drawn with wide pens.
  qpen.setJoinStyle(Qt::MiterJoin);
  FPainter.setPen(qpen);
}

void TPainterCanvas::SetFont(const TCanvasFont& font) {
  FState.Font = font;
  FPainter.setFont(ToQFont(font));
}

void TPainterCanvas::UseBrush(const QRectF& r) {
  const TCanvasBrush& b = FState.Brush;
  if (b.Kind == TBrushKind::bkClear) {
    FPainter.setBrush(Qt::NoBrush);
    return;
  }
  const QColor from = ToQColor(b.Color, b.Transparency);
  if (b.Kind == TBrushKind::bkSolid) {
    FPainter.setBrush(from);
    return;
  }
  const QColor to = ToQColor(b.ColorTo, b.Transparency);
  using enum TGradientDirection;
  // Centre gradients are laid out from the centre outwards, so the inward directions are made by
  // swapping the two colours.
  const bool inward =
      b.Direction == gdHorizCenterIn || b.Direction == gdVertCenterIn || b.Direction == gdEllipticIn;
  QPointF start;
  QPointF end;
  if (LinearEnds(b.Direction, r, start, end)) {
    QLinearGradient g(start, end);
    // Relies on the centre directions coming last in the enum. Without reflection the half beyond
    // the centre would be filled with the plain start colour.
    if (b.Direction >= gdHorizCenterOut) g.setSpread(QGradient::ReflectSpread);
    g.setColorAt(0, inward ? to : from);
    g.setColorAt(1, inward ? from : to);
    FPainter.setBrush(g);
    return;
  }
  // Half the longer side reaches the edge of the rectangle. Dividing by 1.4 reaches the corners
  // too: a square of 100 gets a radius of 71.4, just over its half diagonal of 70.7.
  QRadialGradient g(r.center(), std::max(r.width(), r.height()) / (b.Direction == gdRectangleOut ? 1.4 : 2));
  g.setColorAt(0, inward ? to : from);
  g.setColorAt(1, inward ? from : to);
  FPainter.setBrush(g);
}

void TPainterCanvas::Rectangle(const QRectF& r) {
  UseBrush(r);
  FPainter.drawRect(r);
}

void TPainterCanvas::RoundRect(const QRectF& r, double ellipseWidth, double ellipseHeight) {
  UseBrush(r);
  // Qt expects corner radii, while the arguments are the full width and height of the corner
  // ellipse.
  FPainter.drawRoundedRect(r, ellipseWidth / 2, ellipseHeight / 2);
}

void TPainterCanvas::Ellipse(const QRectF& r) {
  UseBrush(r);
  FPainter.drawEllipse(r);
}

void TPainterCanvas::Picture(const QRectF& r, const QImage& image) {
  FPainter.drawImage(r, image);
}

void TPainterCanvas::Line(QPointF from, QPointF to) {
  FPainter.drawLine(from, to);
}

void TPainterCanvas::Polygon(const std::vector<QPointF>& points) {
  QPolygonF polygon;
  for (QPointF p : points) polygon << p;
  // The gradient spans the bounding rectangle of the points, known only once they are all
  // collected.
  UseBrush(polygon.boundingRect());
  FPainter.drawPolygon(polygon);
}

void TPainterCanvas::Path(const TCanvasPath& path) {
  QPainterPath qpath;
  for (const TCanvasPath::TElement& e : path.Elements) {
    switch (e.Op) {
      case TCanvasPath::TOp::MoveTo:
        qpath.moveTo(e.Points[0]);
        break;
      case TCanvasPath::TOp::LineTo:
        qpath.lineTo(e.Points[0]);
        break;
      case TCanvasPath::TOp::CubicTo:
        qpath.cubicTo(e.Points[0], e.Points[1], e.Points[2]);
        break;
      case TCanvasPath::TOp::Close:
        qpath.closeSubpath();
        break;
    }
  }
  UseBrush(qpath.boundingRect());
  FPainter.drawPath(qpath);
}

void TPainterCanvas::TextRect(const QRectF& r, std::string_view text, THorzAlign horz, TVertAlign vert,
                              bool wordWrap) {
  static constexpr Qt::Alignment Horz[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
  static constexpr Qt::Alignment Vert[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  const QPen pen = FPainter.pen();
  FPainter.setPen(ToQColor(FState.Font.Color));
  FPainter.save();
  // Intersecting keeps a clip that is already set in force; the restore below lifts only this one.
  FPainter.setClipRect(r, Qt::IntersectClip);
  const int flags = static_cast<int>(Horz[static_cast<int>(horz)] | Vert[static_cast<int>(vert)]) |
                    (wordWrap ? Qt::TextWordWrap : 0);
  FPainter.drawText(r, flags, ToQString(text));
  FPainter.restore();
  // The text colour was set before the save, so restore brings that colour back, and the caller's
  // pen has to be put back by hand.
  FPainter.setPen(pen);
}

QSizeF TPainterCanvas::TextExtent(std::string_view text) {
  return QFontMetricsF(FPainter.font()).size(Qt::TextSingleLine, ToQString(text));
}

void TPainterCanvas::TextOut(QPoint at, std::string_view text) {
  // Read before the reset because only the translation is kept: the text follows scrolling but is
  // neither scaled nor rotated. With a translation of (30, 20), an origin of (-20, -20) and a
  // point (5, 5) it starts at (15, 5).
  const QTransform world = FPainter.worldTransform();
  FPainter.save();
  FPainter.resetTransform();
  FPainter.setRenderHint(QPainter::TextAntialiasing, false);
  FPainter.setPen(ToQColor(FState.Font.Color));
  const QPointF topLeft = QPointF(ControlOrigin + at) + QPointF(world.dx(), world.dy());
  // Drawing into a rectangle makes the point the top left corner of the text rather than its
  // baseline; the size is just large enough not to matter.
  FPainter.drawText(QRectF(topLeft, QSizeF(1e5, 1e5)), Qt::AlignLeft | Qt::AlignTop, ToQString(text));
  FPainter.restore();
}

void TPainterCanvas::Save() {
  FPainter.save();
  FSaved.push_back(FState);
}

void TPainterCanvas::Rotate(double degrees, QPointF centre) {
  // Qt applies the last call to the points first: the centre moves to the origin, the turn happens
  // there, and the centre moves back.
  FPainter.translate(centre);
  FPainter.rotate(degrees);
  FPainter.translate(-centre);
}

void TPainterCanvas::Restore() {
  // A Restore without a matching Save is ignored, so the two stacks cannot drift apart here.
  if (FSaved.empty()) return;
  FPainter.restore();
  FState = FSaved.back();
  FSaved.pop_back();
}

QFont ToQFont(const TCanvasFont& font) {
  QFont qfont(ToQString(font.Name));
  // Qt rejects point sizes of zero or less, so these become 1.
  qfont.setPointSize(std::max(1, font.Size));
  qfont.setBold(font.Style.Contains(TFontStyle::fsBold));
  qfont.setItalic(font.Style.Contains(TFontStyle::fsItalic));
  qfont.setUnderline(font.Style.Contains(TFontStyle::fsUnderline));
  qfont.setStrikeOut(font.Style.Contains(TFontStyle::fsStrikeOut));
  return qfont;
}

}  // namespace vel::designer
