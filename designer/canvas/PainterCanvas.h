// TCanvas on a QPainter.
#pragma once

#include <QFont>
#include <QPainter>
#include <vector>

#include "designer/canvas/Canvas.h"

namespace vel::designer {

class TPainterCanvas final : public TCanvas {
 public:
  explicit TPainterCanvas(QPainter& painter) : FPainter(painter) {}

  // Where the diagram control's pixel (0, 0) lies on the painter's device before the painter's
  // translation: minus the rulers' breadth on a view whose viewport starts after them.
  QPoint ControlOrigin;

  void SetBrush(const TCanvasBrush& brush) override { FState.Brush = brush; }
  void SetPen(const TCanvasPen& pen) override;
  void SetFont(const TCanvasFont& font) override;
  void Rectangle(const QRectF& r) override;
  void RoundRect(const QRectF& r, double ellipseWidth, double ellipseHeight) override;
  void Ellipse(const QRectF& r) override;
  void Line(QPointF from, QPointF to) override;
  void Polygon(const std::vector<QPointF>& points) override;
  void Path(const TCanvasPath& path) override;
  void Picture(const QRectF& r, const QImage& image) override;
  void TextRect(const QRectF& r, std::string_view text, THorzAlign horz, TVertAlign vert,
                bool wordWrap) override;
  QSizeF TextExtent(std::string_view text) override;
  void TextOut(QPoint at, std::string_view text) override;
  void Save() override;
  void Rotate(double degrees, QPointF centre) override;
  void Restore() override;

 private:
  struct TState {
    TCanvasBrush Brush;
    TCanvasFont Font;
  };
  // The brush for a figure that fills the rectangle (gradients span it).
  void UseBrush(const QRectF& r);

  QPainter& FPainter;  // not owned
  TState FState;
  std::vector<TState> FSaved;
};

// The Qt font of a canvas font.
QFont ToQFont(const TCanvasFont& font);

// A class-library colour as a Qt colour with the transparency (0-100) as alpha.
QColor ToQColor(TColor color, int32_t transparency = 0);

}  // namespace vel::designer
