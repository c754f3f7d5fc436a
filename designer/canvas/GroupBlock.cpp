/*
 * Answers for a group by asking its members: bounds are their union, a hit is a hit on one of
 * them, and a move is passed on to each. Streaming hands the members out as children and takes
 * them back on loading.
 */
#include "designer/canvas/GroupBlock.h"

#include "designer/canvas/DiagramBlock.h"
#include "designer/componenttext/PropertyTable.h"

namespace vel::designer {

QRectF TGroupBlock::BoundsRect() const {
  QRectF r;
  // The null rectangle stands for "nothing yet", so the first member's bounds replace it; an empty
  // group returns it unchanged.
  for (const TDiagramControl* m : FMembers) r = r.isNull() ? m->BoundsRect() : r.united(m->BoundsRect());
  return r;
}

void TGroupBlock::MoveBy(double dx, double dy) {
  for (TDiagramControl* m : FMembers) m->MoveBy(dx, dy);
  Changed();
}

void TGroupBlock::PaintHandles(TCanvas& canvas) const {
  const QRectF r = BoundsRect();
  const QPointF c = r.center();
  PaintHandleMarks(canvas, Diagram(), DefaultSelColor,
                   {r.topLeft(),
                    {c.x(), r.top()},
                    r.topRight(),
                    {r.right(), c.y()},
                    r.bottomRight(),
                    {c.x(), r.bottom()},
                    r.bottomLeft(),
                    {r.left(), c.y()}},
                   {});
}

bool TGroupBlock::HitTest(QPointF p) const {
  for (const TDiagramControl* m : FMembers)
    if (m->HitTest(p)) return true;
  return false;
}

std::vector<TStreamable*> TGroupBlock::StreamChildren() {
  std::vector<TStreamable*> children;
  for (TDiagramControl* m : FMembers) children.push_back(m);
  return children;
}

bool TGroupBlock::AddStreamChild(std::unique_ptr<TStreamable>& child) {
  auto* control = dynamic_cast<TDiagramControl*>(child.get());
  if (control == nullptr) return false;
  // FLoaded takes over ownership while FMembers keeps a plain pointer. A child of another type is
  // refused above and stays with the caller.
  child.release();
  FMembers.push_back(control);
  FLoaded.emplace_back(control);
  return true;
}

const TClassInfo& TGroupBlock::ClassInfo() const {
  static const TClassInfo info("TGroupBlock", &TDiagramControl::StaticInfo(), {});
  return info;
}

}  // namespace vel::designer
