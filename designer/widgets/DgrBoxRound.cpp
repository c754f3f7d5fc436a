/*
 * Paints a rectangle with rounded corners and keeps its minimum size in step with the radius. The
 * property table and the legacy conversion both change the radius through SetCornerRadius, which
 * calls LayOut before redrawing; Loaded calls LayOut as well.
 */
#include "designer/widgets/DgrBoxRound.h"

#include "designer/project/ProjectKinds.h"

namespace vel::designer {

TDgrBoxRound::TDgrBoxRound() {
  SetBounds(Left(), Top(), 50, 25);
  MinWidth = 2 * FCornerRadius;
  MinHeight = 2 * FCornerRadius;
  ObjectProperties = TObjectProperties::FromWords(0xC0000077, 0x03C7DA07, 0x08000002, 0);
  if (IsEveProject()) {
    SetEveSoundDefaults();
    FillGradient.Visible = false;
    ObjectProperties = TObjectProperties::FromWords(0xC0000077, 0x03C41007, 0x08000002, 0x0003FFFC);
  }
}

void TDgrBoxRound::SetCornerRadius(int32_t value) {
  FCornerRadius = value;
  LayOut();
  Redraw();
}

// With radius 12 both minimums become 2 * 12 + 4 = 28, more than the starting height of 25, so
// SetBounds is called with the present size to make the block apply them. The default radius 3
// gives 10 and leaves a 50 by 25 box alone.
void TDgrBoxRound::LayOut() {
  MinWidth = 2 * FCornerRadius + 4;
  MinHeight = MinWidth;
  if (MinWidth >= Width() || MinHeight >= Height()) SetBounds(Left(), Top(), Width(), Height());
}

void TDgrBoxRound::Paint(TCanvas& canvas) {
  canvas.Save();
  canvas.SetBrush(WidgetBrush());
  canvas.SetPen(WidgetPen());
  // The corner arguments are twice the radius: 6 each way for radius 3.
  canvas.RoundRect(BoundsRect(), 2.0 * FCornerRadius, 2.0 * FCornerRadius);
  canvas.Restore();
}

const TClassInfo& TDgrBoxRound::ClassInfo() const {
  static const TClassInfo info(
      "TDgrBoxRound", nullptr,
      PublishedProps(
          {"Tag",           "Left",           "Top",      "Width",      "Height",       "Color",
           "Transparent",   "Transparency",   "Pen",      "Gradient",   "Layer",        "LayerName",
           TouchEventProps, "GradientBackup", "ColorTo",  "PressColor", "PressColorTo", "PressColorEnabled",
           "Static_",       "CornerRadius",   SoundProps, "Opacity",    "Visible",      "Active"},
          {AccessorProp<TDgrBoxRound, int32_t>(
              "CornerRadius", [](const TDgrBoxRound& b) { return b.CornerRadius(); },
              [](TDgrBoxRound& b, int32_t v) { b.SetCornerRadius(v); }, std::nullopt, PixelRange)}));
  return info;
}

}  // namespace vel::designer
