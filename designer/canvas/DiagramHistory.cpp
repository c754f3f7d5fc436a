// Named undo points, the clipboard and the insertion of new objects.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUndoCommand>
#include <algorithm>

#include "designer/canvas/Diagram.h"
#include "designer/canvas/GroupBlock.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/componenttext/ComponentTextError.h"
#include "designer/componenttext/ComponentTextReader.h"
#include "designer/componenttext/ComponentTextWriter.h"

namespace vel::designer {

// One undo point: the objects and layers before and after the operation it names.
class TUndoPoint final : public QUndoCommand {
 public:
  // The name becomes the command's text, which UndoActionName and RedoActionName read back through
  // the stack. Latin-1 maps each byte to one character, so the bytes come back as they were.
  TUndoPoint(TatDiagram& diagram, const std::string& name, std::string before, std::string after)
      : QUndoCommand(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))),
        FDiagram(diagram),
        FBefore(std::move(before)),
        FAfter(std::move(after)) {}

  void undo() override { FDiagram.RestoreSnapshot(FBefore); }
  void redo() override {
    // Pushing the point records what already happened.
    if (FPushed) FDiagram.RestoreSnapshot(FAfter);
    FPushed = true;
  }

 private:
  // Commands refer to the diagram, so it must outlive them.
  TatDiagram& FDiagram;  // not owned
  std::string FBefore;
  std::string FAfter;
  // QUndoStack::push calls redo() at once. False marks that first call, when the diagram already
  // shows the state in FAfter.
  bool FPushed = false;
};

namespace {

// How far each paste moves away from an object it would cover, in pixels.
constexpr double PasteStep = 10;

std::string FromQString(const QString& s) {
  const QByteArray bytes = s.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

// The diagram's own text without its settings: its layers and objects.
std::string TatDiagram::Snapshot() {
  TTextObject text = ObjectToText(*this);
  // Only the Layers property is kept; the children, which hold the objects, are untouched. Undo
  // therefore leaves the diagram's other properties as they are.
  std::erase_if(text.Properties, [](const TTextProperty& p) { return p.Name != "Layers"; });
  return WriteComponentText(text);
}

// Makes the diagram match a snapshot by replacing its layers and objects. The text is parsed
// completely before anything is cleared, so a read error thrown on the way leaves the diagram
// unchanged. Pointers to the old objects are invalid afterwards.
void TatDiagram::RestoreSnapshot(const std::string& text) {
  const TTextObject tree = ReadComponentText(text);
  std::vector<std::unique_ptr<TDiagramControl>> objects;
  for (const TTextObject& child : tree.Children) {
    std::unique_ptr<TStreamable> object = ObjectFromText(child);
    objects.emplace_back(static_cast<TDiagramControl*>(object.release()));
  }
  // The objects selected before stay selected where they are still there.
  std::vector<std::string> selected;
  // Remembered by name, because the objects themselves are destroyed by the clear() below.
  for (const std::unique_ptr<TDiagramControl>& o : FObjects)
    if (o->FSelected) selected.push_back(o->GetName());
  FObjects.clear();
  FLayers.clear();
  // The layers must be back before the objects are taken, since a control looks up its pending
  // layer name when it joins the diagram.
  ApplyProperties(*this, tree.Properties);
  for (std::unique_ptr<TDiagramControl>& o : objects) TakeObject(std::move(o));
  // Names that the snapshot lacks are dropped from the selection, as are objects that CanSelect
  // refuses.
  for (const std::string& name : selected)
    if (TDiagramControl* o = FindObject(name); o != nullptr && CanSelect(*o)) o->FSelected = true;
  // The next PushUndoStack uses this as its before state; without it, that point would start from
  // the state that was just left.
  FLastSnapshot = text;
  if (!selected.empty()) SelectionChanged();
}

// To be called after the operation, as it records the present state. The before state is the one
// the last push, restore or clear left: with states A, B and C, the first point holds A and B, the
// second B and C. A change made without a push becomes part of the next point.
void TatDiagram::PushUndoStack(const std::string& name) {
  std::string after = Snapshot();
  // The push also discards points that were undone and not redone.
  FUndoStack.push(
      std::make_unique<TUndoPoint>(*this, name, FLastSnapshot, after).release());  // the stack owns it
  FLastSnapshot = std::move(after);
}

bool TatDiagram::CanUndo() const {
  return FUndoStack.canUndo();
}
bool TatDiagram::CanRedo() const {
  return FUndoStack.canRedo();
}
void TatDiagram::Undo() {
  FUndoStack.undo();
}
void TatDiagram::Redo() {
  FUndoStack.redo();
}
// Empty when there is nothing to undo.
std::string TatDiagram::UndoActionName() const {
  return FromQString(FUndoStack.undoText());
}
std::string TatDiagram::RedoActionName() const {
  return FromQString(FUndoStack.redoText());
}

// Makes the present state the base of the next undo point, so nothing before this call can be
// brought back.
void TatDiagram::ClearUndoStack() {
  FUndoStack.clear();
  FLastSnapshot = Snapshot();
}

// Writes the objects' texts one after another with no wrapper around them, the form that PasteText
// reads in its loop.
std::string TatDiagram::SelectionText() const {
  std::string text;
  for (TDiagramControl* o : TopLevelSelection()) {
    TTextObject object = ObjectToText(*o);
    text += WriteComponentText(object);
  }
  return text;
}

void TatDiagram::CopyToClipboard() {
  if (!CanCopy()) return;
  auto data = std::make_unique<QMimeData>();
  const std::string text = SelectionText();
  data->setData(DiagramClipboardFormat, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  // The clipboard takes ownership of the data.
  QApplication::clipboard()->setMimeData(data.release());
}

void TatDiagram::CutToClipboard() {
  CopyToClipboard();
  DeleteSelecteds();
}

// Looks at the format only; PasteText may still refuse the content.
bool TatDiagram::CanPaste() const {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data != nullptr && data->hasFormat(DiagramClipboardFormat);
}

bool TatDiagram::PasteFromClipboard() {
  if (!CanPaste()) return false;
  // Kept in a local because PasteText receives only a view of these bytes.
  const QByteArray bytes = QApplication::clipboard()->mimeData()->data(DiagramClipboardFormat);
  return PasteText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Adds the objects of a text and selects them in place of the old selection. The whole text is
// read first, so a syntax error, an object that is no control, or an empty text returns false with
// the diagram unchanged.
bool TatDiagram::PasteText(std::string_view text) {
  std::vector<std::unique_ptr<TDiagramControl>> objects;
  try {
    TComponentTextReader reader(text);
    while (reader.AtObject()) {
      std::unique_ptr<TStreamable> object = ObjectFromText(reader.ReadObject());
      if (dynamic_cast<TDiagramControl*>(object.get()) == nullptr) return false;
      objects.emplace_back(static_cast<TDiagramControl*>(object.release()));
    }
  } catch (const TComponentTextError&) {
    return false;
  }
  if (objects.empty()) return false;
  // The copy lands beside what it copies: a step down and right while an object starts there.
  const QPointF corner = objects.front()->BoundsRect().topLeft();
  const auto occupied = [this](QPointF at) {
    return std::any_of(FObjects.begin(), FObjects.end(), [at](const std::unique_ptr<TDiagramControl>& o) {
      return o->BoundsRect().topLeft() == at;
    });
  };
  QPointF offset;
  // Only the first object's corner is tested, and all objects move by the same offset, so their
  // arrangement is kept. With objects at (20, 20) and (30, 30), a copy from (20, 20) lands at (40,
  // 40). The search gives up after 100 steps.
  for (int steps = 0; steps < 100 && occupied(corner + offset); ++steps)
    offset += QPointF(PasteStep, PasteStep);
  for (const std::unique_ptr<TDiagramControl>& o : objects) o->MoveBy(offset.x(), offset.y());
  for (const std::unique_ptr<TDiagramControl>& o : FObjects) o->FSelected = false;
  for (std::unique_ptr<TDiagramControl>& o : objects) {
    // A group still holds its members in FLoaded here, so their names are checked together with
    // its own before it joins the diagram.
    std::vector<TDiagramControl*> named{o.get()};
    if (auto* group = dynamic_cast<TGroupBlock*>(o.get()))
      for (const std::unique_ptr<TDiagramControl>& m : group->FLoaded) named.push_back(m.get());
    for (TDiagramControl* n : named)
      if (NameExists(n->GetName())) n->SetName(UniqueObjectName(n->ClassInfo().ClassName()));
    // The move in the next line empties o, so the pointer is saved first.
    TDiagramControl* added = o.get();
    TakeObject(std::move(o));
    added->FSelected = CanSelect(*added);
  }
  // The flags above were set directly, so the whole paste is reported once.
  SelectionChanged();
  return true;
}

// Only arms the insertion: the next left press in mousePressEvent creates the object and disarms.
// The class name is not checked until then.
void TatDiagram::StartInsertingControl(const std::string& className) {
  FInsertingClass = className;
  viewport()->setCursor(Qt::CrossCursor);
}

// The empty class name is what tells mousePressEvent to treat a press as selecting or dragging
// again.
void TatDiagram::CancelInsertingControl() {
  FInsertingClass.clear();
  viewport()->unsetCursor();
}

// Creates an object of the named class with its top left corner at p, adds it and selects it. An
// unknown class, or one that is no diagram control, gives nullptr and changes nothing.
TDiagramControl* TatDiagram::InsertControlAt(const std::string& className, QPointF p) {
  const TClassEntry* entry = ComponentClasses().Find(className);
  if (entry == nullptr) return nullptr;
  std::unique_ptr<TStreamable> created = entry->Create();
  auto* control = dynamic_cast<TDiagramControl*>(created.get());
  if (control == nullptr) return nullptr;
  // Given up only after the cast has succeeded; until then the early return frees the object.
  created.release();
  // Placed near the page's right or bottom edge, the widget moves in to stay on the page.
  QRectF placed = control->BoundsRect();
  placed.moveTopLeft(p);
  if (const QRectF page = PageRect(); !page.isEmpty()) {
    // On a page from 0 to 480, an object 100 wide dropped at 450 moves to 380. One wider than the
    // page starts at its left edge, because the outer max wins.
    placed.moveLeft(std::max(page.left(), std::min(placed.left(), page.right() - placed.width())));
    placed.moveTop(std::max(page.top(), std::min(placed.top(), page.bottom() - placed.height())));
  }
  // MoveBy is relative, so the distance is measured from where the new object was created.
  control->MoveBy(placed.left() - control->BoundsRect().left(), placed.top() - control->BoundsRect().top());
  AddObject(std::unique_ptr<TDiagramControl>(control));
  // The owner places the new object (its layer, say) before the selection reports it.
  if (OnInsertDControl) OnInsertDControl(*control);
  Select(control);
  return control;
}

}  // namespace vel::designer
