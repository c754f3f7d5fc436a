// The legacy check box, TDgrCheckBoxOld: a box, rounded or not, in the mark fill with a tick
// when checked; the caption faces the box.
#pragma once

#include "designer/legacy/LegacyMarkBlock.h"

namespace vel::designer {

class TDgrCheckBoxOld final : public TLegacyMarkBlock, public IQnCornerRadiusProperty {
 public:
  bool Rounded = false;

  TDgrCheckBoxOld();
  const TClassInfo& ClassInfo() const override;

  int32_t GetCornerRadius() override { return CornerRadius; }
  void SetCornerRadius(int32_t value) override { CornerRadius = value; }
  bool GetRounded() override { return Rounded; }
  void SetRounded(bool value) override { Rounded = value; }

  TLegacyWidgetValues LegacyValues() const override;

 protected:
  void PaintStep(TCanvas& canvas) override;
};

}  // namespace vel::designer
