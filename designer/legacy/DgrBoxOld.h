// The legacy boxes: TDgrBoxOld, the filled rectangle, and TDgrBoxRoundOld, the rectangle with
// rounded corners, as designer files older than format version 7 hold them.
#pragma once

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"

namespace vel::designer {

class TDgrBoxOld final : public TLegacyFlowchartBlock,
                         public TLegacyOpacity,
                         public TLegacyStatic,
                         public TLegacyBrush,
                         public TLegacyPen,
                         public TLegacyBounds,
                         public TLegacyObjectProperties,
                         public TLegacyVisible,
                         public TLegacyEvents {
 public:
  TDgrBoxOld();
  const TClassInfo& ClassInfo() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  bool GradientFollowsColor() override { return true; }
  // The path hook: the block's square of 0..100.
  void FillShape(TCanvas& canvas) override { canvas.Polygon(Placed({{0, 0}, {100, 0}, {100, 100}, {0, 100}})); }
};

class TDgrBoxRoundOld final : public TLegacyUMLStateBlock,
                              public TLegacyOpacity,
                              public TLegacyStatic,
                              public TLegacyCornerRadius,
                              public TLegacyBrush,
                              public TLegacyPen,
                              public TLegacyBounds,
                              public TLegacyObjectProperties,
                              public TLegacyVisible,
                              public TLegacyEvents {
 public:
  TDgrBoxRoundOld();
  const TClassInfo& ClassInfo() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
};

// The legacy box's settings that the EVE gradient shares: the selection colour the colour, no
// library shape, visible, active, not rotatable and dynamic, 50 x 25 and at least 1 x 1.
void SetLegacyBoxDefaults(TLegacyBlock& block);

}  // namespace vel::designer
