/*
 * Builds, measures, paints and hit-tests a round push button with a caption. LayOut works out one
 * minimum from the caption and uses it for both sides, so growing keeps the block square. Paint
 * draws the ellipse first and the caption over it, moved inwards when it is aligned to a corner.
 * The radius is half the width and is not stored. CaptionAtEdge also serves the rounded
 * rectangular button.
 */
#include "designer/widgets/DgrCircleButton.h"

#include <cmath>

#include "designer/project/ProjectKinds.h"
#include "designer/widgets/CaptionText.h"
#include "designer/widgets/DgrCircle.h"
#include "designer/widgets/TextWidgetProps.h"

namespace vel::designer {

// Both axes must be off centre: left with top is true, while left with middle or centre with top
// is false. Only the corners of the bounds are cut away by a round shape.
bool CaptionAtEdge(TTextAlignment horz, TTextAlignmentVertical vert) {
  return (horz == TTextAlignment::_taLeft || horz == TTextAlignment::_taRight) &&
         (vert == TTextAlignmentVertical::_tavTop || vert == TTextAlignmentVertical::_tavBottom);
}

TDgrCircleButton::TDgrCircleButton() {
  Restrictions.Include(TRestriction::crKeepRatio);
  SetBounds(Left(), Top(), 50, 50);
  Shadow.HOffset = 0;
  // Resized at the corners only.
  for (TBlockHandle h :
       {TBlockHandle::bhTop, TBlockHandle::bhRight, TBlockHandle::bhBottom, TBlockHandle::bhLeft})
    HiddenHandles.Include(h);
  const bool eve = IsEveProject();
  if (eve) {
    // The widget's font and the caption cell's font are separate objects, so the name is set in
    // both.
    Font.Name = "Roboto";
    CaptionCell().Font.Name = "Roboto";
    CaptionCell().Font.Size = 10;
    FillGradient.Visible = false;
    SetEveSoundDefaults();
  }
  // Asks for a radius row where the rounded rectangular button asks for width, height and corner
  // radius.
  ObjectProperties = RoundButtonRows({TObjectProperty::_opRadius}, eve);
}

void TDgrCircleButton::SetRadius(double value) {
  SetWidth(2 * value);
  SetHeight(2 * value);
}

void TDgrCircleButton::LayOut() {
  CopyCaptionAlignment(TextAlign, TextAlignVertical, CaptionCell());
  // The caption is measured along one direction only, its height standing in for the width when
  // the text is vertical. nearbyint rounds halves to even by default, so 30.5 gives 30.
  MinWidth = std::nearbyint(VerticalText() ? GetCaptionHeight(*this) : GetCaptionWidth(*this));
  MinHeight = MinWidth;
  // The test includes equality. In a button 50 wide, a caption of 48 changes nothing, while one of
  // 50 makes the block 54 by 54. Only the width is compared, as both sides are meant to be equal.
  if (MinWidth >= Width()) SetBounds(Left(), Top(), MinWidth + 4, MinWidth + 4);
}

void TDgrCircleButton::Paint(TCanvas& canvas) {
  SelColor = Color;
  canvas.Save();
  canvas.SetPen(WidgetPen());
  canvas.SetBrush(WidgetBrush());
  canvas.Ellipse(BoundsRect());
  // At a width of 50 the inset is 7.5. The corner of the caption area is then 17.5 from the centre
  // on each axis, about 24.7 in a straight line, and so just inside the circle's radius of 25.
  const double inset = CaptionAtEdge(TextAlign, TextAlignVertical) ? 0.3 * Width() / 2 : 0;
  PaintCaption(*this, canvas, BoundsRect().adjusted(inset, inset, -inset, -inset));
  canvas.Restore();
}

// Tests the same ellipse that Paint draws, so a click in a corner of the block, outside the
// circle, misses.
bool TDgrCircleButton::HitTest(QPointF p) const {
  return EllipseContains(BoundsRect(), p);
}

const TClassInfo& TDgrCircleButton::ClassInfo() const {
  using TC = TDgrCircleButton;
  static const TClassInfo info("TDgrCircleButton", nullptr,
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
                                               "Radius",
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
                                               "Visible",
                                               "Active",
                                               "MaxLength",
                                               "Opacity"},
                                              [] {
                                                std::vector<TPropInfo> own = CaptionProps();
                                                // Passes the value on without comparing it with the
                                                // present radius, so the height is set along with
                                                // the width even when the radius already agrees.
                                                own.push_back(AccessorProp<TC, double>(
                                                    "Radius", [](const TC& c) { return c.Radius(); },
                                                    [](TC& c, double v) { c.SetRadius(v); }));
                                                return own;
                                              }()));
  return info;
}

}  // namespace vel::designer
