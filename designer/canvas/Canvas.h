// TCanvas: the drawing layer of diagram objects and widgets. A QPainter canvas draws on the
// screen; a recording canvas keeps the calls for tests.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <string>
#include <string_view>
#include <vector>

#include "designer/canvas/DiagramTypes.h"

namespace vel::designer {

enum class TBrushKind : uint8_t { bkSolid, bkClear, bkGradient };

// Transparency is 0 (opaque) to 100 (invisible).
struct TCanvasBrush {
  TBrushKind Kind = TBrushKind::bkSolid;
  TColor Color = 0xFFFFFF;
  TColor ColorTo = 0xFFFFFF;  // end colour of a gradient
  TGradientDirection Direction = TGradientDirection::gdTopBottom;
  int32_t Transparency = 0;
};

struct TCanvasPen {
  TColor Color = 0;
  double Width = 1;
  TPenStyle Style = TPenStyle::psSolid;
  int32_t Transparency = 0;
};

struct TCanvasFont {
  std::string Name = "Tahoma";
  int32_t Size = 8;  // points
  TColor Color = 0;
  TFontStyles Style;
};

// A figure of straight and curved segments; Close joins its end to its start.
struct TCanvasPath {
  enum class TOp : uint8_t { MoveTo, LineTo, CubicTo, Close };
  struct TElement {
    TOp Op = TOp::MoveTo;
    std::vector<QPointF> Points;  // one point, or three for CubicTo
  };
  std::vector<TElement> Elements;

  void MoveTo(QPointF p) { Elements.push_back({TOp::MoveTo, {p}}); }
  void LineTo(QPointF p) { Elements.push_back({TOp::LineTo, {p}}); }
  void CubicTo(QPointF c1, QPointF c2, QPointF p) { Elements.push_back({TOp::CubicTo, {c1, c2, p}}); }
  void Close() { Elements.push_back({TOp::Close, {}}); }
};

class TCanvas {
 public:
  virtual ~TCanvas() = default;

  virtual void SetBrush(const TCanvasBrush& brush) = 0;
  virtual void SetPen(const TCanvasPen& pen) = 0;
  virtual void SetFont(const TCanvasFont& font) = 0;

  virtual void Rectangle(const QRectF& r) = 0;
  // Corners rounded by an ellipse of the given width and height.
  virtual void RoundRect(const QRectF& r, double ellipseWidth, double ellipseHeight) = 0;
  virtual void Ellipse(const QRectF& r) = 0;
  virtual void Line(QPointF from, QPointF to) = 0;
  virtual void Polygon(const std::vector<QPointF>& points) = 0;
  virtual void Path(const TCanvasPath& path) = 0;
  // The image scaled into the rectangle.
  virtual void Picture(const QRectF& r, const QImage& image) = 0;
  // 8-bit text in the rectangle with the current font, clipped to it.
  virtual void TextRect(const QRectF& r, std::string_view text, THorzAlign horz, TVertAlign vert,
                        bool wordWrap) = 0;
  virtual QSizeF TextExtent(std::string_view text) = 0;
  // Plain text with its top-left corner at the point in the diagram control's pixels (rulers
  // included), unturned and unscaled, in the current font without smoothing.
  virtual void TextOut(QPoint at, std::string_view text) = 0;

  // Save keeps pen, brush, font and rotation until the matching Restore.
  virtual void Save() = 0;
  // Turns what follows by the angle in degrees (clockwise) about the centre.
  virtual void Rotate(double degrees, QPointF centre) = 0;
  virtual void Restore() = 0;
};

}  // namespace vel::designer
