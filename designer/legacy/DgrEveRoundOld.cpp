/*
 * Draws three round widgets, a clock, a dial and a gauge, sets their defaults and lists their
 * published properties. Sizes on the face are fractions of Unit(), half the width, so the marks
 * scale with the block, while rims and the dial's shadow keep a fixed half-unit offset. Each
 * PaintStep calls PaintFace first and then draws its marks, because later shapes cover earlier
 * ones. Fixed marks are placed with PointAt; hands, marker and needle end on RoundedPointAt.
 * LegacyValues takes the base block's values and writes the widget's own fields over them.
 */
#include "designer/legacy/DgrEveRoundOld.h"

#include <cmath>

#include "designer/widgets/EveLook.h"

namespace vel::designer {
namespace {

// The published set of the three: the library's, then the class's own, then events and sounds.
std::vector<std::string_view> RoundNames(std::vector<std::string_view> own) {
  return JoinNames(
      {{"Width", "Height", "Brush"}, LegacyEveBlockNames(), own, LegacyEventNames(), LegacySoundNames()});
}

}  // namespace

// Runs before the derived constructors, so these are shared defaults that a subclass may replace,
// as the clock does with SelColor.
TLegacyEveRoundBlock::TLegacyEveRoundBlock() {
  Shadow.Color = 0xFEC67A;
  Tag = 255;
  Color = 0xD17802;
  Shape = TBlockShape::bsNoShape;
  // Copies the colour set above, so it has to stay after that assignment.
  SelColor = Color;
  Shadow.VOffset = 1;
  SetActiveFlag(true);
  LegacyRestrictions = {TLegacyRestriction::crNoRotation, TLegacyRestriction::crKeepRatio};
  Static_ = false;
  Pen.Color = 0x000000;
  // Keeps the position and makes the block square. A width of 70 gives a Unit() of 35, the radius
  // used in the worked sizes below.
  TCustomDiagramBlock::SetBounds(Left(), Top(), 70, 70);
  MinWidth = 30;
  MinHeight = 30;
  PressColorEnabled = true;
  for (TBlockHandle h :
       {TBlockHandle::bhTop, TBlockHandle::bhRight, TBlockHandle::bhBottom, TBlockHandle::bhLeft})
    HiddenHandles.Include(h);
  Flat = false;
  SetEveSounds();
}

QPointF TLegacyEveRoundBlock::PointAt(double degrees, double distance) const {
  return EvePointAt(BoundsRect().center(), distance, degrees);
}

// The offset from the centre is rounded, not the final point: with the centre at 35.5 and an
// offset of 27.3 the result is 62.5.
QPointF TLegacyEveRoundBlock::RoundedPointAt(double degrees, double distance) const {
  return EveRoundedPointAt(BoundsRect().center(), distance, degrees);
}

TCanvasPen TLegacyEveRoundBlock::FacePen(double width) const {
  return {.Color = Pen.Color, .Width = width, .Style = Pen.Style, .Transparency = Transparency};
}

// The rim comes from overlap: two ellipses reach half a unit further, one up-left and one
// down-right, and the face drawn last leaves only their thin crescents showing. The pen and brush
// are left changed, so callers set their own before drawing on.
void TLegacyEveRoundBlock::PaintFace(TCanvas& canvas, bool blackUpLeft, bool noBG) const {
  canvas.SetPen({.Color = Pen.Color, .Width = 0, .Style = Pen.Style, .Transparency = 100});
  // Without a background the ellipses are still issued, but a clear brush and a fully transparent
  // pen leave nothing to see.
  const TBrushKind kind = noBG ? TBrushKind::bkClear : TBrushKind::bkSolid;
  const auto fill = [&](TColor color, const QRectF& r) {
    canvas.SetBrush({.Kind = kind, .Color = color, .Transparency = Transparency});
    canvas.Ellipse(r);
  };
  const double l = Left();
  const double t = Top();
  const double r = l + Width();
  const double b = t + Height();
  if (!Flat) {
    fill(blackUpLeft ? 0x000000 : 0xFFFFFF, EveBox(l - 0.5, t - 0.5, r, b));
    fill(blackUpLeft ? 0xFFFFFF : 0x000000, EveBox(l, t, r + 0.5, b + 0.5));
  }
  fill(Color, EveBox(l, t, r, b));
}

// Draws with whatever pen and brush the canvas holds, so both must be set before the call.
void TLegacyEveRoundBlock::Dot(TCanvas& canvas, QPointF at, double radius) {
  canvas.Ellipse(EveBox(at.x() - radius, at.y() - radius, at.x() + radius, at.y() + radius));
}

TDgrEveClockOld::TDgrEveClockOld() {
  // The clock takes the library's colour, before its own.
  SelColor = 0xFFFFFF;
  Hour = 1;
  Minute = 15;
  Second = 30;
  HourMinuteVisible = true;
  SecondVisible = true;
  TicksVisible = true;
  ObjectPropertySet = TObjectProperties::FromWords(0xC0000007, 0x07830806, 0x1DC38000, 0);
}

// The hour hand creeps with the minutes, but the minute hand ignores the seconds. The default
// 1:15:30 gives 180, 90 and 30 + 7.5 = 37.5 degrees.
std::array<double, 3> TDgrEveClockOld::HandAngles() const {
  return {Second * 6.0, Minute * 6.0, Hour * 30.0 + Minute / 2.0};
}

void TDgrEveClockOld::PaintStep(TCanvas& canvas) {
  PaintFace(canvas, true, NoBG);
  const double h = Unit();
  const QPointF centre = BoundsRect().center();
  TBrushKind kind = NoBG ? TBrushKind::bkClear : TBrushKind::bkSolid;
  if (TicksVisible) {
    // The solid kind also carries over to the brush set after this block, which fills the round
    // ends of the hands.
    kind = TBrushKind::bkSolid;
    canvas.SetPen(FacePen(0));
    canvas.SetBrush({.Kind = kind, .Color = Pen.Color, .Transparency = Transparency});
    // At a radius of 35 the dots lie about 27.3 from the centre and are about 1.4 in radius. The
    // step for i = 12 is at 360 degrees and lands on the first dot again.
    for (int i = 0; i <= 12; ++i) Dot(canvas, PointAt(i * 30.0, 0.78125 * h), 0.0390625 * h);
  }
  canvas.SetBrush({.Kind = kind, .Color = Pen.Color, .Transparency = Transparency});
  // This leaves before the second hand too, so SecondVisible counts only while the hour and minute
  // hands are shown.
  if (!HourMinuteVisible) return;
  const std::array<double, 3> angles = HandAngles();
  // A line with a dot of half its width at both ends, which rounds the hand off. The pen turns
  // fully transparent before the dots, as an outline would make them wider than the line.
  const auto hand = [&](double angle, double length, double width) {
    const QPointF end = RoundedPointAt(angle, length * h);
    TCanvasPen pen = FacePen(width);
    canvas.SetPen(pen);
    canvas.Line(centre, end);
    pen.Transparency = 100;
    canvas.SetPen(pen);
    Dot(canvas, end, width / 2);
    Dot(canvas, centre, width / 2);
  };
  // The longest and thinnest hand goes first, so the minute hand and then the hour hand lie over
  // it at the centre.
  if (SecondVisible) hand(angles[0], 0.78125, 0.0234375 * h);
  hand(angles[1], 0.5859375, 0.0703125 * h);
  hand(angles[2], 0.390625, 0.09375 * h);
}

TLegacyWidgetValues TDgrEveClockOld::LegacyValues() const {
  TLegacyWidgetValues v = TLegacyBlock::LegacyValues();
  v.Eve.NoBG = NoBG;
  v.Eve.TicksVisible = TicksVisible;
  v.Eve.HourMinuteVisible = HourMinuteVisible;
  v.Eve.SecondVisible = SecondVisible;
  v.Eve.Hour = Hour;
  v.Eve.Minute = Minute;
  v.Eve.Second = Second;
  v.Eve.MiliSecond = MiliSecond;
  return v;
}

const TClassInfo& TDgrEveClockOld::ClassInfo() const {
  using TC = TDgrEveClockOld;
  // Built once, on the first call, and shared by all clocks. The published names hh, mm, ss and ms
  // differ from the members they are bound to, so renaming a member must leave these strings
  // alone.
  static const TClassInfo info(
      "TDgrEveClockOld", nullptr,
      LegacyProps(TLegacyBase::lbCustomDiagramBlock,
                  RoundNames({"TextCells", "Hint", "hh", "mm", "ss", "ms", "HourMinuteVisible",
                              "SecondVisible", "TicksVisible", "Flat", "NoBG", "Static_", "ColorTo",
                              "PressColor", "PressColorTo", "PressColorEnabled"}),
                  {FieldProp("hh", &TC::Hour), FieldProp("mm", &TC::Minute), FieldProp("ss", &TC::Second),
                   FieldProp("ms", &TC::MiliSecond), FieldProp("HourMinuteVisible", &TC::HourMinuteVisible),
                   FieldProp("SecondVisible", &TC::SecondVisible),
                   FieldProp("TicksVisible", &TC::TicksVisible), FieldProp("NoBG", &TC::NoBG)}));
  return info;
}

TDgrEveDialOld::TDgrEveDialOld() {
  Value = 0;
  ObjectPropertySet = TObjectProperties::FromWords(0xC0000807, 0x07830806, 0x14000000, 0);
}

void TDgrEveDialOld::PaintStep(TCanvas& canvas) {
  PaintFace(canvas, false, false);
  const double h = Unit();
  // Half the marker's width, and also the radius of its end dots. At a radius of 35 it is about
  // 1.64, so the line is about 3.28 wide and its ends look round.
  const double w = 0.046875 * h;
  const double angle = MarkerAngle();
  const QPointF outer = RoundedPointAt(angle, 0.8203125 * h);
  const QPointF inner = RoundedPointAt(angle, 0.546875 * h);
  const auto marker = [&](QPointF from, QPointF to, TColor color) {
    canvas.SetPen({.Color = color, .Width = 2 * w, .Style = Pen.Style, .Transparency = Transparency});
    canvas.Line(from, to);
    canvas.SetPen({.Color = color, .Width = 0, .Style = Pen.Style, .Transparency = Transparency});
    canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = color, .Transparency = Transparency});
    Dot(canvas, from, w);
    Dot(canvas, to, w);
  };
  // The shadow is the same marker moved half a unit up and left. It must come before the coloured
  // one, which covers all but its edge.
  if (!Flat) marker(inner - QPointF(0.5, 0.5), outer - QPointF(0.5, 0.5), 0x000000);
  marker(inner, outer, Pen.Color);
}

TLegacyWidgetValues TDgrEveDialOld::LegacyValues() const {
  TLegacyWidgetValues v = TLegacyBlock::LegacyValues();
  // Agrees with GetGradientBackup, which answers false whatever was set.
  v.GradientBackup = false;
  v.Eve.Value = Value;
  return v;
}

const TClassInfo& TDgrEveDialOld::ClassInfo() const {
  static const TClassInfo info(
      "TDgrEveDialOld", nullptr,
      LegacyProps(TLegacyBase::lbCustomDiagramBlock,
                  RoundNames({"TextCells", "Hint", "Value", "Flat", "ColorTo", "PressColor", "PressColorTo",
                              "PressColorEnabled", "Static_"}),
                  {FieldProp("Value", &TDgrEveDialOld::Value)}));
  return info;
}

TDgrEveGaugeOld::TDgrEveGaugeOld() {
  MajorTick = 10;
  MinorTick = 5;
  Value = 0;
  Range = 100;
  NoPTR = false;
  NoBG = false;
  TicksVisible = true;
  ObjectPropertySet = TObjectProperties::FromWords(0xC0000807, 0x07830806, 0x1F1C0000, 0);
}

// With MajorTick 10 the step is 27, giving 225, 252 and so on to 495: eleven ticks for ten
// divisions. The angle is a running sum, so for steps that are not exact in binary, computing each
// angle by multiplication could change whether the tick at 495 appears.
std::vector<double> TDgrEveGaugeOld::MajorTickAngles() const {
  std::vector<double> angles;
  if (MajorTick == 0) return angles;
  for (double a = 225; a <= 495; a += 270.0 / MajorTick) angles.push_back(a);
  return angles;
}

// Walks the major angles again and fills the gap after each. With 10 and 5 the step is 5.4, so the
// ticks after 225 are near 230.4, 235.8, 241.2 and 246.6. A MinorTick of 1 adds none, as the first
// candidate already falls on the next major tick.
std::vector<double> TDgrEveGaugeOld::MinorTickAngles() const {
  std::vector<double> angles;
  if (MajorTick == 0 || MinorTick == 0) return angles;
  const double step = 270.0 / MajorTick / MinorTick;
  for (double a = 225; a <= 495; a += 270.0 / MajorTick) {
    double b = a + step;
    // Past the last major tick there is no gap to fill, so nothing is added beyond 495.
    if (b < 495)
      for (; a + 270.0 / MajorTick > b; b += step) angles.push_back(b);
  }
  return angles;
}

void TDgrEveGaugeOld::PaintStep(TCanvas& canvas) {
  PaintFace(canvas, true, NoBG);
  const double h = Unit();
  const QPointF centre = BoundsRect().center();
  if (TicksVisible) {
    canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = Color, .Transparency = Transparency});
    const auto tick = [&](double angle, double inner, double width) {
      canvas.SetPen(FacePen(width));
      canvas.Line(PointAt(angle, 0.78125 * h), PointAt(angle, inner));
    };
    // In drawing order: each major tick, then the minor ones after it.
    const std::vector<double> minors = MinorTickAngles();
    // Moves only forward through the minor angles, which works because they are in ascending
    // order. The bound below repeats the sum used in MinorTickAngles, so each minor tick follows
    // the major one it was made for.
    std::size_t next = 0;
    for (double a : MajorTickAngles()) {
      tick(a, 0.6640625 * h, 0.046875 * h);
      for (; next < minors.size() && minors[next] < a + 270.0 / MajorTick; ++next)
        tick(minors[next], 0.703125 * h, 0.015625 * h);
    }
  }
  // Only the needle is left out; the face and the scale are already drawn.
  if (NoPTR) return;
  canvas.SetPen(FacePen(0.03125 * h));
  // The needle reaches three quarters of the radius, just short of the outer ends of the ticks at
  // 0.78125.
  canvas.Line(centre, RoundedPointAt(NeedleAngle(), h - h / 4));
}

TLegacyWidgetValues TDgrEveGaugeOld::LegacyValues() const {
  TLegacyWidgetValues v = TLegacyBlock::LegacyValues();
  v.Eve.NoBG = NoBG;
  v.Eve.NoPTR = NoPTR;
  v.Eve.TicksVisible = TicksVisible;
  v.Eve.Value = Value;
  v.Eve.MajorTick = MajorTick;
  v.Eve.MinorTick = MinorTick;
  v.Eve.Range = Range;
  return v;
}

const TClassInfo& TDgrEveGaugeOld::ClassInfo() const {
  using TG = TDgrEveGaugeOld;
  static const TClassInfo info(
      "TDgrEveGaugeOld", nullptr,
      LegacyProps(TLegacyBase::lbCustomDiagramBlock,
                  RoundNames({"Hint", "TextCells", "MajorTick", "MinorTick", "Value", "Range", "TicksVisible",
                              "Flat", "NoBG", "NoPTR", "ColorTo", "PressColor", "PressColorTo",
                              "PressColorEnabled", "Static_"}),
                  {FieldProp("MajorTick", &TG::MajorTick), FieldProp("MinorTick", &TG::MinorTick),
                   FieldProp("Value", &TG::Value), FieldProp("Range", &TG::Range),
                   FieldProp("TicksVisible", &TG::TicksVisible), FieldProp("NoBG", &TG::NoBG),
                   FieldProp("NoPTR", &TG::NoPTR)}));
  return info;
}

}  // namespace vel::designer
