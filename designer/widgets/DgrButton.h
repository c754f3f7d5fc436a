// TDgrButton: the rectangular push button with a caption of the palette group "Common"; it grows
// to fit its caption.
#pragma once

#include "designer/properties/BoundsProperty.h"
#include "designer/widgets/CaptionButton.h"

namespace vel::designer {

class TDgrButton final : public TDgrCaptionButton, public IQnBoundsProperty {
 public:
  TDgrButton();

  // In an EVE project the gradient follows Color and ColorTo.
  void SetColor(TColor value) override;
  void SetColorTo(TColor value) override;
  void SetPressColor(TColor value) override;

  // IQnBoundsProperty
  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetWidth() override { return Width(); }
  double GetHeight() override { return Height(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }
  void SetWidth(double value) override { TCustomDiagramBlock::SetWidth(value); }
  void SetHeight(double value) override { TCustomDiagramBlock::SetHeight(value); }

  // The minimum size is the caption's extent + 4 wide and + 2 high; a smaller button grows to
  // it. The caption cell takes TextAlign and TextAlignVertical.
  void LayOut() override;
  // Pressed: PressColor to PressColorTo, or outside EVE projects the shown gradient reversed;
  // else Color to ColorTo, or the shown gradient.
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrButtonOld"; }
};

}  // namespace vel::designer
