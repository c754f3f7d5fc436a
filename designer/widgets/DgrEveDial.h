// TDgrEveDial: the EVE dial, a round knob whose thick marker shows Value on a full turn of
// 65535, 0 pointing straight down and growing clockwise.
#pragma once

#include "designer/properties/ScaleProperties.h"
#include "designer/widgets/EveRoundWidget.h"

namespace vel::designer {

class TDgrEveDial final : public TDgrEveRoundWidget, public IQnValueProperty {
 public:
  TDgrEveDial();

  // IQnValueProperty: the setter redraws.
  double GetValue() override { return FValue; }
  void SetValue(double value) override;
  // IQnBrushProperty: no gradient backup.
  bool GetGradientBackup() override { return false; }
  void SetGradientBackup(bool) override {}

  // The marker's angle in degrees: 180 at 0, a full turn further at 65535.
  double MarkerAngle() const { return FValue / 65535 * 100 * 360 / 100 + 180; }

  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrEveDialOld"; }
  void AssignOwn(const TLegacyWidgetValues& v) override;

 private:
  double FValue = 0;
};

}  // namespace vel::designer
