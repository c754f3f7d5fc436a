// The legacy progress bars: TDgrProgressBarOld, a track in BackColor filled to Position within
// MinPos..MaxPos with the position or a percentage as its caption, and TDgrEveProgressBarOld, the
// EVE co-processor bar, a rounded track filled to Value out of Range. Both are drawn horizontally.
#pragma once

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/ScaleProperties.h"
#include "designer/widgets/DgrProgressBar.h"

namespace vel::designer {

// The bar paints itself completely in PaintStep and leaves the caption to the shared text step.
// The mix-in bases get at the block through Self(). Painting is not free of side effects: it
// replaces the text of the first cell.
class TDgrProgressBarOld final : public TLegacyFlowchartBlock,
                                 public TLegacyOpacity,
                                 public IQnBackColorProperty,
                                 public IQnCornerRadiusProperty,
                                 public TLegacyCellText,
                                 public TLegacyBrush,
                                 public TLegacyPen,
                                 public TLegacyBounds,
                                 public TLegacyObjectProperties,
                                 public TLegacyVisible {
 public:
  // May lie outside MinPos..MaxPos, since nothing here limits it; Fraction clamps the result
  // instead.
  int32_t Position = 0;
  // Stored and published, but PaintStep fills from left to right whatever it holds.
  TProgressBarAlignment Orientation = TProgressBarAlignment::_pbHorizontal;
  // The zeros here and below are replaced in the constructor, which sets 50 in a range of 0 to
  // 100. MinPos equal to MaxPos is an empty range.
  int32_t MinPos = 0;
  int32_t MaxPos = 0;
  TColor BackColor = 0;
  bool Rounded = false;
  // Counts only while ShowPosition is on; alone it shows no caption.
  bool ShowPercentage = false;
  bool ShowPosition = false;
  // When off, PaintSegments cuts the fill into blocks.
  bool Smooth = false;

  TDgrProgressBarOld();
  const TClassInfo& ClassInfo() const override;

  // The filled fraction 0..1; 0 for an empty range.
  double Fraction() const;

  TColor GetBackColor() override { return BackColor; }
  void SetBackColor(TColor value) override { BackColor = value; }
  int32_t GetCornerRadius() override { return CornerRadius; }
  void SetCornerRadius(int32_t value) override { CornerRadius = value; }
  bool GetRounded() override { return Rounded; }
  void SetRounded(bool value) override { Rounded = value; }
  // The text lasts until the next PaintStep, which writes the position or clears it.
  void SetCaption(const std::string& value) override { FirstCell().Text = value; }
  int32_t GetMaxLength() override { return 5; }
  TTextAlignment GetTextAlign() override { return TTextAlignment::_taNoAlignmentObject; }
  // Ignores the requested value: this bar's alignment is fixed, and GetTextAlign reports the same
  // constant.
  void SetTextAlign(TTextAlignment) override { TextAlign = TTextAlignment::_taNoAlignmentObject; }

  TLegacyWidgetValues LegacyValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  // Draws what PaintStep left in the cells; empty cells are skipped, so no text appears with
  // ShowPosition off.
  void TextStep(TCanvas& canvas) override { SharedTextStep(canvas); }
  void PaintStep(TCanvas& canvas) override;
  // Without points here OutlinePolygon is empty with and without GDI+; the bar's look comes from
  // PaintStep alone.
  std::vector<QPointF> ShapeOperation() override { return {}; }

 private:
  // Draws with the pen and brush already on the canvas.
  void Outline(TCanvas& canvas) const;
  // Expects f from Fraction. It leaves its own pen and brush on the canvas, so the caller has to
  // set both again.
  void PaintSegments(TCanvas& canvas, double f) const;
};

// Built on the plain block, it draws track and fill itself and, unlike the other bar, has no
// caption handling. Painting also writes MinWidth.
class TDgrEveProgressBarOld final : public TLegacyCustomBlock,
                                    public IQnBackColorProperty,
                                    public IQnRangeProperty,
                                    public IQnValueProperty,
                                    public TLegacyFlat,
                                    public TLegacyOpacity,
                                    public TLegacyBrush,
                                    public TLegacyBounds,
                                    public TLegacyObjectProperties,
                                    public TLegacyVisible {
 public:
  // A double, so Value / Range keeps its fractional part.
  double Value = 0;
  // The value at which the bar is full, 0 to 65535; the constructor sets 100.
  uint16_t Range = 0;
  TColor BackColor = 0;

  TDgrEveProgressBarOld();
  const TClassInfo& ClassInfo() const override;

  TColor GetBackColor() override { return BackColor; }
  void SetBackColor(TColor value) override { BackColor = value; }
  uint16_t GetRange() override { return Range; }
  void SetRange(uint16_t value) override { Range = value; }
  double GetValue() override { return Value; }
  void SetValue(double value) override { Value = value; }

  TLegacyWidgetValues LegacyValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  // The track and the fill; the minimum width becomes the height. Range 0 draws the empty track.
  void PaintStep(TCanvas& canvas) override;
  // The plain block takes its outline from here when GDI+ is off, so the outline stays empty in
  // both modes.
  std::vector<QPointF> PolygonOperation() override { return {}; }
};

}  // namespace vel::designer
