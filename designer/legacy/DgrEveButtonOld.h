// TDgrEveButtonOld: the legacy FT8xx co-processor button. Its caption is its own; the first text
// cell carries only the caption font. Its defaults are the EVE ones in every project.
#pragma once

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"
#include "designer/widgets/LegacyEveText.h"

namespace vel::designer {

class TDgrEveButtonOld final : public TLegacyCustomBlock,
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

  TDgrEveButtonOld();
  const TClassInfo& ClassInfo() const override;

  // The caption as it is, line breaks and all.
  std::string GetCaption() override { return Caption; }
  void SetCaption(const std::string& value) override { Caption = value; }

  TLegacyEveTextValues LegacyEveTextValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  bool GradientFollowsColor() override { return true; }
  // Bevel, shine and fill in rounded rectangles; the caption in black under its own colour.
  void PaintStep(TCanvas& canvas) override;
  void TextStep(TCanvas& canvas) override;

 private:
  // The caption colour of the paint under way.
  TColor FCaptionColor = 0xFFFFFF;
};

}  // namespace vel::designer
