// A TCanvas that draws nothing and keeps one line of text per call, for tests to read.
#pragma once

#include <string>
#include <vector>

#include "designer/canvas/Canvas.h"

namespace vel::designer {

class TRecordingCanvas final : public TCanvas {
 public:
  // "Rectangle(10,20,110,80)": a call's name and its arguments, rectangles as left, top, right,
  // bottom; colours in hex.
  std::vector<std::string> Calls;
  // Text width: 6 per character; height: the font size plus 4.
  void SetBrush(const TCanvasBrush& brush) override;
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
  int32_t FFontSize = 8;
  std::vector<int32_t> FSavedFontSizes;
};

}  // namespace vel::designer
