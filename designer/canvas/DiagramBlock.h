// TCustomDiagramBlock: a rectangular diagram object with shape, fill, pen, gradient, shadow,
// text cells and nine handles; TDiagramBlock is the plain block of that kind.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "designer/canvas/DiagramControl.h"
#include "designer/canvas/DiagramParts.h"

namespace vel::designer {

// The fill of selection handles unless a block says otherwise.
inline constexpr TColor DefaultSelColor = 0x00FF00;

class TCustomDiagramBlock : public TDiagramControl {
 public:
  double Left() const { return FLeft; }
  double Top() const { return FTop; }
  double Width() const { return FWidth; }
  double Height() const { return FHeight; }
  void SetLeft(double value);
  void SetTop(double value);
  // Not below MinWidth, MinHeight.
  void SetWidth(double value);
  void SetHeight(double value);
  void SetBounds(double left, double top, double width, double height);

  double MinWidth = 0;
  double MinHeight = 0;
  TBlockShape Shape = TBlockShape::bsRectangle;
  TColor Color = 0xFFFFFF;
  TColor SelColor = DefaultSelColor;  // fill of the selection handles
  bool Transparent = false;
  int32_t Transparency = 0;  // 0-100
  double Angle = 0;          // degrees, clockwise about the centre
  TDiagramPen Pen;
  TDiagramGradient Gradient;
  TDiagramShadow Shadow;
  std::vector<std::unique_ptr<TTextCell>> TextCells;
  TBlockHandles HiddenHandles;

  QRectF BoundsRect() const override { return QRectF(FLeft, FTop, FWidth, FHeight); }
  void MoveBy(double dx, double dy) override;
  void Paint(TCanvas& canvas) override;
  void PaintHandles(TCanvas& canvas) const override;

  // Centre of a handle in diagram coordinates.
  QPointF HandlePoint(TBlockHandle handle) const;
  // The visible handle under the point, if any.
  std::optional<TBlockHandle> HandleAt(QPointF p) const;
  // Moves the sides the handle stands for to the point, keeping the minimum size.
  void DragHandle(TBlockHandle handle, QPointF p);

  const TClassInfo& ClassInfo() const override { return StaticInfo(); }
  static const TClassInfo& StaticInfo();

 protected:
  // The fill of the shape: clear when transparent, the gradient when it has a style, else Color.
  TCanvasBrush FillBrush() const;
  // The shape drawn with the current pen and brush.
  void PaintShape(TCanvas& canvas, const QRectF& r) const;
  void PaintTextCells(TCanvas& canvas) const;

 private:
  double FLeft = 0;
  double FTop = 0;
  double FWidth = 100;
  double FHeight = 60;
};

class TDiagramBlock final : public TCustomDiagramBlock {
 public:
  const TClassInfo& ClassInfo() const override;
};

// Handles are squares of this size.
inline constexpr double HandleSize = 7;

// Selection handles filled with `color` and centred on the points: `squares` are squares in the
// diagram's Visio style (and without a diagram) and circles in the classic one; `circles` are
// circles in both.
void PaintHandleMarks(TCanvas& canvas, const TatDiagram* diagram, TColor color,
                      const std::vector<QPointF>& squares, const std::vector<QPointF>& circles);

}  // namespace vel::designer
