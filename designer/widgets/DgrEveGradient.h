// TDgrEveGradient: the EVE gradient, a rectangle filled from Color to ColorTo in the gradient's
// direction. It has no caption, outline or opacity; the press colours are kept for the code
// generator.
#pragma once

#include "designer/properties/BoundsProperty.h"
#include "designer/widgets/DgrBlockWidget.h"

namespace vel::designer {

class TDgrEveGradient final
    : public TWithStaticProperty<TWithBrushProperty<TWithEventProperties<TDgrWidgetCore>>>,
      public IQnBoundsProperty {
 public:
  TDgrEveGradient();

  // Keeps its own GradientBackup: the legacy one is not read.
  void Assign(const IQnLegacyWidget& source);

  // In an EVE project the gradient follows the two colours.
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

  // The gradient is shown exactly when it has a direction.
  void LayOut() override;
  // The block's rectangle in the gradient unless the block is transparent.
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrEveGradientOld"; }
};

}  // namespace vel::designer
