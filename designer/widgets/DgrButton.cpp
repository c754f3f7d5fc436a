#include "designer/widgets/DgrButton.h"

#include <cmath>
#include <memory>
#include <utility>

#include "designer/project/ProjectKinds.h"
#include "designer/widgets/CaptionText.h"
#include "designer/widgets/TextWidgetProps.h"

namespace vel::designer {

TDgrButton::TDgrButton() {
  TextCells.push_back(std::make_unique<TTextCell>());
  SetCaption("Text");
  Font.Size = 8;
  CaptionCell().WordWrap = false;
  CaptionCell().Alignment = THorzAlign::taCenter;
  CaptionCell().VertAlign = TVertAlign::vaCenter;
  const bool eve = IsEveProject();
  if (eve) {
    Font.Name = "Roboto";
    StartChar = 0;
    SetSystemFont(true);
    Font.Size = 10;
  }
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

void TDgrButton::SetCaption(const std::string& value) {
  CaptionCell().Text = PrepareCaptionText(value, FVerticalText);
  Redraw();
}

void TDgrButton::SetSystemFont(bool value) {
  SystemFont = value;
  FontType = value ? "SystemFont" : "WindowsFont";
}

void TDgrButton::SetColor(TColor value) {
  TDgrBlockWidget::SetColor(value);
  if (IsEveProject()) FillGradient.StartColor = value;
}

void TDgrButton::SetColorTo(TColor value) {
  TDgrBlockWidget::SetColorTo(value);
  if (IsEveProject()) FillGradient.EndColor = value;
}

void TDgrButton::SetPressColor(TColor value) {
  PressColor = value;
  Redraw();
}

void TDgrButton::SetVerticalText(bool value) {
  FVerticalText = value;
  SetCaption(Caption());
}

void TDgrButton::SetTextAlignVertical(TTextAlignmentVertical value) {
  TextAlignVertical = value;
  Redraw();
}

void TDgrButton::SetTextAlign(TTextAlignment value) {
  TextAlign = value;
  Redraw();
}

void TDgrButton::SetFontName(const std::string& value) {
  CaptionCell().Font.Name = value;
  Font.Name = value;
}

void TDgrButton::SetFontColor(TColor value) {
  CaptionCell().Font.Color = value;
  Font.Color = value;
}

void TDgrButton::SetFontSize(int32_t value) {
  CaptionCell().Font.Size = value;
  Font.Size = value;
  Redraw();
}

void TDgrButton::SetFontStyle(TFontStyles value) {
  CaptionCell().Font.Style = value;
  Font.Style = value;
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
  const bool gradient = FillGradient.Visible;
  TColor first = gradient ? FillGradient.StartColor : Color;
  TColor second = gradient ? FillGradient.EndColor : GetColorTo();
  if (PressedLook()) {
    if (gradient && !IsEveProject()) {
      std::swap(first, second);
    } else {
      first = PressColor;
      second = PressColorTo;
    }
  }
  TCanvasBrush brush{.Kind = TBrushKind::bkSolid, .Color = first, .Transparency = Transparency};
  if (Transparent) {
    brush.Kind = TBrushKind::bkClear;
  } else if (FillGradient.Fills()) {
    brush = FillGradient.Brush(Transparency);
    brush.Color = first;
    brush.ColorTo = second;
  }
  canvas.Save();
  canvas.SetPen(WidgetPen());
  canvas.SetBrush(brush);
  canvas.Rectangle(BoundsRect());
  PaintCaption(*this, canvas);
  canvas.Restore();
}

const TClassInfo& TDgrButton::ClassInfo() const {
  using TB = TDgrButton;
  static const TClassInfo info(
      "TDgrButton", nullptr,
      PublishedProps(
          {"Tag",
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
           "OnUp",
           "OnDown",
           "OnClick",
           "OnPress",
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
           "ToneUp",
           "ToneDown",
           "TonePress",
           "ToneClick",
           "PitchUp",
           "PitchDown",
           "PitchClick",
           "PitchPress",
           "VolumeUp",
           "VolumeDown",
           "VolumeClick",
           "VolumePress",
           "SoundUp",
           "SoundDown",
           "SoundClick",
           "SoundPress",
           "Caption",
           "MaxLength",
           "FontType",
           "Active",
           "Visible",
           "Opacity"},
          {ObjectProp("Font", &TB::Font), FieldProp("MinWidth", &TCustomDiagramBlock::MinWidth),
           FieldProp("MinHeight", &TCustomDiagramBlock::MinHeight),
           CollectionProp("TextCells", &TCustomDiagramBlock::TextCells),
           FieldProp("StartChar", &TB::StartChar), FieldProp("EndChar", &TB::EndChar),
           FieldProp("TextAlign", &TB::TextAlign, std::optional<TTextAlignment>(), TextAlignmentConv()),
           FieldProp("TextAlignVertical", &TB::TextAlignVertical, std::optional<TTextAlignmentVertical>(),
                     TextAlignmentVerticalConv()),
           AccessorProp<TB, bool>(
               "VerticalText", [](const TB& b) { return b.VerticalText(); },
               [](TB& b, bool v) { b.SetVerticalText(v); }),
           AccessorProp<TB, bool>(
               "SystemFont", [](const TB& b) { return b.SystemFont; },
               [](TB& b, bool v) { b.SetSystemFont(v); }),
           AccessorProp<TB, std::string>(
               "Caption", [](const TB& b) { return b.Caption(); },
               [](TB& b, std::string v) { b.SetCaption(v); }),
           FieldProp("MaxLength", &TB::MaxLength), FieldProp("FontType", &TB::FontType)}));
  return info;
}

}  // namespace vel::designer
