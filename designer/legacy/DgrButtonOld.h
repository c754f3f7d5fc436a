// The legacy caption buttons: TDgrButtonOld, the rectangular button, and TDgrButtonRoundOld,
// the button with rounded corners. The caption and its font are the first text cell's.
#pragma once

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"

namespace vel::designer {

class TDgrButtonOld final : public TLegacyFlowchartBlock,
                            public TLegacyOpacity,
                            public TLegacyStatic,
                            public TLegacyVerticalText,
                            public TLegacyCellText,
                            public TLegacyBrush,
                            public TLegacyPen,
                            public TLegacyBounds,
                            public TLegacyObjectProperties,
                            public TLegacyVisible,
                            public TLegacyEvents {
 public:
  TDgrButtonOld();
  const TClassInfo& ClassInfo() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  bool GradientFollowsColor() override { return true; }
  void TextStep(TCanvas& canvas) override { SharedTextStep(canvas); }
  void PaintStep(TCanvas& canvas) override;
};

class TDgrButtonRoundOld final : public TLegacyUMLStateBlock,
                                 public TLegacyOpacity,
                                 public TLegacyStatic,
                                 public TLegacyCornerRadius,
                                 public TLegacyVerticalText,
                                 public TLegacyCellText,
                                 public TLegacyBrush,
                                 public TLegacyPen,
                                 public TLegacyBounds,
                                 public TLegacyObjectProperties,
                                 public TLegacyVisible,
                                 public TLegacyEvents {
 public:
  TDgrButtonRoundOld();
  const TClassInfo& ClassInfo() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  void TextStep(TCanvas& canvas) override { SharedTextStep(canvas); }
  void PaintStep(TCanvas& canvas) override;
};

// The caption defaults of the legacy text widgets: the first cell at size 8 with the text
// "Text", plain, unwrapped and centred, its font copied into the block's; in an EVE project the
// font "Roboto" 10, characters 0..127 and the system font.
void SetLegacyCaptionDefaults(TLegacyBlock& block);
void SetLegacyEveTextDefaults(TLegacyBlock& block);
// The legacy rectangular buttons: press colour on, the selection colour the colour, no rotation,
// active and dynamic, width x height at least 10 x minHeight, the shadow offsets 0 and 1.
void SetLegacyButtonDefaults(TLegacyBlock& block, double width, double height, double minHeight);
// The EVE buttons' look: a white to silver gradient upwards, orange colours and the EVE sounds.
void SetLegacyEveButtonLook(TLegacyBlock& block);

}  // namespace vel::designer
