// TDgrEveScrollBar: the EVE scroll bar of the palette group "EVE": a track with half-circle ends
// and a thumb Size long that starts at the value.
#pragma once

#include "designer/widgets/EveBar.h"

namespace vel::designer {

class TDgrEveScrollBar final : public TDgrEveBar<TDgrWidget>, public IQnSizeProperty {
 public:
  TDgrEveScrollBar();

  uint16_t Size = 40;

  uint16_t GetSize() override { return Size; }
  void SetSize(uint16_t value) override {
    Size = value;
    Redraw();
  }
  void SetPressColor(TColor value) override {
    PressColor = value;
    Redraw();
  }
  // Stored only: the look follows at the next paint.
  void SetFlat(bool value) override { Flat = value; }

  // The track in PressColor while pressed, else BackColor; the thumb in Color with corners of
  // the smaller of its length and the track's thickness.
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrEveScrollBarOld"; }
  // The legacy scroll bar keeps neither the static flag nor the gradient backup.
  void AssignOwn(const TLegacyWidgetValues&) override;
};

}  // namespace vel::designer
