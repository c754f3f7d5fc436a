// What the legacy radio button and check box share: a caption beside a mark square with the
// block's height, at the left for _taLeft and at the right for _taRight; no mark for another
// alignment. Checked is a plain flag; nothing ties widgets together.
#pragma once

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/FlagProperties.h"

namespace vel::designer {

class TLegacyMarkBlock : public TLegacyFlowchartBlock,
                         public TLegacyOpacity,
                         public IQnBackColorProperty,
                         public IQnCheckedProperty,
                         public TLegacyCellText,
                         public TLegacyBrush,
                         public TLegacyPen,
                         public TLegacyBounds,
                         public TLegacyObjectProperties,
                         public TLegacyVisible,
                         public TLegacyEvents {
 public:
  TColor BackColor = 0;
  bool Checked = false;

  TColor GetBackColor() override { return BackColor; }
  void SetBackColor(TColor value) override { BackColor = value; }
  bool GetChecked() override { return Checked; }
  void SetChecked(bool value) override { Checked = value; }
  // The caption as given, line breaks included.
  void SetCaption(const std::string& value) override { FirstCell().Text = value; }
  void SetWidth(double) override {}

  TLegacyWidgetValues LegacyValues() const override;
  // Beside the mark: (L + H, T)-(R, B) for _taLeft, else (L, T)-(R - H, B).
  QRectF CellRect() const override;

 protected:
  TLegacyMarkBlock() = default;
  TLegacyBlock& Self() override { return *this; }
  void TextStep(TCanvas& canvas) override { SharedTextStep(canvas); }

  // The construction both share: caption, size, hidden side handles, characters and sounds.
  void SetMarkDefaults(THorzAlign cellAlignment);
  bool HasMark() const {
    return TextAlign == TTextAlignment::_taLeft || TextAlign == TTextAlignment::_taRight;
  }
  // The square of the mark, at the left or right end.
  QRectF MarkSquare() const;
  // The pen of both paint steps; clear pens fully transparent.
  TCanvasPen MarkPen() const;
  // Gradient or Color; clear when Transparent.
  TCanvasBrush MarkFill() const;
  // BackColor, clear when Transparent.
  TCanvasBrush BackBrush() const;
  // The properties both publish; the check box adds its own after Checked.
  static std::vector<TPropInfo> MarkProps(const std::vector<std::string_view>& afterChecked,
                                          std::vector<TPropInfo> own);
};

}  // namespace vel::designer
