// Mouse, wheel, key and drag input of the diagram view.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include "designer/canvas/Diagram.h"
#include "designer/canvas/DiagramLine.h"
#include "designer/canvas/GroupBlock.h"

namespace vel::designer {

namespace {

// Each axis uses its own step: with both steps at 10, (14, 26) becomes (10, 30). With the grid
// inactive the point is returned as it is.
QPointF Snapped(const TSnapGrid& grid, QPointF p) {
  return {grid.Snap(p.x(), grid.SizeX), grid.Snap(p.y(), grid.SizeY)};
}

// Groups can be nested, so the climb goes on until an object has no group.
TDiagramControl* Outermost(TDiagramControl* o) {
  while (o->Group() != nullptr) o = o->Group();
  return o;
}

}  // namespace

// Searches backwards through the painting order, so of overlapping objects the one drawn on top is
// found. Groups are not tested themselves: a hit on a member yields its outermost group, and the
// gap between two members counts as empty.
TDiagramControl* TatDiagram::ObjectAt(QPointF p) const {
  for (auto it = FObjects.rbegin(); it != FObjects.rend(); ++it) {
    TDiagramControl* o = it->get();
    if (dynamic_cast<TGroupBlock*>(o) != nullptr || !CanSelect(*o) || !o->HitTest(p)) continue;
    return Outermost(o);
  }
  return nullptr;
}

// Maps diagram coordinates to viewport pixels, with zoom and scrolling included; ClientToCanvas is
// the inverse.
QPointF TatDiagram::CanvasToClient(QPointF p) const {
  return viewportTransform().map(p);
}

QPointF TatDiagram::ClientToCanvas(QPointF p) const {
  return viewportTransform().inverted().map(p);
}

// Moves the selected objects together and returns whether anything moved. Objects with crNoMove
// stay where they are and do not count towards the limits. HandleArrowKey relies on the result to
// skip the undo point when nothing happened.
bool TatDiagram::MoveSelection(double dx, double dy) {
  std::vector<TDiagramControl*> objects = TopLevelSelection();
  std::erase_if(objects, [](TDiagramControl* o) { return o->Restrictions.Contains(TRestriction::crNoMove); });
  if (!CanMoveOutOfBounds && !objects.empty()) {
    // One limit is worked out for the union of all bounds, so the objects keep their distances at
    // the page edge. With the union ending at 470 on a page ending at 480, a dx of 30 becomes 10.
    QRectF r = objects.front()->BoundsRect();
    for (TDiagramControl* o : objects) r = r.united(o->BoundsRect());
    const QRectF page = PageRect();
    dx = std::clamp(dx, page.left() - r.left(), page.right() - r.right());
    dy = std::clamp(dy, page.top() - r.top(), page.bottom() - r.bottom());
  }
  // Tested after the limits, so pushing against the page edge also counts as no movement.
  if ((dx == 0 && dy == 0) || objects.empty()) return false;
  for (TDiagramControl* o : objects) {
    o->MoveBy(dx, dy);
    if (OnMoving) OnMoving(*o);
  }
  viewport()->update();
  return true;
}

// Decides what a left press starts, in this order: a pending insertion, a handle of a selected
// object, an object, or a selection area. The choice is kept in FDrag, which mouseMoveEvent
// carries out and mouseReleaseEvent ends.
void TatDiagram::mousePressEvent(QMouseEvent* event) {
  setFocus();
  if (event->button() != Qt::LeftButton) return QGraphicsView::mousePressEvent(event);
  const QPointF p = ClientToCanvas(event->position());
  if (!FInsertingClass.empty()) {
    // Copied first, because CancelInsertingControl clears the member.
    const std::string className = FInsertingClass;
    CancelInsertingControl();
    if (InsertControlAt(className, Snapped(SnapGrid, p)) != nullptr) PushUndoStack("Insert");
    return;
  }
  FDrag = std::make_unique<TDrag>();
  FDrag->Start = FDrag->Last = p;
  // Handles come before objects, so a handle can be grabbed even where another object covers it.
  // Members of a selected group are passed over, since PaintControl draws no handles for them.
  for (const std::unique_ptr<TDiagramControl>& o : FObjects) {
    if (!o->Selected() || o->InSelectedGroup()) continue;
    if (auto* block = dynamic_cast<TCustomDiagramBlock*>(o.get());
        block != nullptr && !block->Restrictions.Contains(TRestriction::crNoResize)) {
      if (std::optional<TBlockHandle> handle = block->HandleAt(p)) {
        FDrag->Mode = TDrag::TMode::Resize;
        FDrag->Target = block;
        FDrag->Handle = *handle;
        return;
      }
    }
    // A line's end is caught within a circle of radius HandleSize, which is more generous than the
    // drawn square of that width.
    if (auto* line = dynamic_cast<TDiagramLine*>(o.get()))
      for (int i = 0; i < 2; ++i)
        if (QLineF(line->Point(i), p).length() <= HandleSize) {
          FDrag->Mode = TDrag::TMode::LinePoint;
          FDrag->Target = line;
          FDrag->LinePoint = i;
          return;
        }
  }
  TDiagramControl* hit = ObjectAt(p);
  const bool toggle = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
  if (hit == nullptr) {
    // With Shift or Ctrl held the selection stays, and the area adds to it.
    if (!toggle) UnselectAll();
    FDrag->Mode = TDrag::TMode::Area;
    return;
  }
  // A plain press on an object that is already selected leaves the selection whole, so that
  // several objects can be dragged at once.
  if (toggle) {
    hit->Selected() ? Unselect(hit) : Select(hit, true);
  } else if (hit->Selected()) {
    FPressed = true;
  } else {
    Select(hit);
  }
  // Reported on the press, before any movement, and also when the press has just unselected the
  // object.
  if (OnDControlClick) OnDControlClick(*hit);
  FDrag->Mode = TDrag::TMode::Move;
  FDrag->Target = hit;
}

// Carries out the drag that mousePressEvent chose. Without a drag or with the left button up, the
// event goes to the base class.
void TatDiagram::mouseMoveEvent(QMouseEvent* event) {
  if (!FDrag || !(event->buttons() & Qt::LeftButton)) return QGraphicsView::mouseMoveEvent(event);
  const QPointF p = ClientToCanvas(event->position());
  switch (FDrag->Mode) {
    case TDrag::TMode::Move: {
      // A press with Shift or Ctrl may have unselected the target; dragging then moves nothing.
      if (!FDrag->Target->Selected()) return;
      // The dragged object's corner follows the grid; the others keep their offsets to it.
      const QPointF corner = FDrag->Target->BoundsRect().topLeft();
      // With a step of 10, the corner at 20 and Last at 25, a cursor at 28 gives 23, which snaps
      // back to 20, so nothing moves. At 31 it gives 26, which snaps to 30.
      const QPointF goal = Snapped(SnapGrid, corner + (p - FDrag->Last));
      if (goal == corner) return;
      MoveSelection(goal.x() - corner.x(), goal.y() - corner.y());
      // Last advances by the distance really moved, not to the cursor. Small mouse steps thus add
      // up, and the cursor keeps its place on the object when the page edge holds it back.
      FDrag->Last += FDrag->Target->BoundsRect().topLeft() - corner;
      FDrag->Changed = true;
      return;
    }
    case TDrag::TMode::Resize:
      // The cast relies on mousePressEvent, which sets Resize only with a block as the target, and
      // LinePoint only with a line.
      static_cast<TCustomDiagramBlock*>(FDrag->Target)->DragHandle(FDrag->Handle, Snapped(SnapGrid, p));
      FDrag->Changed = true;
      viewport()->update();
      return;
    case TDrag::TMode::LinePoint:
      static_cast<TDiagramLine*>(FDrag->Target)->SetPoint(FDrag->LinePoint, Snapped(SnapGrid, p));
      FDrag->Changed = true;
      viewport()->update();
      return;
    case TDrag::TMode::Area:
      // Only the corner is recorded; paintEvent draws the frame, and the release selects.
      FDrag->Last = p;
      viewport()->update();
      return;
  }
}

void TatDiagram::mouseReleaseEvent(QMouseEvent* event) {
  FPressed = false;
  if (!FDrag) return QGraphicsView::mouseReleaseEvent(event);
  // Moved out first, so FDrag is already empty when the handlers, the undo point or a repaint run.
  std::unique_ptr<TDrag> drag = std::move(FDrag);
  if (drag->Mode == TDrag::TMode::Area) {
    const QRectF area = QRectF(drag->Start, drag->Last).normalized();
    // An area of at most 2 diagram pixels each way is taken for a click. Otherwise objects must
    // lie wholly inside; group members are skipped because their group is tested instead.
    if (area.width() > 2 || area.height() > 2)
      for (const std::unique_ptr<TDiagramControl>& o : FObjects)
        if (o->Group() == nullptr && area.contains(o->BoundsRect())) Select(o.get(), true);
    viewport()->update();
    return;
  }
  // A click without a drag step leaves no undo point.
  if (!drag->Changed) return;
  if (drag->Mode == TDrag::TMode::Move) {
    // The handler runs before the snapshot, so whatever it changes in the objects belongs to the
    // same undo point.
    if (OnAfterMove) OnAfterMove();
    PushUndoStack("move");
  } else {
    if (OnAfterResize) OnAfterResize(*drag->Target);
    PushUndoStack("resize");
  }
}

// Qt delivers the second press of a quick pair as a double click; handled as a press, it still
// selects, drags or inserts.
void TatDiagram::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);
}

void TatDiagram::wheelEvent(QWheelEvent* event) {
  bool handled = false;
  const auto& handler = event->angleDelta().y() > 0 ? OnMouseWheelUp : OnMouseWheelDown;
  // The view scrolls only if the handler leaves handled false.
  if (handler) handler(event->modifiers(), event->position().toPoint(), handled);
  if (!handled) QGraphicsView::wheelEvent(event);
}

void TatDiagram::HandleArrowKey(QKeyEvent* event) {
  const double step = SnapGrid.Active ? SnapGrid.SizeX : 1;
  double dx = 0;
  double dy = 0;
  switch (event->key()) {
    case Qt::Key_Left:
      dx = -step;
      break;
    case Qt::Key_Right:
      dx = step;
      break;
    case Qt::Key_Up:
      dy = -step;
      break;
    // Stands for Key_Down: keyPressEvent passes only the four arrow keys.
    default:
      dy = step;
      break;
  }
  // Shift with an arrow resizes the blocks while their top left corners stay fixed. If kaResize is
  // not allowed, the key moves the selection as it would without Shift.
  if ((event->modifiers() & Qt::ShiftModifier) && KeyActions.Contains(TKeyAction::kaResize)) {
    TCustomDiagramBlock* first = nullptr;
    for (TDiagramControl* o : TopLevelSelection())
      if (auto* block = dynamic_cast<TCustomDiagramBlock*>(o);
          block != nullptr && !block->Restrictions.Contains(TRestriction::crNoResize)) {
        block->SetBounds(block->Left(), block->Top(), block->Width() + dx, block->Height() + dy);
        if (first == nullptr) first = block;
      }
    if (first == nullptr) return;
    viewport()->update();
    // Reported once, with the first resized block, however many there were.
    if (OnAfterResize) OnAfterResize(*first);
    PushUndoStack("resize");
    return;
  }
  if (!KeyActions.Contains(TKeyAction::kaMove) || !MoveSelection(dx, dy)) return;
  if (OnAfterMove) OnAfterMove();
  PushUndoStack("move");
}

// A return consumes the key; a break hands it to the base class, which also gets the keys that
// KeyActions does not allow.
void TatDiagram::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      if (!KeyActions.Contains(TKeyAction::kaEscape)) break;
      CancelInsertingControl();
      UnselectAll();
      return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Without a selection the arrows are left to the view.
      if (SelectedCount() == 0) break;
      HandleArrowKey(event);
      return;
    case Qt::Key_Tab:
      if (!KeyActions.Contains(TKeyAction::kaSelect) || FObjects.empty()) break;
      // Selects the object after the first selected one whose successor is in no group. The modulo
      // wraps round: with three objects, the third leads back to the first. If no such pair
      // exists, the first object is selected.
      for (std::size_t i = 0; i < FObjects.size(); ++i) {
        TDiagramControl* next = FObjects[(i + 1) % FObjects.size()].get();
        if (FObjects[i]->Selected() && next->Group() == nullptr) {
          Select(next);
          return;
        }
      }
      Select(FObjects.front().get());
      return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      if (!KeyActions.Contains(TKeyAction::kaPage)) break;
      verticalScrollBar()->triggerAction(event->key() == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                                        : QAbstractSlider::SliderPageStepAdd);
      return;
    default:
      break;
  }
  QGraphicsView::keyPressEvent(event);
}

void TatDiagram::keyReleaseEvent(QKeyEvent* event) {
  int key = event->key();
  // The handler works on a copy of the key; if it sets that to 0, the base class does not see the
  // release.
  if (OnKeyUp) OnKeyUp(key, event->modifiers());
  if (key != 0) QGraphicsView::keyReleaseEvent(event);
}

bool TatDiagram::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QGraphicsView::viewportEvent(event);
  auto* help = static_cast<QHelpEvent*>(event);
  // ObjectAt returns the outermost group, so over a grouped object the group's hint counts, not
  // the member's.
  const TDiagramControl* hit = ShowHints ? ObjectAt(ClientToCanvas(help->pos())) : nullptr;
  if (hit != nullptr && !hit->Hint.empty())
    QToolTip::showText(help->globalPos(),
                       QString::fromLatin1(hit->Hint.data(), static_cast<qsizetype>(hit->Hint.size())),
                       viewport());
  else
    QToolTip::hideText();
  return true;
}

// Without a handler the drag is refused, and Qt then sends no drop.
void TatDiagram::dragEnterEvent(QDragEnterEvent* event) {
  bool accept = false;
  if (OnDragOver) OnDragOver(ClientToCanvas(event->position()), *event->mimeData(), accept);
  event->setAccepted(accept);
}

void TatDiagram::dragMoveEvent(QDragMoveEvent* event) {
  // Asked again at each move, so the handler can accept some places and refuse others.
  bool accept = false;
  if (OnDragOver) OnDragOver(ClientToCanvas(event->position()), *event->mimeData(), accept);
  event->setAccepted(accept);
}

void TatDiagram::dropEvent(QDropEvent* event) {
  if (OnDragDrop) OnDragDrop(ClientToCanvas(event->position()), *event->mimeData());
  event->acceptProposedAction();
}

}  // namespace vel::designer
