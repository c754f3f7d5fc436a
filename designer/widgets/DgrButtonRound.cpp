/*
 * Builds, measures and paints a push button with rounded corners. LayOut derives the minimum size
 * from CornerRadius and the measured caption, and Paint then draws the rounded face and puts the
 * caption on top. The alignment is held twice, in the widget and in its caption cell; the setters
 * and LayOut copy it from the widget to the cell. ClassInfo publishes the properties, adding the
 * corner radius to those shared by caption buttons.
 */
#include "designer/widgets/DgrButtonRound.h"

#include <algorithm>
#include <cmath>

#include "designer/project/ProjectKinds.h"
#include "designer/widgets/CaptionText.h"
#include "designer/widgets/DgrCircleButton.h"
#include "designer/widgets/TextWidgetProps.h"

namespace vel::designer {

TDgrButtonRound::TDgrButtonRound() {
  // Starting values that LayOut replaces. They equal what the default radius alone asks for: 2 * 3
  // + 4 = 10.
  MinWidth = 10;
  MinHeight = 10;
  SetBounds(Left(), Top(), 50, 25);
  const bool eve = IsEveProject();
  if (eve) {
    Font.Name = "Roboto";
    CaptionCell().Font.Name = "Roboto";
    CaptionCell().Font.Size = 10;
    FillGradient.Visible = false;
    SetEveSoundDefaults();
  }
  SetTextAlign(TTextAlignment::_taCenter);
  SetTextAlignVertical(TTextAlignmentVertical::_tavMiddle);
  ObjectProperties = RoundButtonRows(
      {TObjectProperty::_opWidth, TObjectProperty::_opHeight, TObjectProperty::_opCornerRadius}, eve);
}

// The minimum size is not worked out here; LayOut reads CornerRadius for that.
void TDgrButtonRound::SetCornerRadius(int32_t value) {
  CornerRadius = value;
  Redraw();
}

void TDgrButtonRound::SetTextAlign(TTextAlignment value) {
  TDgrCaptionButton::SetTextAlign(value);
  // The cell is given TextAlign as it stands after the base setter, not the argument, so the base
  // call has to come first.
  CopyCaptionAlignment(TextAlign, TTextAlignmentVertical::_tavNone, CaptionCell());
}

void TDgrButtonRound::SetTextAlignVertical(TTextAlignmentVertical value) {
  TDgrCaptionButton::SetTextAlignVertical(value);
  CopyCaptionAlignment(TTextAlignment::_taNone, TextAlignVertical, CaptionCell());
}

void TDgrButtonRound::SetWidth(double value) {
  TCustomDiagramBlock::SetWidth(value);
  Redraw();
}

void TDgrButtonRound::SetHeight(double value) {
  TCustomDiagramBlock::SetHeight(value);
  Redraw();
}

void TDgrButtonRound::LayOut() {
  CopyCaptionAlignment(TextAlign, TextAlignVertical, CaptionCell());
  // With a radius of 10 the corners need 24. A caption 30.4 wide needs 30 + 4 = 34, so MinWidth
  // becomes 34; one 12 high needs only 14, so MinHeight stays 24.
  const double corners = 2.0 * CornerRadius + 4;
  MinWidth = std::max(corners, std::nearbyint(GetCaptionWidth(*this)) + 4);
  MinHeight = std::max(corners, std::nearbyint(GetCaptionHeight(*this)) + 2);
  // The size passed is the current one, so growing is left to SetBounds; both minimums must be set
  // before this call.
  if (Width() < MinWidth || Height() < MinHeight) SetBounds(Left(), Top(), Width(), Height());
}

void TDgrButtonRound::Paint(TCanvas& canvas) {
  SelColor = Color;
  canvas.Save();
  canvas.SetPen(WidgetPen());
  canvas.SetBrush(WidgetBrush());
  canvas.RoundRect(BoundsRect(), 2.0 * CornerRadius, 2.0 * CornerRadius);
  // Only a caption in a corner is moved in: a radius of 8 takes 2 pixels off each side. A caption
  // at the left but vertically centred gets the full bounds.
  const double inset = CaptionAtEdge(TextAlign, TextAlignVertical) ? 0.25 * CornerRadius : 0;
  PaintCaption(*this, canvas, BoundsRect().adjusted(inset, inset, -inset, -inset));
  canvas.Restore();
}

void TDgrButtonRound::AssignOwn(const TLegacyWidgetValues& v) {
  AssignLegacyCaption(v);
  CornerRadius = v.CornerRadius;
}

const TClassInfo& TDgrButtonRound::ClassInfo() const {
  static const TClassInfo info(
      "TDgrButtonRound", nullptr,
      PublishedProps({"Tag",
                      "Left",
                      "Top",
                      "Width",
                      "Height",
                      "Gradient",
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
                      "CornerRadius",
                      "SystemFont",
                      SoundProps,
                      "Visible",
                      "Active",
                      "MaxLength",
                      "Opacity"},
                     [] {
                       // Runs once, when the static is initialised at the first call; later calls
                       // return the same object.
                       std::vector<TPropInfo> own = CaptionProps();
                       own.push_back(FieldProp("CornerRadius", &TDgrButtonRound::CornerRadius,
                                               std::optional<int32_t>(), PixelRange));
                       return own;
                     }()));
  return info;
}

}  // namespace vel::designer
