/*
 * Checks the round EVE widgets (gauge, dial and clock) by the geometry they paint, by their text
 * form and by conversion from legacy widgets. A special canvas keeps lines and ellipses as
 * numbers, so tests can measure angles and distances from the centre and allow for rounding
 * errors. Ticks, hands and needles are told apart by pen width and by painting order, which makes
 * that order part of what is fixed here. The expected sizes are fractions of the widget's side, 70
 * for a new widget.
 */
#include <gtest/gtest.h>

#include <QLineF>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "designer/componenttext/ComponentStreamer.h"
#include "designer/widgets/DgrEveClock.h"
#include "designer/widgets/DgrEveDial.h"
#include "designer/widgets/DgrEveGauge.h"
#include "designer/widgets/WidgetClasses.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::TProjectKindScope;

// The lines and ellipses a widget paints, with the pen width and fill colour they were drawn with.
class TEveShapeRecorder final : public TCanvas {
 public:
  // Width and Color are copied from the pen in force when the line is drawn, so a later SetPen
  // does not alter lines already recorded.
  struct TLine {
    QPointF From;
    QPointF To;
    double Width;
    TColor Color;
  };
  struct TEllipse {
    QRectF Box;
    TColor Fill;
  };
  std::vector<TLine> Lines;
  std::vector<TEllipse> Ellipses;

  // Only the colour is kept; transparency and gradients are dropped, so these tests say nothing
  // about them.
  void SetBrush(const TCanvasBrush& brush) override { FFill = brush.Color; }
  void SetPen(const TCanvasPen& pen) override { FPen = pen; }
  void SetFont(const TCanvasFont&) override {}
  void Rectangle(const QRectF&) override { ++Others; }
  void RoundRect(const QRectF&, double, double) override { ++Others; }
  void Ellipse(const QRectF& r) override { Ellipses.push_back({r, FFill}); }
  void Line(QPointF from, QPointF to) override { Lines.push_back({from, to, FPen.Width, FPen.Color}); }
  void Polygon(const std::vector<QPointF>&) override { ++Others; }
  void Path(const TCanvasPath&) override { ++Others; }
  void Picture(const QRectF&, const QImage&) override { ++Others; }
  void TextRect(const QRectF&, std::string_view, THorzAlign, TVertAlign, bool) override { ++Others; }
  QSizeF TextExtent(std::string_view) override { return {}; }
  void TextOut(QPoint, std::string_view) override {}
  void Save() override {}
  // A rotation is counted but not applied: points recorded after it stay in unrotated coordinates.
  void Rotate(double, QPointF) override { ++Others; }
  void Restore() override {}

  int Others = 0;

 private:
  TCanvasPen FPen;
  TColor FFill = 0;
};

// Paints without a layout first, so the shapes follow the bounds the widget has at that moment.
// The canvas is returned by value and can be compared after the widget changes.
TEveShapeRecorder Shapes(TDiagramControl& widget) {
  TEveShapeRecorder canvas;
  widget.Paint(canvas);
  return canvas;
}

// Angle in degrees clockwise from straight up of p seen from c, in 0 .. 360.
double AngleOf(QPointF c, QPointF p) {
  // The arguments are swapped against the usual y, x order, and y is flipped, so that zero is up
  // and angles grow clockwise. A point straight to the right gives atan2(r, 0), which is 90; one
  // to the left gives -90, which becomes 270.
  const double a = std::atan2(p.x() - c.x(), c.y() - p.y()) * 180 / std::numbers::pi;
  return a < 0 ? a + 360 : a;
}

// How far the angle is from the expected one, the way round.
double AngleOff(QPointF c, QPointF p, double expected) {
  // The remainder lies between -180 and 180, so 359.9 against an expected 0 is 0.1 off and not
  // 359.9. Expected angles may also exceed a full turn: 468 matches a measured 108.
  return std::abs(std::remainder(AngleOf(c, p) - expected, 360));
}

double DistanceOf(QPointF c, QPointF p) {
  return QLineF(c, p).length();
}

// Picks out one kind of line by its pen width, in painting order. On a gauge of side 70 the major
// ticks are 1.640625 wide, the minor ones 0.546875 and the needle 1.09375, well beyond the
// tolerance.
std::vector<TEveShapeRecorder::TLine> LinesOfWidth(const TEveShapeRecorder& s, double width) {
  std::vector<TEveShapeRecorder::TLine> lines;
  for (const auto& l : s.Lines)
    if (std::abs(l.Width - width) < 1e-9) lines.push_back(l);
  return lines;
}

TEST(EveGauge, NewGaugeHasItsScaleAndNeedle) {
  TProjectKindScope kind(true);
  TDgrEveGauge gauge;
  ASSERT_EQ(gauge.BoundsRect(), QRectF(0, 0, 70, 70));
  const QPointF c(35, 35);
  const TEveShapeRecorder s = Shapes(gauge);
  // Black, white, face.
  ASSERT_EQ(s.Ellipses.size(), 3u);
  EXPECT_EQ(s.Ellipses[0].Box, QRectF(-0.5, -0.5, 70.5, 70.5));
  EXPECT_EQ(s.Ellipses[0].Fill, 0x000000u);
  EXPECT_EQ(s.Ellipses[1].Box, QRectF(0, 0, 70.5, 70.5));
  EXPECT_EQ(s.Ellipses[1].Fill, 0xFFFFFFu);
  EXPECT_EQ(s.Ellipses[2].Fill, 0xD17802u);
  const auto majors = LinesOfWidth(s, 0.0234375 * 70);
  // Ten divisions need eleven ticks, since both ends of the 270-degree scale get one: 225, 252 and
  // so on up to 495. The assertion stops the test before the loop indexes a wrong number of ticks.
  ASSERT_EQ(majors.size(), 11u);
  for (std::size_t k = 0; k < majors.size(); ++k) {
    EXPECT_LT(AngleOff(c, majors[k].From, 225 + 27.0 * k), 1e-9) << k;
    EXPECT_NEAR(DistanceOf(c, majors[k].From), 27.34375, 1e-9);
    EXPECT_NEAR(DistanceOf(c, majors[k].To), 23.2421875, 1e-9);
  }
  const auto minors = LinesOfWidth(s, 0.0078125 * 70);
  // Five subdivisions per division leave four minor ticks between majors, 5.4 degrees apart. The
  // fourth is at 225 + 4 * 5.4 = 246.6, and the last at 495 - 5.4 = 489.6, which is 129.6 after a
  // full turn.
  ASSERT_EQ(minors.size(), 40u);
  EXPECT_NEAR(AngleOf(c, minors[0].From), 230.4, 1e-9);
  EXPECT_NEAR(AngleOf(c, minors[3].From), 246.6, 1e-9);
  EXPECT_NEAR(AngleOf(c, minors[39].From), 129.6, 1e-9);
  // Ticks interleaved: each major's minors follow it.
  EXPECT_NEAR(s.Lines[1].Width, 0.0078125 * 70, 1e-9);
  // The needle, last, from the centre to the lower left: 26.25 long, offsets rounded.
  const auto& needle = s.Lines.back();
  EXPECT_EQ(needle.Width, 70.0 / 64);
  EXPECT_EQ(needle.From, c);
  // At 225 degrees both offsets are 26.25 * 0.7071 = 18.56, which rounds to 19.
  EXPECT_EQ(needle.To, QPointF(35 - 19, 35 + 19));
}

TEST(EveGauge, NeedleFollowsValueWithinRange) {
  TProjectKindScope kind(true);
  TDgrEveGauge gauge;
  gauge.SetValue(50);
  // Half of the range adds half of the 270 degrees: 225 + 135 = 360. The angle is not reduced to
  // below a full turn.
  EXPECT_EQ(gauge.NeedleAngle(), 360);
  EXPECT_EQ(Shapes(gauge).Lines.back().To, QPointF(35, 35 - 26));
  gauge.SetValue(100);
  EXPECT_EQ(gauge.NeedleAngle(), 495);
  EXPECT_EQ(Shapes(gauge).Lines.back().To, QPointF(35 + 19, 35 + 19));
  // Not clamped.
  gauge.SetValue(200);
  // Twice the range gives 225 + 540 = 765, past the end of the scale.
  EXPECT_EQ(gauge.NeedleAngle(), 765);
}

TEST(EveGauge, CountsRangesAndFlagsShapeThePreview) {
  TProjectKindScope kind(true);
  TDgrEveGauge gauge;
  // The cast picks one interface of the gauge as the starting point for asking it for another.
  IQnTicksProperty* ticks = Supports<IQnTicksProperty>(static_cast<IQnFlatProperty*>(&gauge));
  ASSERT_NE(ticks, nullptr);
  ticks->SetMajor(266);
  // The count keeps its low byte only: 266 - 256 = 10.
  EXPECT_EQ(ticks->GetMajor(), 10);
  ticks->SetMajor(1);
  ticks->SetMinor(1);
  TEveShapeRecorder s = Shapes(gauge);
  const auto majors = LinesOfWidth(s, 0.0234375 * 70);
  // One division still has a tick at each end of the scale, and one subdivision leaves no room for
  // minor ticks.
  ASSERT_EQ(majors.size(), 2u);
  EXPECT_NEAR(AngleOf({35, 35}, majors[0].From), 225, 1e-9);
  EXPECT_NEAR(AngleOf({35, 35}, majors[1].From), 495 - 360, 1e-9);
  EXPECT_TRUE(LinesOfWidth(s, 0.0078125 * 70).empty());

  // Without subdivisions no ticks; without a range no needle.
  gauge.SetMajor(0);
  // A range of zero must be handled apart, because the needle angle divides the value by the
  // range.
  gauge.SetRange(0);
  EXPECT_TRUE(Shapes(gauge).Lines.empty());

  TDgrEveGauge bare;
  bare.NoBG = true;
  s = Shapes(bare);
  EXPECT_TRUE(s.Ellipses.empty());
  // Dropping the background takes away the face and both rims but leaves eleven major ticks, forty
  // minor ones and the needle.
  EXPECT_EQ(s.Lines.size(), 11u + 40u + 1u);
  TDgrEveGauge face;
  face.SetNoPTR(true);
  face.SetTicksVisible(false);
  s = Shapes(face);
  EXPECT_TRUE(s.Lines.empty());
  EXPECT_EQ(s.Ellipses.size(), 3u);
  face.SetFlat(true);
  // A flat face loses its two rims, so one ellipse remains of the three.
  EXPECT_EQ(Shapes(face).Ellipses.size(), 1u);

  // The press colour always counts through the brush interface.
  gauge.PressColorEnabled = false;
  IQnBrushProperty* brush = Supports<IQnBrushProperty>(static_cast<IQnFlatProperty*>(&gauge));
  brush->SetPressColorEnabled(false);
  EXPECT_TRUE(brush->GetPressColorEnabled());
  EXPECT_FALSE(gauge.PressColorEnabled);
}

// Fixes that the scale grows with the side: at 100 the major ticks start at 0.390625 * 100 =
// 39.0625 from the centre, where side 70 gave 27.34375.
TEST(EveGauge, RadiusSizesTheScale) {
  TProjectKindScope kind(true);
  TDgrEveGauge gauge;
  Supports<IQnRadiusProperty>(static_cast<IQnFlatProperty*>(&gauge))->SetRadius(50);
  ASSERT_EQ(gauge.BoundsRect(), QRectF(0, 0, 100, 100));
  const QPointF c(50, 50);
  const TEveShapeRecorder s = Shapes(gauge);
  const auto majors = LinesOfWidth(s, 2.34375);
  ASSERT_FALSE(majors.empty());
  EXPECT_NEAR(DistanceOf(c, majors[0].From), 39.0625, 1e-9);
  EXPECT_NEAR(DistanceOf(c, majors[0].To), 33.203125, 1e-9);
  const auto minors = LinesOfWidth(s, 0.78125);
  ASSERT_FALSE(minors.empty());
  EXPECT_NEAR(DistanceOf(c, minors[0].To), 35.15625, 1e-9);
  // 37.5 at 225 degrees: both offsets 26.52 round to 27.
  EXPECT_EQ(s.Lines.back().To, QPointF(50 - 27, 50 + 27));
}

// Unlike the gauge, the dial uses the whole circle, with zero pointing straight down, and its
// value runs to 65535.
TEST(EveDial, MarkerShowsValueOnAFullTurn) {
  TProjectKindScope kind(true);
  TDgrEveDial dial;
  TEveShapeRecorder s = Shapes(dial);
  // Light rim up and to the left, then the face.
  ASSERT_GE(s.Ellipses.size(), 3u);
  EXPECT_EQ(s.Ellipses[0].Fill, 0xFFFFFFu);
  EXPECT_EQ(s.Ellipses[1].Fill, 0x000000u);
  // Shadow, then the marker: straight down from 19 to 29 below the centre.
  ASSERT_EQ(s.Lines.size(), 2u);
  // The shadow is the marker shifted by half a unit up and to the left; it is drawn first so that
  // the marker covers it.
  EXPECT_EQ(s.Lines[0].From, QPointF(34.5, 35 + 19 - 0.5));
  EXPECT_EQ(s.Lines[0].Color, 0x000000u);
  EXPECT_EQ(s.Lines[1].From, QPointF(35, 35 + 19));
  EXPECT_EQ(s.Lines[1].To, QPointF(35, 35 + 29));
  EXPECT_EQ(s.Lines[1].Width, 3.28125);
  // Round ends: a circle of radius 1.640625 around each end, after the marker.
  EXPECT_EQ(s.Ellipses.back().Box, QRectF(35 - 1.640625, 64 - 1.640625, 3.28125, 3.28125));

  // Half of 65535 is half a turn, so the marker points up; the full value brings it back to the
  // position of zero.
  dial.SetValue(32767.5);
  EXPECT_EQ(Shapes(dial).Lines[1].To, QPointF(35, 35 - 29));
  dial.SetValue(65535);
  EXPECT_EQ(Shapes(dial).Lines[1].To, QPointF(35, 35 + 29));

  dial.SetFlat(true);
  s = Shapes(dial);
  EXPECT_EQ(s.Lines.size(), 1u);
  // Flat drops the rims and the shadow together with its round ends, leaving the face and the two
  // ends of the marker.
  EXPECT_EQ(s.Ellipses.size(), 1u + 2u);
  Supports<IQnRadiusProperty>(static_cast<IQnFlatProperty*>(&dial))->SetRadius(35);
  EXPECT_EQ(dial.BoundsRect(), QRectF(0, 0, 70, 70));
}

TEST(EveClock, HandsShowTheTime) {
  TProjectKindScope kind(true);
  TDgrEveClock clock;
  // A new clock shows 1:15:30. The hour hand moves on with the minutes: 30 degrees for the hour
  // and 15 * 0.5 = 7.5 more.
  EXPECT_EQ(clock.HourAngle(), 37.5);
  EXPECT_EQ(clock.MinuteAngle(), 90);
  EXPECT_EQ(clock.SecondAngle(), 180);
  const QPointF c(35, 35);
  TEveShapeRecorder s = Shapes(clock);
  // Face and rim, twelve dots, two round ends for each of the three hands.
  ASSERT_EQ(s.Ellipses.size(), 3u + 12u + 6u);
  for (int i = 0; i < 12; ++i) {
    // The first three ellipses are the rims and the face, so the dots start at index 3, with the
    // one at the top first.
    const QRectF dot = s.Ellipses[3 + i].Box;
    EXPECT_NEAR(dot.width(), 2 * 1.3671875, 1e-9);
    EXPECT_NEAR(DistanceOf(c, dot.center()), 27.34375, 1e-9);
    EXPECT_LT(AngleOff(c, dot.center(), 30.0 * i), 1e-9) << i;
  }
  // Second, minute, hour: widths and rounded tips.
  ASSERT_EQ(s.Lines.size(), 3u);
  EXPECT_EQ(s.Lines[0].Width, 0.8203125);
  // Hands are drawn from the tip to the centre, so From is the rounded tip: 27.34 below the centre
  // becomes 27.
  EXPECT_EQ(s.Lines[0].From, QPointF(35, 35 + 27));
  EXPECT_EQ(s.Lines[1].Width, 2.4609375);
  EXPECT_EQ(s.Lines[1].From, QPointF(35 + 21, 35));
  EXPECT_EQ(s.Lines[2].Width, 3.28125);
  // 13.671875 at 37.5 degrees: 8.32 and 10.85.
  EXPECT_EQ(s.Lines[2].From, QPointF(35 + 8, 35 - 11));
  EXPECT_EQ(s.Lines[2].To, c);

  IQnTimeProperty* time = Supports<IQnTimeProperty>(static_cast<IQnFlatProperty*>(&clock));
  time->SetMinute(0);
  time->SetHour(13);
  // Hours are not reduced to twelve: 13 * 30 = 390. Setting minute 60 then counts as a whole hour
  // for the hour hand, giving 420.
  EXPECT_EQ(clock.HourAngle(), 390);
  time->SetMinute(60);
  EXPECT_EQ(clock.MinuteAngle(), 360);
  EXPECT_EQ(clock.HourAngle(), 420);
  // The hour is kept as one byte, so 258 is stored as 2.
  time->SetHour(256 + 2);
  EXPECT_EQ(time->GetHour(), 2);
}

TEST(EveClock, FlagsDropHandsDotsAndFace) {
  TProjectKindScope kind(true);
  TDgrEveClock clock;
  clock.SetSecondVisible(false);
  TEveShapeRecorder s = Shapes(clock);
  ASSERT_EQ(s.Lines.size(), 2u);
  // With the second hand gone the minute hand comes first, recognised by its width; hour and
  // minute hands share one flag.
  EXPECT_EQ(s.Lines[0].Width, 2.4609375);
  clock.SetSecondVisible(true);
  clock.SetHourMinuteVisible(false);
  s = Shapes(clock);
  ASSERT_EQ(s.Lines.size(), 1u);
  EXPECT_EQ(s.Lines[0].Width, 0.8203125);
  clock.SetSecondVisible(false);
  EXPECT_TRUE(Shapes(clock).Lines.empty());
  clock.SetTicksVisible(false);
  // Without ticks the twelve dots go, and with no hands there are no round ends, so only rims and
  // face remain.
  EXPECT_EQ(Shapes(clock).Ellipses.size(), 3u);
  clock.SetNoBG(true);
  EXPECT_TRUE(Shapes(clock).Ellipses.empty());
  clock.SetRadius(40);
  EXPECT_EQ(clock.BoundsRect(), QRectF(0, 0, 80, 80));
}

TEST(EveRoundWidgets, FileKeepsTheirOwnProperties) {
  TProjectKindScope kind(true);
  TClassRegistry classes;
  RegisterWidgetClasses(classes);
  TDgrEveGauge gauge;
  gauge.SetName("Gauge1");
  gauge.SetMajor(7);
  gauge.SetValue(12.5);
  gauge.NoPTR = true;
  gauge.SetRadius(40);
  const std::string text = SaveComponentText(gauge);
  // The order of properties in the text is fixed too: Radius comes before Major, and NoBG before
  // NoPTR.
  EXPECT_LT(text.find("Radius = "), text.find("Major = 7"));
  EXPECT_LT(text.find("NoBG"), text.find("NoPTR = True"));
  auto loaded = LoadComponentText(text, classes);
  // A cast to a reference throws if the registry created another class, so a wrong type fails the
  // test at once.
  auto& gaugeCopy = dynamic_cast<TDgrEveGauge&>(*loaded);
  EXPECT_EQ(gaugeCopy.GetMajor(), 7);
  EXPECT_EQ(gaugeCopy.GetValue(), 12.5);
  EXPECT_TRUE(gaugeCopy.NoPTR);
  EXPECT_EQ(gaugeCopy.BoundsRect(), QRectF(0, 0, 80, 80));

  TDgrEveClock clock;
  clock.SetName("Clock1");
  clock.SetHour(9);
  clock.MiliSecond = 200;
  clock.SecondVisible = false;
  const std::string clockText = SaveComponentText(clock);
  EXPECT_NE(clockText.find("MiliSecond = 200"), std::string::npos);
  // Assigning to loaded destroys the gauge read above, so gaugeCopy must not be used from here on.
  loaded = LoadComponentText(clockText, classes);
  auto& clockCopy = dynamic_cast<TDgrEveClock&>(*loaded);
  EXPECT_EQ(clockCopy.GetHour(), 9);
  EXPECT_EQ(clockCopy.MiliSecond, 200);
  EXPECT_FALSE(clockCopy.SecondVisible);
  // Compares the whole set of object properties, which covers more than the fields checked one by
  // one.
  EXPECT_EQ(clockCopy.GetObjectProperties(), clock.GetObjectProperties());

  TDgrEveDial dial;
  dial.SetName("Dial1");
  dial.SetValue(1000);
  loaded = LoadComponentText(SaveComponentText(dial), classes);
  EXPECT_EQ(dynamic_cast<TDgrEveDial&>(*loaded).GetValue(), 1000);
}

// A legacy round widget of an old designer file.
class TLegacyEveRoundWidget final : public IQnLegacyWidget {
 public:
  // The class name is a parameter because one set of values is offered to three widget classes,
  // and once under a name that does not fit.
  TLegacyEveRoundWidget(std::string className, TLegacyWidgetValues values)
      : FClassName(std::move(className)), FValues(std::move(values)) {}
  std::string LegacyClassName() const override { return FClassName; }
  TLegacyWidgetValues LegacyValues() const override { return FValues; }

 private:
  std::string FClassName;
  TLegacyWidgetValues FValues;
};

// One filled-in legacy record feeds gauge, clock and dial; each takes over the values that concern
// it.
TEST(EveRoundWidgets, LegacyWidgetsConvert) {
  TProjectKindScope kind(true);
  TLegacyWidgetValues v;
  v.Name = "Old";
  v.Width = 60;
  v.Height = 60;
  v.ShadowVOffset = 1;
  v.ShadowColor = 0x123456;
  v.Sound = {"Start", "Stop", "Beep", "Play"};
  v.Eve.Flat = true;
  v.Eve.NoBG = true;
  v.Eve.Value = 40;
  v.Eve.MajorTick = 300;
  v.Eve.MinorTick = 3;
  v.Eve.Range = 80;
  v.Eve.Hour = 10;
  v.Eve.Minute = 20;
  v.Eve.Second = 40;
  v.Eve.MiliSecond = 5;
  v.Eve.SecondVisible = false;

  TDgrEveGauge gauge;
  gauge.Assign(TLegacyEveRoundWidget("TDgrEveGaugeOld", v));
  // The legacy tick count is cut to a byte like one set directly: 300 becomes 44.
  EXPECT_EQ(gauge.GetMajor(), 300 % 256);
  EXPECT_EQ(gauge.GetMinor(), 3);
  EXPECT_EQ(gauge.GetRange(), 80);
  EXPECT_EQ(gauge.GetValue(), 40);
  EXPECT_TRUE(gauge.Flat && gauge.NoBG);
  EXPECT_TRUE(gauge.Visible);
  EXPECT_EQ(gauge.PressColor, 0x123456u);
  // Sound names are translated: Start becomes Play and Beep becomes None, while Stop and Play stay
  // as they are.
  EXPECT_EQ(gauge.Sound, (std::array<std::string, 4>{"Play", "Stop", "None", "Play"}));

  TDgrEveClock clock;
  clock.Assign(TLegacyEveRoundWidget("TDgrEveClockOld", v));
  EXPECT_EQ(clock.GetHour(), 10);
  EXPECT_EQ(clock.GetMinute(), 20);
  EXPECT_EQ(clock.GetSecond(), 40);
  EXPECT_EQ(clock.MiliSecond, 5);
  EXPECT_FALSE(clock.SecondVisible);
  EXPECT_TRUE(clock.NoBG);

  TDgrEveDial dial;
  dial.Assign(TLegacyEveRoundWidget("TDgrEveDialOld", v));
  EXPECT_EQ(dial.GetValue(), 40);
  EXPECT_TRUE(dial.Flat);
  // The class name decides whether a conversion is accepted: a dial refuses the gauge's name even
  // though the values are the same.
  EXPECT_THROW(dial.Assign(TLegacyEveRoundWidget("TDgrEveGaugeOld", v)), TAssignError);
}

}  // namespace
}  // namespace vel::designer
