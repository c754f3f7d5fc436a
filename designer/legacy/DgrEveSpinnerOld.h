// The legacy EVE spinner, TDgrEveSpinnerOld, sized from the display height by its scale, and the
// legacy EVE toggle, TDgrEveToggleOld, a track with its knob at either end and the caption of its
// state beside it. Their defaults are the same in every project.
#pragma once

#include <string>

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/FlagProperties.h"
#include "designer/widgets/LegacyEveText.h"

namespace vel::designer {

class TDgrEveSpinnerOld final : public TLegacyCustomBlock,
                                public IQnEnabledProperty,
                                public TLegacyBrush,
                                public TLegacyObjectProperties,
                                public TLegacyBounds {
 public:
  TSpinnerStyle Style = TSpinnerStyle::_ssCircleDots;
  TSpinnerScale Scale = TSpinnerScale::_scNone;
  bool Enabled = false;
  double DispWidth = 0;
  double DispHeight = 0;

  TDgrEveSpinnerOld();
  const TClassInfo& ClassInfo() const override;

  // A quarter, half or the whole display height.
  double SpinnerSize() const;

  bool GetEnabled() override { return Enabled; }
  void SetEnabled(bool value) override { Enabled = value; }
  // No second colour to show; what is set is kept aside.
  TColor GetColorTo() override { return 0x1FFFFFFF; }
  void SetColorTo(TColor value) override { FSecondColor = value; }

  TLegacyWidgetValues LegacyValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  std::vector<QPointF> PolygonOperation() override { return {}; }
  void BodyStep(TCanvas&) override {}
  // Sizes the block by the style, then draws its dots or clock.
  void PaintStep(TCanvas& canvas) override;

 private:
  TColor FSecondColor = 0;
};

class TDgrEveToggleOld final : public TLegacyCustomBlock,
                               public IQnBackColorProperty,
                               public TLegacyFlat,
                               public TLegacyOpacity,
                               public TLegacyCellText,
                               public TLegacyBrush,
                               public TLegacyPen,
                               public TLegacyBounds,
                               public TLegacyObjectProperties,
                               public TLegacyVisible,
                               public TLegacyEvents,
                               public IQnLegacyEveText {
 public:
  TColor BackColor = 0;
  bool State = false;
  std::string StateOffCaption;
  std::string StateOnCaption;

  TDgrEveToggleOld();
  const TClassInfo& ClassInfo() const override;

  // The knob at the right end when on, else at the left end.
  QRectF KnobRect() const;
  // Where the caption of the state goes: beside the knob.
  QRectF CaptionRect() const;
  const std::string& StateCaption() const { return State ? StateOnCaption : StateOffCaption; }

  TColor GetBackColor() override { return BackColor; }
  void SetBackColor(TColor value) override { BackColor = value; }
  void SetCaption(const std::string& value) override { FirstCell().Text = value; }

  TLegacyEveTextValues LegacyEveTextValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  std::vector<QPointF> PolygonOperation() override { return {}; }
  void PaintStep(TCanvas& canvas) override;
  void TextStep(TCanvas& canvas) override;
};

}  // namespace vel::designer
