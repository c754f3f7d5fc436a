/*
 * Holds what diagram objects share: their layer, their painting as graphics scene items and the
 * notice of a change. Layer access depends on whether the object is in a diagram: inside one,
 * names are looked up among its layers, outside one the name is merely stored. Painting passes
 * through the diagram when there is one, and changes are passed up to the enclosing group.
 */
#include "designer/canvas/DiagramControl.h"

#include <QPainter>

#include "designer/canvas/Diagram.h"
#include "designer/canvas/GroupBlock.h"
#include "designer/canvas/PainterCanvas.h"
#include "designer/componenttext/PropertyTable.h"

namespace vel::designer {

// Drops any stored name, so an explicit index replaces a layer name set earlier.
void TDiagramControl::SetLayer(int32_t layer) {
  FLayer = layer;
  FPendingLayerName.clear();
  if (FDiagram != nullptr) FDiagram->ApplyLayerState(*this);
}

std::string TDiagramControl::LayerName() const {
  if (FDiagram == nullptr) return FPendingLayerName;
  const TDiagramLayer* layer = FDiagram->LayerAt(FLayer);
  return layer != nullptr ? layer->Name : std::string();
}

void TDiagramControl::SetLayerName(const std::string& name) {
  if (FDiagram == nullptr) {
    FPendingLayerName = name;
    return;
  }
  const int32_t index = FDiagram->IndexOfLayer(name);
  // An unknown name leaves the object on its present layer.
  if (index >= 0) SetLayer(index);
}

void TDiagramControl::PaintHandles(TCanvas& canvas) const {
  const QRectF r = BoundsRect();
  canvas.SetPen({.Color = 0x808080, .Width = 1});
  // A clear brush leaves the object visible inside the outline.
  canvas.SetBrush({.Kind = TBrushKind::bkClear});
  canvas.Rectangle(r);
}

// A block's rotation handle is centred 21 units above the top and reaches 3.5 further, 24.5 in
// all, which fits in the 30.
QRectF TDiagramControl::boundingRect() const {
  // Room for pen, handles and the rotation handle above the area.
  return BoundsRect().adjusted(-6, -30, 6, 6);
}

void TDiagramControl::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  TPainterCanvas canvas(*painter);
  painter->setRenderHint(QPainter::Antialiasing, FDiagram != nullptr && FDiagram->Smoothing);
  if (FDiagram != nullptr) {
    // The viewport starts after the rulers.
    const TatDiagram& d = *FDiagram;
    // With a visible left ruler of size 20 and a hidden top ruler the origin is (-20, 0).
    canvas.ControlOrigin =
        QPoint(d.LeftRuler.Visible ? -d.LeftRuler.Size : 0, d.TopRuler.Visible ? -d.TopRuler.Size : 0);
    FDiagram->PaintControl(*this, canvas);
  } else {
    Paint(canvas);
  }
}

bool TDiagramControl::InSelectedGroup() const {
  return FGroup != nullptr && FGroup->Selected();
}

// The call climbs from group to group and ends at an object that has none.
void TDiagramControl::Changed() {
  prepareGeometryChange();
  update();
  // The group's outline and handles follow its members.
  if (FGroup != nullptr) FGroup->Changed();
}

const TClassInfo& TDiagramControl::StaticInfo() {
  static const TClassInfo info(
      "TDiagramControl", nullptr,
      {AccessorProp<TDiagramControl, std::string>(
           "LayerName", [](const TDiagramControl& c) { return c.LayerName(); },
           [](TDiagramControl& c, std::string name) { c.SetLayerName(name); }, std::string()),
       FieldProp("Hint", &TDiagramControl::Hint, std::optional<std::string>("")),
       FieldProp("Restrictions", &TDiagramControl::Restrictions, std::optional(TRestrictions{}),
                 TSetConv<TRestriction>{RestrictionNames})});
  return info;
}

}  // namespace vel::designer
