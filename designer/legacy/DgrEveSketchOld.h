// The legacy EVE sketch, TDgrEveSketchOld, a rectangle whose drawing values are only kept, and the
// legacy screen saver, TDgrEveScreenSaverOld, a streamed picture under a veil of its blend colour.
// Their defaults are the same in every project.
#pragma once

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"
#include "designer/legacy/LegacyPictureBlock.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/ScaleProperties.h"

namespace vel::designer {

class TDgrEveSketchOld final : public TLegacyFlowchartBlock,
                               public TLegacyOpacity,
                               public IQnClearProperty,
                               public IQnColorFormatProperty,
                               public IQnBackColorProperty,
                               public IQnDrawColorProperty,
                               public TLegacyBrush,
                               public TLegacyPen,
                               public TLegacyBounds,
                               public IQnEnabledProperty,
                               public TLegacyEvents,
                               public TLegacyObjectProperties,
                               public TLegacyVisible {
 public:
  TColor DrawColor = 0;
  int32_t ColorFormat = 0;
  bool Enabled = false;
  bool Clear = false;

  TDgrEveSketchOld();
  const TClassInfo& ClassInfo() const override;

  bool GetClear() override { return Clear; }
  void SetClear(bool value) override { Clear = value; }
  int32_t GetColorFormat() override { return ColorFormat; }
  void SetColorFormat(int32_t value) override { ColorFormat = value; }
  TColor GetBackColor() override { return Color; }
  void SetBackColor(TColor value) override { SetColor(value); }
  TColor GetDrawColor() override { return DrawColor; }
  void SetDrawColor(TColor value) override { DrawColor = value; }
  bool GetEnabled() override { return Enabled; }
  void SetEnabled(bool value) override { Enabled = value; }
  // In an EVE project the gradient's end colour follows; Color set leaves the gradient alone.
  void SetColorTo(TColor value) override;

  TLegacyWidgetValues LegacyValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
};

class TDgrEveScreenSaverOld final : public TLegacyPictureBlock,
                                    public TLegacyOpacity,
                                    public IQnEnabledProperty,
                                    public TLegacyObjectProperties,
                                    public TLegacyBounds {
 public:
  bool Enabled = false;

  TDgrEveScreenSaverOld();
  const TClassInfo& ClassInfo() const override;

  bool GetEnabled() override { return Enabled; }
  void SetEnabled(bool value) override { Enabled = value; }

  TLegacyWidgetValues LegacyValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  // The block with its picture, then the veil unless the blend colour is white.
  void PaintStep(TCanvas& canvas) override;
};

}  // namespace vel::designer
