// TfrmLayerSelector: the "Layers" window: the active screen's layers in a grid (visible, name,
// lock), a tool bar, a pop-up menu and the layer actions. It follows the layers model.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "designer/commands/Observable.h"

class QAction;
class QCheckBox;
class QMenu;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace vel::designer {

class TatDiagram;

// The images of the grid's image columns.
enum TLayerImage : int32_t { liHidden = 0, liVisible = 1, liLocked = 2, liEditable = 3 };

class TfrmLayerSelector final : public QWidget, public IObserver {
 public:
  explicit TfrmLayerSelector(QWidget* parent = nullptr);
  ~TfrmLayerSelector() override;

  QTableWidget* LayersGrid() const { return FGrid; }
  QMenu* layersPopupMenu() const { return FPopup; }
  QToolBar* LayersToolBar() const { return FToolBar; }
  QAction* actAddLayer = nullptr;
  QAction* actDeleteLayer = nullptr;
  QAction* actSetLayerVisible = nullptr;
  QAction* actLockLayer = nullptr;
  QAction* actShowAllLayerObjects = nullptr;

  // The image index a cell of an image column shows; -1 for none.
  int32_t CellImage(int32_t column, int32_t row) const;
  // Runs every action's update callback.
  void UpdateActions();

  // Grid events; a null hook is ignored.
  void SetOnCellDblClick(std::function<void(int32_t column, int32_t row)> hook);
  void SetOnEditAccepted(std::function<void(int32_t column, int32_t row, const std::string& text)> hook);
  void SetOnCellSelected(std::function<void(int32_t column, int32_t row)> hook);

  void Refresh(const TCommand& command) override;

 private:
  void LoadLayers(TatDiagram& diagram);
  void AddRow(const std::string& name, bool visible, bool editable);
  void SetCellImage(int32_t column, int32_t row, int32_t image);
  void AddLayer(TatDiagram& diagram);
  void RemoveLayers(TatDiagram& diagram);
  void ToggleVisible(TatDiagram& diagram, int32_t layer);
  void MakeLayerObjectsSelectable(TatDiagram& diagram, int32_t layer);
  void SelectRow(TatDiagram& diagram, int32_t row);
  int32_t SelectedRow() const;

  QTableWidget* FGrid = nullptr;  // a child
  QToolBar* FToolBar = nullptr;   // a child
  QMenu* FPopup = nullptr;        // a child
  QCheckBox* FShowAll = nullptr;  // a child
  bool FEditingName = false;
  bool FLoading = false;
  std::function<void(int32_t, int32_t)> FOnCellDblClick;
  std::function<void(int32_t, int32_t, const std::string&)> FOnEditAccepted;
  std::function<void(int32_t, int32_t)> FOnCellSelected;
};

// Deletes the layer with the objects that lie on it; the objects of later layers move down one
// layer with their layer. The first layer and layers that do not exist are left.
void DeleteLayerWithObjects(TatDiagram& diagram, int32_t layer);

}  // namespace vel::designer
