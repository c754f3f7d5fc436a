/*
 * Paints a round knob with a single marker whose direction comes from the stored value. SetValue
 * stores and redraws, and Paint asks MarkerAngle for the direction each time, so no angle is kept
 * that could go stale.
 */
#include "designer/widgets/DgrEveDial.h"

namespace vel::designer {

using enum TObjectProperty;

TDgrEveDial::TDgrEveDial() {
  ObjectProperties = EveObjectProperties({_opName, _opLeft, _opTop, _opRadius, _opValue, _opPenColor,
                                          _opVisible, _opActive, _opOpacity, _opColor, _opPressColor, _opOnUp,
                                          _opOnDown, _opOnClick, _opOnPress, _opFlat, _opTag});
}

void TDgrEveDial::SetValue(double value) {
  FValue = value;
  Redraw();
}

void TDgrEveDial::Paint(TCanvas& canvas) {
  canvas.Save();
  // The light rim goes up and to the left.
  PaintFace(canvas, false, false);
  const double h = Width() / 2;
  const double w = 0.046875 * h;
  // The marker is a radial line between two circles that does not reach the centre. At a width of
  // 128 it runs from radius 35 to 52.5 and is 6 wide; a value of 16383.75, a quarter of the full
  // turn, puts it at 270 degrees.
  const QPointF inner = RoundedPointAt(MarkerAngle(), 0.546875 * h);
  const QPointF outer = RoundedPointAt(MarkerAngle(), 0.8203125 * h);
  // The black copy lies half a unit up and to the left and must be drawn first: the marker then
  // covers it except for a thin edge.
  if (!Flat) {
    const QPointF shadow(0.5, 0.5);
    PaintRoundLine(canvas, inner - shadow, outer - shadow, 2 * w, 0x000000);
  }
  PaintRoundLine(canvas, inner, outer, 2 * w, Pen.Color);
  canvas.Restore();
}

// Sets the fields without a redraw, and takes the value as it is, with no clamping to 65535.
void TDgrEveDial::AssignOwn(const TLegacyWidgetValues& v) {
  FValue = v.Eve.Value;
  Flat = v.Eve.Flat;
}

const TClassInfo& TDgrEveDial::ClassInfo() const {
  using TD = TDgrEveDial;
  static const TClassInfo info(
      "TDgrEveDial", nullptr,
      PublishedProps(
          {"Tag",
           "Left",
           "Top",
           "Width",
           "Height",
           "Color",
           "SelColor",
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
           "Value",
           "Flat",
           "ColorTo",
           "PressColor",
           "PressColorTo",
           "PressColorEnabled",
           TouchEventProps,
           SoundProps,
           "Active",
           "Visible",
           "Opacity",
           "Radius"},
          {RoundWidgetProp("Radius"), RoundWidgetProp("MinWidth"), RoundWidgetProp("MinHeight"),
           RoundWidgetProp("TextCells"),
           // The published flag redraws, as the interface's setter does.
           AccessorProp<TD, bool>(
               "Flat", [](const TD& d) { return d.Flat; }, [](TD& d, bool v) { d.SetFlat(v); }),
           AccessorProp<TD, double>(
               "Value", [](const TD& d) { return d.FValue; }, [](TD& d, double v) { d.SetValue(v); })}));
  return info;
}

}  // namespace vel::designer
