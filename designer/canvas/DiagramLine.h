// TDiagramLine: a straight line between two handle points.
#pragma once

#include <memory>
#include <vector>

#include "designer/canvas/DiagramControl.h"
#include "designer/canvas/DiagramParts.h"

namespace vel::designer {

class TLinePoint final : public TStreamable {
 public:
  double X = 0;
  double Y = 0;
  const TClassInfo& ClassInfo() const override;
};

class TDiagramLine : public TDiagramControl {
 public:
  TDiagramLine();

  // Always two points: the start and the end.
  std::vector<std::unique_ptr<TLinePoint>> Handles;
  TDiagramPen Pen;

  QPointF Point(int index) const;
  void SetPoint(int index, QPointF p);

  QRectF BoundsRect() const override;
  void MoveBy(double dx, double dy) override;
  void Paint(TCanvas& canvas) override;
  bool HitTest(QPointF p) const override;
  void PaintHandles(TCanvas& canvas) const override;
  void Loaded() override;

  const TClassInfo& ClassInfo() const override;
};

}  // namespace vel::designer
