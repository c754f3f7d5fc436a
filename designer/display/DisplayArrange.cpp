/*
 * Lines up, resizes and spreads the selected objects of a diagram. ArrangeSelection takes the
 * movable objects, picks one of the algorithms Align, Center, Space or Stick and hands it getters
 * and setters of TObjectGeometry, so that the same code serves both axes. The geometry functions
 * hide the kind of object by asking in turn for bounds, radius, line points or a group. After a
 * known command the view is repainted and an undo point is pushed, whether or not anything moved.
 */
#include "designer/display/DisplayArrange.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <functional>
#include <vector>

#include "designer/canvas/Diagram.h"
#include "designer/canvas/GroupBlock.h"
#include "designer/commands/CommandNames.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/LinePointsProperty.h"
#include "designer/properties/RadiusProperty.h"

namespace vel::designer {

namespace {

// This and the next three casts give null when the object is of another kind. The callers below
// try them in one fixed order and the first match wins, so getters and setters must keep the same
// order to address the same geometry.
IQnBoundsProperty* Bounds(TDiagramControl& o) {
  return dynamic_cast<IQnBoundsProperty*>(&o);
}
IQnRadiusProperty* Round(TDiagramControl& o) {
  return dynamic_cast<IQnRadiusProperty*>(&o);
}
IQnLinePointsProperty* Points(TDiagramControl& o) {
  return dynamic_cast<IQnLinePointsProperty*>(&o);
}
TGroupBlock* Group(TDiagramControl& o) {
  return dynamic_cast<TGroupBlock*>(&o);
}

}  // namespace

// An object of none of the four kinds reports 0 here and in the other getters, and the setters
// leave it alone. For a line this is the first point, even if the second lies further left.
double TObjectGeometry::Left(TDiagramControl& o) {
  if (auto* b = Bounds(o)) return b->GetLeft();
  if (auto* r = Round(o)) return r->GetLeft();
  if (auto* p = Points(o)) return p->GetFirstLeft();
  if (auto* g = Group(o)) return g->BoundsRect().left();
  return 0;
}

double TObjectGeometry::Top(TDiagramControl& o) {
  if (auto* b = Bounds(o)) return b->GetTop();
  if (auto* r = Round(o)) return r->GetTop();
  if (auto* p = Points(o)) return p->GetFirstTop();
  if (auto* g = Group(o)) return g->BoundsRect().top();
  return 0;
}

double TObjectGeometry::Width(TDiagramControl& o) {
  if (auto* b = Bounds(o)) return b->GetWidth();
  if (auto* r = Round(o)) return 2 * r->GetRadius();
  // For a line this is the x of the second point, not an extent: a line from 10 to 50 gives 50.
  // Height does the same with y.
  if (auto* p = Points(o)) return p->GetSecondLeft();
  if (auto* g = Group(o)) return g->BoundsRect().width();
  return 0;
}

double TObjectGeometry::Height(TDiagramControl& o) {
  if (auto* b = Bounds(o)) return b->GetHeight();
  if (auto* r = Round(o)) return 2 * r->GetRadius();
  if (auto* p = Points(o)) return p->GetSecondTop();
  if (auto* g = Group(o)) return g->BoundsRect().height();
  return 0;
}

double TObjectGeometry::Right(TDiagramControl& o) {
  // Lines are handled apart because left plus width would be 10 + 50 for a line from 10 to 50,
  // whose right is 50.
  if (auto* p = Points(o)) return p->GetSecondLeft();
  return Left(o) + Width(o);
}

double TObjectGeometry::Bottom(TDiagramControl& o) {
  if (auto* p = Points(o)) return p->GetSecondTop();
  return Top(o) + Height(o);
}

void TObjectGeometry::SetLeft(TDiagramControl& o, double value) {
  if (auto* b = Bounds(o)) {
    b->SetLeft(value);
  } else if (auto* r = Round(o)) {
    r->SetLeft(value);
  } else if (auto* p = Points(o)) {
    // The distance must be taken before the first point is changed, or it would come out as 0.
    // Setting the left of a line from 10 to 50 to 30 gives 20 and moves it to 30..70.
    const double dx = value - p->GetFirstLeft();
    p->SetFirstLeft(value);
    p->SetSecondLeft(p->GetSecondLeft() + dx);
  } else if (auto* g = Group(o)) {
    // A group is moved by a distance, so the target is turned into an offset from its present
    // block.
    g->MoveBy(value - g->BoundsRect().left(), 0);
  }
}

void TObjectGeometry::SetTop(TDiagramControl& o, double value) {
  if (auto* b = Bounds(o)) {
    b->SetTop(value);
  } else if (auto* r = Round(o)) {
    r->SetTop(value);
  } else if (auto* p = Points(o)) {
    const double dy = value - p->GetFirstTop();
    p->SetFirstTop(value);
    p->SetSecondTop(p->GetSecondTop() + dy);
  } else if (auto* g = Group(o)) {
    g->MoveBy(0, value - g->BoundsRect().top());
  }
}

// Groups have no branch here or in SetHeight, so the same-size commands do not resize them. A
// circle takes half the value as its radius, which changes its height too. A line only has its
// second point moved.
void TObjectGeometry::SetWidth(TDiagramControl& o, double value) {
  if (auto* b = Bounds(o)) {
    b->SetWidth(value);
  } else if (auto* r = Round(o)) {
    r->SetRadius(value / 2);
  } else if (auto* p = Points(o)) {
    p->SetSecondLeft(value);
  }
}

void TObjectGeometry::SetHeight(TDiagramControl& o, double value) {
  if (auto* b = Bounds(o)) {
    b->SetHeight(value);
  } else if (auto* r = Round(o)) {
    r->SetRadius(value / 2);
  } else if (auto* p = Points(o)) {
    p->SetSecondTop(value);
  }
}

// Moves without resizing. A line shifts both points by the distance of the second; the others get
// a new left: with width 40, a right of 100 means left 60.
void TObjectGeometry::SetRight(TDiagramControl& o, double value) {
  if (auto* p = Points(o)) {
    const double dx = value - p->GetSecondLeft();
    p->SetFirstLeft(p->GetFirstLeft() + dx);
    p->SetSecondLeft(value);
  } else {
    SetLeft(o, value - Width(o));
  }
}

void TObjectGeometry::SetBottom(TDiagramControl& o, double value) {
  if (auto* p = Points(o)) {
    const double dy = value - p->GetSecondTop();
    p->SetFirstTop(p->GetFirstTop() + dy);
    p->SetSecondTop(value);
  } else {
    SetTop(o, value - Height(o));
  }
}

namespace {

using G = TObjectGeometry;
using TGet = double (*)(TDiagramControl&);
using TSet = void (*)(TDiagramControl&, double);

// The selected objects whose group is not itself selected.
std::vector<TDiagramControl*> Movable(const TatDiagram& d) {
  std::vector<TDiagramControl*> list;
  // The count and the lookup must use the same selection kind, as the index runs over that
  // filtered list only.
  const int32_t n = d.SelectedCount(TSelectionKind::skNotInSelectedGroup);
  for (int32_t i = 0; i < n; ++i) list.push_back(d.Selecteds(i, TSelectionKind::skNotInSelectedGroup));
  return list;
}

// Scans from the front; a later entry with a smaller coordinate is exchanged with the current
// one and the position is scanned again.
void SortBy(std::vector<TDiagramControl*>& list, TGet key) {
  std::size_t i = 0;
  while (i < list.size()) {
    bool swapped = false;
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      if (key(*list[j]) < key(*list[i])) {
        std::swap(list[i], list[j]);
        swapped = true;
        break;
      }
    }
    if (!swapped) ++i;
  }
}

// Finds the reference in a first pass and applies it in a second, so no object moves while values
// are still compared. Lefts of 30, 10 and 20 all become 10; widths of 40 and 60 both become 60.
void Align(const std::vector<TDiagramControl*>& list, TGet get, bool smallest, TSet set) {
  double ref = smallest ? DBL_MAX : 0;
  for (TDiagramControl* o : list) ref = smallest ? std::min(ref, get(*o)) : std::max(ref, get(*o));
  for (TDiagramControl* o : list) set(*o, ref);
}

void Center(const std::vector<TDiagramControl*>& list, TGet low, TGet high, TGet size, TSet set) {
  double first = DBL_MAX;
  double last = DBL_MIN;
  for (TDiagramControl* o : list) {
    first = std::min(first, low(*o));
    last = std::max(last, high(*o));
  }
  // The middle of the whole extent, not the mean of the centers. Blocks at 0..20 and 60..100 give
  // 50, so their low edges go to 40 and 30.
  const double m = first + (last - first) / 2;
  for (TDiagramControl* o : list) set(*o, m - size(*o) / 2);
}

void Space(const std::vector<TDiagramControl*>& selection, TGet low, TGet high, TGet size, TSet set) {
  TDiagramControl* first = nullptr;
  TDiagramControl* last = nullptr;
  for (TDiagramControl* o : selection) {
    if (first == nullptr || low(*o) < low(*first)) first = o;
    if (last == nullptr || high(*o) > high(*last)) last = o;
  }
  // One object that is both first and last, such as a single one or one that spans the others,
  // leaves nothing to spread. Past this line there are at least two objects, so the divisor below
  // is not zero.
  if (first == nullptr || last == nullptr || first == last) return;
  const double gap = low(*last) - high(*first);
  if (gap <= 0) return;
  std::vector<TDiagramControl*> inner;
  double sum = 0;
  for (TDiagramControl* o : selection) {
    if (o == first || o == last) continue;
    inner.push_back(o);
    sum += size(*o);
  }
  SortBy(inner, low);
  // n objects have n - 1 spaces. When the inner objects are larger than the gap, the step is
  // negative and they overlap evenly.
  const double step = (gap - sum) / static_cast<double>(selection.size() - 1);
  double edge = high(*first);
  for (TDiagramControl* o : inner) {
    set(*o, edge + step);
    // Read after the move, so the next object starts from the new position.
    edge = high(*o);
  }
}

void Stick(std::vector<TDiagramControl*> list, TGet low, TGet high, TSet set) {
  SortBy(list, low);
  for (std::size_t i = 1; i < list.size(); ++i) set(*list[i], high(*list[i - 1]));
}

}  // namespace

bool IsArrangeCommand(std::string_view name) {
  // Must list the same commands as the branches of ArrangeSelection; a command added to one needs
  // adding to the other.
  static constexpr std::array<std::string_view, 13> names{cmdAlignDiagramControlsLeft,
                                                          cmdAlignDiagramControlsRight,
                                                          cmdAlignDiagramControlsTop,
                                                          cmdAlignDiagramControlsBottom,
                                                          cmdAlignDiagramHorizontalCenters,
                                                          cmdAlignDiagramVerticalCenters,
                                                          cmdMakeDiagramControlsSameWidth,
                                                          cmdMakeDiagramControlsSameHeight,
                                                          cmdMakeDiagramControlsSameSize,
                                                          cmdSpaceDiagramControlsEquivalentVertical,
                                                          cmdSpaceDiagramControlsEquivalentHorizontal,
                                                          cmdStickDiagramControlsVertically,
                                                          cmdStickDiagramControlsHorizontally};
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool ArrangeSelection(TatDiagram& diagram, std::string_view command) {
  std::vector<TDiagramControl*> list = Movable(diagram);
  std::string undo;
  if (command == cmdAlignDiagramControlsLeft) {
    Align(list, G::Left, true, G::SetLeft), undo = "AlignLeft";
  } else if (command == cmdAlignDiagramControlsRight) {
    Align(list, G::Right, false, G::SetRight), undo = "AlignRight";
  } else if (command == cmdAlignDiagramControlsTop) {
    Align(list, G::Top, true, G::SetTop), undo = "AlignTop";
  } else if (command == cmdAlignDiagramControlsBottom) {
    Align(list, G::Bottom, false, G::SetBottom), undo = "AlignBottom";
  } else if (command == cmdAlignDiagramHorizontalCenters) {
    // Centers on a common horizontal line, so the objects move up or down: this command works on
    // top and height, the vertical one on left and width.
    Center(list, G::Top, G::Bottom, G::Height, G::SetTop), undo = "CenterHorizontal";
  } else if (command == cmdAlignDiagramVerticalCenters) {
    Center(list, G::Left, G::Right, G::Width, G::SetLeft), undo = "CenterVertical";
  } else if (command == cmdMakeDiagramControlsSameWidth) {
    Align(list, G::Width, false, G::SetWidth), undo = "SameWidth";
  } else if (command == cmdMakeDiagramControlsSameHeight) {
    Align(list, G::Height, false, G::SetHeight), undo = "SameHeight";
  } else if (command == cmdMakeDiagramControlsSameSize) {
    // Widths go first and the height pass sees their effect. A block of 100 by 40 and a circle of
    // 60 across: the circle grows to 100, so the block then becomes 100 high as well.
    Align(list, G::Width, false, G::SetWidth);
    Align(list, G::Height, false, G::SetHeight), undo = "SameSize";
  } else if (command == cmdSpaceDiagramControlsEquivalentHorizontal) {
    Space(list, G::Left, G::Right, G::Width, G::SetLeft), undo = "SpaveEqualHor";
  } else if (command == cmdSpaceDiagramControlsEquivalentVertical) {
    Space(list, G::Top, G::Bottom, G::Height, G::SetTop), undo = "SpaveEqualHor";
  } else if (command == cmdStickDiagramControlsHorizontally) {
    Stick(list, G::Left, G::Right, G::SetLeft), undo = "StickHorizontal";
  } else if (command == cmdStickDiagramControlsVertically) {
    Stick(list, G::Top, G::Bottom, G::SetTop), undo = "StickVerical";
  } else {
    // Leaves before the repaint and the undo point, so an unknown command has no effect on the
    // diagram.
    return false;
  }
  diagram.viewport()->update();
  diagram.PushUndoStack(undo);
  return true;
}

}  // namespace vel::designer
