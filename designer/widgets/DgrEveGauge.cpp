/*
 * Paints a scale with a needle from a value, a range and two tick counts. The setters store and
 * redraw; Paint draws the face, then the ticks, then the needle, so that the needle lies on top.
 * Ticks and needle share the same scale, 270 degrees starting at 225, so a change to either number
 * must be made in both NeedleAngle and PaintTicks.
 */
#include "designer/widgets/DgrEveGauge.h"

namespace vel::designer {

using enum TObjectProperty;

TDgrEveGauge::TDgrEveGauge() {
  ObjectProperties = EveObjectProperties(
      {_opName,    _opLeft,  _opTop,          _opRadius, _opValue,  _opPenColor, _opVisible, _opActive,
       _opOpacity, _opColor, _opPressColor,   _opOnUp,   _opOnDown, _opOnClick,  _opOnPress, _opMajor,
       _opMinor,   _opRange, _opTicksVisible, _opNoPTR,  _opFlat,   _opNoBG,     _opTag});
}

void TDgrEveGauge::SetMinor(uint16_t value) {
  // Only the low 8 bits stay: 260 becomes 4. With 0 or 1 the scale has no minor ticks.
  FMinor = static_cast<uint8_t>(value);
  Redraw();
}

void TDgrEveGauge::SetMajor(uint16_t value) {
  // 256 becomes 0 here, and PaintTicks then draws no ticks at all.
  FMajor = static_cast<uint8_t>(value);
  Redraw();
}

void TDgrEveGauge::SetValue(double value) {
  FValue = value;
  Redraw();
}

void TDgrEveGauge::SetRange(uint16_t value) {
  FRange = value;
  Redraw();
}

void TDgrEveGauge::SetNoPTR(bool value) {
  NoPTR = value;
  Redraw();
}

void TDgrEveGauge::SetNoBG(bool value) {
  NoBG = value;
  Redraw();
}

void TDgrEveGauge::SetTicksVisible(bool value) {
  TicksVisible = value;
  Redraw();
}

double TDgrEveGauge::NeedleAngle() const {
  // The division is done in double, so fractions survive: 50 of 100 gives 135 + 225 = 360,
  // straight up. The value is not clamped, so 120 of 100 gives 549, beyond the end of the scale at
  // 495. Callers must rule out a range of 0 first, as Paint does.
  return (FValue / FRange) * 100 * 270 / 100 + 225;
}

void TDgrEveGauge::Paint(TCanvas& canvas) {
  canvas.Save();
  PaintFace(canvas, true, NoBG);
  if (TicksVisible) PaintTicks(canvas);
  // Without a range the needle has no angle.
  if (!NoPTR && FRange != 0) {
    SetLinePen(canvas, Width() / 64);
    // At a width of 128 the needle is 2 wide and 64 - 16 = 48 long, just short of the ticks' outer
    // radius of 50.
    canvas.Line(BoundsRect().center(), RoundedPointAt(NeedleAngle(), Width() / 2 - Width() / 8));
  }
  canvas.Restore();
}

void TDgrEveGauge::PaintTicks(TCanvas& canvas) const {
  // Without subdivisions there is no tick step.
  if (FMajor == 0) return;
  const double h = Width() / 2;
  const double outer = 0.78125 * h;
  // The bound is inclusive because n divisions need n + 1 major ticks: the default 10 gives 11, 27
  // degrees apart, from 225 to 495.
  for (int k = 0; k <= FMajor; ++k) {
    const double major = 225 + k * 270.0 / FMajor;
    SetLinePen(canvas, 0.0234375 * Width());
    canvas.Line(PointAt(major, outer), PointAt(major, 0.6640625 * h));
    // The last major tick closes the scale, so no minor ticks may follow it.
    if (k == FMajor) break;
    // Starts at 1 because the major tick already stands at 0. With the defaults each division gets
    // 4 minor ticks, 270 / 50 = 5.4 degrees apart. A minor count of 0 skips the loop, so the
    // division below never sees it.
    for (int j = 1; j < FMinor; ++j) {
      const double minor = major + j * 270.0 / (FMajor * FMinor);
      SetLinePen(canvas, 0.0078125 * Width());
      canvas.Line(PointAt(minor, outer), PointAt(minor, 0.703125 * h));
    }
  }
}

// Fills the fields directly, with the setters' narrowing of the tick counts but no redraw.
void TDgrEveGauge::AssignOwn(const TLegacyWidgetValues& v) {
  FValue = v.Eve.Value;
  FMajor = static_cast<uint8_t>(v.Eve.MajorTick);
  FMinor = static_cast<uint8_t>(v.Eve.MinorTick);
  TicksVisible = v.Eve.TicksVisible;
  NoPTR = v.Eve.NoPTR;
  NoBG = v.Eve.NoBG;
  Flat = v.Eve.Flat;
  FRange = v.Eve.Range;
}

const TClassInfo& TDgrEveGauge::ClassInfo() const {
  using TG = TDgrEveGauge;
  // Major, Minor, Value and Range are written through their setters and so redraw. Range is cut to
  // 16 bits on the way: 65536 becomes 0, which hides the needle.
  static const TClassInfo info(
      "TDgrEveGauge", nullptr,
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
           "Hint",
           "TextCells",
           "Major",
           "Minor",
           "Value",
           "Range",
           "TicksVisible",
           "Flat",
           "NoBG",
           "NoPTR",
           "ColorTo",
           "PressColor",
           "PressColorTo",
           "PressColorEnabled",
           "Static_",
           TouchEventProps,
           SoundProps,
           "Visible",
           "Opacity",
           "Active"},
          {RoundWidgetProp("Radius"), RoundWidgetProp("MinWidth"), RoundWidgetProp("MinHeight"),
           RoundWidgetProp("TextCells"), RoundWidgetProp("Flat"),
           AccessorProp<TG, int32_t>(
               "Major", [](const TG& g) { return static_cast<int32_t>(g.FMajor); },
               [](TG& g, int32_t v) { g.SetMajor(static_cast<uint16_t>(v)); }),
           AccessorProp<TG, int32_t>(
               "Minor", [](const TG& g) { return static_cast<int32_t>(g.FMinor); },
               [](TG& g, int32_t v) { g.SetMinor(static_cast<uint16_t>(v)); }),
           AccessorProp<TG, double>(
               "Value", [](const TG& g) { return g.FValue; }, [](TG& g, double v) { g.SetValue(v); }),
           AccessorProp<TG, int32_t>(
               "Range", [](const TG& g) { return static_cast<int32_t>(g.FRange); },
               [](TG& g, int32_t v) { g.SetRange(static_cast<uint16_t>(v)); }),
           FieldProp("TicksVisible", &TG::TicksVisible), FieldProp("NoBG", &TG::NoBG),
           FieldProp("NoPTR", &TG::NoPTR)}));
  return info;
}

}  // namespace vel::designer
