/*
 * Sizes and draws a still image of a spinner in one of four styles. LayOut takes the display
 * height from the active board, and ScaledSize turns it into a base side b from which both LayOut
 * and Paint derive their measures. The two methods repeat the same fractions of b, so a change to
 * a style's geometry has to be made in both. Style and scale changes are announced through
 * Changed.
 */
#include "designer/widgets/DgrEveSpinner.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "designer/componenttext/PropertyTable.h"
#include "designer/hardware/Board.h"
#include "designer/project/ProjectKinds.h"
#include "designer/widgets/BlockProps.h"
#include "designer/widgets/EveLook.h"
#include "designer/widgets/EveRoundWidget.h"

namespace vel::designer {
namespace {

// Text forms of the styles, handed to TEnumConv in ClassInfo. The views point at string literals,
// which live as long as the program.
const std::vector<std::string_view> SpinnerStyleNames{"_ssCircleDots", "_ssLineDots", "_ssRotatingClock",
                                                      "_ssOrbitingDots"};
const std::vector<std::string_view> SpinnerScaleNames{"_scNone", "_scHalf_Screen", "_scFull_Screen"};

}  // namespace

using enum TObjectProperty;

TDgrEveSpinner::TDgrEveSpinner() {
  Shape = TBlockShape::bsNoShape;
  Color = 0xD17802;
  Pen.Style = TPenStyle::psClear;
  Pen.Width = 0;
  Restrictions.Include(TRestriction::crNoResize);
  Restrictions.Include(TRestriction::crKeepRatio);
  for (int h = 0; h <= static_cast<int>(TBlockHandle::bhRotation); ++h)
    HiddenHandles.Include(static_cast<TBlockHandle>(h));
  SetStyle(TSpinnerStyle::_ssCircleDots);
  // Width and height are left out of this set, as LayOut computes them from style and scale.
  ObjectProperties =
      ObjectPropertiesOf({_opName, _opLeft, _opTop, _opColor, _opSpinnerStyle, _opSpinnerScale, _opEnabled});
}

void TDgrEveSpinner::Assign(const IQnLegacyWidget& source) {
  if (source.LegacyClassName() != "TDgrEveSpinnerOld")
    throw TAssignError("Cannot assign a " + source.LegacyClassName() + " to a TDgrEveSpinner");
  const TLegacyWidgetValues v = source.LegacyValues();
  SetName(v.Name);
  SetBounds(v.Left, v.Top, v.Width, v.Height);
  Tag = v.Tag;
  Color = v.Color;
  Transparent = v.Transparent;
  Transparency = v.Transparency;
  Pen.Color = v.PenColor;
  Pen.Width = v.PenWidth;
  Pen.Style = v.PenStyle;
  Enabled = v.Eve.Enabled;
  // Style and scale are written directly rather than through their setters, so Changed runs once,
  // after the last value is in place.
  FStyle = v.Eve.SpinnerStyle;
  FScale = v.Eve.SpinnerScale;
  Hint = v.Hint;
  Changed();
}

// With a display height of 480 the side is 120 for _scNone, 240 for half and 480 for full.
// DispHeight is a double, so 270 gives 67.5 without truncation. While DispHeight is still 0 the
// side is 0.
double TDgrEveSpinner::ScaledSize() const {
  switch (FScale) {
    case TSpinnerScale::_scHalf_Screen:
      return DispHeight / 2;
    case TSpinnerScale::_scFull_Screen:
      return DispHeight;
    case TSpinnerScale::_scNone:
      break;
  }
  return DispHeight / 4;
}

// Changes no bounds itself; the size for the new style is set by LayOut.
void TDgrEveSpinner::SetStyle(TSpinnerStyle value) {
  FStyle = value;
  Changed();
}

void TDgrEveSpinner::SetScale(TSpinnerScale value) {
  FScale = value;
  Changed();
}

void TDgrEveSpinner::SetColor(TColor value) {
  Color = value;
  SelColor = value;
}

void TDgrEveSpinner::LayOut() {
  // Must come before ScaledSize, which reads DispHeight. With no active board the last height
  // stays in use.
  if (const TBoard* board = ActiveDesignerBoard()) DispHeight = board->Height;
  const double b = ScaledSize();
  double width = b;
  double height = b;
  if (FStyle == TSpinnerStyle::_ssLineDots) {
    height = b / 4;
    // Four steps between dots plus one dot: with b at 120 the height is 30 and the width 4 * 33 +
    // 30 = 162.
    width = 4 * (11 * b / 40) + height;
  } else if (FStyle == TSpinnerStyle::_ssOrbitingDots) {
    height = 2 * 187 * b / 1280;
    // One disc plus the distance between the two: with b at 120 that is 35.0625 + 42 = 77.0625.
    width = height + 2 * 7 * b / 40;
  }
  TCustomDiagramBlock::SetWidth(width);
  TCustomDiagramBlock::SetHeight(height);
}

void TDgrEveSpinner::Paint(TCanvas& canvas) {
  // Leaves before Save, so the canvas state stays balanced.
  if (!Visible) return;
  const double b = ScaledSize();
  const double l = Left();
  const double t = Top();
  // Transparency runs from 0, opaque, to 100, invisible. A spinner at 0 gets faint dots at 70;
  // from 30 upwards the cap makes them vanish.
  const int32_t faint = std::min(Transparency + 70, 100);
  const auto fill = [&](TColor color, int32_t transparency) {
    canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = color, .Transparency = transparency});
  };
  canvas.Save();
  canvas.SetPen({.Color = Pen.Color,
                 .Width = Pen.Width,
                 .Style = Pen.Style,
                 .Transparency = Pen.Style == TPenStyle::psClear ? 100 : Transparency});
  switch (FStyle) {
    case TSpinnerStyle::_ssCircleDots: {
      const QPointF c = BoundsRect().center();
      for (int i = 0; i < 8; ++i) {
        const double a = 45.0 * i * std::numbers::pi / 180;
        // Angle 0 is at the top and the dots go clockwise, 45 degrees apart. Centres lie 3b/8 from
        // the middle and radii are b/8, so the outer edges just reach b/2, the edge of the block.
        const QPointF p(c.x() + 3 * b / 8 * std::sin(a), c.y() - 3 * b / 8 * std::cos(a));
        // The dot straight to the left is the bright one.
        fill(Color, i == 6 ? 0 : faint);
        canvas.Ellipse(EveBox(p.x() - b / 8, p.y() - b / 8, p.x() + b / 8, p.y() + b / 8));
      }
      break;
    }
    case TSpinnerStyle::_ssLineDots: {
      const double h = b / 4;
      // The same step as in LayOut, so the fifth dot ends exactly at the block's right edge.
      const double d = 11 * b / 40;
      fill(Color, Transparency);
      canvas.Ellipse(EveBox(l, t, l + h, t + h));
      fill(Color, faint);
      for (int k = 1; k <= 4; ++k) canvas.Ellipse(EveBox(l + k * d, t, l + k * d + h, t + h));
      break;
    }
    case TSpinnerStyle::_ssRotatingClock: {
      fill(Color, faint);
      canvas.Ellipse(EveBox(l, t, l + b, t + b));
      fill(Color, 0);
      canvas.Ellipse(EveBox(l + b / 2 - 1, t + b / 2 - 1, l + b / 2 + 1, t + b / 2 + 1));
      canvas.Ellipse(EveBox(l + b / 2 - 0.5, t + b - 4.5, l + b / 2 + 0.5, t + b - 3.5));
      // Replaces the pen set above, so the hand takes the spinner's colour. With a width of 120 it
      // is 60 * 0.0703125 = 4.21875 thick.
      canvas.SetPen({.Color = Color, .Width = Width() / 2 * 0.0703125, .Transparency = 0});
      canvas.Line({l + b / 2, t + b / 2}, {l + b / 2, t + b - 4});
      break;
    }
    case TSpinnerStyle::_ssOrbitingDots: {
      const double h = 2 * 187 * b / 1280;
      const double f = 2 * 7 * b / 40;
      fill(0x000000, 0);
      canvas.Ellipse(EveBox(l, t, l + h, t + h));
      canvas.Ellipse(EveBox(l + f, t, l + h + f, t + h));
      const double d = 2 * 11 * b / 80;
      // Centres the coloured dot on its black disc: with b at 120, (35.0625 - 33) / 2 leaves a
      // black rim of 1.03125. The discs must be drawn first or they would cover the dots.
      const double v = (h - d) / 2;
      fill(Color, 0);
      canvas.Ellipse(EveBox(l + v, t + v, l + v + d, t + v + d));
      canvas.Ellipse(EveBox(l + f + v, t + v, l + f + v + d, t + v + d));
      break;
    }
  }
  canvas.Restore();
}

const TClassInfo& TDgrEveSpinner::ClassInfo() const {
  using TS = TDgrEveSpinner;
  // Style and Scale are set through their setters, so setting them as properties also calls
  // Changed; the FieldProp entries are tied straight to their members.
  static const TClassInfo info(
      "TDgrEveSpinner", nullptr,
      {FieldProp("Tag", &TS::Tag, std::optional<int32_t>(0)),
       BlockProp("Left"),
       BlockProp("Top"),
       BlockProp("Width"),
       BlockProp("Height"),
       AccessorProp<TS, TSpinnerStyle>(
           "Style", [](const TS& s) { return s.FStyle; }, [](TS& s, TSpinnerStyle v) { s.SetStyle(v); },
           std::nullopt, TEnumConv<TSpinnerStyle>{SpinnerStyleNames}),
       AccessorProp<TS, TSpinnerScale>(
           "Scale", [](const TS& s) { return s.FScale; }, [](TS& s, TSpinnerScale v) { s.SetScale(v); },
           std::nullopt, TEnumConv<TSpinnerScale>{SpinnerScaleNames}),
       FieldProp("Enabled", &TS::Enabled),
       BlockProp("Color"),
       BlockProp("SelColor"),
       BlockProp("Pen"),
       BlockProp("MinWidth"),
       BlockProp("MinHeight"),
       FieldProp("Visible", &TS::Visible),
       BlockProp("Layer"),
       BlockProp("LayerName"),
       BlockProp("Hint"),
       BlockProp("Transparency"),
       BlockProp("Transparent"),
       FieldProp("DispWidth", &TS::DispWidth),
       FieldProp("DispHeight", &TS::DispHeight)});
  return info;
}

}  // namespace vel::designer
