/*
 * Implements EVE texts whose position is an anchor point that depends on the alignment, not the
 * block's corner. GetLeft, GetTop and their setters convert between the two with AnchorOffset, and
 * FitText sizes the block to its caption. TDgrEveText paints a caption as it stands, while
 * TDgrEveNumber rebuilds its caption from Value and Length at each layout before fitting and
 * painting it.
 */
#include "designer/widgets/DgrEveText.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "designer/widgets/CaptionText.h"
#include "designer/widgets/TextWidgetProps.h"

namespace vel::designer {

TEveAnchoredText::TEveAnchoredText(const std::string& text, const std::string& hint) {
  CaptionCell().Text = text;
  CaptionCell().Font.Color = 0x472901;
  Font.Color = 0x472901;
  TextAlign = TTextAlignment::_taNone;
  Shape = TBlockShape::bsNoShape;
  Restrictions = {TRestriction::crNoResize};
  HideSizeHandles(true);
  MinWidth = 10;
  MinHeight = 10;
  Hint = hint;
}

// The distance from the block's top left corner to the anchor. A block of 80 by 20 gives (40, 10)
// for _taCenter and (80, 0) for _taRightX; alignments not listed anchor at the corner itself.
QPointF TEveAnchoredText::AnchorOffset(TTextAlignment align, double width, double height) {
  switch (align) {
    case TTextAlignment::_taCenter:
      return {width / 2, height / 2};
    case TTextAlignment::_taCenterX:
      return {width / 2, 0};
    case TTextAlignment::_taCenterY:
      return {0, height / 2};
    case TTextAlignment::_taRightX:
      return {width, 0};
    default:
      return {0, 0};
  }
}

void TEveAnchoredText::SetTextAlign(TTextAlignment value) {
  // The anchor is read under the old alignment and written back under the new one, so the anchor
  // stays and the block moves. Going from _taNone to _taCenterX with a width of 80 and an anchor
  // at 100 puts the block's left edge at 60.
  const double x = GetLeft();
  const double y = GetTop();
  TextAlign = value;
  SetLeft(x);
  SetTop(y);
  Redraw();
}

double TEveAnchoredText::GetLeft() {
  return Left() + AnchorOffset(TextAlign, Width(), Height()).x();
}

double TEveAnchoredText::GetTop() {
  return Top() + AnchorOffset(TextAlign, Width(), Height()).y();
}

void TEveAnchoredText::SetLeft(double value) {
  // Uses the width at the time of the call, so a caller changing both must set the width first.
  TCustomDiagramBlock::SetLeft(value - AnchorOffset(TextAlign, Width(), Height()).x());
}

void TEveAnchoredText::SetTop(double value) {
  TCustomDiagramBlock::SetTop(value - AnchorOffset(TextAlign, Width(), Height()).y());
}

void TEveAnchoredText::FitText() {
  // Turned off before measuring, so that wrapping does not affect the width and height taken from
  // the caption.
  CaptionCell().WordWrap = false;
  SetBounds(Left(), Top(), GetCaptionWidth(*this), GetCaptionHeight(*this));
}

TDgrEveText::TDgrEveText() : TEveAnchoredText("Text", "This is a Text") {
  using P = TObjectProperty;
  // Holds the caption and its maximum length, where the number below has value, sign and length
  // instead.
  ObjectProperties = EveObjectProperties(
      {P::_opName,          P::_opLeft,        P::_opTop,       P::_opCaption,  P::_opTextAlignEve,
       P::_opMaxLength,     P::_opFontType,    P::_opFontName,  P::_opFontSize, P::_opFontColor,
       P::_opFontStartChar, P::_opFontEndChar, P::_opFontStyle, P::_opVisible,  P::_opActive,
       P::_opOpacity,       P::_opOnUp,        P::_opOnDown,    P::_opOnClick,  P::_opOnPress,
       P::_opStatic,        P::_opTag});
}

void TDgrEveText::Paint(TCanvas& canvas) {
  canvas.Save();
  PaintCaption(*this, canvas);
  canvas.Restore();
}

const TClassInfo& TDgrEveText::ClassInfo() const {
  static const TClassInfo info(
      "TDgrEveText", nullptr,
      EveTextProps({"Tag",           "Left",     "Top",          "Width",       "Height",
                    "TextCells",     "Font",     "MinWidth",     "MinHeight",   "Layer",
                    "LayerName",     "Shadow",   "Transparency", "Transparent", "Hint",
                    TouchEventProps, "Static_",  "StartChar",    "EndChar",     "TextAlign",
                    "SystemFont",    SoundProps, "Active",       "Visible",     "MaxLength"}));
  return info;
}

TDgrEveNumber::TDgrEveNumber() : TEveAnchoredText("0", "This is a Number") {
  EndChar = 57;
  using P = TObjectProperty;
  ObjectProperties = EveObjectProperties(
      {P::_opName,      P::_opLeft,          P::_opTop,         P::_opNumberValue, P::_opSigned,
       P::_opLength,    P::_opTextAlignEve,  P::_opFontType,    P::_opFontName,    P::_opFontSize,
       P::_opFontColor, P::_opFontStartChar, P::_opFontEndChar, P::_opFontStyle,   P::_opVisible,
       P::_opActive,    P::_opOpacity,       P::_opOnUp,        P::_opOnDown,      P::_opOnClick,
       P::_opOnPress,   P::_opStatic,        P::_opTag});
}

// Writes the value with exactly length digits, or with as many as it needs when length is 0. With
// a length of 3, 7 becomes "007", 1234 keeps its last digits as "234", and -7 becomes "-007",
// since the sign is not counted.
std::string TDgrEveNumber::NumberText(double value, uint8_t length) {
  // Formatted from the double: no integer type holds every value.
  const double whole = std::isfinite(value) ? std::fabs(std::nearbyint(value)) : 0;
  // Large enough for the greatest double, which has 309 digits before the point.
  std::array<char, 400> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.0f", whole);
  std::string digits = buffer.data();
  if (digits.size() < length)
    digits.insert(0, length - digits.size(), '0');
  else if (length > 0)
    digits.erase(0, digits.size() - length);
  return value < 0 ? "-" + digits : digits;
}

void TDgrEveNumber::AssignText(const TLegacyEveTextValues& v) {
  // The common text values come from the base class; the three below exist only for numbers.
  TEveTextWidget::AssignText(v);
  Signed = v.Signed;
  Value = v.Value;
  Length = v.Length;
}

void TDgrEveNumber::SetValue(double value) {
  Value = value;
  Redraw();
}

void TDgrEveNumber::LayOut() {
  // The text must be in place before FitText measures it. It is overwritten at each layout, so a
  // lasting change has to go through Value or Length.
  CaptionCell().Text = NumberText(Value, Length);
  FitText();
}

void TDgrEveNumber::Paint(TCanvas& canvas) {
  canvas.Save();
  PaintCaption(*this, canvas);
  canvas.Restore();
}

const TClassInfo& TDgrEveNumber::ClassInfo() const {
  using TN = TDgrEveNumber;
  // Value, Length and Signed are named in the list and tied to their members by the FieldProp
  // entries.
  static const TClassInfo info(
      "TDgrEveNumber", nullptr,
      EveTextProps(
          {"Tag",           "Left",      "Top",       "Width",     "Height",    "TextCells",   "Font",
           "MinWidth",      "MinHeight", "Layer",     "LayerName", "Shadow",    "Transparent", "Transparency",
           TouchEventProps, "Static_",   "StartChar", "EndChar",   "TextAlign", "SystemFont",  SoundProps,
           "Value",         "Length",    "Signed",    "Visible",   "Active",    "MaxLength"},
          {FieldProp("Value", &TN::Value), FieldProp("Length", &TN::Length),
           FieldProp("Signed", &TN::Signed)}));
  return info;
}

}  // namespace vel::designer
