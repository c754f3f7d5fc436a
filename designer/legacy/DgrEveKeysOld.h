// TDgrEveKeysOld: the legacy EVE keys, one key a character of its own Caption, the labels in the
// first text cell's font. Its defaults are the same in every project.
#pragma once

#include <string>
#include <vector>

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"
#include "designer/widgets/LegacyEveText.h"

namespace vel::designer {

class TDgrEveKeysOld final : public TLegacyCustomBlock,
                             public IQnAutoSizeProperty,
                             public TLegacyFlat,
                             public TLegacyOpacity,
                             public TLegacyStatic,
                             public TLegacyCellText,
                             public TLegacyBrush,
                             public TLegacyBounds,
                             public TLegacyObjectProperties,
                             public TLegacyVisible,
                             public TLegacyEvents,
                             public IQnLegacyEveText {
 public:
  std::string Caption;
  bool AutoSize = false;

  TDgrEveKeysOld();
  const TClassInfo& ClassInfo() const override;

  // The caption's characters, one a key.
  std::vector<std::string> KeyLabels() const;
  // The keys left to right, 3 apart, filling the width; none when the width leaves the keys no
  // room.
  std::vector<QRectF> KeyRects() const;
  // The veil over a raised key: at least half transparent.
  int32_t VeilTransparency() const { return Transparency * 50 / 100 + 50; }

  bool GetAutoSize() override { return AutoSize; }
  void SetAutoSize(bool value) override { AutoSize = value; }
  std::string GetCaption() override { return Caption; }
  void SetCaption(const std::string& value) override { Caption = value; }
  TTextAlignment GetTextAlign() override { return TTextAlignment::_taNoAlignmentObject; }
  void SetTextAlign(TTextAlignment) override { TextAlign = TTextAlignment::_taNoAlignmentObject; }
  // The press colour is the pressed key's gradient start too.
  void SetPressColor(TColor value) override {
    Shadow.Color = value;
    PressColorTo = value;
  }

  TLegacyEveTextValues LegacyEveTextValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  bool GradientFollowsColor() override { return true; }
  void PaintStep(TCanvas& canvas) override;
  void TextStep(TCanvas& canvas) override;

 private:
  TColor FLabelColor = 0xFFFFFF;
};

}  // namespace vel::designer
