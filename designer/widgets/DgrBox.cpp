/*
 * Sets up and paints a plain rectangle whose fill and outline come from the shared WidgetBrush and
 * WidgetPen. In an EVE project the colour setters also write the gradient's two ends, so both
 * descriptions of the fill move together.
 */
#include "designer/widgets/DgrBox.h"

#include "designer/project/ProjectKinds.h"

namespace vel::designer {

TDgrBox::TDgrBox() {
  SetBounds(Left(), Top(), 50, 25);
  MinWidth = 1;
  MinHeight = 1;
  ObjectProperties = TObjectProperties::FromWords(0xC0000037, 0x03C7DA07, 0x08000002, 0);
  // The EVE values replace the general ones just set, so this block has to come after them.
  if (IsEveProject()) {
    ObjectProperties = TObjectProperties::FromWords(0xC0000037, 0x03CC3407, 0x08000002, 0x0003FFFC);
    FillGradient.Visible = false;
    FillGradient.StartColor = 0xC0C0C0;
    FillGradient.EndColor = 0xFFFFFF;
    FillGradient.Direction = TGradientKind::grNone;
    Shadow.Color = 0xFFFFFF;
    PressColorTo = 0xC0C0C0;
    SetEveSoundDefaults();
  }
  // Runs this class's override, which in an EVE project sets the gradient's end to the same white.
  SetColorTo(0xFFFFFF);
}

void TDgrBox::SetColor(TColor value) {
  TDgrBlockWidget::SetColor(value);
  // Only this setter carries the colour over; a direct write to Color, as in Assign, leaves
  // StartColor alone.
  if (IsEveProject()) FillGradient.StartColor = value;
}

void TDgrBox::SetColorTo(TColor value) {
  TDgrBlockWidget::SetColorTo(value);
  if (IsEveProject()) FillGradient.EndColor = value;
}

void TDgrBox::Paint(TCanvas& canvas) {
  // Brought up to date at each paint because Assign writes Color without touching SelColor.
  SelColor = Color;
  canvas.Save();
  canvas.SetPen(WidgetPen());
  canvas.SetBrush(WidgetBrush());
  canvas.Rectangle(BoundsRect());
  canvas.Restore();
}

const TClassInfo& TDgrBox::ClassInfo() const {
  static const TClassInfo info("TDgrBox", nullptr,
                               PublishedProps({"Tag",         "Left",          "Top",
                                               "Width",       "Height",        "Color",
                                               "Transparent", "Transparency",  "Pen",
                                               "Gradient",    "Layer",         "LayerName",
                                               "ColorTo",     TouchEventProps, "GradientBackup",
                                               "PressColor",  "PressColorTo",  "PressColorEnabled",
                                               "Static_",     SoundProps,      "Active",
                                               "Visible",     "Opacity"}));
  return info;
}

}  // namespace vel::designer
