// TDgrBox: the filled rectangle of the palette group "Basic".
#pragma once

#include "designer/properties/BoundsProperty.h"
#include "designer/widgets/DgrBlockWidget.h"

namespace vel::designer {

class TDgrBox final : public TWithStaticProperty<TDgrBlockWidget>, public IQnBoundsProperty {
 public:
  TDgrBox();

  // In an EVE project the gradient follows Color and ColorTo.
  void SetColor(TColor value) override;
  void SetColorTo(TColor value) override;

  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetWidth() override { return Width(); }
  double GetHeight() override { return Height(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }
  void SetWidth(double value) override { TCustomDiagramBlock::SetWidth(value); }
  void SetHeight(double value) override { TCustomDiagramBlock::SetHeight(value); }

  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrBoxOld"; }
};

}  // namespace vel::designer
