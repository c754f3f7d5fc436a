// The legacy label, TDgrLabelOld: one caption in the first text cell of a text block. Its
// alignment is always _taNoAlignmentObject and its height follows the font, not a setter.
#pragma once

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"

namespace vel::designer {

class TDgrLabelOld final : public TLegacyTextBlock,
                           public TLegacyOpacity,
                           public TLegacyStatic,
                           public TLegacyVerticalText,
                           public TLegacyCellText,
                           public TLegacyBounds,
                           public TLegacyObjectProperties,
                           public TLegacyVisible,
                           public TLegacyEvents {
 public:
  TDgrLabelOld();
  const TClassInfo& ClassInfo() const override;

  TTextAlignment GetTextAlign() override { return TTextAlignment::_taNoAlignmentObject; }
  void SetTextAlign(TTextAlignment) override { TextAlign = TTextAlignment::_taNoAlignmentObject; }
  void SetTextAlignVertical(TTextAlignmentVertical) override {}
  void SetHeight(double) override {}

 protected:
  TLegacyBlock& Self() override { return *this; }
  void TextStep(TCanvas& canvas) override { SharedTextStep(canvas); }
};

}  // namespace vel::designer
