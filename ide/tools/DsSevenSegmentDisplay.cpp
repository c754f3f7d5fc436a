/*
 * Shows a value as lit segments and tells which segment lies under a point. SetValue looks the
 * value up in a table and passes the resulting set to SetSegments, which stores it, asks for a
 * repaint and calls OnChange. SetSegments can also be called directly and leaves the stored value
 * alone. Painting and hit testing build their polygons with the same function from the current
 * size, so a click matches what is drawn.
 */
#include "ide/tools/DsSevenSegmentDisplay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointF>
#include <vector>

#include "platform/Numbers.h"

namespace vel::ide {

namespace {

struct TValueSegments {
  int Value;
  uint8_t Segments;  // bit n: the segment of ordinal n
};
// Digits appear both as numbers and as character codes, so 1 and '1' share a row value. 0x24 has
// bits 2 and 5 set, which are tsUpperRight and tsLowerRight. Letters are listed in upper case
// only.
constexpr TValueSegments ValueSegments[] = {
    {.Value = 0, .Segments = 0x77},   {.Value = '0', .Segments = 0x77}, {.Value = 'O', .Segments = 0x77},
    {.Value = 1, .Segments = 0x24},   {.Value = '1', .Segments = 0x24}, {.Value = 'I', .Segments = 0x24},
    {.Value = 2, .Segments = 0x5D},   {.Value = '2', .Segments = 0x5D}, {.Value = 'Z', .Segments = 0x5D},
    {.Value = 3, .Segments = 0x6D},   {.Value = '3', .Segments = 0x6D}, {.Value = 4, .Segments = 0x2E},
    {.Value = '4', .Segments = 0x2E}, {.Value = 'Y', .Segments = 0x2E}, {.Value = 5, .Segments = 0x6B},
    {.Value = '5', .Segments = 0x6B}, {.Value = 'S', .Segments = 0x6B}, {.Value = 6, .Segments = 0x7B},
    {.Value = '6', .Segments = 0x7B}, {.Value = 'G', .Segments = 0x7B}, {.Value = 7, .Segments = 0x25},
    {.Value = '7', .Segments = 0x25}, {.Value = 8, .Segments = 0x7F},   {.Value = '8', .Segments = 0x7F},
    {.Value = 'B', .Segments = 0x7F}, {.Value = 9, .Segments = 0x6F},   {.Value = '9', .Segments = 0x6F},
    {.Value = 'A', .Segments = 0x3F}, {.Value = 'C', .Segments = 0x53}, {.Value = 'E', .Segments = 0x5B},
    {.Value = 'F', .Segments = 0x1B}, {.Value = 'H', .Segments = 0x3E}, {.Value = 'J', .Segments = 0x74},
    {.Value = 'L', .Segments = 0x52}, {.Value = 'P', .Segments = 0x1F}, {.Value = 'U', .Segments = 0x76},
    {.Value = 'V', .Segments = 0x76},
};

// The segment's corners in grid units for the segment width w.
std::vector<QPointF> SegmentUnits(TdsDisplaySegment segment, double w) {
  const double h = w / 2;
  switch (segment) {
    case TdsDisplaySegment::tsTop:
      return {{2, 1}, {18, 1}, {18 - w, w + 1}, {w + 2, w + 1}};
    case TdsDisplaySegment::tsUpperLeft:
      return {{1, 2}, {1, 18}, {w + 1, 18 - w}, {w + 1, w + 2}};
    case TdsDisplaySegment::tsUpperRight:
      return {{19, 2}, {19, 18}, {19 - w, 18 - w}, {19 - w, w + 2}};
    case TdsDisplaySegment::tsMiddle:
      return {{2, 19}, {h + 2, 19 - h}, {18 - h, 19 - h}, {18, 19}, {18 - h, 19 + h}, {h + 2, 19 + h}};
    case TdsDisplaySegment::tsLowerLeft:
      return {{1, 20}, {1, 36}, {w + 1, 36 - w}, {w + 1, w + 20}};
    case TdsDisplaySegment::tsLowerRight:
      return {{19, 20}, {19, 36}, {19 - w, 36 - w}, {19 - w, w + 20}};
    case TdsDisplaySegment::tsBottom:
      return {{2, 37}, {18, 37}, {18 - w, 37 - w}, {w + 2, 37 - w}};
    case TdsDisplaySegment::tsDot:
      break;
  }
  return {};
}

constexpr TdsDisplaySegment DrawnSegments[] = {
    TdsDisplaySegment::tsTop,    TdsDisplaySegment::tsUpperLeft, TdsDisplaySegment::tsUpperRight,
    TdsDisplaySegment::tsMiddle, TdsDisplaySegment::tsLowerLeft, TdsDisplaySegment::tsLowerRight,
    TdsDisplaySegment::tsBottom};

}  // namespace

TdsSevenSegmentDisplay::TdsSevenSegmentDisplay(QWidget* parent) : QWidget(parent) {
  // Twice the 20 x 38 grid, so one unit is two pixels.
  resize(40, 76);
}

TdsDisplaySegments TdsSevenSegmentDisplay::SegmentsOfValue(int value) {
  for (const TValueSegments& row : ValueSegments)
    if (row.Value == value) return TdsDisplaySegments::FromBits(row.Segments);
  // An unlisted value, such as the initial -1, gives the empty set, and the whole digit is painted
  // in the off colour.
  return {};
}

QPolygon TdsSevenSegmentDisplay::SegmentPolygon(TdsDisplaySegment segment, int width, int height,
                                                int segmentWidth) {
  // The scales are separate, so the digit stretches with the control. At 40 x 76 with segment
  // width 4, the top corner at unit (14, 5) lands on pixel (28, 10).
  const double ux = width / 20.0;
  const double uy = height / 38.0;
  QPolygon polygon;
  for (const QPointF& unit : SegmentUnits(segment, segmentWidth))
    polygon << QPoint(static_cast<int>(Round(unit.x() * ux)), static_cast<int>(Round(unit.y() * uy)));
  return polygon;
}

void TdsSevenSegmentDisplay::SetSegments(TdsDisplaySegments value) {
  if (value == FSegments) return;
  FSegments = value;
  update();
  DoChange();
}

void TdsSevenSegmentDisplay::SetSegmentWidth(int value) {
  if (value == FSegmentWidth) return;
  FSegmentWidth = value;
  update();
}

void TdsSevenSegmentDisplay::SetBackColor(const QColor& value) {
  if (value == FBackColor) return;
  FBackColor = value;
  update();
}

void TdsSevenSegmentDisplay::SetOnColor(const QColor& value) {
  if (value == FOnColor) return;
  FOnColor = value;
  update();
}

void TdsSevenSegmentDisplay::SetOffColor(const QColor& value) {
  if (value == FOffColor) return;
  FOffColor = value;
  update();
}

void TdsSevenSegmentDisplay::SetValue(int value) {
  if (value == FValue) return;
  FValue = value;
  // OnChange follows the segments, not the value: going from 0 to 'O' stores the new value, but
  // both rows hold 0x77, so SetSegments returns early.
  SetSegments(SegmentsOfValue(value));
}

// The point is in widget pixels. The polygons are tried in the order of DrawnSegments and the
// first that contains it wins.
std::optional<TdsDisplaySegment> TdsSevenSegmentDisplay::SegmentAt(const QPoint& point) const {
  for (const TdsDisplaySegment segment : DrawnSegments)
    if (SegmentPolygon(segment, width(), height(), FSegmentWidth).containsPoint(point, Qt::OddEvenFill))
      return segment;
  return std::nullopt;
}

void TdsSevenSegmentDisplay::DoChange() {
  if (OnChange) OnChange();
}

void TdsSevenSegmentDisplay::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  // Without a pen the polygons get no outline, and the background rectangle takes the full width
  // and height without the minus one a pen would need.
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(FBackColor);
  canvas.drawRect(0, 0, width(), height());
  for (const TdsDisplaySegment segment : DrawnSegments) {
    // Unlit segments are painted too, in the off colour, so they stay visible against the
    // background.
    canvas.setBrush(FSegments.Contains(segment) ? FOnColor : FOffColor);
    canvas.drawPolygon(SegmentPolygon(segment, width(), height(), FSegmentWidth));
  }
}

void TdsSevenSegmentDisplay::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseUp) OnMouseUp(*event);
  QWidget::mouseReleaseEvent(event);
}

}  // namespace vel::ide
