/*
 * Paints a row of equal keys, one for each element of the caption string. LayOut derives the
 * smallest size, and with AutoSize the actual one, from the caption and its font; KeyRects then
 * divides the current width among the keys, and Paint draws the faces and the letters into those
 * rectangles. The rectangles are computed anew on each paint, so a change of caption or size needs
 * no stored state to be updated.
 */
#include "designer/widgets/DgrEveKeys.h"

#include <cmath>

#include "designer/widgets/CaptionText.h"

namespace vel::designer {
namespace {

// Keys are this far apart; their corners have this radius.
constexpr double KeyGap = 3;
constexpr double KeyCorner = 2 * 4;

}  // namespace

TDgrEveKeys::TDgrEveKeys() {
  Shape = TBlockShape::bsRectangle;
  // The widget font was copied before the cell's size was set.
  Font.Size = TDiagramFont().Size;
  CaptionCell().Text = "12345";
  FillGradient.Visible = true;
  FillGradient.Direction = TGradientKind::grBottomTop;
  FillGradient.StartColor = 0xFFFFFF;
  FillGradient.EndColor = 0xC0C0C0;
  Color = 0xD17802;
  SelColor = Color;
  // The pressed pair is the normal pair swapped: Color equals PressColorTo, and the second colour
  // equals PressColor.
  TDgrWidget::SetColorTo(0xFEC67A);
  PressColor = 0xFEC67A;
  PressColorTo = 0xD17802;
  PressColorEnabled = true;
  SetBounds(Left(), Top(), 100, 15);
  MinWidth = 10;
  MinHeight = 3;
  Hint = "These are Keys";
  using P = TObjectProperty;
  ObjectProperties = EveObjectProperties(
      {P::_opName,       P::_opLeft,      P::_opTop,           P::_opWidth,       P::_opHeight,
       P::_opCaption,    P::_opAutoSize,  P::_opMaxLength,     P::_opFontType,    P::_opFontName,
       P::_opFontSize,   P::_opFontColor, P::_opFontStartChar, P::_opFontEndChar, P::_opFontStyle,
       P::_opVisible,    P::_opActive,    P::_opOpacity,       P::_opColor,       P::_opColorTo,
       P::_opPressColor, P::_opOnUp,      P::_opOnDown,        P::_opOnClick,     P::_opOnPress,
       P::_opStatic,     P::_opFlat});
}

std::vector<QRectF> TDgrEveKeys::KeyRects() const {
  const auto n = static_cast<double>(Caption().size());
  std::vector<QRectF> keys;
  // An empty caption has no keys, and leaving here avoids dividing by zero below.
  if (n == 0) return keys;
  // n keys have n - 1 gaps between them. Five keys in a width of 100 are (100 - 12) / 5 = 17.6
  // wide and start 20.6 apart, so the last one runs from 82.4 to 100 and ends flush with the
  // widget.
  const double w = (Width() - KeyGap * (n - 1)) / n;
  for (std::size_t i = 0; i < Caption().size(); ++i) {
    const double x1 = Left() + static_cast<double>(i) * (w + KeyGap);
    keys.emplace_back(x1, Top(), w, Height());
  }
  return keys;
}

// The base class takes over the shared text values first; the two flags added here are then copied
// directly, without a redraw.
void TDgrEveKeys::AssignText(const TLegacyEveTextValues& v) {
  TEveTextWidget::AssignText(v);
  AutoSize = v.AutoSize;
  Flat = v.Flat;
}

void TDgrEveKeys::SetAutoSize(bool value) {
  // The bounds do not change here; LayOut applies the flag.
  AutoSize = value;
  Redraw();
}

void TDgrEveKeys::SetFlat(bool value) {
  Flat = value;
  Redraw();
}

// Both press colours become the same, so the pair set in the constructor is given up on the first
// call. Nothing is redrawn.
void TDgrEveKeys::SetPressColor(TColor value) {
  PressColor = value;
  PressColorTo = value;
}

void TDgrEveKeys::LayOut() {
  const double textWidth = static_cast<double>(Caption().size()) * GetKeyCharWidth(*this);
  // The minimums are whole numbers, cut off and not rounded: a text width of 37.5 gives 37.
  // AutoSize below uses the uncut width. Both minimums are replaced on each layout, so the
  // constructor's 10 and 3 last only until the first one.
  MinWidth = std::trunc(textWidth);
  MinHeight = std::trunc(GetCaptionHeight(*this));
  if (AutoSize)
    SetBounds(Left(), Top(), textWidth, GetKeyCharHeight(*this));
  else
    SetBounds(Left(), Top(), Width(), Height());
  // With AutoSize the size follows from the text, and the next layout would undo a size dragged by
  // hand, so the handles are hidden.
  HideSizeHandles(AutoSize);
}

void TDgrEveKeys::Paint(TCanvas& canvas) {
  // Pressing changes only this fill; the gradient of a raised key is made of Color and its second
  // colour in both states.
  const TColor fill = PressedLook() ? PressColor : Color;
  const TCanvasFont font = CaptionCell().Font.CanvasFont();
  canvas.Save();
  TEvePainter painter(canvas, Transparency);
  const std::vector<QRectF> keys = KeyRects();
  for (const QRectF& key : keys) {
    if (Flat) {
      painter.Fill(EveRoundFace(key, KeyCorner), fill);
      continue;
    }
    // A raised key is built in three layers, and their order matters: the rims, the gradient that
    // covers the key itself, and the fill as a tint on top.
    painter.FillRims(EveRoundFace(key, KeyCorner), EveRimWhiteMoved);
    canvas.SetBrush({.Kind = TBrushKind::bkGradient,
                     .Color = GetColorTo(),
                     .ColorTo = Color,
                     .Direction = TGradientDirection::gdTopBottom,
                     .Transparency = Transparency});
    canvas.RoundRect(key, KeyCorner, KeyCorner);
    // Maps a transparency of 0 to 100 onto 50 to 100, for example 40 to 70, so the tint is at
    // least half transparent and the gradient shows through.
    painter.Fill(EveRoundFace(key, KeyCorner), fill, Transparency * 50 / 100 + 50);
  }
  // The letters get a pass of their own after all the faces, so no neighbouring key's rim can
  // cover them. KeyRects returns one rectangle per element of the caption, which keeps i valid for
  // both. The second rectangle lies half a unit up and to the left.
  for (std::size_t i = 0; i < keys.size(); ++i)
    PaintEveCaption(*this, canvas, keys[i], keys[i].translated(-0.5, -0.5), Caption().substr(i, 1), font,
                    !Flat);
  canvas.Restore();
}

const TClassInfo& TDgrEveKeys::ClassInfo() const {
  using TK = TDgrEveKeys;
  // Built on the first call and shared by all widgets of this class. Flat and AutoSize are bound
  // to the members, not to SetFlat and SetAutoSize. The width is listed in lower case, in step
  // with LowerCaseWidthProp.
  static const TClassInfo info("TDgrEveKeys", nullptr,
                               EveTextProps({"Tag",
                                             "Left",
                                             "Top",
                                             "width",
                                             "Height",
                                             "Font",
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
                                             "AutoSize",
                                             "Visible",
                                             "MaxLength",
                                             "Active"},
                                            {LowerCaseWidthProp(), FieldProp("Flat", &TK::Flat),
                                             FieldProp("AutoSize", &TK::AutoSize)}));
  return info;
}

}  // namespace vel::designer
