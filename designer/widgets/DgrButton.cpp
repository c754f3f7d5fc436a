/*
 * Sets up, lays out and paints a rectangular button with a caption. LayOut derives the minimum
 * size from the measured caption, and Paint picks two colours, turns them into a brush and draws
 * the caption over the rectangle. In an EVE project the colour setters also write the gradient's
 * ends, and a press is shown with the press colours instead of a reversed gradient.
 */
#include "designer/widgets/DgrButton.h"

#include <cmath>
#include <memory>
#include <utility>

#include "designer/project/ProjectKinds.h"
#include "designer/widgets/CaptionText.h"
#include "designer/widgets/TextWidgetProps.h"

namespace vel::designer {

TDgrButton::TDgrButton() {
  const bool eve = IsEveProject();
  if (eve) {
    Font.Name = "Roboto";
    Font.Size = 10;
  }
  // Replaces the bsNoShape set by the core constructor.
  Shape = TBlockShape::bsRectangle;
  SetBounds(Left(), Top(), 50, 25);
  MinWidth = 30;
  MinHeight = 17;
  Hint = "This is a button";
  ObjectProperties = TObjectProperties::FromWords(0xFFB900B7, 0x03C7DA07, 0x00000002, 0);
  if (eve) {
    ObjectProperties = TObjectProperties::FromWords(0xFFA100B7, 0x03CC3407, 0x08000002, 0x0003FFFC);
    FillGradient.Visible = false;
    FillGradient.StartColor = 0xC0C0C0;
    FillGradient.EndColor = 0xFFFFFF;
    FillGradient.Direction = TGradientKind::grNone;
    PressColor = 0xFFFFFF;
    PressColorTo = 0xC0C0C0;
    SetEveSoundDefaults();
  }
  SetColorTo(0xFFFFFF);
}

void TDgrButton::SetColor(TColor value) {
  TDgrCaptionButton::SetColor(value);
  // Keeps the gradient's start equal to Color in an EVE project; SetColorTo does the same for its
  // end.
  if (IsEveProject()) FillGradient.StartColor = value;
}

void TDgrButton::SetColorTo(TColor value) {
  TDgrCaptionButton::SetColorTo(value);
  if (IsEveProject()) FillGradient.EndColor = value;
}

void TDgrButton::SetPressColor(TColor value) {
  PressColor = value;
  Redraw();
}

void TDgrButton::LayOut() {
  CopyCaptionAlignment(TextAlign, TextAlignVertical, CaptionCell());
  MinWidth = std::round(GetCaptionWidth(*this)) + 4;
  MinHeight = std::round(GetCaptionHeight(*this)) + 2;
  if (Width() < MinWidth || Height() < MinHeight) SetBounds(Left(), Top(), Width(), Height());
}

void TDgrButton::Paint(TCanvas& canvas) {
  SelColor = Color;
  // Tests Visible alone, while the brush below also depends on Fills. A gradient that is visible
  // but does not fill therefore gives a solid button in StartColor, not in Color.
  const bool gradient = FillGradient.Visible;
  TColor first = gradient ? FillGradient.StartColor : Color;
  TColor second = gradient ? FillGradient.EndColor : GetColorTo();
  if (PressedLook()) {
    if (gradient && !IsEveProject()) {
      // Outside EVE a pressed gradient is reversed: white to 0xC0C0C0 becomes 0xC0C0C0 to white.
      // In the other cases the press colours take over.
      std::swap(first, second);
    } else {
      first = PressColor;
      second = PressColorTo;
    }
  }
  // A solid brush uses only the first colour; the second matters when the gradient fills.
  TCanvasBrush brush{.Kind = TBrushKind::bkSolid, .Color = first, .Transparency = Transparency};
  if (Transparent) {
    brush.Kind = TBrushKind::bkClear;
  } else if (FillGradient.Fills()) {
    // This replaces the whole brush, so the colours chosen above, pressed or not, must be written
    // into it afterwards.
    brush = FillGradient.Brush(Transparency);
    brush.Color = first;
    brush.ColorTo = second;
  }
  canvas.Save();
  canvas.SetPen(WidgetPen());
  canvas.SetBrush(brush);
  canvas.Rectangle(BoundsRect());
  // Drawn after the rectangle, which would otherwise cover it.
  PaintCaption(*this, canvas);
  canvas.Restore();
}

// Names such as Font, MinWidth and Caption are not in the common table, so CaptionProps has to
// provide them; without an entry PublishedProps throws.
const TClassInfo& TDgrButton::ClassInfo() const {
  static const TClassInfo info("TDgrButton", nullptr,
                               PublishedProps({"Tag",
                                               "Left",
                                               "Top",
                                               "Width",
                                               "Height",
                                               "Font",
                                               "Color",
                                               "Pen",
                                               "MinWidth",
                                               "MinHeight",
                                               "Transparent",
                                               "Layer",
                                               "LayerName",
                                               "Transparency",
                                               "Hint",
                                               "Gradient",
                                               "TextCells",
                                               TouchEventProps,
                                               "GradientBackup",
                                               "ColorTo",
                                               "PressColor",
                                               "PressColorTo",
                                               "PressColorEnabled",
                                               "Static_",
                                               "StartChar",
                                               "EndChar",
                                               "TextAlign",
                                               "TextAlignVertical",
                                               "VerticalText",
                                               "SystemFont",
                                               SoundProps,
                                               "Caption",
                                               "MaxLength",
                                               "FontType",
                                               "Active",
                                               "Visible",
                                               "Opacity"},
                                              CaptionProps()));
  return info;
}

}  // namespace vel::designer
