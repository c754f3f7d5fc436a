// TDgrEveClock: the EVE clock, a round face with twelve hour dots and hour, minute and second
// hands showing Hour, Minute and Second.
#pragma once

#include <cstdint>

#include "designer/properties/TimeProperty.h"
#include "designer/widgets/EveRoundWidget.h"

namespace vel::designer {

class TDgrEveClock final : public TDgrEveRoundWidget,
                           public IQnSecondVisibleProperty,
                           public IQnHourMinuteVisibleProperty,
                           public IQnTimeProperty,
                           public IQnNoBGProperty,
                           public IQnTicksVisibleProperty {
 public:
  uint8_t MiliSecond = 0;
  bool HourMinuteVisible = true;
  bool SecondVisible = true;
  bool TicksVisible = true;
  bool NoBG = false;

  TDgrEveClock();

  // The flag setters redraw, as do those of the hour, minute and second, which keep the low
  // 8 bits of the value.
  bool GetSecondVisible() override { return SecondVisible; }
  void SetSecondVisible(bool value) override;
  bool GetHourMinuteVisible() override { return HourMinuteVisible; }
  void SetHourMinuteVisible(bool value) override;
  int32_t GetHour() override { return FHour; }
  int32_t GetMinute() override { return FMinute; }
  int32_t GetSecond() override { return FSecond; }
  uint8_t GetMiliSecond() override { return MiliSecond; }
  void SetHour(int32_t value) override;
  void SetMinute(int32_t value) override;
  void SetSecond(int32_t value) override;
  void SetMiliSecond(uint8_t value) override { MiliSecond = value; }
  bool GetNoBG() override { return NoBG; }
  void SetNoBG(bool value) override;
  bool GetTicksVisible() override { return TicksVisible; }
  void SetTicksVisible(bool value) override;
  // IQnBrushProperty: no gradient backup.
  bool GetGradientBackup() override { return false; }
  void SetGradientBackup(bool) override {}

  // The hands' angles in degrees; the hour hand moves on with the minutes.
  double HourAngle() const { return 30.0 * FHour + FMinute / 2.0; }
  double MinuteAngle() const { return 6.0 * FMinute; }
  double SecondAngle() const { return 6.0 * FSecond; }

  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrEveClockOld"; }
  void AssignOwn(const TLegacyWidgetValues& v) override;

 private:
  uint8_t FHour = 1;
  uint8_t FMinute = 15;
  uint8_t FSecond = 30;

  void PaintHand(TCanvas& canvas, double degrees, double length, double width) const;
};

}  // namespace vel::designer
