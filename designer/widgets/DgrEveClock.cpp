/*
 * Keeps a time of day and some display flags and paints them as an analogue face. The setters
 * defined here write one field and redraw; Paint then reads the fields afresh, takes the angles
 * from HourAngle, MinuteAngle and SecondAngle and has PaintHand turn them into lines. Dots and
 * hands are sized in fractions of half the width, so they scale with the widget. AssignOwn fills
 * the same fields from a legacy widget, and ClassInfo publishes them by name.
 */
#include "designer/widgets/DgrEveClock.h"

namespace vel::designer {

using enum TObjectProperty;

TDgrEveClock::TDgrEveClock() {
  MinWidth = 20;
  MinHeight = 20;
  ObjectProperties = EveObjectProperties(
      {_opName,          _opLeft,         _opTop,   _opRadius,     _opPenColor, _opVisible,
       _opActive,        _opOpacity,      _opColor, _opPressColor, _opOnUp,     _opOnDown,
       _opOnClick,       _opOnPress,      _opHour,  _opMinute,     _opSecond,   _opHourMinuteVisible,
       _opSecondVisible, _opTicksVisible, _opFlat,  _opNoBG,       _opTag});
}

void TDgrEveClock::SetSecondVisible(bool value) {
  SecondVisible = value;
  Redraw();
}

void TDgrEveClock::SetHourMinuteVisible(bool value) {
  HourMinuteVisible = value;
  Redraw();
}

void TDgrEveClock::SetHour(int32_t value) {
  // Hours above 11 need no reduction: 13 gives 390 degrees plus the minutes' share, the same
  // direction as 1.
  FHour = static_cast<uint8_t>(value);
  Redraw();
}

void TDgrEveClock::SetMinute(int32_t value) {
  FMinute = static_cast<uint8_t>(value);
  Redraw();
}

void TDgrEveClock::SetSecond(int32_t value) {
  FSecond = static_cast<uint8_t>(value);
  Redraw();
}

void TDgrEveClock::SetNoBG(bool value) {
  NoBG = value;
  Redraw();
}

void TDgrEveClock::SetTicksVisible(bool value) {
  TicksVisible = value;
  Redraw();
}

void TDgrEveClock::Paint(TCanvas& canvas) {
  canvas.Save();
  PaintFace(canvas, true, NoBG);
  // At a width of 128, h is 64: the dots have radius 2.5 on a circle of radius 50, and the second,
  // minute and hour hands are 50, 37.5 and 25 long.
  const double h = Width() / 2;
  if (TicksVisible) {
    SetFill(canvas, Pen.Color);
    const double r = 0.0390625 * h;
    for (int i = 0; i < 12; ++i) {
      const QPointF c = PointAt(30.0 * i, 0.78125 * h);
      canvas.Ellipse(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
    }
  }
  // Drawn first, so that the thin second hand lies beneath the other two. At the default 1:15:30
  // the second hand stands at 180 degrees, the minute hand at 90 and the hour hand at 30 + 7.5 =
  // 37.5.
  if (SecondVisible) PaintHand(canvas, SecondAngle(), 0.78125 * h, 0.0234375 * h);
  if (HourMinuteVisible) {
    PaintHand(canvas, MinuteAngle(), 0.5859375 * h, 0.0703125 * h);
    PaintHand(canvas, HourAngle(), 0.390625 * h, 0.09375 * h);
  }
  canvas.Restore();
}

void TDgrEveClock::PaintHand(TCanvas& canvas, double degrees, double length, double width) const {
  PaintRoundLine(canvas, RoundedPointAt(degrees, length), BoundsRect().center(), width, Pen.Color);
}

// Writes the fields directly, without the setters' redraw, but with the same narrowing to 8 bits.
// MiliSecond is carried over although Paint does not read it.
void TDgrEveClock::AssignOwn(const TLegacyWidgetValues& v) {
  FHour = static_cast<uint8_t>(v.Eve.Hour);
  FMinute = static_cast<uint8_t>(v.Eve.Minute);
  FSecond = static_cast<uint8_t>(v.Eve.Second);
  MiliSecond = v.Eve.MiliSecond;
  HourMinuteVisible = v.Eve.HourMinuteVisible;
  SecondVisible = v.Eve.SecondVisible;
  TicksVisible = v.Eve.TicksVisible;
  Flat = v.Eve.Flat;
  NoBG = v.Eve.NoBG;
}

const TClassInfo& TDgrEveClock::ClassInfo() const {
  using TC = TDgrEveClock;
  // Reads through a member pointer and writes through the setter, so a published time value is
  // narrowed and redrawn like one set from code. The lambdas capture both pointers by value
  // because they outlive this call inside the static info.
  const auto timeProp = [](std::string name, uint8_t TC::*field, void (TC::*set)(int32_t)) {
    return AccessorProp<TC, int32_t>(
        std::move(name), [field](const TC& c) { return static_cast<int32_t>(c.*field); },
        [set](TC& c, int32_t v) { (c.*set)(v); });
  };
  static const TClassInfo info(
      "TDgrEveClock", nullptr,
      PublishedProps(
          {"Tag",
           "Left",
           "Top",
           "Width",
           "Height",
           "Radius",
           "Color",
           "Pen",
           "MinWidth",
           "MinHeight",
           "Transparent",
           "Shadow",
           "Layer",
           "LayerName",
           "Transparency",
           "TextCells",
           "Hint",
           "Hour",
           "Minute",
           "Second",
           "MiliSecond",
           "HourMinuteVisible",
           "SecondVisible",
           "TicksVisible",
           "Flat",
           "NoBG",
           "Static_",
           "ColorTo",
           "PressColor",
           "PressColorTo",
           "PressColorEnabled",
           TouchEventProps,
           SoundProps,
           "Visible",
           "Opacity",
           "Active"},
          {RoundWidgetProp("Radius"), RoundWidgetProp("MinWidth"), RoundWidgetProp("MinHeight"),
           RoundWidgetProp("TextCells"), RoundWidgetProp("Flat"), timeProp("Hour", &TC::FHour, &TC::SetHour),
           timeProp("Minute", &TC::FMinute, &TC::SetMinute), timeProp("Second", &TC::FSecond, &TC::SetSecond),
           AccessorProp<TC, int32_t>(
               "MiliSecond", [](const TC& c) { return static_cast<int32_t>(c.MiliSecond); },
               [](TC& c, int32_t v) { c.MiliSecond = static_cast<uint8_t>(v); }),
           FieldProp("HourMinuteVisible", &TC::HourMinuteVisible),
           FieldProp("SecondVisible", &TC::SecondVisible), FieldProp("TicksVisible", &TC::TicksVisible),
           FieldProp("NoBG", &TC::NoBG)}));
  return info;
}

}  // namespace vel::designer
