// The legacy EVE bars: TDgrEveScrollBarOld, a track with a thumb Size long, and TDgrEveSliderOld,
// a track filled to the value with a round knob there. A block taller than wide draws the same bar
// turned by 90 degrees. A Range of 0 draws the track alone. Their defaults are the same in every
// project.
#pragma once

#include <optional>

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/ScaleProperties.h"

namespace vel::designer {

// The thumb along a horizontal bar: its ends and its corner radius.
struct TLegacyThumb {
  double Left = 0;
  double Right = 0;
  double Radius = 0;
};

// What the bars share: value, range, track colour, the track and the turn.
class TLegacyEveBarBlock : public TLegacyCustomBlock,
                           public IQnBackColorProperty,
                           public IQnRangeProperty,
                           public IQnValueProperty {
 public:
  double Value = 0;
  uint16_t Range = 0;
  TColor BackColor = 0;

  TColor GetBackColor() override { return BackColor; }
  void SetBackColor(TColor value) override { BackColor = value; }
  uint16_t GetRange() override { return Range; }
  void SetRange(uint16_t value) override { Range = value; }
  double GetValue() override { return Value; }
  void SetValue(double value) override { Value = value; }

  // Drawn turned: taller than wide.
  bool Vertical() const { return Height() > Width(); }
  // The value's distance from the start of a bar `length` long; none with Range 0.
  std::optional<double> Position(double length) const;

 protected:
  TLegacyEveBarBlock();
  std::vector<QPointF> PolygonOperation() override { return {}; }
  void BodyStep(TCanvas&) override {}
  // The sunk track; flat: the colour first (none: only the back colour).
  void PaintTrack(TCanvas& canvas, const QRectF& bar, std::optional<TColor> flatUnder) const;
  void Fill(TCanvas& canvas, TColor color) const;
};

class TDgrEveScrollBarOld final : public TLegacyEveBarBlock,
                                  public IQnSizeProperty,
                                  public TLegacyFlat,
                                  public TLegacyOpacity,
                                  public TLegacyBrush,
                                  public TLegacyBounds,
                                  public TLegacyEvents,
                                  public TLegacyObjectProperties,
                                  public TLegacyVisible {
 public:
  uint16_t Size = 0;

  TDgrEveScrollBarOld();
  const TClassInfo& ClassInfo() const override;

  // The thumb along the bar as drawn horizontally; none with Range 0.
  std::optional<TLegacyThumb> Thumb(const QRectF& bar) const;

  uint16_t GetSize() override { return Size; }
  void SetSize(uint16_t value) override { Size = value; }

  TLegacyWidgetValues LegacyValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  void PaintStep(TCanvas& canvas) override;
};

class TDgrEveSliderOld final : public TLegacyEveBarBlock,
                               public TLegacyFlat,
                               public TLegacyOpacity,
                               public TLegacyBrush,
                               public TLegacyBounds,
                               public TLegacyEvents,
                               public TLegacyObjectProperties,
                               public TLegacyVisible {
 public:
  TColor ThumbColor = 0;

  TDgrEveSliderOld();
  const TClassInfo& ClassInfo() const override;

  // The knob about the value as drawn horizontally: twice the bar's thickness across.
  std::optional<QRectF> Knob(const QRectF& bar) const;

  TLegacyWidgetValues LegacyValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  void PaintStep(TCanvas& canvas) override;
};

}  // namespace vel::designer
