// TDgrCircle: the filled circle of the palette group "Basic", an ellipse inscribed in its block
// and sized by its radius.
#pragma once

#include <QPointF>
#include <QRectF>

#include "designer/properties/RadiusProperty.h"
#include "designer/widgets/DgrBlockWidget.h"

namespace vel::designer {

class TDgrCircle final : public TWithStaticProperty<TDgrBlockWidget>, public IQnRadiusProperty {
 public:
  TDgrCircle();

  // Half the width; setting it makes the block a square of twice the radius.
  double Radius() const { return Width() / 2; }
  void SetRadius(double value) override;

  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetRadius() override { return Radius(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }

  void Paint(TCanvas& canvas) override;
  bool HitTest(QPointF p) const override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrCircleOld"; }
};

// The point lies within the ellipse inscribed in the rectangle.
bool EllipseContains(const QRectF& r, QPointF p);

}  // namespace vel::designer
