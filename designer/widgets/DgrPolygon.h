// TDgrPolygon: an octagon, not on the palette; its press colour is the shadow colour.
#pragma once

#include "designer/properties/BoundsProperty.h"
#include "designer/widgets/DgrBlockWidget.h"

namespace vel::designer {

class TDgrPolygon final : public TWithStaticProperty<TDgrBlockWidget>, public IQnBoundsProperty {
 public:
  TDgrPolygon();

  // The octagon's corners in the block rectangle.
  std::vector<QPointF> Outline() const;

  // Never reports the pressed colour as enabled; the press colour is Shadow.Color.
  bool GetPressColorEnabled() override { return false; }
  TColor GetPressColor() override { return Shadow.Color; }
  void SetPressColor(TColor value) override { Shadow.Color = value; }

  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetWidth() override { return Width(); }
  double GetHeight() override { return Height(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }
  void SetWidth(double value) override { TCustomDiagramBlock::SetWidth(value); }
  void SetHeight(double value) override { TCustomDiagramBlock::SetHeight(value); }

  void Paint(TCanvas& canvas) override;
  bool HitTest(QPointF p) const override;
  const TClassInfo& ClassInfo() const override;

 protected:
  // No legacy class: nothing converts into a polygon.
  std::string LegacyClassName() const override { return {}; }
};

}  // namespace vel::designer
