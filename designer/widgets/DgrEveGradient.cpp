/*
 * Paints a plain rectangle through FillGradient, which holds the colours and direction that are
 * really drawn. The widget's own Color and ColorTo reach the picture only when the setters copy
 * them there, which they do in an EVE project. LayOut derives the gradient's visibility from its
 * direction, and Paint draws nothing when the gradient does not fill.
 */
#include "designer/widgets/DgrEveGradient.h"

#include "designer/project/ProjectKinds.h"
#include "designer/widgets/BlockProps.h"
#include "designer/widgets/EveLook.h"

namespace vel::designer {

using enum TObjectProperty;

TDgrEveGradient::TDgrEveGradient() {
  SetBounds(Left(), Top(), 50, 25);
  MinWidth = 1;
  MinHeight = 1;
  Color = EveFaceColor;
  SelColor = Color;
  // The qualified call bypasses this class's SetColorTo, so the defaults do not depend on the kind
  // of project; the gradient's colours are set explicitly below.
  TDgrWidgetCore::SetColorTo(EveDarkColor);
  PressColor = EveDarkColor;
  PressColorTo = EveFaceColor;
  FillGradient.Visible = true;
  FillGradient.Direction = TGradientKind::grRightBottom;
  FillGradient.StartColor = EveFaceColor;
  FillGradient.EndColor = EveDarkColor;
  SetEveSoundDefaults();
  ObjectProperties =
      EveObjectProperties({_opName, _opLeft, _opTop, _opWidth, _opHeight, _opVisible, _opActive, _opColor,
                           _opColorTo, _opGradientDirection, _opPressColor, _opPressColorTo, _opOnUp,
                           _opOnDown, _opOnClick, _opOnPress, _opStatic, _opTag});
}

void TDgrEveGradient::Assign(const IQnLegacyWidget& source) {
  // The base Assign runs between saving and restoring the flag, so whatever it does to
  // GradientBackup is undone.
  const bool gradientBackup = GradientBackup;
  TDgrWidgetCore::Assign(source);
  GradientBackup = gradientBackup;
}

void TDgrEveGradient::SetColor(TColor value) {
  TWithBrushProperty::SetColor(value);
  // The project is checked at the moment of the call. Elsewhere the gradient keeps its start
  // colour, and Paint goes on using that one.
  if (IsEveProject()) FillGradient.StartColor = value;
}

void TDgrEveGradient::SetColorTo(TColor value) {
  TWithBrushProperty::SetColorTo(value);
  if (IsEveProject()) FillGradient.EndColor = value;
}

void TDgrEveGradient::LayOut() {
  FillGradient.Visible = FillGradient.Direction != TGradientKind::grNone;
}

void TDgrEveGradient::Paint(TCanvas& canvas) {
  if (Transparent || !FillGradient.Fills()) return;
  canvas.Save();
  // The clear pen keeps the rectangle from getting an outline.
  canvas.SetPen({.Style = TPenStyle::psClear, .Transparency = 100});
  canvas.SetBrush(FillGradient.Brush(Transparency));
  canvas.Rectangle(BoundsRect());
  canvas.Restore();
}

const TClassInfo& TDgrEveGradient::ClassInfo() const {
  using TG = TDgrEveGradient;
  static const TClassInfo info(
      "TDgrEveGradient", nullptr,
      PublishedProps(
          {"Tag",           "Left",           "Top",       "Width",      "Height",       "Color",
           "SelColor",      "MinWidth",       "MinHeight", "Shadow",     "Hint",         "Gradient",
           "Transparent",   "Visible",        "Acticve",   "Layer",      "LayerName",    "Transparency",
           TouchEventProps, "GradientBackup", "ColorTo",   "PressColor", "PressColorTo", "PressColorEnabled",
           "Static_",       SoundProps},
          {BlockProp("MinWidth"), BlockProp("MinHeight"), FieldProp("Acticve", &TG::Active)}));
  return info;
}

}  // namespace vel::designer
