/*
 * Builds, measures and paints a button in the EVE style, either flat in one colour or with rims
 * and a vertical gradient. Paint picks a colour pair by the pressed state, draws the face and puts
 * the caption on it last. The constructor sets one look for all kinds of project. Assign and
 * AssignText take over values from a legacy widget, each calling the base class first and then
 * setting what this class treats differently.
 */
#include "designer/widgets/DgrEveButton.h"

#include <algorithm>
#include <cmath>

#include "designer/widgets/CaptionText.h"

namespace vel::designer {
namespace {

// The corners are quarter ellipses of this width and height.
constexpr double EveButtonCorner = 4;

}  // namespace

TDgrEveButton::TDgrEveButton() {
  CaptionCell().Text = "Button";
  PressColorEnabled = true;
  Shape = TBlockShape::bsRectangle;
  SetBounds(Left(), Top(), 100, 30);
  MinWidth = 10;
  MinHeight = 3;
  Hint = "This is button";
  Pen.Color = 0xFFFFFF;
  ObjectProperties = TObjectProperties::FromWords(0x3FA000B7, 0x03CC3007, 0x0A000002, 0x0003FFFC);
  FillGradient.Visible = true;
  // Paint does not read this direction; it gives the face brush its own, gdTopBottom.
  FillGradient.Direction = TGradientKind::grBottomTop;
  FillGradient.StartColor = 0xFFFFFF;
  FillGradient.EndColor = 0xC0C0C0;
  Color = 0xD17802;
  // Copies Color, so it has to come after the assignment above.
  SelColor = Color;
  // The same defaults in every kind of project: the gradient stays as set.
  TDgrWidget::SetColorTo(0xFEC67A);
  // The pressed pair is the normal pair swapped: 0xD17802 to 0xFEC67A becomes 0xFEC67A to
  // 0xD17802, so the gradient turns upside down while the button is pressed.
  PressColor = 0xFEC67A;
  PressColorTo = 0xD17802;
}

void TDgrEveButton::Assign(const IQnLegacyWidget& source) {
  // Saved before the base call and put back after it, so the button keeps its own hint whatever
  // the base call assigns.
  const std::string hint = Hint;
  TEveTextWidget::Assign(source);
  Hint = hint;
  Sound = source.LegacyValues().Sound;
}

void TDgrEveButton::AssignText(const TLegacyEveTextValues& v) {
  TEveTextWidget::AssignText(v);
  Flat = v.Flat;
}

// FontType holds the same choice as text and is published separately, so the two must change
// together; assigning SystemFont directly would leave the old text.
void TDgrEveButton::SetSystemFont(bool value) {
  SystemFont = value;
  FontType = value ? "System Font" : "Windows Font";
}

void TDgrEveButton::SetPressColor(TColor value) {
  PressColor = value;
  Redraw();
}

void TDgrEveButton::SetPressColorTo(TColor value) {
  PressColorTo = value;
  Redraw();
}

void TDgrEveButton::SetFlat(bool value) {
  Flat = value;
  Redraw();
}

void TDgrEveButton::LayOut() {
  // A caption 40.3 by 13 gives a minimum of 47 by 15. An empty one measuring 0 would give 7 by 2,
  // which the lower limit raises to 12 by 12.
  MinWidth = std::max(std::nearbyint(GetCaptionWidth(*this)) + 7, 12.0);
  MinHeight = std::max(std::nearbyint(GetCaptionHeight(*this)) + 2, 12.0);
  // Passes the present size unchanged and relies on SetBounds to apply the minimums, which is why
  // they are set first.
  if (MinWidth >= Width() || MinHeight >= Height()) SetBounds(Left(), Top(), Width(), Height());
}

void TDgrEveButton::Paint(TCanvas& canvas) {
  // Read once, so both colours belong to the same state.
  const bool pressed = PressedLook();
  const TColor first = pressed ? PressColor : Color;
  const TColor second = pressed ? PressColorTo : GetColorTo();
  const QRectF face = BoundsRect();
  canvas.Save();
  TEvePainter painter(canvas, Transparency);
  if (Flat) {
    // A flat face uses the first colour only; ColorTo and PressColorTo have no effect on it.
    painter.Fill(EveRoundFace(face, EveButtonCorner), first);
  } else {
    // The rims go first, so the gradient face drawn next covers them wherever the two overlap.
    painter.FillRims(EveRoundFace(face, EveButtonCorner), EveRimWhiteMoved);
    canvas.SetBrush({.Kind = TBrushKind::bkGradient,
                     .Color = first,
                     .ColorTo = second,
                     .Direction = TGradientDirection::gdTopBottom,
                     .Transparency = Transparency});
    canvas.RoundRect(face, EveButtonCorner, EveButtonCorner);
  }
  // The second rectangle reaches one pixel further left and up than the face: for a face of 100 by
  // 30 at the origin it starts at (-1, -1) and measures 101 by 31.
  PaintEveCaption(*this, canvas, face, face.adjusted(-1, -1, 0, 0), Caption(),
                  CaptionCell().Font.CanvasFont(), !Flat);
  canvas.Restore();
}

const TClassInfo& TDgrEveButton::ClassInfo() const {
  using TB = TDgrEveButton;
  // PressColorEnabled is published through functions that read false and ignore writes, so the
  // value set in the constructor does not appear here. The width is listed in lower case and goes
  // with LowerCaseWidthProp().
  static const TClassInfo info(
      "TDgrEveButton", nullptr,
      EveTextProps({"Tag",
                    "Left",
                    "Top",
                    "width",
                    "Height",
                    "Color",
                    "Font",
                    "Pen",
                    "MinWidth",
                    "MinHeight",
                    "Transparent",
                    "Shadow",
                    "Visible",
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
                    "SystemFont",
                    SoundProps,
                    "Caption",
                    "Flat",
                    "Active",
                    "Opacity",
                    "MaxLength",
                    "FontType"},
                   {LowerCaseWidthProp(),
                    AccessorProp<TB, bool>(
                        "PressColorEnabled", [](const TB&) { return false; }, [](TB&, bool) {}),
                    FieldProp("Flat", &TB::Flat), FieldProp("FontType", &TB::FontType)}));
  return info;
}

}  // namespace vel::designer
