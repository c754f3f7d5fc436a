// Helpers of the canvas tests: a shown diagram and mouse input sent to it.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "designer/canvas/Diagram.h"
#include "designer/canvas/DiagramBlock.h"

namespace vel::designer::testing {

inline std::unique_ptr<TatDiagram> ShownDiagram() {
  auto diagram = std::make_unique<TatDiagram>();
  diagram->resize(700, 500);
  diagram->show();
  return diagram;
}

inline TCustomDiagramBlock* AddBlock(TatDiagram& diagram, double left, double top, double width = 100,
                                     double height = 60) {
  auto block = std::make_unique<TDiagramBlock>();
  block->SetBounds(left, top, width, height);
  return static_cast<TCustomDiagramBlock*>(diagram.AddObject(std::move(block)));
}

// A mouse event at a point of the diagram (before zoom and scrolling).
inline void SendMouse(TatDiagram& diagram, QEvent::Type type, QPointF canvasPoint,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPointF local = diagram.CanvasToClient(canvasPoint);
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, local, diagram.viewport()->mapToGlobal(local), Qt::LeftButton, buttons, modifiers);
  QApplication::sendEvent(diagram.viewport(), &event);
}

}  // namespace vel::designer::testing
