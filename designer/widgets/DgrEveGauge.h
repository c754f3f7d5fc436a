// TDgrEveGauge: the EVE gauge, a round face with a 270-degree scale of major and minor ticks
// from the lower left through the top to the lower right, and a needle at Value within Range.
#pragma once

#include <cstdint>

#include "designer/properties/ScaleProperties.h"
#include "designer/widgets/EveRoundWidget.h"

namespace vel::designer {

class TDgrEveGauge final : public TDgrEveRoundWidget,
                           public IQnTicksProperty,
                           public IQnValueProperty,
                           public IQnRangeProperty,
                           public IQnNoPTRProperty,
                           public IQnNoBGProperty,
                           public IQnTicksVisibleProperty {
 public:
  bool TicksVisible = true;
  bool NoBG = false;
  bool NoPTR = false;

  TDgrEveGauge();

  // IQnTicksProperty: the counts keep their low 8 bits; the setters redraw, as do the others.
  uint16_t GetMinor() override { return FMinor; }
  uint16_t GetMajor() override { return FMajor; }
  void SetMinor(uint16_t value) override;
  void SetMajor(uint16_t value) override;
  double GetValue() override { return FValue; }
  void SetValue(double value) override;
  uint16_t GetRange() override { return FRange; }
  void SetRange(uint16_t value) override;
  bool GetNoPTR() override { return NoPTR; }
  void SetNoPTR(bool value) override;
  bool GetNoBG() override { return NoBG; }
  void SetNoBG(bool value) override;
  bool GetTicksVisible() override { return TicksVisible; }
  void SetTicksVisible(bool value) override;
  // IQnBrushProperty: the press colour always counts here.
  bool GetPressColorEnabled() override { return true; }
  void SetPressColorEnabled(bool) override {}

  // The angle in degrees of the needle at the value; 225 at 0, 495 at Range.
  double NeedleAngle() const;

  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrEveGaugeOld"; }
  void AssignOwn(const TLegacyWidgetValues& v) override;

 private:
  uint8_t FMajor = 10;
  uint8_t FMinor = 5;
  double FValue = 0;
  uint16_t FRange = 100;

  void PaintTicks(TCanvas& canvas) const;
};

}  // namespace vel::designer
