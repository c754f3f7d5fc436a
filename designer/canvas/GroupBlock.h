// TGroupBlock: a block that holds other objects of its diagram, moved and selected as one.
#pragma once

#include <memory>
#include <vector>

#include "designer/canvas/DiagramControl.h"

namespace vel::designer {

class TGroupBlock final : public TDiagramControl {
 public:
  // The members in the order they were grouped; the diagram owns them.
  const std::vector<TDiagramControl*>& Members() const { return FMembers; }

  QRectF BoundsRect() const override;
  void MoveBy(double dx, double dy) override;
  // A group draws nothing of its own: its members draw themselves.
  void Paint(TCanvas&) override {}
  // Eight handles around the members.
  void PaintHandles(TCanvas& canvas) const override;
  bool HitTest(QPointF p) const override;

  std::vector<TStreamable*> StreamChildren() override;
  bool AddStreamChild(std::unique_ptr<TStreamable>& child) override;

  const TClassInfo& ClassInfo() const override;

 private:
  friend class TatDiagram;

  std::vector<TDiagramControl*> FMembers;  // not owned
  std::vector<std::unique_ptr<TDiagramControl>>
      FLoaded;  // members read from text, until the diagram takes them
};

}  // namespace vel::designer
