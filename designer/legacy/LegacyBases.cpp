/*
 * Gives the state block its rounded shape and picks the plain block's outline.
 */
#include "designer/legacy/LegacyBases.h"

#include <QPainterPath>
#include <QPolygonF>

namespace vel::designer {

// Qt wants radii, so the ellipse sizes are halved: 10 becomes 5. Curves come back as short
// straight pieces.
std::vector<QPointF> RoundedRectPolygon(const QRectF& r, double ellipseWidth, double ellipseHeight) {
  QPainterPath path;
  path.addRoundedRect(r, ellipseWidth / 2, ellipseHeight / 2);
  const QPolygonF polygon = path.toFillPolygon();
  return {polygon.begin(), polygon.end()};
}

void TLegacyUMLStateBlock::FillShape(TCanvas& canvas) {
  canvas.RoundRect(BoundsRect(), 2.0 * CornerRadius, 2.0 * CornerRadius);
}

std::vector<QPointF> TLegacyUMLStateBlock::ShapeOperation() {
  return RoundedRectPolygon(BoundsRect(), 2.0 * CornerRadius, 2.0 * CornerRadius);
}

// Empty under GDI+, as in TLegacyBlock.
std::vector<QPointF> TLegacyCustomBlock::OutlinePolygon() {
  if (DrawsWithGdiPlus()) return {};
  return PolygonOperation();
}

}  // namespace vel::designer
