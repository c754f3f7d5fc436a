// TDgrCircleButton: the round push button with a caption of the palette group "Common"; it
// grows to fit its caption and stays round.
#pragma once

#include "designer/properties/RadiusProperty.h"
#include "designer/widgets/CaptionButton.h"

namespace vel::designer {

class TDgrCircleButton final : public TDgrCaptionButton, public IQnRadiusProperty {
 public:
  TDgrCircleButton();

  // Half the width; setting it makes the block a square of twice the value.
  double Radius() const { return Width() / 2; }
  void SetRadius(double value) override;

  // IQnRadiusProperty
  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetRadius() override { return Radius(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }

  // The minimum size is the caption's width (its height when vertical); a button not wider
  // grows to it + 4 both ways. The caption cell takes the alignments.
  void LayOut() override;
  // The ellipse in the press colour while pressed; a caption aligned to an edge keeps 15 % of
  // the width off the border.
  void Paint(TCanvas& canvas) override;
  bool HitTest(QPointF p) const override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrCircleButtonOld"; }
};

// The caption is aligned to a corner: left or right, and top or bottom.
bool CaptionAtEdge(TTextAlignment horz, TTextAlignmentVertical vert);

}  // namespace vel::designer
