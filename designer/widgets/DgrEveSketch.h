// TDgrEveSketch: the EVE sketch area, a plain rectangle in its back colour with an outline; the
// draw colour, colour format and the clear and enabled flags are kept for the code generator.
#pragma once

#include <cstdint>

#include "designer/properties/BoundsProperty.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/ScaleProperties.h"
#include "designer/widgets/DgrBlockWidget.h"

namespace vel::designer {

class TDgrEveSketch final : public TDgrBlockWidget,
                            public IQnClearProperty,
                            public IQnColorFormatProperty,
                            public IQnBackColorProperty,
                            public IQnDrawColorProperty,
                            public IQnBoundsProperty,
                            public IQnEnabledProperty {
 public:
  TColor DrawColor = 0x0000FF;
  int32_t ColorFormat = 0;
  bool Clear = false;
  bool Enabled = false;

  TDgrEveSketch();

  // Keeps the press colours, ColorTo and the gradient it has: the legacy sketch's are not read.
  void Assign(const IQnLegacyWidget& source);

  bool GetClear() override { return Clear; }
  void SetClear(bool value) override { Clear = value; }
  int32_t GetColorFormat() override { return ColorFormat; }
  void SetColorFormat(int32_t value) override { ColorFormat = value; }
  // The back colour is Color.
  TColor GetBackColor() override { return Color; }
  void SetBackColor(TColor value) override { SetColor(value); }
  TColor GetDrawColor() override { return DrawColor; }
  void SetDrawColor(TColor value) override { DrawColor = value; }
  bool GetEnabled() override { return Enabled; }
  void SetEnabled(bool value) override { Enabled = value; }
  // In an EVE project the gradient ends in ColorTo.
  void SetColorTo(TColor value) override;

  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetWidth() override { return Width(); }
  double GetHeight() override { return Height(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }
  void SetWidth(double value) override { TCustomDiagramBlock::SetWidth(value); }
  void SetHeight(double value) override { TCustomDiagramBlock::SetHeight(value); }

  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrEveSketchOld"; }
  void AssignOwn(const TLegacyWidgetValues& v) override;
};

}  // namespace vel::designer
