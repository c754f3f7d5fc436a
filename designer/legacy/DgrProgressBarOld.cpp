/*
 * Sets up, paints and exports the two old progress bars. In the first bar, Fraction turns Position
 * into a share from 0 to 1, and PaintStep uses that share for the fill, the segment gaps and the
 * caption it writes into the first text cell. The EVE bar works out its share from Value and Range
 * inside its own PaintStep and has no caption. Both LegacyValues start from the block's common
 * values and add the bar's own, and both ClassInfo build their property list once.
 */
#include "designer/legacy/DgrProgressBarOld.h"

#include <algorithm>
#include <cmath>

#include "designer/legacy/DgrButtonOld.h"
#include "designer/project/ProjectKinds.h"

namespace vel::designer {

TDgrProgressBarOld::TDgrProgressBarOld() {
  // The base constructor has already added a cell, so this is a second one; FirstCell() goes on
  // returning the base's.
  TextCells.push_back(std::make_unique<TTextCell>());
  SetLegacyCaptionDefaults(*this);
  SystemFont = true;
  FillGradient.Visible = true;
  FillGradient.StartColor = 0xFFFFFF;
  FillGradient.EndColor = 0x00FF00;
  BackColor = 0x808080;
  Color = 0xF0CAA6;
  Tag = 255;
  Shadow.Color = 0xE2E2E2;
  PressColorEnabled = true;
  // Copies Color, so it has to come after Color is set above.
  SelColor = Color;
  Shadow.VOffset = 1;
  Shadow.HOffset = 0;
  SetActiveFlag(true);
  LegacyRestrictions = {TLegacyRestriction::crNoRotation};
  MinWidth = 10;
  MinHeight = 10;
  Orientation = TProgressBarAlignment::_pbHorizontal;
  Position = 50;
  MinPos = 0;
  MaxPos = 100;
  Rounded = true;
  ShowPercentage = true;
  ShowPosition = true;
  Smooth = true;
  CornerRadius = 1;
  // Starts as "50"; the first PaintStep turns it into "50%", as ShowPosition and ShowPercentage
  // are both on.
  FirstCell().Text = std::to_string(Position);
  Static_ = false;
  TCustomDiagramBlock::SetBounds(Left(), Top(), 100, 12.5);
  StartChar = 32;
  EndChar = 127;
  const bool eve = IsEveProject();
  if (eve) SetLegacyEveTextDefaults(*this);
  // Comes after the EVE text defaults, so the alignment ends at this value whatever they set.
  TextAlign = TTextAlignment::_taNoAlignmentObject;
  ObjectPropertySet = TObjectProperties::FromWords(0xFFB900F7, 0x03C7DA07, 0x00000006, 0);
  // EVE projects get another property set and no gradient, so PaintStep fills with plain Color.
  if (eve) {
    ObjectPropertySet = TObjectProperties::FromWords(0xFFA100F7, 0x03C7DA07, 0x00000006, 0);
    FillGradient.Visible = false;
  }
}

// A reversed range works too: MinPos 100, MaxPos 0 and Position 25 give -75 / -100 = 0.75. A
// Position outside the range is clamped to an empty or a full bar.
double TDgrProgressBarOld::Fraction() const {
  if (MinPos == MaxPos) return 0;
  // Widening to double before subtracting keeps distant int32 limits from overflowing.
  const double f = (static_cast<double>(Position) - MinPos) / (static_cast<double>(MaxPos) - MinPos);
  return std::clamp(f, 0.0, 1.0);
}

// RoundRect takes the full size of the corner ellipse, hence twice the radius. Pen and brush are
// the caller's, so the same path serves for the filled track and the bare border.
void TDgrProgressBarOld::Outline(TCanvas& canvas) const {
  if (Rounded)
    canvas.RoundRect(BoundsRect(), 2.0 * CornerRadius, 2.0 * CornerRadius);
  else
    canvas.Rectangle(BoundsRect());
}

// Paints from back to front: track, fill, segment gaps, then the border once more, because fill
// and gaps may cover it.
void TDgrProgressBarOld::PaintStep(TCanvas& canvas) {
  const double f = Fraction();
  const double l = Left();
  const double t = Top();
  const double w = Width();
  const double h = Height();
  const double r = CornerRadius;
  TCanvasPen pen = Pen.CanvasPen();
  // A clear pen style is expressed as transparency 100, that is, opacity 0.
  pen.Transparency = Pen.Style == TPenStyle::psClear ? 100 : Transparency;
  canvas.SetPen(pen);
  if (Transparent)
    canvas.SetBrush({.Kind = TBrushKind::bkClear});
  else
    canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = BackColor, .Transparency = Transparency});
  Outline(canvas);

  // A rounded bar keeps the fill one radius away from both ends: width 100, radius 1 and f 0.5
  // give a fill 49 wide starting at l + 1, and f 1 ends it at l + 99.
  QRectF fill = Rounded ? QRectF(l + r, t, (w - 2 * r) * f, h) : QRectF(l, t, w * f, h);
  // The gradient needs a bar that is not Transparent. A transparent bar shows just the fill's edge
  // in the track pen; a plain one draws that edge in Color so it merges with the fill.
  if (!FillGradient.Visible || Transparent) {
    TCanvasPen fillPen = pen;
    if (Transparent) {
      canvas.SetBrush({.Kind = TBrushKind::bkClear});
    } else {
      canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = Color, .Transparency = Transparency});
      fillPen.Color = Color;
    }
    canvas.SetPen(fillPen);
    // Keeps the fill of a square bar clear of the top and bottom border by one pen width.
    if (!Rounded) fill.adjust(0, Pen.Width, 0, -Pen.Width);
  } else {
    canvas.SetBrush(FillGradient.Brush(Transparency));
  }
  // At 0 the rectangle would have no width, but its pen could still leave a line.
  if (f > 0) canvas.Rectangle(fill);
  if (!Smooth) PaintSegments(canvas, f);

  // PaintSegments and the plain fill change the pen, so it is set again; the clear brush keeps the
  // border from painting over the fill.
  canvas.SetPen(pen);
  canvas.SetBrush({.Kind = TBrushKind::bkClear});
  Outline(canvas);

  // The caption is rewritten on each paint, and is empty without ShowPosition. The percentage
  // comes from the clamped fraction, the number does not: Position 150 in 0..100 gives "100%" or
  // "150".
  std::string& caption = FirstCell().Text;
  caption.clear();
  if (ShowPosition)
    caption = ShowPercentage ? std::to_string(std::lrint(f * 100)) + "%" : std::to_string(Position);
}

// Cuts the fill into blocks by drawing gaps one unit wide in BackColor over it. On a square bar
// 100 wide at f 0.5 the gaps start at 6, 13 and so on up to 48; the next, 55, lies past the filled
// 50.
void TDgrProgressBarOld::PaintSegments(TCanvas& canvas, double f) const {
  TCanvasPen pen = Pen.CanvasPen();
  pen.Width = 1;
  pen.Color = BackColor;
  pen.Transparency = Pen.Style == TPenStyle::psClear ? 100 : Transparency;
  canvas.SetPen(pen);
  canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = BackColor, .Transparency = Transparency});
  constexpr double segment = 6;
  const double o = Rounded ? CornerRadius : 0;
  // A rounded bar's first block is 5 wide, counted from the start of the fill; later blocks are 6.
  double x = Rounded ? CornerRadius + segment - 1 : segment;
  const double n = static_cast<double>(std::lround(Rounded ? Width() - 2.0 * CornerRadius : Width()));
  const double filled = n * f;
  while (x - o < static_cast<double>(std::lround(filled))) {
    // The last gap is cut off at the end of the fill: with 48.6 filled, the gap at 48 ends at 48.6
    // instead of 49.
    const double right = x - o + 1 < filled ? Left() + x + 1 : Left() + o + filled;
    canvas.Rectangle(QRectF(QPointF(Left() + x, Top()), QPointF(right, Top() + Height())));
    x += segment + 1;
  }
}

// CornerRadius and the caption text are already in the block's values.
TLegacyWidgetValues TDgrProgressBarOld::LegacyValues() const {
  TLegacyWidgetValues v = TLegacyBlock::LegacyValues();
  v.Control.BackColor = BackColor;
  v.Control.Rounded = Rounded;
  v.Control.MinPos = MinPos;
  v.Control.MaxPos = MaxPos;
  v.Control.Position = Position;
  v.Control.Smooth = Smooth;
  v.Control.ShowPercentage = ShowPercentage;
  v.Control.ShowPosition = ShowPosition;
  return v;
}

const TClassInfo& TDgrProgressBarOld::ClassInfo() const {
  using TP = TDgrProgressBarOld;
  // Names unknown to the shared list, such as Position, need an entry in the last argument;
  // without one LegacyProps throws when the list is first built.
  static const TClassInfo info(
      "TDgrProgressBarOld", nullptr,
      LegacyProps(TLegacyBase::lbFlowchartBlock,
                  JoinNames({LegacyCommonNames(),
                             {"StartChar", "EndChar", "TextAlign", "Position", "Orientation", "MinPos", "MaxPos",
                              "BackColor", "Rounded", "CornerRadius", "ShowPercentage", "ShowPosition", "Smooth",
                              "SystemFont"}}),
                  {FieldProp("Position", &TP::Position),
                   FieldProp("Orientation", &TP::Orientation, std::optional<TProgressBarAlignment>(),
                             ProgressBarAlignmentConv()),
                   FieldProp("MinPos", &TP::MinPos), FieldProp("MaxPos", &TP::MaxPos),
                   FieldProp("BackColor", &TP::BackColor, std::optional<TColor>(), TColorConv{}),
                   FieldProp("Rounded", &TP::Rounded), FieldProp("ShowPercentage", &TP::ShowPercentage),
                   FieldProp("ShowPosition", &TP::ShowPosition), FieldProp("Smooth", &TP::Smooth)}));
  return info;
}

TDgrEveProgressBarOld::TDgrEveProgressBarOld() {
  Color = 0x472901;
  BackColor = 0xD17802;
  Tag = 255;
  Shape = TBlockShape::bsNoShape;
  SelColor = Color;
  Shadow.VOffset = 1;
  SetActiveFlag(true);
  LegacyRestrictions = {TLegacyRestriction::crNoRotation};
  Static_ = false;
  Pen.Color = 0x000000;
  TCustomDiagramBlock::SetBounds(Left(), Top(), 100, 8);
  Range = 100;
  MinHeight = 2;
  // Holds until the first paint, which replaces it with the rounded height.
  MinWidth = 15;
  Value = 0;
  Flat = false;
  ObjectPropertySet = TObjectProperties::FromWords(0x80000037, 0x03C00000, 0x08000006, 0);
}

void TDgrEveProgressBarOld::PaintStep(TCanvas& canvas) {
  const QRectF r = BoundsRect();
  const double h = r.height();
  // The ends are half circles as wide as the height together, so the minimum width follows the
  // height on each paint.
  MinWidth = std::round(h);
  EveCanvasSetUp(canvas, false);
  const auto track = [&](TColor color, const QRectF& rect) {
    canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = color, .Transparency = Transparency});
    canvas.RoundRect(rect, h, h);
  };
  // The black copy reaches half a unit further up and left, the white one half a unit down and
  // right. The track drawn next covers the rest, leaving two thin rims.
  if (!Flat) {
    track(0x000000, r.adjusted(-0.5, -0.5, 0, 0));
    track(0xFFFFFF, r.adjusted(0, 0, 0.5, 0.5));
  }
  track(BackColor, r);
  // Leaves before the division below.
  if (Range == 0) return;
  const double a = Value / Range * r.width();
  canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = Color, .Transparency = Transparency});
  // A fill no longer than the height is a dot of fixed size, so even Value 0 shows one. A longer
  // fill gets half a height extra while there is room: at width 100 and height 8, Value 25 of 100
  // ends at 25 + 4 - 0.5 = 28.5, and Value 100 at 99.5.
  if (a <= h)
    canvas.Ellipse(QRectF(QPointF(r.left() + 1, r.top() + 1), QPointF(r.left() + h - 1, r.bottom() - 1)));
  else
    canvas.RoundRect(QRectF(QPointF(r.left() + 1, r.top() + 0.5),
                            QPointF(r.left() + a + (a + h / 2 < r.width() ? h / 2 : 0) - 0.5, r.bottom() - 0.5)),
                     h, h);
}

TLegacyWidgetValues TDgrEveProgressBarOld::LegacyValues() const {
  TLegacyWidgetValues v = TLegacyBlock::LegacyValues();
  v.Control.BackColor = BackColor;
  v.Eve.Value = Value;
  v.Eve.Range = Range;
  return v;
}

const TClassInfo& TDgrEveProgressBarOld::ClassInfo() const {
  using TE = TDgrEveProgressBarOld;
  // The plain block brings few properties of its own, so Width, Height and the rest are named
  // here.
  static const TClassInfo info(
      "TDgrEveProgressBarOld", nullptr,
      LegacyProps(TLegacyBase::lbCustomDiagramBlock,
                  JoinNames({{"Brush"},
                             LegacyEveBlockNames(),
                             {"Hint", "Width", "Height", "GradientBackup", "Static_", "Flat", "Value", "Range",
                              "PressColorEnabled", "ColorTo", "PressColor", "PressColorTo", "BackColor"}}),
                  {FieldProp("Value", &TE::Value), FieldProp("Range", &TE::Range),
                   FieldProp("BackColor", &TE::BackColor, std::optional<TColor>(), TColorConv{})}));
  return info;
}

}  // namespace vel::designer
