// The legacy radio button, TDgrRadioButtonOld: a circle in BackColor with a dot in the mark fill
// when checked, the caption facing away from a mark at the left.
#pragma once

#include "designer/legacy/LegacyMarkBlock.h"

namespace vel::designer {

class TDgrRadioButtonOld final : public TLegacyMarkBlock {
 public:
  TDgrRadioButtonOld();
  const TClassInfo& ClassInfo() const override;

 protected:
  void PaintStep(TCanvas& canvas) override;
};

}  // namespace vel::designer
