// TatDiagram: the drawing canvas of a screen. It owns its objects (blocks, lines, group
// blocks) and layers, keeps the selection, the named undo points and the insertion mode,
// copies and pastes through the clipboard as component text, and shows a page of fixed size
// in pixels with rulers and a snap grid, zoomed in percent.
#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/canvas/DiagramBlock.h"
#include "designer/canvas/DiagramControl.h"
#include "designer/canvas/DiagramParts.h"
#include "designer/componenttext/PropertyTable.h"
#include "designer/componenttext/Streamable.h"

class QMimeData;

namespace vel::designer {

class TGroupBlock;

// The clipboard format of diagram objects: their component text, one block after another.
inline constexpr const char* DiagramClipboardFormat = "application/x-velloran-diagram-objects";

// Which selected objects a count or an index goes over.
enum class TSelectionKind : uint8_t {
  skAll = 0,
  skOutsideGroups = 1,       // objects not inside a group
  skGroups = 2,              // group blocks
  skNotInSelectedGroup = 3,  // objects whose group is not itself selected
};

enum class THandlesStyle : uint8_t { hsClassic, hsVisio };

enum class TKeyAction : uint8_t { kaEscape, kaMove, kaPage, kaResize, kaSelect };
using TKeyActions = TEnumSet<TKeyAction>;

// Whoever owns the diagram and its objects: names of its other components are taken too.
class TDiagramOwner {
 public:
  virtual ~TDiagramOwner() = default;
  virtual bool ComponentNameExists(std::string_view name) const = 0;
};

inline constexpr int32_t MaxLayers = 64;

// Registers the diagram's own classes (block, line, group) with the component classes; the
// diagram does it when it is created.
void RegisterDiagramClasses();

class TatDiagram : public QGraphicsView, public TStreamable {
 public:
  explicit TatDiagram(TDiagramOwner* owner = nullptr, QWidget* parent = nullptr);
  ~TatDiagram() override;

  std::string GetName() const override { return FName; }
  void SetName(const std::string& name) override { FName = name; }
  TDiagramOwner* Owner() const { return FOwner; }
  void SetOwner(TDiagramOwner* owner) { FOwner = owner; }

  // Published settings.
  TColor Color = 0xFFFFFF;
  TSnapGrid SnapGrid;
  TDiagramRuler TopRuler;
  TDiagramRuler LeftRuler;
  TPageSettings PageSettings;
  THandlesStyle HandlesStyle = THandlesStyle::hsClassic;
  bool ShowLinkPoints = true;
  bool ShowCrossIndicators = true;
  bool ShowHints = false;
  bool Smoothing = true;
  bool CanMoveOutOfBounds = true;
  TKeyActions KeyActions;
  int32_t Zoom() const { return FZoom; }
  void SetZoom(int32_t percent);
  // Applies rulers, page and colours after a change of the fields above.
  void SettingsChanged();

  // Objects, in drawing order (the last is on top); group members are objects too.
  int32_t ObjectCount() const { return static_cast<int32_t>(FObjects.size()); }
  TDiagramControl* Object(int32_t index) const { return FObjects[static_cast<std::size_t>(index)].get(); }
  TDiagramControl* FindObject(std::string_view name) const;
  // Takes the object; an unnamed one gets a unique name. Returns it.
  TDiagramControl* AddObject(std::unique_ptr<TDiagramControl> object);
  // Deletes the object (a group with its members).
  void DeleteObject(TDiagramControl* object);
  void DeleteSelecteds();
  void ClearObjects();
  void BringToFront(TDiagramControl* object);
  void SendToBack(TDiagramControl* object);

  // Names: "Screen" for diagrams of screens, the class name without "TDgr" for widgets,
  // "___dgrGroup___" for groups; then the smallest number from 1 not taken by the owner's
  // components, the diagram or its objects.
  virtual std::string UniqueObjectName(std::string_view className) const;
  bool NameExists(std::string_view name) const;

  // Layers.
  int32_t LayerCount() const { return static_cast<int32_t>(FLayers.size()); }
  TDiagramLayer* LayerAt(int32_t index) const;
  int32_t IndexOfLayer(std::string_view name) const;  // without regard to case; -1 when none
  // Nullptr when the diagram already has MaxLayers layers.
  TDiagramLayer* AddLayer(const std::string& name);
  void DeleteLayer(int32_t index);
  void SetLayerVisible(int32_t index, bool visible);
  void SetLayerEditable(int32_t index, bool editable);
  // Visible and editable layer (objects of no layer count as such).
  bool LayerVisible(int32_t index) const;
  bool LayerEditable(int32_t index) const;
  void ApplyLayerState(TDiagramControl& object);

  // Selection. Objects on hidden or locked layers and objects with crNoSelect stay unselected. A
  // group is selected with its members, as one.
  bool CanSelect(const TDiagramControl& object) const;
  void Select(TDiagramControl* object, bool add = false);
  void Unselect(TDiagramControl* object);
  void UnselectAll();
  void SelectAll();
  int32_t SelectedCount(TSelectionKind kind = TSelectionKind::skAll) const;
  // The index-th selected object of the kind, in drawing order.
  TDiagramControl* Selecteds(int32_t index, TSelectionKind kind = TSelectionKind::skAll) const;
  // Groups the selected objects that are not in a group (at least two); selects the group.
  TGroupBlock* GroupSelecteds();
  // Dissolves the selected groups and selects their members.
  void UngroupSelecteds();

  // Undo points: each records the objects and layers as they are now, under a name.
  void PushUndoStack(const std::string& name);
  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  std::string UndoActionName() const;
  std::string RedoActionName() const;
  // Forgets every point; the present state becomes the base.
  void ClearUndoStack();

  // Clipboard.
  bool CanCopy() const { return SelectedCount() > 0; }
  bool CanPaste() const;
  void CopyToClipboard();
  void CutToClipboard();
  // Adds the objects on the clipboard (renamed where their names are taken) and selects them.
  bool PasteFromClipboard();
  // The component text of the selected objects (a selected group with its members).
  std::string SelectionText() const;
  bool PasteText(std::string_view text);

  // Insertion mode: the next click on the page inserts an object of the class.
  void StartInsertingControl(const std::string& className);
  void CancelInsertingControl();
  const std::string& InsertingClass() const { return FInsertingClass; }
  // Creates an object of the registered class at the point as a click in insertion mode does.
  TDiagramControl* InsertControlAt(const std::string& className, QPointF p);

  // True from a mouse press on a selected object without Shift or Ctrl until the release.
  bool Pressed() const { return FPressed; }

  // Diagram coordinates to the view's and back, with zoom and scrolling.
  QPointF CanvasToClient(QPointF p) const;
  QPointF ClientToCanvas(QPointF p) const;

  // Lays every object out, as after a change of their properties; an object is laid out when it
  // joins the diagram, never when it is painted.
  void LayOutObjects();
  // Draws every object of a visible layer, in drawing order, then the handles of the selected.
  void PaintObjects(TCanvas& canvas);
  // One object as the view draws it: the object, OnBlockDrawn, its handles when selected.
  void PaintControl(TDiagramControl& object, TCanvas& canvas);
  // The page at 100 %: its colour and the objects of the visible layers, without grid or handles.
  QImage PageImage();

  // Events.
  std::function<void()> OnSelectionChanged;
  std::function<void(TDiagramControl&)> OnMoving;
  std::function<void()> OnAfterMove;
  std::function<void(TDiagramControl&)> OnAfterResize;
  std::function<void(TDiagramControl&)> OnInsertDControl;
  std::function<void(TDiagramControl&)> OnDControlClick;
  std::function<void(Qt::KeyboardModifiers, QPoint, bool& handled)> OnMouseWheelUp;
  std::function<void(Qt::KeyboardModifiers, QPoint, bool& handled)> OnMouseWheelDown;
  std::function<void(int& key, Qt::KeyboardModifiers)> OnKeyUp;
  std::function<void(TCanvas&)> OnAfterPaint;
  std::function<void(TCustomDiagramBlock&, TCanvas&)> OnBlockDrawn;
  std::function<void(QPointF, const QMimeData&, bool& accept)> OnDragOver;
  std::function<void(QPointF, const QMimeData&)> OnDragDrop;

  std::vector<TStreamable*> StreamChildren() override;
  bool AddStreamChild(std::unique_ptr<TStreamable>& child) override;
  void Loaded() override;

  const TClassInfo& ClassInfo() const override { return StaticInfo(); }
  static const TClassInfo& StaticInfo();

 protected:
  void drawBackground(QPainter* painter, const QRectF& rect) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

  // Redraws and tells OnSelectionChanged.
  virtual void SelectionChanged();

 private:
  friend class TUndoPoint;
  // A mouse drag in progress.
  struct TDrag {
    enum class TMode : uint8_t { Move, Resize, LinePoint, Area };
    TMode Mode = TMode::Move;
    TDiagramControl* Target = nullptr;  // not owned
    TBlockHandle Handle = TBlockHandle::bhTopLeft;
    int LinePoint = 0;
    QPointF Start;
    QPointF Last;
    bool Changed = false;
  };

  static TPropInfo LayersProp();
  std::string Snapshot();
  void RestoreSnapshot(const std::string& text);
  void TakeObject(std::unique_ptr<TDiagramControl> object);
  void Restack();
  std::vector<TDiagramControl*> TopLevelSelection() const;
  // The object's selection, and its members' for a group.
  static void MarkSelected(TDiagramControl& object, bool selected);
  // The selection flags of the objects, in drawing order.
  std::vector<bool> SelectionFlags() const;
  TDiagramControl* ObjectAt(QPointF p) const;
  void PaintRulers(QPainter& painter);
  QRectF PageRect() const;
  // False when nothing moved.
  bool MoveSelection(double dx, double dy);
  void HandleArrowKey(QKeyEvent* event);

  std::string FName;
  TDiagramOwner* FOwner = nullptr;  // not owned
  QGraphicsScene FScene;
  std::vector<std::unique_ptr<TDiagramControl>> FObjects;
  std::vector<std::unique_ptr<TDiagramLayer>> FLayers;
  QUndoStack FUndoStack;
  std::string FLastSnapshot;
  int32_t FZoom = 100;
  std::string FInsertingClass;
  bool FPressed = false;
  std::unique_ptr<TDrag> FDrag;
};

}  // namespace vel::designer
