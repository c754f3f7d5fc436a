// TDgrEveSlider: the EVE slider of the palette group "EVE": a track with half-circle ends,
// filled up to the value, and a round thumb there.
#pragma once

#include "designer/widgets/EveBar.h"

namespace vel::designer {

class TDgrEveSlider final : public TDgrEveBar<TDgrWidget>, public IQnThumbColorProperty {
 public:
  TDgrEveSlider();

  TColor ThumbColor = 0xFFFFFF;

  TColor GetThumbColor() override { return ThumbColor; }
  void SetThumbColor(TColor value) override {
    ThumbColor = value;
    Redraw();
  }
  void SetColor(TColor value) override {
    TDgrEveBar::SetColor(value);
    Redraw();
  }

  // The track in PressColor while pressed, else BackColor; the fill to the value in Color; the
  // thumb of twice the track's thickness in ThumbColor.
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrEveSliderOld"; }
  // The legacy slider keeps neither the static flag nor the gradient backup.
  void AssignOwn(const TLegacyWidgetValues&) override;
};

}  // namespace vel::designer
