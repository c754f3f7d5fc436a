// The legacy round widgets: TDgrCircleOld, the filled circle, and TDgrCircleButtonOld, the round
// caption button. Both are placed and sized by their radius.
#pragma once

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"

namespace vel::designer {

// The ellipse over the block, and the outline a rounded rectangle with corners as high as the
// block; a square block so gives a circle.
class TLegacyRoundBlock : public TLegacyFlowchartBlock {
 protected:
  TLegacyRoundBlock();
  void FillShape(TCanvas& canvas) override { canvas.Ellipse(BoundsRect()); }
  std::vector<QPointF> ShapeOperation() override;
  // The fill, press colour, flags, restrictions and handles both share.
  void SetRoundDefaults();
};

class TDgrCircleOld final : public TLegacyRoundBlock,
                            public TLegacyOpacity,
                            public TLegacyStatic,
                            public TLegacyRadius,
                            public TLegacyBrush,
                            public TLegacyPen,
                            public TLegacyObjectProperties,
                            public TLegacyVisible,
                            public TLegacyEvents {
 public:
  TDgrCircleOld();
  const TClassInfo& ClassInfo() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
};

class TDgrCircleButtonOld final : public TLegacyRoundBlock,
                                  public TLegacyOpacity,
                                  public TLegacyStatic,
                                  public TLegacyRadius,
                                  public TLegacyCellText,
                                  public TLegacyBrush,
                                  public TLegacyPen,
                                  public TLegacyObjectProperties,
                                  public TLegacyVisible,
                                  public TLegacyVerticalText,
                                  public TLegacyEvents {
 public:
  TDgrCircleButtonOld();
  const TClassInfo& ClassInfo() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  void TextStep(TCanvas& canvas) override { SharedTextStep(canvas); }
  void PaintStep(TCanvas& canvas) override;
};

}  // namespace vel::designer
