// TDgrEveButton: the push button an EVE controller draws by itself: a rounded face, raised with
// white and black rims and a vertical gradient, or flat, and a centred caption.
#pragma once

#include "designer/properties/FlagProperties.h"
#include "designer/widgets/EveTextWidget.h"

namespace vel::designer {

class TDgrEveButton final : public TWithStaticProperty<TEveFaceWidget>, public IQnFlatProperty {
 public:
  TDgrEveButton();

  std::string FontType;
  bool Flat = false;

  // Keeps the legacy Hint out and the sound actions as they are.
  void Assign(const IQnLegacyWidget& source);

  // Also sets FontType to "System Font" or "Windows Font".
  void SetSystemFont(bool value) override;
  // Stored as given, line breaks too; no redraw.
  void SetCaption(const std::string& value) override { CaptionCell().Text = value; }
  // Never reported and never changed from outside.
  bool GetPressColorEnabled() override { return false; }
  void SetPressColorEnabled(bool) override {}
  void SetPressColor(TColor value) override;
  void SetPressColorTo(TColor value) override;
  // IQnFlatProperty
  bool GetFlat() override { return Flat; }
  void SetFlat(bool value) override;

  // At least the caption + 7 wide and + 2 high, and 12 by 12; a smaller button grows to it.
  void LayOut() override;
  // Flat: one rounded face. Raised: a white rim up and left, a black one down and right and the
  // face from the first colour at the top to the second at the bottom; the caption embossed.
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrEveButtonOld"; }
  void AssignText(const TLegacyEveTextValues& v) override;
  void AssignOwn(const TLegacyWidgetValues& v) override { MaxLength = static_cast<int32_t>(v.ShadowHOffset); }
};

}  // namespace vel::designer
