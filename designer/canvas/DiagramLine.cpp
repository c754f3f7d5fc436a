/*
 * Implements a straight line whose geometry is just two owned points, from which bounds, drawing,
 * hit test and handles are worked out on demand. Loaded(), which the constructor calls too, makes
 * sure that both points exist; the other methods index them without a check. SetPoint and MoveBy
 * end with Changed().
 */
#include "designer/canvas/DiagramLine.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

#include "designer/canvas/DiagramBlock.h"

namespace vel::designer {

const TClassInfo& TLinePoint::ClassInfo() const {
  static const TClassInfo info("TLinePoint", nullptr,
                               {FieldProp("X", &TLinePoint::X, std::optional(0.0)),
                                FieldProp("Y", &TLinePoint::Y, std::optional(0.0))});
  return info;
}

TDiagramLine::TDiagramLine() {
  Loaded();
}

void TDiagramLine::Loaded() {
  // Extra points are cut off and missing ones come in as null, which the loop replaces with points
  // at (0, 0).
  Handles.resize(2);
  for (std::unique_ptr<TLinePoint>& p : Handles)
    if (!p) p = std::make_unique<TLinePoint>();
  Changed();
}

QPointF TDiagramLine::Point(int index) const {
  return {Handles[index]->X, Handles[index]->Y};
}

void TDiagramLine::SetPoint(int index, QPointF p) {
  Handles[index]->X = p.x();
  Handles[index]->Y = p.y();
  Changed();
}

QRectF TDiagramLine::BoundsRect() const {
  // Normalized because the end may lie left of or above the start.
  return QRectF(Point(0), Point(1)).normalized();
}

void TDiagramLine::MoveBy(double dx, double dy) {
  for (std::unique_ptr<TLinePoint>& p : Handles) {
    p->X += dx;
    p->Y += dy;
  }
  Changed();
}

void TDiagramLine::Paint(TCanvas& canvas) {
  canvas.SetPen(Pen.CanvasPen());
  canvas.Line(Point(0), Point(1));
}

bool TDiagramLine::HitTest(QPointF p) const {
  const QLineF line(Point(0), Point(1));
  const double length = line.length();
  // Both ends coincide, and the division below would be by zero.
  if (length == 0) return QLineF(Point(0), p).length() <= 4;
  const QPointF d = line.p2() - line.p1();
  // The nearest point of the segment, limited to its ends. For a line from (0, 0) to (10, 0) and p
  // at (14, 3), t is 1.4, cut to 1; the distance of 5 exceeds 4, so it is a miss.
  const double t = std::clamp(QPointF::dotProduct(p - line.p1(), d) / (length * length), 0.0, 1.0);
  return QLineF(line.p1() + t * d, p).length() <= std::max(4.0, Pen.Width / 2 + 2);
}

void TDiagramLine::PaintHandles(TCanvas& canvas) const {
  canvas.SetPen({.Color = 0x000000, .Width = 1});
  canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = 0x00FF00});
  for (int i = 0; i < 2; ++i)
    canvas.Rectangle(
        QRectF(Point(i).x() - HandleSize / 2, Point(i).y() - HandleSize / 2, HandleSize, HandleSize));
}

const TClassInfo& TDiagramLine::ClassInfo() const {
  static const TClassInfo info(
      "TDiagramLine", &TDiagramControl::StaticInfo(),
      {CollectionProp("Handles", &TDiagramLine::Handles), ObjectProp("Pen", &TDiagramLine::Pen)});
  return info;
}

}  // namespace vel::designer
