// Selection, grouping and ungrouping of a diagram's objects.
#include <algorithm>

#include "designer/canvas/Diagram.h"
#include "designer/canvas/GroupBlock.h"

namespace vel::designer {
namespace {

// Looks at the kind alone: the callers test FSelected themselves. The last case asks about the
// object's groups, so a selected group counts once rather than again through each member.
bool OfKind(const TDiagramControl& o, TSelectionKind kind) {
  switch (kind) {
    case TSelectionKind::skAll:
      return true;
    case TSelectionKind::skOutsideGroups:
      return o.Group() == nullptr;
    case TSelectionKind::skGroups:
      return dynamic_cast<const TGroupBlock*>(&o) != nullptr;
    case TSelectionKind::skNotInSelectedGroup:
      return !o.InSelectedGroup();
  }
  return false;
}

}  // namespace

// The group's own restriction and layer are tested before its members, so a group on a hidden
// layer stays unselectable whatever its members allow. Nested groups recurse, and a group without
// members is never selectable.
bool TatDiagram::CanSelect(const TDiagramControl& object) const {
  if (object.Restrictions.Contains(TRestriction::crNoSelect)) return false;
  if (!LayerVisible(object.Layer()) || !LayerEditable(object.Layer())) return false;
  // A group is selectable while one of its members is.
  if (const auto* group = dynamic_cast<const TGroupBlock*>(&object))
    return std::any_of(group->Members().begin(), group->Members().end(),
                       [this](const TDiagramControl* m) { return CanSelect(*m); });
  return true;
}

void TatDiagram::SelectionChanged() {
  viewport()->update();
  if (OnSelectionChanged) OnSelectionChanged();
}

// Members follow their group at any depth without CanSelect being asked, so a crNoSelect member is
// still marked together with its group. Raises no event; the callers do that.
void TatDiagram::MarkSelected(TDiagramControl& object, bool selected) {
  object.FSelected = selected;
  if (auto* group = dynamic_cast<TGroupBlock*>(&object))
    for (TDiagramControl* m : group->FMembers) MarkSelected(*m, selected);
}

// One flag per object in FObjects order, so two results compare meaningfully only while no object
// is added, removed or restacked in between.
std::vector<bool> TatDiagram::SelectionFlags() const {
  std::vector<bool> flags;
  for (const std::unique_ptr<TDiagramControl>& o : FObjects) flags.push_back(o->FSelected);
  return flags;
}

void TatDiagram::Select(TDiagramControl* object, bool add) {
  if (object == nullptr || !CanSelect(*object)) return;
  // Taken before the flags are cleared, so that selecting the one object already selected ends
  // with equal flags and raises no event.
  const std::vector<bool> before = SelectionFlags();
  if (!add)
    for (const std::unique_ptr<TDiagramControl>& o : FObjects) o->FSelected = false;
  MarkSelected(*object, true);
  if (SelectionFlags() != before) SelectionChanged();
}

void TatDiagram::Unselect(TDiagramControl* object) {
  if (object == nullptr || !object->FSelected) return;
  MarkSelected(*object, false);
  SelectionChanged();
}

void TatDiagram::UnselectAll() {
  bool changed = false;
  for (const std::unique_ptr<TDiagramControl>& o : FObjects) {
    changed = changed || o->FSelected;
    o->FSelected = false;
  }
  if (changed) SelectionChanged();
}

void TatDiagram::SelectAll() {
  const std::vector<bool> before = SelectionFlags();
  // Members get their flag through their top-level group. An object that cannot be selected has
  // its flag cleared here, not merely left alone.
  for (const std::unique_ptr<TDiagramControl>& o : FObjects)
    if (o->FGroup == nullptr) MarkSelected(*o, CanSelect(*o));
  if (SelectionFlags() != before) SelectionChanged();
}

int32_t TatDiagram::SelectedCount(TSelectionKind kind) const {
  return static_cast<int32_t>(std::count_if(
      FObjects.begin(), FObjects.end(), [kind](const auto& o) { return o->FSelected && OfKind(*o, kind); }));
}

TDiagramControl* TatDiagram::Selecteds(int32_t index, TSelectionKind kind) const {
  if (index < 0) return nullptr;
  // The index drops only on a match, as the last operand runs only then. With index 1 the first
  // match lowers it to 0 and the second is returned; too large an index ends in null.
  for (const std::unique_ptr<TDiagramControl>& o : FObjects)
    if (o->FSelected && OfKind(*o, kind) && index-- == 0) return o.get();
  return nullptr;
}

std::vector<TDiagramControl*> TatDiagram::TopLevelSelection() const {
  std::vector<TDiagramControl*> objects;
  for (const std::unique_ptr<TDiagramControl>& o : FObjects)
    if (o->FSelected && OfKind(*o, TSelectionKind::skNotInSelectedGroup)) objects.push_back(o.get());
  return objects;
}

TGroupBlock* TatDiagram::GroupSelecteds() {
  std::vector<TDiagramControl*> members;
  // A selected group without a parent is taken like any other object, so groups can nest.
  for (const std::unique_ptr<TDiagramControl>& o : FObjects)
    if (o->FSelected && o->FGroup == nullptr) members.push_back(o.get());
  if (members.size() < 2) return nullptr;
  auto group = std::make_unique<TGroupBlock>();
  group->SetName(UniqueObjectName("TGroupBlock"));
  for (TDiagramControl* m : members) {
    group->FMembers.push_back(m);
    m->FGroup = group.get();
  }
  group->FLayer = members.front()->Layer();
  // The plain pointer is fetched first because the move leaves the unique_ptr empty.
  TGroupBlock* result = group.get();
  TakeObject(std::move(group));
  MarkSelected(*result, true);
  SelectionChanged();
  return result;
}

void TatDiagram::UngroupSelecteds() {
  // Collected beforehand because the loop below erases from FObjects, which would break an
  // iteration over it.
  std::vector<TGroupBlock*> groups;
  for (const std::unique_ptr<TDiagramControl>& o : FObjects)
    if (auto* g = dynamic_cast<TGroupBlock*>(o.get()); g != nullptr && g->FSelected) groups.push_back(g);
  if (groups.empty()) return;
  for (TGroupBlock* g : groups) {
    for (TDiagramControl* m : g->FMembers) {
      // Members rise one level, to the parent group or to none. This lets a nested group and its
      // parent be dissolved in the same call, in either order.
      m->FGroup = g->FGroup;
      if (g->FGroup != nullptr) g->FGroup->FMembers.push_back(m);
      m->FSelected = CanSelect(*m);
    }
    g->FMembers.clear();
    if (g->FGroup != nullptr) std::erase(g->FGroup->FMembers, g);
    g->FGroup = nullptr;
    // Destroys the group, so it must be out of its parent's list by now and must not be used
    // afterwards.
    std::erase_if(FObjects, [g](const std::unique_ptr<TDiagramControl>& o) { return o.get() == g; });
  }
  Restack();
  SelectionChanged();
}

}  // namespace vel::designer
