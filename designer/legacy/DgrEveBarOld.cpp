/*
 * Paints the two EVE bars and holds the arithmetic that turns Value and Range into places along
 * them. Both painters work on a horizontal bar handed to a lambda by PaintEveBarTurned, so the
 * drawing code has no vertical case. They share PaintTrack for the groove and Position for the
 * value, and then add a thumb or a filled part with a knob. Position is empty when Range is 0, and
 * the painters stop after the track in that case. Corners and knob are sized from the bar's
 * thickness.
 */
#include "designer/legacy/DgrEveBarOld.h"

#include "designer/widgets/EveBar.h"
#include "designer/widgets/EveLook.h"

namespace vel::designer {
namespace {

// The published set of both bars; the slider adds ThumbColor after the sounds.
std::vector<std::string_view> BarNames(std::vector<std::string_view> own,
                                       std::vector<std::string_view> afterSounds) {
  std::vector<std::string_view> head{"GradientBackup", "Static_",           "Flat",     "Value",
                                     "Range",          "PressColorEnabled", "BackColor"};
  head.insert(head.end(), own.begin(), own.end());
  // The caller's names stay in front: ThumbColor comes before ColorTo in the finished list.
  afterSounds.insert(afterSounds.end(), {"ColorTo", "PressColor", "PressColorTo"});
  return JoinNames({{"Width", "Height", "Brush"},
                    LegacyEveBlockNames(),
                    {"TextCells", "Hint"},
                    head,
                    LegacyEventNames(),
                    LegacySoundNames(),
                    afterSounds});
}

template <class B>
std::vector<TPropInfo> BarProps(std::vector<TPropInfo> own) {
  own.push_back(FieldProp("Value", &B::Value));
  own.push_back(FieldProp("Range", &B::Range));
  own.push_back(FieldProp("BackColor", &B::BackColor, std::optional<TColor>(), TColorConv{}));
  return own;
}

}  // namespace

// Leaves Color and SelColor to the derived constructors, which set Color first and then copy it.
TLegacyEveBarBlock::TLegacyEveBarBlock() {
  BackColor = 0xD17802;
  Shadow.Color = 0xFEC67A;
  Tag = 255;
  Shape = TBlockShape::bsNoShape;
  Shadow.VOffset = 1;
  SetActiveFlag(true);
  LegacyRestrictions = {TLegacyRestriction::crNoRotation};
  Static_ = false;
  Pen.Color = 0x000000;
  TCustomDiagramBlock::SetBounds(Left(), Top(), 100, 8);
  Range = 100;
  Value = 0;
  PressColorEnabled = true;
  MinWidth = 5;
  MinHeight = 5;
  Flat = false;
  SetEveSounds();
}

// Value is a double, so the division keeps its fraction: Value 25 of Range 100 on a bar 200 long
// gives 50. The test for 0 guards the division.
std::optional<double> TLegacyEveBarBlock::Position(double length) const {
  if (Range == 0) return std::nullopt;
  return Value / Range * length;
}

void TLegacyEveBarBlock::Fill(TCanvas& canvas, TColor color) const {
  canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = color, .Transparency = Transparency});
}

void TLegacyEveBarBlock::PaintTrack(TCanvas& canvas, const QRectF& bar,
                                    std::optional<TColor> flatUnder) const {
  const double h = bar.height();
  // The sunk look comes from half-pixel edges: black reaches out at the top left and white at the
  // bottom right, and the back colour then covers the middle. Passing the bar's height for both
  // corner arguments rounds the ends.
  if (!Flat) {
    Fill(canvas, 0x000000);
    canvas.RoundRect(bar.adjusted(-0.5, -0.5, 0, 0), h, h);
    Fill(canvas, 0xFFFFFF);
    canvas.RoundRect(bar.adjusted(0, 0, 0.5, 0.5), h, h);
  } else if (flatUnder) {
    Fill(canvas, *flatUnder);
    canvas.RoundRect(bar, h, h);
  }
  Fill(canvas, BackColor);
  canvas.RoundRect(bar, h, h);
}

TDgrEveScrollBarOld::TDgrEveScrollBarOld() {
  Color = 0xFFFFFF;
  SelColor = Color;
  Size = 40;
  ObjectPropertySet = TObjectProperties::FromWords(0x8000081B, 0x07930806, 0x14300000, 0);
}

// With Size 40, Range 100, Value 25 and a bar 100 by 8 starting at 0, the thumb runs from 25 to 65
// with a Radius of 8. The radius is the smaller of the thumb's length and the bar's height, so a
// very short thumb gets smaller corners.
std::optional<TLegacyThumb> TDgrEveScrollBarOld::Thumb(const QRectF& bar) const {
  const std::optional<double> p = Position(bar.width());
  if (!p) return std::nullopt;
  // The cast is needed because Size and Range are both integers: 40 / 100 would otherwise give 0.
  const double n = static_cast<double>(Size) / Range * bar.width();
  return TLegacyThumb{bar.left() + *p, bar.left() + *p + n, bar.height() > n ? n : bar.height()};
}

void TDgrEveScrollBarOld::PaintStep(TCanvas& canvas) {
  EveCanvasSetUp(canvas, false);
  PaintEveBarTurned(canvas, BoundsRect(), [&](const QRectF& bar) {
    PaintTrack(canvas, bar, Color);
    const std::optional<TLegacyThumb> thumb = Thumb(bar);
    if (!thumb) return;
    const double t = bar.top();
    const double b = bar.bottom();
    const double r = thumb->Radius;
    // The edges are the reverse of the track's, white at the top left and black at the bottom
    // right, so the thumb looks raised out of the groove.
    if (!Flat) {
      Fill(canvas, 0xFFFFFF);
      canvas.RoundRect(EveBox(thumb->Left - 0.5, t - 0.5, thumb->Right, b), r, r);
      Fill(canvas, 0x000000);
      canvas.RoundRect(EveBox(thumb->Left, t, thumb->Right + 0.5, b + 0.5), r, r);
    }
    Fill(canvas, Color);
    canvas.RoundRect(EveBox(thumb->Left, t, thumb->Right, b), r, r);
  });
}

TLegacyWidgetValues TDgrEveScrollBarOld::LegacyValues() const {
  TLegacyWidgetValues v = TLegacyBlock::LegacyValues();
  v.Eve.Value = Value;
  v.Eve.Range = Range;
  v.Control.BackColor = BackColor;
  v.Control.Size = Size;
  return v;
}

const TClassInfo& TDgrEveScrollBarOld::ClassInfo() const {
  using TS = TDgrEveScrollBarOld;
  static const TClassInfo info("TDgrEveScrollBarOld", nullptr,
                               LegacyProps(TLegacyBase::lbCustomDiagramBlock, BarNames({"Size"}, {}),
                                           BarProps<TS>({FieldProp("Size", &TS::Size)})));
  return info;
}

TDgrEveSliderOld::TDgrEveSliderOld() {
  Color = 0x472901;
  ThumbColor = 0xFFFFFF;
  SelColor = Color;
  ObjectPropertySet = TObjectProperties::FromWords(0x8000081B, 0x07D30806, 0x14100000, 0);
}

// On a bar 100 by 8 at 0,0 with Value 50 of 100, the knob spans 42 to 58 across and -4 to 12 down.
// It therefore sticks out of the bar by half the thickness above and below, and by a full
// thickness past the end when the value is at either end.
std::optional<QRectF> TDgrEveSliderOld::Knob(const QRectF& bar) const {
  const std::optional<double> p = Position(bar.width());
  if (!p) return std::nullopt;
  const double h = bar.height();
  const double x = bar.left() + *p;
  return EveBox(x - h, bar.top() - h / 2, x + h, bar.top() + h + h / 2);
}

void TDgrEveSliderOld::PaintStep(TCanvas& canvas) {
  EveCanvasSetUp(canvas, false);
  PaintEveBarTurned(canvas, BoundsRect(), [&](const QRectF& bar) {
    // No under-colour is passed, so a flat slider's track is the back colour alone; Color is kept
    // for the part up to the value.
    PaintTrack(canvas, bar, std::nullopt);
    const std::optional<double> p = Position(bar.width());
    if (!p) return;
    const double h = bar.height();
    Fill(canvas, Color);
    canvas.RoundRect(EveBox(bar.left(), bar.top(), bar.left() + *p, bar.bottom()), h, h);
    // The dereference relies on the check of p above: Knob is empty exactly when Position is.
    const QRectF knob = *Knob(bar);
    if (!Flat) {
      Fill(canvas, 0xFFFFFF);
      canvas.Ellipse(knob.adjusted(-0.5, -0.5, 0, 0));
      Fill(canvas, 0x000000);
      canvas.Ellipse(knob.adjusted(0, 0, 0.5, 0.5));
    }
    // The knob goes on last so that it covers the end of the filled part.
    Fill(canvas, ThumbColor);
    canvas.Ellipse(knob);
  });
}

TLegacyWidgetValues TDgrEveSliderOld::LegacyValues() const {
  TLegacyWidgetValues v = TLegacyBlock::LegacyValues();
  v.Eve.Value = Value;
  v.Eve.Range = Range;
  v.Control.BackColor = BackColor;
  v.Control.ThumbColor = ThumbColor;
  return v;
}

const TClassInfo& TDgrEveSliderOld::ClassInfo() const {
  using TS = TDgrEveSliderOld;
  static const TClassInfo info(
      "TDgrEveSliderOld", nullptr,
      LegacyProps(
          TLegacyBase::lbCustomDiagramBlock, BarNames({}, {"ThumbColor"}),
          BarProps<TS>({FieldProp("ThumbColor", &TS::ThumbColor, std::optional<TColor>(), TColorConv{})})));
  return info;
}

}  // namespace vel::designer
