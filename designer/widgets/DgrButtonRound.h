// TDgrButtonRound: the push button with rounded corners of the palette group "Common"; it grows
// to fit its corners and caption.
#pragma once

#include "designer/properties/BoundsProperty.h"
#include "designer/properties/CornerRadiusProperty.h"
#include "designer/widgets/CaptionButton.h"

namespace vel::designer {

class TDgrButtonRound final : public TDgrCaptionButton,
                              public IQnCornerRadiusProperty,
                              public IQnBoundsProperty {
 public:
  TDgrButtonRound();

  int32_t CornerRadius = 3;

  // IQnCornerRadiusProperty: always rounded.
  int32_t GetCornerRadius() override { return CornerRadius; }
  void SetCornerRadius(int32_t value) override;
  bool GetRounded() override { return true; }
  void SetRounded(bool) override {}
  // The caption cell takes the alignment at once.
  void SetTextAlign(TTextAlignment value) override;
  void SetTextAlignVertical(TTextAlignmentVertical value) override;
  // IQnBoundsProperty: the size setters redraw.
  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetWidth() override { return Width(); }
  double GetHeight() override { return Height(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }
  void SetWidth(double value) override;
  void SetHeight(double value) override;

  // The minimum size holds the corners and the caption (+ 4 wide, + 2 high); a smaller button
  // grows to it.
  void LayOut() override;
  // The rounded rectangle with corners of twice CornerRadius; a caption aligned to an edge
  // keeps a quarter of CornerRadius off the border.
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrButtonRoundOld"; }
  void AssignOwn(const TLegacyWidgetValues& v) override;
};

}  // namespace vel::designer
