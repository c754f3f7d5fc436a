/*
 * Holds a diagram's objects and layers and carries changes to them into the Qt scene that shows
 * them. Objects come in through AddObject or, from a stream, AddStreamChild; both end in
 * TakeObject, which ties the object to the diagram, its layer and its group. FObjects owns grouped
 * and ungrouped objects alike, and its order is the stacking order, which Restack turns into z
 * values. Group links are plain pointers that DeleteObject has to clear. Objects refer to a layer
 * by index, so layer changes go through the objects again with ApplyLayerState.
 */
#include "designer/canvas/Diagram.h"

#include <QTransform>
#include <algorithm>

#include "designer/canvas/DiagramLine.h"
#include "designer/canvas/GroupBlock.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/componenttext/PropertyTable.h"
#include "platform/Text.h"

namespace vel::designer {
namespace {

const std::vector<std::string_view> HandlesStyleNames{"hsClassic", "hsVisio"};
const std::vector<std::string_view> KeyActionNames{"kaEscape", "kaMove", "kaPage", "kaResize", "kaSelect"};

}  // namespace

void RegisterDiagramClasses() {
  TClassRegistry& classes = ComponentClasses();
  // The constructor of each diagram comes through here; finding the first class means the registry
  // is already filled.
  if (classes.Find("TDiagramBlock") != nullptr) return;
  classes.Register({"TDiagramBlock", [] { return std::make_unique<TDiagramBlock>(); }, "Block", "Diagram"});
  classes.Register({"TDiagramLine", [] { return std::make_unique<TDiagramLine>(); }, "Line", "Diagram"});
  classes.Register({"TGroupBlock", [] { return std::make_unique<TGroupBlock>(); }, "", ""});
  classes.Register({"TatDiagram", [] { return std::make_unique<TatDiagram>(); }, "", ""});
}

TatDiagram::TatDiagram(TDiagramOwner* owner, QWidget* parent) : QGraphicsView(parent), FOwner(owner) {
  RegisterDiagramClasses();
  // Without an index the scene searches its items one by one, but moving items costs no index
  // upkeep.
  FScene.setItemIndexMethod(QGraphicsScene::NoIndex);
  setScene(&FScene);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setAcceptDrops(true);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  // A change of zoom does not scroll the view to hold the centre or the mouse position in place.
  setTransformationAnchor(QGraphicsView::NoAnchor);
  SettingsChanged();
  ClearUndoStack();
}

TatDiagram::~TatDiagram() {
  // Objects leave the scene, and the scene the view, before the scene goes.
  FObjects.clear();
  // FScene is a member, so it is destroyed before the QGraphicsView base class is.
  setScene(nullptr);
}

// Percentages outside 10 to 1000 are clamped, and 250 gives a scale of 2.5. The transform is
// replaced, not multiplied, so repeated calls do not add up.
void TatDiagram::SetZoom(int32_t percent) {
  FZoom = std::clamp(percent, 10, 1000);
  setTransform(QTransform::fromScale(FZoom / 100.0, FZoom / 100.0));
  viewport()->update();
  update();
}

QRectF TatDiagram::PageRect() const {
  return QRectF(0, 0, PageSettings.PaperWidth, PageSettings.PaperHeight);
}

// Must run after the page size or a ruler changes, since the scene rectangle and the margins are
// computed only here. A hidden ruler takes no margin. The margins lie outside the viewport, hence
// the update of the view itself as well.
void TatDiagram::SettingsChanged() {
  FScene.setSceneRect(PageRect().adjusted(0, 0, 20, 20));
  setViewportMargins(LeftRuler.Visible ? LeftRuler.Size : 0, TopRuler.Visible ? TopRuler.Size : 0, 0, 0);
  viewport()->update();
  update();
}

TDiagramControl* TatDiagram::FindObject(std::string_view name) const {
  for (const std::unique_ptr<TDiagramControl>& o : FObjects)
    if (SameText(o->GetName(), name)) return o.get();
  return nullptr;
}

// Gives no names: AddObject does that beforehand, while streamed objects arrive with whatever name
// they have.
void TatDiagram::TakeObject(std::unique_ptr<TDiagramControl> object) {
  TDiagramControl* o = object.get();
  o->FDiagram = this;
  if (!o->FPendingLayerName.empty()) {
    // A layer name that is not found gives -1, which becomes layer 0.
    o->FLayer = std::max(0, IndexOfLayer(o->FPendingLayerName));
    o->FPendingLayerName.clear();
  }
  if (auto* group = dynamic_cast<TGroupBlock*>(o)) {
    // Loaded members enter FObjects before their group and so are stacked beneath it. The
    // recursion unpacks groups within groups in the same way.
    for (std::unique_ptr<TDiagramControl>& member : group->FLoaded) TakeObject(std::move(member));
    group->FLoaded.clear();
    for (TDiagramControl* member : group->FMembers) member->FGroup = group;
  }
  // FObjects can own the item although it is in the scene, because a QGraphicsItem takes itself
  // out of its scene when destroyed.
  FScene.addItem(o);
  FObjects.push_back(std::move(object));
  o->LayOut();
  ApplyLayerState(*o);
  Restack();
}

TDiagramControl* TatDiagram::AddObject(std::unique_ptr<TDiagramControl> object) {
  TDiagramControl* o = object.get();
  if (o->GetName().empty()) o->SetName(UniqueObjectName(o->ClassInfo().ClassName()));
  if (auto* group = dynamic_cast<TGroupBlock*>(o))
    for (std::unique_ptr<TDiagramControl>& member : group->FLoaded)
      if (member->GetName().empty()) member->SetName(UniqueObjectName(member->ClassInfo().ClassName()));
  TakeObject(std::move(object));
  return o;
}

void TatDiagram::DeleteObject(TDiagramControl* object) {
  if (object == nullptr) return;
  // Read now, because the object no longer exists when the selection change is reported.
  const bool wasSelected = object->FSelected;
  if (auto* group = dynamic_cast<TGroupBlock*>(object)) {
    // Each nested call erases its object from the group's FMembers, so the loop runs over a copy
    // and the original is emptied first.
    const std::vector<TDiagramControl*> members = group->FMembers;
    group->FMembers.clear();
    for (TDiagramControl* m : members) DeleteObject(m);
  }
  if (TGroupBlock* group = object->FGroup) std::erase(group->FMembers, object);
  std::erase_if(FObjects, [object](const std::unique_ptr<TDiagramControl>& o) { return o.get() == object; });
  if (wasSelected) SelectionChanged();
}

void TatDiagram::DeleteSelecteds() {
  // DeleteObject does not test this restriction itself, so members go with their group whatever
  // their own restrictions are.
  for (TDiagramControl* o : TopLevelSelection())
    if (!o->Restrictions.Contains(TRestriction::crNoDelete)) DeleteObject(o);
}

void TatDiagram::ClearObjects() {
  const bool hadSelection = SelectedCount() > 0;
  FObjects.clear();
  if (hadSelection) SelectionChanged();
}

// The index becomes the z value: of three objects the last has 2 and is drawn on top. Needed after
// each change of order in FObjects.
void TatDiagram::Restack() {
  for (std::size_t i = 0; i < FObjects.size(); ++i) FObjects[i]->setZValue(static_cast<double>(i));
  viewport()->update();
}

void TatDiagram::BringToFront(TDiagramControl* object) {
  auto it =
      std::find_if(FObjects.begin(), FObjects.end(), [object](const auto& o) { return o.get() == object; });
  if (it == FObjects.end()) return;
  // Moves one object to the end and keeps the order of the rest: A B C D with B chosen becomes A C
  // D B.
  std::rotate(it, it + 1, FObjects.end());
  Restack();
}

void TatDiagram::SendToBack(TDiagramControl* object) {
  auto it =
      std::find_if(FObjects.begin(), FObjects.end(), [object](const auto& o) { return o.get() == object; });
  if (it == FObjects.end()) return;
  // The mirror case: A B C D with C chosen becomes C A B D.
  std::rotate(FObjects.begin(), it, it + 1);
  Restack();
}

std::string TatDiagram::UniqueObjectName(std::string_view className) const {
  std::string base(className);
  if (Pos("TQn", className) > 0)
    base = "Screen";
  else if (className == "TGroupBlock")
    base = "___dgrGroup___";
  else if (StartsText("TDgr", className))
    base = std::string(className.substr(4));
  // Takes the lowest free number from 1: "TDgrBox" gives Box1, or Box2 if Box1 exists. A class
  // name matching no case above is kept whole, as in TDiagramBlock1.
  for (int32_t n = 1;; ++n) {
    std::string name = base + std::to_string(n);
    if (!NameExists(name)) return name;
  }
}

// Object names share one name space with the owner's components and the diagram itself; a diagram
// may have no owner.
bool TatDiagram::NameExists(std::string_view name) const {
  return (FOwner != nullptr && FOwner->ComponentNameExists(name)) || SameText(FName, name) ||
         FindObject(name);
}

TDiagramLayer* TatDiagram::LayerAt(int32_t index) const {
  return index >= 0 && index < LayerCount() ? FLayers[static_cast<std::size_t>(index)].get() : nullptr;
}

int32_t TatDiagram::IndexOfLayer(std::string_view name) const {
  for (int32_t i = 0; i < LayerCount(); ++i)
    if (SameText(FLayers[static_cast<std::size_t>(i)]->Name, name)) return i;
  return -1;
}

TDiagramLayer* TatDiagram::AddLayer(const std::string& name) {
  if (LayerCount() >= MaxLayers) return nullptr;
  auto layer = std::make_unique<TDiagramLayer>();
  layer->Name = name;
  // Layers are held by pointer, so the result stays valid when FLayers grows.
  return FLayers.emplace_back(std::move(layer)).get();
}

void TatDiagram::DeleteLayer(int32_t index) {
  if (LayerAt(index) == nullptr) return;
  FLayers.erase(FLayers.begin() + index);
  for (const std::unique_ptr<TDiagramControl>& o : FObjects) {
    // Layers above the deleted one move down by one. With index 1 deleted, an object on layer 3
    // gets 2 and still refers to the same layer.
    if (o->FLayer > index) --o->FLayer;
    ApplyLayerState(*o);
  }
}

void TatDiagram::SetLayerVisible(int32_t index, bool visible) {
  if (TDiagramLayer* layer = LayerAt(index)) layer->Visible = visible;
  for (const std::unique_ptr<TDiagramControl>& o : FObjects) ApplyLayerState(*o);
}

void TatDiagram::SetLayerEditable(int32_t index, bool editable) {
  if (TDiagramLayer* layer = LayerAt(index)) layer->Editable = editable;
  for (const std::unique_ptr<TDiagramControl>& o : FObjects) ApplyLayerState(*o);
}

// An index without a layer counts as visible, and likewise as editable below, so objects work in a
// diagram that has no layers.
bool TatDiagram::LayerVisible(int32_t index) const {
  const TDiagramLayer* layer = LayerAt(index);
  return layer == nullptr || layer->Visible;
}

bool TatDiagram::LayerEditable(int32_t index) const {
  const TDiagramLayer* layer = LayerAt(index);
  return layer == nullptr || layer->Editable;
}

// Dropping the selection is one-way: showing the layer again does not select the object again.
void TatDiagram::ApplyLayerState(TDiagramControl& object) {
  object.setVisible(LayerVisible(object.FLayer));
  if (object.FSelected && !CanSelect(object)) Unselect(&object);
  viewport()->update();
}

// Group members are left out, being reachable through their group. The list runs from back to
// front, the order in which AddStreamChild has to receive the objects to restore the stacking.
std::vector<TStreamable*> TatDiagram::StreamChildren() {
  std::vector<TStreamable*> children;
  for (const std::unique_ptr<TDiagramControl>& o : FObjects)
    if (o->FGroup == nullptr) children.push_back(o.get());
  return children;
}

// The type is tested before release, so a refused child stays with the caller; an accepted one
// leaves the caller's pointer empty.
bool TatDiagram::AddStreamChild(std::unique_ptr<TStreamable>& child) {
  if (dynamic_cast<TDiagramControl*>(child.get()) == nullptr) return false;
  TakeObject(std::unique_ptr<TDiagramControl>(static_cast<TDiagramControl*>(child.release())));
  return true;
}

void TatDiagram::Loaded() {
  // The objects are complete now, their own loading done.
  LayOutObjects();
  // Page settings and rulers are loaded straight into their fields, so the scene rectangle and
  // margins are brought up to date here.
  SetZoom(FZoom);
  SettingsChanged();
  ClearUndoStack();
}

TPropInfo TatDiagram::LayersProp() {
  TPropInfo p = CollectionProp("Layers", &TatDiagram::FLayers);
  // Loaded layers go through AddLayer so that its limit holds for them too; its null result
  // becomes a property error.
  p.AddItem = [](TStreamable& o) -> TStreamable& {
    TDiagramLayer* layer = static_cast<TatDiagram&>(o).AddLayer("");
    if (layer == nullptr) throw TPropertyError("A diagram has at most 64 layers");
    return *layer;
  };
  return p;
}

const TClassInfo& TatDiagram::StaticInfo() {
  using D = TatDiagram;
  static const TColorConv colour;
  // Built once, on the first call. Zoom goes through accessors because SetZoom must clamp the
  // value and set the transform; the plain fields take effect without a setter call.
  static const TClassInfo info(
      "TatDiagram", nullptr,
      {FieldProp("Color", &D::Color, Def<TColor>(0xFFFFFF), colour),
       AccessorProp<D, int32_t>(
           "Zoom", [](const D& d) { return d.Zoom(); }, [](D& d, int32_t z) { d.SetZoom(z); }, 100),
       ObjectProp("SnapGrid", &D::SnapGrid), ObjectProp("TopRuler", &D::TopRuler),
       ObjectProp("LeftRuler", &D::LeftRuler), ObjectProp("PageSettings", &D::PageSettings),
       FieldProp("HandlesStyle", &D::HandlesStyle, Def(THandlesStyle::hsClassic),
                 TEnumConv<THandlesStyle>{HandlesStyleNames}),
       FieldProp("ShowLinkPoints", &D::ShowLinkPoints, Def(true)),
       FieldProp("ShowCrossIndicators", &D::ShowCrossIndicators, Def(true)),
       FieldProp("ShowHints", &D::ShowHints, Def(false)), FieldProp("Smoothing", &D::Smoothing, Def(true)),
       FieldProp("CanMoveOutOfBounds", &D::CanMoveOutOfBounds, Def(true)),
       FieldProp("KeyActions", &D::KeyActions, Def(TKeyActions{}), TSetConv<TKeyAction>{KeyActionNames}),
       LayersProp()});
  return info;
}

}  // namespace vel::designer
