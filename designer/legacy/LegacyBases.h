// The legacy forms of the diagram library's block classes the old widgets derive from: the
// flowchart block (a polygon shape), the state block (a rounded rectangle), the text block and
// the plain block on which most EVE widgets draw themselves.
#pragma once

#include <QRectF>
#include <vector>

#include "designer/legacy/LegacyBlock.h"

namespace vel::designer {

// The polygon of a rectangle with corners rounded by an ellipse of the given size.
std::vector<QPointF> RoundedRectPolygon(const QRectF& r, double ellipseWidth, double ellipseHeight);

class TLegacyFlowchartBlock : public TLegacyBlock {
 protected:
  TLegacyFlowchartBlock() : TLegacyBlock(TLegacyBase::lbFlowchartBlock) {}
};

// The path and the shape are the rectangle rounded by 2 x CornerRadius.
class TLegacyUMLStateBlock : public TLegacyBlock {
 protected:
  TLegacyUMLStateBlock() : TLegacyBlock(TLegacyBase::lbUMLStateBlock) {}
  void FillShape(TCanvas& canvas) override;
  std::vector<QPointF> ShapeOperation() override;
};

class TLegacyTextBlock : public TLegacyBlock {
 protected:
  TLegacyTextBlock() : TLegacyBlock(TLegacyBase::lbTextBlock) {}
};

class TLegacyCustomBlock : public TLegacyBlock {
 public:
  // Without GDI+: the polygon operation.
  std::vector<QPointF> OutlinePolygon() override;
  // The block's rectangle, closed.
  virtual std::vector<QPointF> PolygonOperation() { return TLegacyBlock::ShapeOperation(); }

 protected:
  TLegacyCustomBlock() : TLegacyBlock(TLegacyBase::lbCustomDiagramBlock) {}
};

}  // namespace vel::designer
