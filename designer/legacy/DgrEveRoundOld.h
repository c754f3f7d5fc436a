// The legacy EVE widgets with a round face: TDgrEveClockOld, TDgrEveDialOld and TDgrEveGaugeOld.
// Their defaults are the same in every project; Color set never touches the gradient (the
// brush's gradient does not follow the colours).
#pragma once

#include <array>
#include <vector>

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"
#include "designer/properties/ScaleProperties.h"
#include "designer/properties/TimeProperty.h"

namespace vel::designer {

// What the three share: the face, the radius, the outline polygon without points.
class TLegacyEveRoundBlock : public TLegacyCustomBlock {
 public:
  bool NoBG = false;

  // Half the width: the unit of every radius of the face.
  double Unit() const { return Width() / 2; }
  // The point at the angle (degrees clockwise from straight up) and distance from the centre;
  // rounded: each offset rounded to a whole number, halves to even.
  QPointF PointAt(double degrees, double distance) const;
  QPointF RoundedPointAt(double degrees, double distance) const;

 protected:
  TLegacyEveRoundBlock();
  std::vector<QPointF> PolygonOperation() override { return {}; }
  // The face without outline: flat a fill, else the rim (black up-left, or white for the dial)
  // and the fill; no fill where `noBG`.
  void PaintFace(TCanvas& canvas, bool blackUpLeft, bool noBG) const;
  // A filled dot of the radius about the point.
  static void Dot(TCanvas& canvas, QPointF at, double radius);
  TCanvasPen FacePen(double width) const;
};

class TDgrEveClockOld final : public TLegacyEveRoundBlock,
                              public TLegacyOpacity,
                              public IQnSecondVisibleProperty,
                              public IQnHourMinuteVisibleProperty,
                              public IQnTimeProperty,
                              public IQnNoBGProperty,
                              public IQnTicksVisibleProperty,
                              public TLegacyFlat,
                              public TLegacyPen,
                              public TLegacyBrush,
                              public TLegacyRadius,
                              public TLegacyObjectProperties,
                              public TLegacyVisible,
                              public TLegacyEvents {
 public:
  uint8_t Hour = 0;
  uint8_t Minute = 0;
  uint8_t Second = 0;
  uint8_t MiliSecond = 0;
  bool HourMinuteVisible = false;
  bool SecondVisible = false;
  bool TicksVisible = false;

  TDgrEveClockOld();
  const TClassInfo& ClassInfo() const override;

  // The hands' angles in degrees: second, minute, hour.
  std::array<double, 3> HandAngles() const;

  bool GetSecondVisible() override { return SecondVisible; }
  void SetSecondVisible(bool value) override { SecondVisible = value; }
  bool GetHourMinuteVisible() override { return HourMinuteVisible; }
  void SetHourMinuteVisible(bool value) override { HourMinuteVisible = value; }
  int32_t GetHour() override { return Hour; }
  int32_t GetMinute() override { return Minute; }
  int32_t GetSecond() override { return Second; }
  uint8_t GetMiliSecond() override { return MiliSecond; }
  void SetHour(int32_t value) override { Hour = static_cast<uint8_t>(value); }
  void SetMinute(int32_t value) override { Minute = static_cast<uint8_t>(value); }
  void SetSecond(int32_t value) override { Second = static_cast<uint8_t>(value); }
  void SetMiliSecond(uint8_t value) override { MiliSecond = value; }
  bool GetNoBG() override { return NoBG; }
  void SetNoBG(bool value) override { NoBG = value; }
  bool GetTicksVisible() override { return TicksVisible; }
  void SetTicksVisible(bool value) override { TicksVisible = value; }

  TLegacyWidgetValues LegacyValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  void BodyStep(TCanvas&) override {}
  // Face, thirteen hour dots, then the hands unless HourMinuteVisible is off.
  void PaintStep(TCanvas& canvas) override;
};

class TDgrEveDialOld final : public TLegacyEveRoundBlock,
                             public TLegacyOpacity,
                             public IQnValueProperty,
                             public TLegacyFlat,
                             public TLegacyPen,
                             public TLegacyBrush,
                             public TLegacyRadius,
                             public TLegacyObjectProperties,
                             public TLegacyVisible,
                             public TLegacyEvents {
 public:
  double Value = 0;

  TDgrEveDialOld();
  const TClassInfo& ClassInfo() const override;

  // 0 to 65535 one turn, from straight down.
  double MarkerAngle() const { return Value / 65535 * 100 * 360 / 100 + 180; }

  double GetValue() override { return Value; }
  void SetValue(double value) override { Value = value; }
  bool GetGradientBackup() override { return false; }
  void SetGradientBackup(bool) override {}

  TLegacyWidgetValues LegacyValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  // Face (white up-left), the marker's shadow unless flat, the marker.
  void PaintStep(TCanvas& canvas) override;
};

class TDgrEveGaugeOld final : public TLegacyEveRoundBlock,
                              public IQnTicksProperty,
                              public IQnValueProperty,
                              public IQnRangeProperty,
                              public IQnNoPTRProperty,
                              public IQnNoBGProperty,
                              public IQnTicksVisibleProperty,
                              public TLegacyFlat,
                              public TLegacyOpacity,
                              public TLegacyPen,
                              public TLegacyBrush,
                              public TLegacyRadius,
                              public TLegacyObjectProperties,
                              public TLegacyVisible,
                              public TLegacyEvents {
 public:
  uint8_t MajorTick = 0;
  uint8_t MinorTick = 0;
  double Value = 0;
  uint16_t Range = 0;
  bool TicksVisible = false;
  bool NoPTR = false;

  TDgrEveGaugeOld();
  const TClassInfo& ClassInfo() const override;

  // The scale's angles, accumulated as the old designer did; none with MajorTick 0, no minor
  // ones with MinorTick 0.
  std::vector<double> MajorTickAngles() const;
  std::vector<double> MinorTickAngles() const;
  // 225 at 0, 495 at Range; the start with Range 0.
  double NeedleAngle() const { return Range == 0 ? 225 : Value / Range * 100 * 270 / 100 + 225; }

  uint16_t GetMinor() override { return MinorTick; }
  uint16_t GetMajor() override { return MajorTick; }
  void SetMinor(uint16_t value) override { MinorTick = static_cast<uint8_t>(value); }
  void SetMajor(uint16_t value) override { MajorTick = static_cast<uint8_t>(value); }
  double GetValue() override { return Value; }
  void SetValue(double value) override { Value = value; }
  uint16_t GetRange() override { return Range; }
  void SetRange(uint16_t value) override { Range = value; }
  bool GetNoPTR() override { return NoPTR; }
  void SetNoPTR(bool value) override { NoPTR = value; }
  bool GetNoBG() override { return NoBG; }
  void SetNoBG(bool value) override { NoBG = value; }
  bool GetTicksVisible() override { return TicksVisible; }
  void SetTicksVisible(bool value) override { TicksVisible = value; }

  TLegacyWidgetValues LegacyValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  void BodyStep(TCanvas&) override {}
  // Face, scale, needle.
  void PaintStep(TCanvas& canvas) override;
};

}  // namespace vel::designer
