/*
 * Shows the layers of a diagram as a table and carries out commands on the diagram and the table
 * together. Row n stands for layer n, so a layer and its row must be added and removed as a pair.
 * Clicks change nothing by themselves: the grid passes column and row to hooks, and the work
 * starts when a command reaches Refresh, which picks the method by the command's name. The diagram
 * is not stored here but arrives with the command. The picture number in a cell also serves as
 * state, and FLoading keeps the window's own writes from being taken for a rename.
 */
#include "designer/layers/LayerSelector.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <vector>

#include "designer/canvas/Diagram.h"
#include "designer/commands/Command.h"
#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/core/GlobalUtil.h"
#include "designer/display/DisplayModel.h"
#include "designer/screens/LayerStruct.h"
#include "designer/screens/QnDiagram.h"
#include "ide/common/Dialogs.h"

namespace vel::designer {

namespace {

// The column numbers must match the order of the header labels in the constructor. Refresh also
// compares them with the column of a double-click command.
constexpr int32_t VisibleColumn = 0;
constexpr int32_t NameColumn = 1;
constexpr int32_t LockColumn = 2;
// The picture's number is stored next to the icon, because an icon cannot be asked which picture
// it was made from.
constexpr int ImageRole = Qt::UserRole;

// The number is the file name in the resources: image 3 would load 3.png. A new image value
// therefore needs a picture of the same number.
QIcon LayerIcon(int32_t image) {
  return QIcon(QStringLiteral(":/designer/Layers/%1.png").arg(image));
}

QAction* NewAction(QWidget* owner, const char* name, const char* caption) {
  auto* action = new QAction(caption, owner);  // owned by the window
  action->setObjectName(name);
  owner->addAction(action);
  return action;
}

}  // namespace

// Removes a layer and everything on it, then repairs the screen's list of names and its current
// layer. Layer 0 and unknown layers are left alone. The caller has to remove the matching grid
// row.
void DeleteLayerWithObjects(TatDiagram& diagram, int32_t layer) {
  if (layer <= 0 || diagram.LayerAt(layer) == nullptr) return;
  // Collected before anything is deleted, because a deletion would shift the indexes this loop
  // runs over.
  std::vector<TDiagramControl*> doomed;
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i)
    if (diagram.Object(i)->Layer() == layer) doomed.push_back(diagram.Object(i));
  // Nothing deleted stays selected, so the inspector lets go of it first.
  if (!doomed.empty()) diagram.UnselectAll();
  for (TDiagramControl* o : doomed) {
    // A group deleted before took its members with it.
    const bool present = [&] {
      // Looks for the pointer among the diagram's remaining objects and only compares it. It must
      // not be dereferenced here, since the object may already be gone.
      for (int32_t i = 0; i < diagram.ObjectCount(); ++i)
        if (diagram.Object(i) == o) return true;
      return false;
    }();
    if (present) diagram.DeleteObject(o);
  }
  diagram.DeleteLayer(layer);
  if (auto* screen = dynamic_cast<TQnDiagram*>(&diagram)) {
    // Runs after the deletions, so a name that no longer leads to an object is dropped. This
    // covers members that went with their group.
    std::erase_if(screen->DControlNames, [&diagram](const std::string& n) { return !diagram.FindObject(n); });
    // Layers above the deleted one move down by one. After deleting layer 2, a current layer 3
    // becomes 2, 2 becomes 0 and 1 stays. The second test cannot hit the 0 just set, because the
    // layer is at least 1 here.
    if (screen->CurrLayer == layer) screen->CurrLayer = 0;
    if (screen->CurrLayer > layer) --screen->CurrLayer;
  }
}

TfrmLayerSelector::TfrmLayerSelector(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Layers");
  actAddLayer = NewAction(this, "actAddLayer", "Add Layer");
  actDeleteLayer = NewAction(this, "actDeleteLayer", "Delete Layer");
  actSetLayerVisible = NewAction(this, "actSetLayerVisible", "Visible");
  actLockLayer = NewAction(this, "actLockLayer", "Locked");
  actShowAllLayerObjects = NewAction(this, "actShowAllLayerObjects", "Show All Layer Objects");
  actAddLayer->setToolTip("New");
  actDeleteLayer->setToolTip("Delete layer");

  auto* layout = new QVBoxLayout(this);  // owned by this widget
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* dockPanel = new QWidget(this);
  dockPanel->setObjectName("LayersDockPanel");
  auto* panelLayout = new QVBoxLayout(dockPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  FToolBar = new QToolBar(dockPanel);
  FToolBar->setObjectName("LayersToolBar");
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FToolBar->addAction(actAddLayer);
  FToolBar->addAction(actDeleteLayer);
  // The toolbar creates a button only when the action is added, so the buttons can be named only
  // after both calls above.
  FToolBar->widgetForAction(actAddLayer)->setObjectName("InsertLayer_Btn");
  FToolBar->widgetForAction(actDeleteLayer)->setObjectName("DeleteLayer_Btn");
  // Moving layers and showing every layer at once are not offered: those controls stay disabled.
  QAction* up = FToolBar->addAction("Move Layer Up");
  up->setObjectName("MoveLayerUp_Btn");
  up->setEnabled(false);
  QAction* down = FToolBar->addAction("Move Layer Down");
  down->setObjectName("MoveLayerDown_Btn");
  down->setEnabled(false);
  FShowAll = new QCheckBox("Show All Layers", FToolBar);
  FShowAll->setObjectName("showAllLayers_CB");
  FShowAll->setEnabled(false);
  FToolBar->addWidget(FShowAll);
  panelLayout->addWidget(FToolBar);
  layout->addWidget(dockPanel);

  FGrid = new QTableWidget(0, 3, this);
  FGrid->setObjectName("LayersGrid");
  FGrid->setHorizontalHeaderLabels({"Visible", "Layer name", "Lock layer"});
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // No click or key starts an edit by itself. Renaming begins only with the editItem call in
  // Refresh, which sets FEditingName first.
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->verticalHeader()->hide();
  FGrid->setIconSize(QSize(16, 16));
  FGrid->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
  FGrid->horizontalHeader()->setSectionResizeMode(VisibleColumn, QHeaderView::ResizeToContents);
  FGrid->horizontalHeader()->setSectionResizeMode(LockColumn, QHeaderView::ResizeToContents);
  // Makes the grid emit the signal that opens the popup below, instead of handling the right click
  // itself.
  FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(FGrid);

  FPopup = new QMenu(this);
  FPopup->setObjectName("layersPopupMenu");
  FPopup->addActions({actAddLayer, actDeleteLayer, actSetLayerVisible, actLockLayer, actShowAllLayerObjects});
  // The states of the actions are brought up to date just before the menu appears.
  connect(FPopup, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
  connect(FGrid, &QWidget::customContextMenuRequested, this,
          [this](QPoint point) { FPopup->popup(FGrid->viewport()->mapToGlobal(point)); });

  // Qt reports the row first, while the hooks take the column first, so the arguments are swapped
  // here and in the click handler below.
  connect(FGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    if (FOnCellDblClick) FOnCellDblClick(column, row);
  });
  connect(FGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (FOnCellSelected) FOnCellSelected(column, row);
  });
  // The signal also fires when an icon, stored data or text is set by code. Only a change in the
  // name column, after Refresh has opened the editor, counts as a rename.
  connect(FGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (FLoading || !FEditingName || item->column() != NameColumn) return;
    // Cleared before the hook runs, so that a change the hook makes to the cell is not reported as
    // another rename.
    FEditingName = false;
    if (FOnEditAccepted) FOnEditAccepted(item->column(), item->row(), item->text().toStdString());
  });
}

TfrmLayerSelector::~TfrmLayerSelector() = default;

// An empty function is ignored and the earlier hook stays, so a hook can be replaced but not taken
// away. The two setters below do the same.
void TfrmLayerSelector::SetOnCellDblClick(std::function<void(int32_t, int32_t)> hook) {
  if (hook) FOnCellDblClick = std::move(hook);
}

void TfrmLayerSelector::SetOnEditAccepted(std::function<void(int32_t, int32_t, const std::string&)> hook) {
  if (hook) FOnEditAccepted = std::move(hook);
}

void TfrmLayerSelector::SetOnCellSelected(std::function<void(int32_t, int32_t)> hook) {
  if (hook) FOnCellSelected = std::move(hook);
}

void TfrmLayerSelector::UpdateActions() {
  for (QAction* action :
       {actAddLayer, actDeleteLayer, actSetLayerVisible, actLockLayer, actShowAllLayerObjects})
    TGlobalUtil::UpdateAction(action);
}

// Gives -1 when the cell does not exist or has no picture yet.
int32_t TfrmLayerSelector::CellImage(int32_t column, int32_t row) const {
  const QTableWidgetItem* item = FGrid->item(row, column);
  return item != nullptr && item->data(ImageRole).isValid() ? item->data(ImageRole).toInt() : -1;
}

// The number and the icon are set together, since ToggleVisible reads the number back to learn the
// state. Both writes fire itemChanged, which FLoading silences.
void TfrmLayerSelector::SetCellImage(int32_t column, int32_t row, int32_t image) {
  QTableWidgetItem* item = FGrid->item(row, column);
  if (item == nullptr) return;
  FLoading = true;
  item->setData(ImageRole, image);
  item->setIcon(LayerIcon(image));
  FLoading = false;
}

void TfrmLayerSelector::AddRow(const std::string& name, bool visible, bool editable) {
  FLoading = true;
  const int row = FGrid->rowCount();
  FGrid->insertRow(row);
  for (int column : {VisibleColumn, LockColumn}) {
    auto* item = new QTableWidgetItem;  // owned by the grid
    // The picture cells leave out the editable flag, so no text editor can open in them.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    FGrid->setItem(row, column, item);
  }
  auto* nameItem = new QTableWidgetItem(QString::fromStdString(name));  // owned by the grid
  // The flag is needed even though the grid has no edit triggers, because editItem opens no editor
  // on a cell without it.
  nameItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  FGrid->setItem(row, NameColumn, nameItem);
  // SetCellImage resets FLoading when it ends, so these two calls come after the name cell is in
  // place.
  SetCellImage(VisibleColumn, row, visible ? liVisible : liHidden);
  SetCellImage(LockColumn, row, editable ? liEditable : liLocked);
  FLoading = false;
}

// Rebuilds the table from the diagram. The current layer goes back to 0, which matches the first
// row selected at the end.
void TfrmLayerSelector::LoadLayers(TatDiagram& diagram) {
  if (auto* screen = dynamic_cast<TQnDiagram*>(&diagram)) screen->CurrLayer = 0;
  FGrid->setRowCount(0);
  if (diagram.LayerCount() == 0) {
    // A diagram without layers is given one, so row 0 exists after loading.
    diagram.AddLayer("Layer0");
    AddRow("Layer0", true, true);
  } else {
    for (int32_t i = 0; i < diagram.LayerCount(); ++i) {
      const TDiagramLayer* layer = diagram.LayerAt(i);
      AddRow(layer->Name, layer->Visible, layer->Editable);
    }
  }
  FGrid->selectRow(0);
}

void TfrmLayerSelector::AddLayer(TatDiagram& diagram) {
  if (diagram.LayerCount() >= MaxLayers) return;
  const std::string name = NewLayerName(diagram);
  // When the diagram refuses the layer, no row is added either, which keeps rows and layers in
  // step.
  if (diagram.AddLayer(name) == nullptr) return;
  AddRow(name, true, true);
  FGrid->clearSelection();
  FGrid->scrollToTop();
  MarkDesignChanged();
}

void TfrmLayerSelector::RemoveLayers(TatDiagram& diagram) {
  std::vector<int32_t> rows;
  for (const QModelIndex& index : FGrid->selectionModel()->selectedRows()) rows.push_back(index.row());
  // Sorted so that the loop below can run from the highest row down. With rows 1 and 3 selected, 3
  // goes first and 1 is still right. The other way round, the old layer 3 would already be layer
  // 2.
  std::sort(rows.begin(), rows.end());
  if (ide::Dialogs().AskAddRemove("Are you sure you want to delete all " + std::to_string(rows.size()) +
                                      " selected layer(s)? All controls placed on selected layer(s) will be "
                                      "deleted too.",
                                  "", "") != ide::mrYes)
    return;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    // Row 0 is refused with a message, but the other selected layers are still deleted. Because of
    // the reverse order it is reached last.
    if (*it == 0) {
      ide::Dialogs().ShowInformation(
          "You can not delete all layers. Screen must always have at least one layer.", "", "");
      continue;
    }
    DeleteLayerWithObjects(diagram, *it);
    FGrid->removeRow(*it);
    MarkDesignChanged();
  }
  diagram.viewport()->update();
  FGrid->scrollToTop();
  // The deletions may have shortened the list of names, so the components box is given the current
  // one.
  if (auto* screen = dynamic_cast<TQnDiagram*>(&diagram))
    ControlCenter().SendObjectCommand(cmdGetInspectorComponentsComboList, TObjParam(&screen->DControlNames));
}

void TfrmLayerSelector::ToggleVisible(TatDiagram& diagram, int32_t layer) {
  if (layer < 0 || layer >= FGrid->rowCount()) return;
  // The present state is read from the cell's picture, not from the diagram, so the picture has to
  // be kept correct.
  const bool show = CellImage(VisibleColumn, layer) == liHidden;
  SetCellImage(VisibleColumn, layer, show ? liVisible : liHidden);
  diagram.SetLayerVisible(layer, show);
  diagram.viewport()->update();
}

// Flips the lock of a layer. The lock is also written into each object on the layer as crNoSelect,
// so the layer's flag and its objects have to change together.
void TfrmLayerSelector::MakeLayerObjectsSelectable(TatDiagram& diagram, int32_t layer) {
  TDiagramLayer* entry = diagram.LayerAt(layer);
  if (entry == nullptr) return;
  const bool editable = !entry->Editable;
  diagram.SetLayerEditable(layer, editable);
  SetCellImage(LockColumn, layer, editable ? liEditable : liLocked);
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i) {
    TDiagramControl* o = diagram.Object(i);
    if (o->Layer() != layer) continue;
    if (editable)
      o->Restrictions.Exclude(TRestriction::crNoSelect);
    else
      o->Restrictions.Include(TRestriction::crNoSelect);
  }
  // Unlocking selects the layer's objects. Locking clears the whole selection, including objects
  // on other layers. The selection comes after the loop, when the restriction has been lifted.
  if (editable)
    SelectLayerObjects(diagram, layer);
  else
    diagram.UnselectAll();
  diagram.viewport()->update();
}

// Takes the first selected row, or else the current one, which is -1 when the grid has none.
int32_t TfrmLayerSelector::SelectedRow() const {
  const QModelIndexList rows = FGrid->selectionModel()->selectedRows();
  if (!rows.isEmpty()) return rows.first().row();
  return FGrid->currentRow();
}

void TfrmLayerSelector::SelectRow(TatDiagram& diagram, int32_t row) {
  if (row < 0 || row >= FGrid->rowCount()) return;
  FGrid->setUpdatesEnabled(false);
  // Starts afresh only when exactly one object is selected in the diagram. Otherwise the row is
  // added to those already marked, so the layers of several objects can be highlighted together.
  if (diagram.SelectedCount() == 1) FGrid->clearSelection();
  FGrid->selectionModel()->select(FGrid->model()->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  FGrid->setUpdatesEnabled(true);
}

void TfrmLayerSelector::Refresh(const TCommand& command) {
  const std::string& name = command.Name();
  const TObjParam& object = command.GetObjParam();
  // A command carries a diagram or a layer structure, so each branch checks the one it needs for
  // null. An unknown command name changes nothing.
  auto* diagram = object.As<TatDiagram>();
  auto* layer = object.As<TLayerStruct>();
  if (name == cmdClearAllLayers) {
    FGrid->setRowCount(0);
  } else if (name == cmdClearAllLayersSelection) {
    FGrid->clearSelection();
  } else if (name == cmdLoadAllLayers) {
    if (diagram != nullptr) LoadLayers(*diagram);
  } else if (name == cmdAddNewLayer) {
    if (diagram != nullptr) AddLayer(*diagram);
  } else if (name == cmdRemoveLayer) {
    if (diagram != nullptr) RemoveLayers(*diagram);
  } else if (name == cmdSetLayerNotVisible) {
    if (layer != nullptr && layer->Diagram != nullptr) ToggleVisible(*layer->Diagram, layer->Layer);
  } else if (name == cmdLockLayer) {
    if (diagram != nullptr) MakeLayerObjectsSelectable(*diagram, SelectedRow());
  } else if (name == cmdSelectAllLayerObjects) {
    // The cast gives null for a missing diagram as well as for one that is not a screen, so no
    // further check is needed.
    if (auto* screen = dynamic_cast<TQnDiagram*>(diagram)) SelectLayerObjects(*screen, screen->CurrLayer);
  } else if (name == cmdLayerGridCellSelected) {
    if (diagram != nullptr) SelectRow(*diagram, command.GetIntParam());
  } else if (name == cmdLayerGridDblClicked) {
    // The row is checked before the cell is fetched, because the rename branch passes the item
    // straight to the grid.
    if (layer == nullptr || layer->Diagram == nullptr || layer->Layer < 0 ||
        layer->Layer >= FGrid->rowCount())
      return;
    if (layer->Column == VisibleColumn) {
      ToggleVisible(*layer->Diagram, layer->Layer);
    } else if (layer->Column == NameColumn) {
      // Set before the editor opens, as the itemChanged handler drops a new name when this flag is
      // not set.
      FEditingName = true;
      FGrid->editItem(FGrid->item(layer->Layer, NameColumn));
    } else if (layer->Column == LockColumn) {
      MakeLayerObjectsSelectable(*layer->Diagram, layer->Layer);
    }
    MarkDesignChanged();
  }
}

}  // namespace vel::designer
