// An indicator lamp painted as an ellipse, a rectangle or a triangle, on or off, with an optional
// bevel in the palette's shadow and light colours.
#pragma once

#include <QColor>
#include <QPolygon>
#include <QWidget>
#include <array>
#include <functional>

class QPainter;

namespace vel::ide {

enum class TdsLedShape {
  ltEllipse,
  ltRectangle,
  ltTriangleTop,
  ltTriangleBottom,
  ltTriangleLeft,
  ltTriangleRight
};
enum class TdsLedStyle { lsStandard, lsOwnerDraw };
enum class TdsLedBevel { blNone, blLowered, blRaised, blBorder };

class TdsLed final : public QWidget {
 public:
  explicit TdsLed(QWidget* parent = nullptr);

  // The three corners of a triangle shape in a w x h rectangle, in drawing order.
  static std::array<QPoint, 3> TrianglePoints(TdsLedShape shape, int w, int h);

  TdsLedShape Shape() const { return FShape; }
  void SetShape(TdsLedShape value);
  bool LedOn() const { return FLedOn; }
  void SetLedOn(bool value);
  QColor OnColor() const { return FOnColor; }
  void SetOnColor(const QColor& value);
  QColor OffColor() const { return FOffColor; }
  void SetOffColor(const QColor& value);
  TdsLedBevel Bevel() const { return FBevel; }
  void SetBevel(TdsLedBevel value);
  TdsLedStyle Style = TdsLedStyle::lsStandard;

  std::function<void()> OnChange;
  std::function<void(const QRect& rect, QPainter& canvas)> OnDrawLed;
  std::function<void(QMouseEvent& event)> OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void DoChange();
  void DoDrawLed(QPainter& canvas);
  void PaintRectangle(QPainter& canvas);
  void PaintTriangle(QPainter& canvas);
  void DrawTriangleEdges(QPainter& canvas, const std::array<QPoint, 3>& points);

  TdsLedShape FShape = TdsLedShape::ltEllipse;
  bool FLedOn = false;
  QColor FOnColor{0x00, 0xFF, 0x00};
  QColor FOffColor{0xFF, 0x00, 0x00};
  TdsLedBevel FBevel = TdsLedBevel::blNone;
};

}  // namespace vel::ide
