// TDgrEveKeys: the EVE keys widget: one row of equally wide keys, one a caption character, each
// showing its character centred.
#pragma once

#include <vector>

#include "designer/properties/FlagProperties.h"
#include "designer/widgets/EveTextWidget.h"

namespace vel::designer {

class TDgrEveKeys final : public TWithStaticProperty<TEveFaceWidget>,
                          public IQnAutoSizeProperty,
                          public IQnFlatProperty {
 public:
  TDgrEveKeys();

  bool AutoSize = false;
  bool Flat = false;

  // The key bodies, left to right, 3 units apart.
  std::vector<QRectF> KeyRects() const;

  // IQnAutoSizeProperty, IQnFlatProperty: redraw.
  bool GetAutoSize() override { return AutoSize; }
  void SetAutoSize(bool value) override;
  bool GetFlat() override { return Flat; }
  void SetFlat(bool value) override;
  // Fixed at _taNoAlignmentObject.
  TTextAlignment GetTextAlign() override { return TTextAlignment::_taNoAlignmentObject; }
  void SetTextAlign(TTextAlignment) override { TextAlign = TTextAlignment::_taNoAlignmentObject; }
  // Also PressColorTo.
  void SetPressColor(TColor value) override;

  // At least as wide as an "M" a key and as high as the caption; AutoSize takes exactly the
  // size of the key text and hides the handles.
  void LayOut() override;
  // Raised keys: a white rim up and left, a black one down and right, the ColorTo-to-Color
  // gradient and the key colour half transparent over it; flat keys: the key colour alone.
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrEveKeysOld"; }
  void AssignText(const TLegacyEveTextValues& v) override;
  void AssignOwn(const TLegacyWidgetValues& v) override { MaxLength = static_cast<int32_t>(v.ShadowHOffset); }
};

}  // namespace vel::designer
