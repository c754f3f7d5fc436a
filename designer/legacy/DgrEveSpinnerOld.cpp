/*
 * Draws a busy spinner in four styles and an on/off toggle, and publishes their properties. The
 * spinner takes its size from the display height, and painting writes that size back to its
 * bounds, so its width and height are up to date only after a PaintStep. The toggle works the
 * other way round: its bounds are given, and its knob and caption are placed from them. State puts
 * the knob at one end and the caption in the space left over, so KnobRect and CaptionRect have to
 * change together.
 */
#include "designer/legacy/DgrEveSpinnerOld.h"

#include <algorithm>
#include <cmath>

#include "designer/legacy/DgrButtonOld.h"
#include "designer/widgets/CaptionText.h"
#include "designer/widgets/EveLook.h"

namespace vel::designer {
namespace {

// The faint dots: 70 more transparent, at most invisible.
int32_t FaintTransparency(int32_t transparency) {
  // A transparency of 0 becomes 70 and 20 becomes 90, while 50 would give 120 and is held at 100.
  return std::min(transparency + 70, 100);
}

}  // namespace

TDgrEveSpinnerOld::TDgrEveSpinnerOld() {
  Shape = TBlockShape::bsNoShape;
  LegacyRestrictions = {TLegacyRestriction::crNoResize, TLegacyRestriction::crNoRotation,
                        TLegacyRestriction::crKeepRatio};
  Shadow.VOffset = 1;
  SetActiveFlag(true);
  Transparent = true;
  Pen.Style = TPenStyle::psClear;
  Pen.Width = 0;
  Scale = TSpinnerScale::_scNone;
  Style = TSpinnerStyle::_ssCircleDots;
  Color = 0xD17802;
  ObjectPropertySet = TObjectProperties::FromWords(0x00000003, 0x00000801, 0x00006000, 0);
  for (int i = 0; i <= static_cast<int>(TBlockHandle::bhRotation); ++i)
    HiddenHandles.Include(static_cast<TBlockHandle>(i));
}

// A DispHeight of 272 gives 272 for the full screen, 136 for half and 68 for no scale. The last
// return also serves any value outside the enum.
double TDgrEveSpinnerOld::SpinnerSize() const {
  switch (Scale) {
    case TSpinnerScale::_scHalf_Screen:
      return DispHeight / 2;
    case TSpinnerScale::_scFull_Screen:
      return DispHeight;
    case TSpinnerScale::_scNone:
      break;
  }
  return DispHeight / 4;
}

void TDgrEveSpinnerOld::PaintStep(TCanvas& canvas) {
  const double s = SpinnerSize();
  // Starts each paint from a square, because two of the styles below change the bounds and would
  // otherwise leave their shape behind when the style changes.
  TCustomDiagramBlock::SetBounds(Left(), Top(), s, s);
  EveCanvasSetUp(canvas, true);
  const double l = Left();
  const double t = Top();
  const auto brush = [&](int32_t transparency, TColor color) {
    canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = color, .Transparency = transparency});
  };
  const int32_t faint = FaintTransparency(Transparency);
  switch (Style) {
    case TSpinnerStyle::_ssCircleDots: {
      const QPointF centre = BoundsRect().center();
      // For a size of 80 the dots have radius 10 and lie 30 from the centre, so they just touch
      // the edges of the square.
      const double r = s / 8;
      for (int k = 0; k < 8; ++k) {
        const QPointF at = EvePointAt(centre, 3 * s / 8, 45.0 * k);
        // The dot at 270 degrees, on the left, stands out: it is opaque whatever the block's
        // Transparency, and the other seven are faint.
        brush(k == 6 ? 0 : faint, Color);
        canvas.Ellipse(EveBox(at.x() - r, at.y() - r, at.x() + r, at.y() + r));
      }
      break;
    }
    case TSpinnerStyle::_ssLineDots: {
      // For a size of 80 the dots are 20 wide and 22 apart, which leaves gaps of 2. The block
      // becomes 20 high and 4 * 22 + 20 = 108 wide, just enclosing the five dots.
      const double h = s / 4;
      const double p = 11 * s / 40;
      TCustomDiagramBlock::SetHeight(h);
      brush(Transparency, Color);
      canvas.Ellipse(EveBox(l, t, l + h, t + h));
      brush(faint, Color);
      for (int k = 1; k <= 4; ++k) canvas.Ellipse(EveBox(l + k * p, t, l + k * p + h, t + h));
      TCustomDiagramBlock::SetWidth(4 * p + h);
      break;
    }
    case TSpinnerStyle::_ssRotatingClock: {
      brush(faint, Color);
      canvas.Ellipse(EveBox(l, t, l + s, t + s));
      brush(0, Color);
      // The hand points straight down from the middle and stops 4 above the lower edge, with a
      // small dot at both ends. Its width is taken from half the block's width: 40 * 0.0703125 =
      // 2.8125 for a size of 80.
      const double cx = l + s / 2;
      canvas.Ellipse(EveBox(cx - 1, t + s / 2 - 1, cx + 1, t + s / 2 + 1));
      canvas.Ellipse(EveBox(cx - 0.5, t + s - 4 - 0.5, cx + 0.5, t + s - 4 + 0.5));
      canvas.SetPen(
          {.Color = Color, .Width = Width() / 2 * 0.0703125, .Style = TPenStyle::psSolid, .Transparency = 0});
      canvas.Line(QPointF(cx, t + s / 2), QPointF(cx, t + s - 4));
      break;
    }
    case TSpinnerStyle::_ssOrbitingDots: {
      // c is the diameter of a disc and d the distance between the two. A size of 80 gives 23.375
      // and 28, so the block shrinks to 51.375 by 23.375.
      const double c = 187 * s / 1280 * 2;
      const double d = 7 * s / 40 * 2;
      TCustomDiagramBlock::SetBounds(l, t, c + d, c);
      brush(0, 0x000000);
      canvas.Ellipse(EveBox(l, t, l + c, t + c));
      canvas.Ellipse(EveBox(l + d, t, l + c + d, t + c));
      // The coloured discs are 22 wide at that size and are inset by 0.6875, so the black ones
      // beneath show as thin rings. All four are opaque, whatever the Transparency.
      const double b = 11 * s / 80 * 2;
      const double m = (c - b) / 2;
      brush(0, Color);
      canvas.Ellipse(EveBox(l + m, t + m, l + m + b, t + m + b));
      canvas.Ellipse(EveBox(l + d + m, t + m, l + d + m + b, t + m + b));
      break;
    }
  }
}

TLegacyWidgetValues TDgrEveSpinnerOld::LegacyValues() const {
  TLegacyWidgetValues v = TLegacyBlock::LegacyValues();
  v.Eve.Enabled = Enabled;
  v.Eve.SpinnerStyle = Style;
  v.Eve.SpinnerScale = Scale;
  return v;
}

const TClassInfo& TDgrEveSpinnerOld::ClassInfo() const {
  using TS = TDgrEveSpinnerOld;
  // The published style and scale names have underscores that the enumerators partly lack, so they
  // are spelled out here. Unlike the toggle, the spinner lists no event or sound names.
  static const TClassInfo info(
      "TDgrEveSpinnerOld", nullptr,
      LegacyProps(TLegacyBase::lbCustomDiagramBlock,
                  {"Width",   "Height",   "Style",     "Scale",        "Enabled",  "Brush",     "SelBrush",
                   "Color",   "SelColor", "Pen",       "Restrictions", "MinWidth", "MinHeight", "Cursor",
                   "Visible", "Layer",    "LayerName", "ShowHint",     "Hint",     "DispWidth", "DispHeight"},
                  {FieldProp("Style", &TS::Style, std::optional<TSpinnerStyle>(),
                             TEnumConv<TSpinnerStyle>{{"_ssCircle_Dots", "_ssLine_Dots", "_ssRotating_Clock",
                                                       "_ssOrbiting_Dots"}}),
                   FieldProp("Scale", &TS::Scale, std::optional<TSpinnerScale>(),
                             TEnumConv<TSpinnerScale>{{"_scNone", "_scHalf_Screen", "_scFull_Screen"}}),
                   FieldProp("Enabled", &TS::Enabled), FieldProp("DispWidth", &TS::DispWidth),
                   FieldProp("DispHeight", &TS::DispHeight)}));
  return info;
}

TDgrEveToggleOld::TDgrEveToggleOld() {
  // The cell's font is copied before its colour turns white, so Font keeps the colour the cell had
  // at first.
  TTextCell& cell = FirstCell();
  Font.Name = cell.Font.Name;
  Font.Size = cell.Font.Size;
  Font.Color = cell.Font.Color;
  Font.Style = cell.Font.Style;
  cell.Font.Color = 0xFFFFFF;
  TextAlign = TTextAlignment::_taCenter;
  StateOffCaption = "Off";
  StateOnCaption = "On";
  BackColor = 0xD17802;
  Color = 0xFFFFFF;
  Shadow.Color = 0xFEC67A;
  Tag = 255;
  FillGradient.Visible = false;
  FillGradient.StartColor = 0xFFFFFF;
  FillGradient.EndColor = 0xC0C0C0;
  SetLegacyEveTextDefaults(*this);
  PressColorEnabled = true;
  SelColor = Color;
  Shape = TBlockShape::bsRectangle;
  LegacyRestrictions = {TLegacyRestriction::crNoRotation};
  SetActiveFlag(true);
  State = false;
  TCustomDiagramBlock::SetBounds(Left(), Top(), 50, 15);
  Shadow.HOffset = 0;
  Shadow.VOffset = 1;
  MinWidth = 10;
  MinHeight = 10;
  for (int i = 0; i <= static_cast<int>(TBlockHandle::bhRotation); ++i)
    HiddenHandles.Include(static_cast<TBlockHandle>(i));
  // Has to follow the loop that hides all handles. Only the two sides come back, so the handles
  // offer a change of width but not of height.
  HiddenHandles.Exclude(TBlockHandle::bhRight);
  HiddenHandles.Exclude(TBlockHandle::bhLeft);
  TextAlign = TTextAlignment::_taNoAlignmentObject;
  SetEveSounds();
  ObjectPropertySet = TObjectProperties::FromWords(0x9FF8070B, 0x07930806, 0x14000000, 0);
}

// The knob is as wide as the block is high. For the default 50 by 15 at the origin it spans 1 to
// 14 when off and 35.5 to 49.5 when on, so it is one unit larger when on.
QRectF TDgrEveToggleOld::KnobRect() const {
  const double l = Left();
  const double t = Top();
  const double r = l + Width();
  const double b = t + Height();
  const double h = Height();
  return State ? EveBox(r - h + 0.5, t + 0.5, r - 0.5, b - 0.5) : EveBox(l + 1, t + 1, l + h - 1, b - 1);
}

QRectF TDgrEveToggleOld::CaptionRect() const {
  const double l = Left();
  const double t = Top();
  const double h = Height();
  return State ? EveBox(l + 0.5, t, l + Width() - h, t + h)
               : EveBox(l + h + 0.5, t + 0.5, l + Width() - 0.5, t + h - 0.5);
}

void TDgrEveToggleOld::PaintStep(TCanvas& canvas) {
  EveCanvasSetUp(canvas, false);
  const QRectF r = BoundsRect();
  const double h = r.height();
  const auto fill = [&](TColor color) {
    canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = color, .Transparency = Transparency});
  };
  // The track's rim is drawn as two shifted copies under the track, dark at the upper left and
  // light at the lower right.
  if (!Flat) {
    fill(0x000000);
    canvas.RoundRect(r.adjusted(-0.5, -0.5, 0, 0), h, h);
    fill(0xFFFFFF);
    canvas.RoundRect(r.adjusted(0, 0, 0.5, 0.5), h, h);
  }
  fill(BackColor);
  canvas.RoundRect(r, h, h);
  if (!Flat) {
    const double l = r.left();
    const double t = r.top();
    const double b = r.bottom();
    const double right = r.right();
    // The knob's rim is the reverse of the track's, light at the upper left and dark at the lower
    // right. It must be drawn after the track and before the knob, which covers its middle.
    fill(0xFFFFFF);
    canvas.Ellipse(State ? EveBox(right - h, t, right - 0.5, b - 0.5)
                         : EveBox(l + 0.5, t + 0.5, l + h - 0.5, b - 0.5));
    fill(0x000000);
    canvas.Ellipse(State ? EveBox(right - h + 0.5, t + 0.5, right, b) : EveBox(l + 1, t + 1, l + h - 0.5, b));
  }
  fill(Color);
  canvas.Ellipse(KnobRect());
}

void TDgrEveToggleOld::TextStep(TCanvas& canvas) {
  const TCanvasFont font = FirstCell().Font.CanvasFont();
  // The drawing mode depends on whether the font is TrueType, so it is chosen before the text is
  // painted.
  SetDrawsWithGdiPlus(CaptionMeasurer().IsTrueTypeFont(font));
  if (!StateCaption().empty())
    PaintCellText(*this, canvas, CaptionRect(), StateCaption(), font, THorzAlign::taCenter,
                  TVertAlign::vaCenter, false);
  // Restored even when there is no caption to paint, so the choice made for this font does not
  // stay in force. An early return above would skip it.
  SetDrawsWithGdiPlus(true);
}

TLegacyEveTextValues TDgrEveToggleOld::LegacyEveTextValues() const {
  // Reads the cell list directly and falls back to an empty text, because front() on an empty list
  // is undefined.
  TLegacyEveTextValues v = EveTextValues(TextCells.empty() ? std::string() : TextCells.front()->Text);
  v.State = State;
  v.StateOffCaption = StateOffCaption;
  v.StateOnCaption = StateOnCaption;
  v.BackColor = BackColor;
  return v;
}

const TClassInfo& TDgrEveToggleOld::ClassInfo() const {
  using TT = TDgrEveToggleOld;
  static const TClassInfo info(
      "TDgrEveToggleOld", nullptr,
      LegacyProps(TLegacyBase::lbCustomDiagramBlock,
                  JoinNames({{"Width", "Height"},
                             LegacyEveBlockNames(),
                             {"TextCells", "Hint", "Flat", "GradientBackup", "SystemFont", "TextAlign",
                              "StartChar", "EndChar", "BackColor", "State"},
                             LegacyEventNames(),
                             LegacySoundNames(),
                             {"StateOffCaption", "StateOnCaption", "ColorTo", "PressColor", "PressColorTo",
                              "PressColorEnabled"}}),
                  {FieldProp("BackColor", &TT::BackColor, std::optional<TColor>(), TColorConv{}),
                   FieldProp("State", &TT::State), FieldProp("StateOffCaption", &TT::StateOffCaption),
                   FieldProp("StateOnCaption", &TT::StateOnCaption)}));
  return info;
}

}  // namespace vel::designer
