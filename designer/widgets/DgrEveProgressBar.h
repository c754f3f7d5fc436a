// TDgrEveProgressBar: the EVE progress bar of the palette group "EVE": a track with half-circle
// ends and a bar from its left end to the value. It does not react to touch.
#pragma once

#include "designer/widgets/EveBar.h"

namespace vel::designer {

class TDgrEveProgressBar final : public TDgrEveBar<TWithOpacityProperty<TDgrWidgetCore>> {
 public:
  TDgrEveProgressBar();

  void SetColor(TColor value) override {
    TDgrEveBar::SetColor(value);
    Redraw();
  }
  void SetObjectProperties(const TObjectProperties& value) override { ObjectProperties = value; }

  // The minimum width is the height.
  void LayOut() override;
  // The track in BackColor; the bar in Color: a dot at the left end up to a value of the
  // track's thickness, else a rounded bar ending half a pixel inside the track's end at most.
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrEveProgressBarOld"; }
  void AssignOwn(const TLegacyWidgetValues& v) override { AssignLegacyBar(v); }
  // The gradient, GradientBackup, PressColorEnabled and Hint are not converted.
  void KeepOwnValues(TLegacyWidgetValues& v) const override;
};

}  // namespace vel::designer
