// TDiagramControl: an object of a diagram (block, line or group), a graphics item that draws
// itself through a TCanvas and describes itself in component text.
#pragma once

#include <QGraphicsItem>
#include <QRectF>
#include <string>

#include "designer/canvas/Canvas.h"
#include "designer/canvas/DiagramTypes.h"
#include "designer/componenttext/Streamable.h"

namespace vel::designer {

class TatDiagram;
class TGroupBlock;

class TDiagramControl : public QGraphicsItem, public TStreamable {
 public:
  TDiagramControl() = default;

  std::string GetName() const override { return FName; }
  void SetName(const std::string& name) override { FName = name; }

  // Nullptr until the control is added to a diagram.
  TatDiagram* Diagram() const { return FDiagram; }
  // The group block that holds the control, or nullptr.
  TGroupBlock* Group() const { return FGroup; }
  bool Selected() const { return FSelected; }
  // Selected with its group: the group's handles stand for it.
  bool InSelectedGroup() const;

  // Index of the control's layer in its diagram.
  int32_t Layer() const { return FLayer; }
  void SetLayer(int32_t layer);
  // The name of that layer, empty when the diagram has no such layer. A name set before the
  // control is in a diagram is looked up when it is added.
  std::string LayerName() const;
  void SetLayerName(const std::string& name);

  std::string Hint;
  TRestrictions Restrictions;

  // The control's area in diagram coordinates (pixels), handles excluded.
  virtual QRectF BoundsRect() const = 0;
  virtual void MoveBy(double dx, double dy) = 0;
  // Fits the geometry to the content (a caption, say); runs when the control joins a diagram
  // and after its properties change, never while it is painted.
  virtual void LayOut() {}
  // Draws the control in diagram coordinates.
  virtual void Paint(TCanvas& canvas) = 0;
  // True when the point (diagram coordinates) lies on the control.
  virtual bool HitTest(QPointF p) const { return BoundsRect().contains(p); }
  // Draws the selection handles.
  virtual void PaintHandles(TCanvas& canvas) const;

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  static const TClassInfo& StaticInfo();

 protected:
  // After a change of geometry or look.
  void Changed();

 private:
  friend class TatDiagram;

  std::string FName;
  int32_t FLayer = 0;
  std::string FPendingLayerName;
  bool FSelected = false;
  TatDiagram* FDiagram = nullptr;  // not owned
  TGroupBlock* FGroup = nullptr;   // not owned
};

}  // namespace vel::designer
