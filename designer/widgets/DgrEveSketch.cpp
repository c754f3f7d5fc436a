/*
 * Draws the sketch area as one rectangle and carries the settings that go with it. Assign converts
 * a legacy widget but puts back the colours and gradient held before, while AssignOwn takes the
 * sketch's own four values. SetColorTo also keeps the gradient's end colour in step when the
 * project is an EVE one.
 */
#include "designer/widgets/DgrEveSketch.h"

#include "designer/project/ProjectKinds.h"
#include "designer/widgets/EveLook.h"

namespace vel::designer {

using enum TObjectProperty;

TDgrEveSketch::TDgrEveSketch() {
  SetBounds(Left(), Top(), 50, 25);
  MinWidth = 1;
  MinHeight = 1;
  // Goes through this class's SetColorTo, so in an EVE project the gradient's end colour becomes
  // white as well.
  SetColorTo(0xFFFFFF);
  PressColorTo = 0xC0C0C0;
  FillGradient.Visible = false;
  SetEveSoundDefaults();
  ObjectProperties = EveObjectProperties(
      {_opName,    _opLeft,    _opTop,     _opWidth,       _opHeight,    _opPenWidth,    _opPenColor,
       _opVisible, _opActive,  _opOpacity, _opTransparent, _opBackColor, _opOnUp,        _opOnDown,
       _opOnClick, _opOnPress, _opTag,     _opEnabled,     _opDrawColor, _opColorFormat, _opClear});
}

void TDgrEveSketch::Assign(const IQnLegacyWidget& source) {
  // The values are copied into locals because the base Assign may overwrite the members; g is only
  // a reference, so the gradient's fields need copies of their own.
  const TColor colorTo = GetColorTo();
  const TColor pressColor = PressColor;
  const TColor pressColorTo = PressColorTo;
  const bool pressColorEnabled = PressColorEnabled;
  const bool gradientBackup = GradientBackup;
  const TDgrGradient& g = FillGradient;
  const bool gradientVisible = g.Visible;
  const TGradientKind direction = g.Direction;
  const TColor startColor = g.StartColor;
  const TColor endColor = g.EndColor;
  TDgrBlockWidget::Assign(source);
  // Naming the class skips this class's SetColorTo and its change to the gradient; EndColor is
  // restored from its own copy below.
  TDgrWidget::SetColorTo(colorTo);
  PressColor = pressColor;
  PressColorTo = pressColorTo;
  PressColorEnabled = pressColorEnabled;
  GradientBackup = gradientBackup;
  FillGradient.Visible = gradientVisible;
  FillGradient.Direction = direction;
  FillGradient.StartColor = startColor;
  FillGradient.EndColor = endColor;
}

void TDgrEveSketch::AssignOwn(const TLegacyWidgetValues& v) {
  ColorFormat = v.Eve.ColorFormat;
  DrawColor = v.Eve.DrawColor;
  Clear = v.Eve.Clear;
  Enabled = v.Eve.Enabled;
}

void TDgrEveSketch::SetColorTo(TColor value) {
  TDgrBlockWidget::SetColorTo(value);
  // Outside an EVE project the gradient keeps its end colour, so ColorTo and EndColor can differ.
  if (IsEveProject()) FillGradient.EndColor = value;
}

void TDgrEveSketch::Paint(TCanvas& canvas) {
  canvas.Save();
  canvas.SetPen(WidgetPen());
  canvas.SetBrush(WidgetBrush());
  canvas.Rectangle(BoundsRect());
  canvas.Restore();
}

const TClassInfo& TDgrEveSketch::ClassInfo() const {
  using TS = TDgrEveSketch;
  // The four fields this class adds appear twice: by name in the list, and as FieldProp entries
  // that tie the name to the member.
  static const TClassInfo info(
      "TDgrEveSketch", nullptr,
      PublishedProps(
          {"Tag",     "Left",       "Top",           "Width",        "Height",      "GradientBackup",
           "ColorTo", "PressColor", "PressColorTo",  "DrawColor",    "ColorFormat", "PressColorEnabled",
           "Enabled", "Clear",      TouchEventProps, SoundProps,     "Visible",     "Active",
           "Pen",     "Color",      "Transparent",   "Transparency", "Layer",       "LayerName"},
          {FieldProp("DrawColor", &TS::DrawColor, std::optional<TColor>(), TColorConv{}),
           FieldProp("ColorFormat", &TS::ColorFormat), FieldProp("Enabled", &TS::Enabled),
           FieldProp("Clear", &TS::Clear)}));
  return info;
}

}  // namespace vel::designer
