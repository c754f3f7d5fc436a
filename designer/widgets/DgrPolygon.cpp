/*
 * Draws an octagon inscribed in the block rectangle and tests points against it. Outline computes
 * the corners afresh from the current bounds, and both Paint and HitTest use it, so the clickable
 * area follows the drawn shape through moves and resizes.
 */
#include "designer/widgets/DgrPolygon.h"

#include <QPolygonF>
#include <array>

#include "designer/project/ProjectKinds.h"

namespace vel::designer {

TDgrPolygon::TDgrPolygon() {
  Shadow.Color = 0xE2E2E2;
  Shadow.VOffset = 1;
  SetBounds(Left(), Top(), 100, 100);
  if (IsEveProject()) FillGradient.Visible = false;
  // Hidden until set, and no inspector rows.
  Visible = false;
}

// Each corner is a share of the width and height added to the top left of the block. In a block at
// (10, 20) sized 200 by 100, the entry {25, 100} becomes (60, 120). The table goes round the shape
// in order, since the polygon joins neighbouring entries.
std::vector<QPointF> TDgrPolygon::Outline() const {
  // Per cent of the block rectangle.
  static constexpr std::array<std::array<double, 2>, 8> Corners{
      {{0, 25}, {0, 75}, {25, 100}, {75, 100}, {100, 75}, {100, 25}, {75, 0}, {25, 0}}};
  const QRectF r = BoundsRect();
  std::vector<QPointF> points;
  for (const auto& [x, y] : Corners)
    points.emplace_back(r.left() + r.width() * x / 100, r.top() + r.height() * y / 100);
  return points;
}

void TDgrPolygon::Paint(TCanvas& canvas) {
  canvas.Save();
  TCanvasPen pen = WidgetPen();
  // The outline is 2 wide whatever width WidgetPen returned; only this local copy is changed.
  pen.Width = 2;
  canvas.SetPen(pen);
  canvas.SetBrush(WidgetBrush());
  canvas.Polygon(Outline());
  canvas.Restore();
}

// The cut corners do not count as hits: in a 100 by 100 block, the point 5 right and 5 down from
// the top left lies outside.
bool TDgrPolygon::HitTest(QPointF p) const {
  const std::vector<QPointF> outline = Outline();
  return QPolygonF(QList<QPointF>(outline.begin(), outline.end())).containsPoint(p, Qt::WindingFill);
}

// Built on the first call and shared by all polygons afterwards.
const TClassInfo& TDgrPolygon::ClassInfo() const {
  static const TClassInfo info("TDgrPolygon", nullptr, PublishedProps({"Tag",           "Left",
                                                                       "Top",           "Width",
                                                                       "Height",        "Color",
                                                                       "SelColor",      "Pen",
                                                                       "Shadow",        "Hint",
                                                                       "Gradient",      "Transparent",
                                                                       "Visible",       "Layer",
                                                                       "LayerName",     "Transparency",
                                                                       TouchEventProps, "GradientBackup",
                                                                       "ColorTo",       "PressColor",
                                                                       "PressColorTo",  "PressColorEnabled",
                                                                       "Static_",       SoundProps,
                                                                       "Active"}));
  return info;
}

}  // namespace vel::designer
