// One seven-segment digit painted from polygons on a 20 x 38 unit grid that scales with the
// control; `Value` lights the segments of a digit or letter.
#pragma once

#include <QColor>
#include <QPolygon>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/EnumSet.h"

namespace vel::ide {

enum class TdsDisplaySegment : uint8_t {
  tsTop,
  tsUpperLeft,
  tsUpperRight,
  tsMiddle,
  tsLowerLeft,
  tsLowerRight,
  tsBottom,
  tsDot
};
using TdsDisplaySegments = TEnumSet<TdsDisplaySegment>;

class TdsSevenSegmentDisplay final : public QWidget {
 public:
  explicit TdsSevenSegmentDisplay(QWidget* parent = nullptr);

  // The segments of a value: digits 0 to 9 and the codes of the letters the table knows.
  static TdsDisplaySegments SegmentsOfValue(int value);
  // The segment's polygon in a control of that size with that segment width in units; none for
  // the point, which is never drawn.
  static QPolygon SegmentPolygon(TdsDisplaySegment segment, int width, int height, int segmentWidth);

  TdsDisplaySegments Segments() const { return FSegments; }
  void SetSegments(TdsDisplaySegments value);
  int SegmentWidth() const { return FSegmentWidth; }
  void SetSegmentWidth(int value);
  QColor BackColor() const { return FBackColor; }
  void SetBackColor(const QColor& value);
  QColor OnColor() const { return FOnColor; }
  void SetOnColor(const QColor& value);
  QColor OffColor() const { return FOffColor; }
  void SetOffColor(const QColor& value);
  int Value() const { return FValue; }
  void SetValue(int value);
  // The drawn segment under a point of the control; nothing on the background.
  std::optional<TdsDisplaySegment> SegmentAt(const QPoint& point) const;

  std::function<void()> OnChange;
  std::function<void(QMouseEvent& event)> OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void DoChange();

  TdsDisplaySegments FSegments;
  int FSegmentWidth = 4;
  QColor FBackColor{0x80, 0x80, 0x80};
  QColor FOnColor{0x00, 0x00, 0x00};
  QColor FOffColor{0xC0, 0xC0, 0xC0};
  int FValue = -1;
};

}  // namespace vel::ide
