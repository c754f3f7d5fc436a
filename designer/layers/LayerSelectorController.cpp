/*
 * Turns what the user does in the layers window into commands, and passes the layer commands that
 * reach this controller to its model, which notifies the window. Adding, deleting, locking and
 * selecting objects send the model's diagram, while grid events and the visibility action send a
 * TLayerStruct with the layer's index. The actions share the diagram kept in the model: it is set
 * when a screen becomes active, cleared by cmdClearAllLayers, and decides which actions are
 * enabled.
 */
#include "designer/layers/LayerSelectorController.h"

#include <QAction>
#include <QWidget>
#include <string>

#include "designer/canvas/Diagram.h"
#include "designer/commands/CommandNames.h"
#include "designer/core/GlobalUtil.h"
#include "designer/display/DisplayModel.h"
#include "designer/layers/LayerSelector.h"
#include "designer/layers/LayerSelectorModel.h"
#include "designer/screens/LayerStruct.h"
#include "designer/screens/QnDiagram.h"

namespace vel::designer {

namespace {

// The command takes ownership of the heap copy, so the caller's temporary struct may go at once.
std::unique_ptr<TCommand> LayerCommand(std::string_view name, TLayerStruct layer) {
  return std::make_unique<TCommand>(std::string(name), 0, std::make_unique<TLayerStruct>(std::move(layer)));
}

}  // namespace

TLayerSelectorController::TLayerSelectorController()
    : FModel(std::make_unique<TLayerSelectorModel>()), FForm(std::make_unique<TfrmLayerSelector>()) {
  using C = TLayerSelectorController;
  TfrmLayerSelector& f = *FForm;
  TGlobalUtil::BindActionExecute(f.actAddLayer, &C::AddLayerExecute, this);
  TGlobalUtil::BindActionExecute(f.actDeleteLayer, &C::DeleteLayerExecute, this);
  TGlobalUtil::BindActionExecute(f.actSetLayerVisible, &C::SetLayerVisibleExecute, this);
  TGlobalUtil::BindActionExecute(f.actLockLayer, &C::LockLayerExecute, this);
  TGlobalUtil::BindActionExecute(f.actShowAllLayerObjects, &C::ShowAllLayerObjectsExecute, this);
  for (QAction* action : {f.actAddLayer, f.actSetLayerVisible, f.actLockLayer, f.actShowAllLayerObjects})
    TGlobalUtil::BindActionUpdate(action, &C::DiagramSetUpdate, this);
  TGlobalUtil::BindActionUpdate(f.actDeleteLayer, &C::DeleteLayerUpdate, this);
  // The grid's row is sent as the layer's index, so the rows have to keep the order of the
  // diagram's layers: row 1 stands for LayerAt(1).
  f.SetOnCellDblClick([this](int32_t column, int32_t row) {
    ExecuteCommand(LayerCommand(
        cmdLayerGridDblClicked,
        {.Name = {}, .Layer = row, .Diagram = FModel->Diagram.data(), .Column = column, .FromGrid = false}));
  });
  // No diagram is sent: the model renames the layer in its own Diagram and reads just the index
  // and the text.
  f.SetOnEditAccepted([this](int32_t column, int32_t row, const std::string& text) {
    ExecuteCommand(
        LayerCommand(cmdLayerGridAcceptedEdit,
                     {.Name = text, .Layer = row, .Diagram = nullptr, .Column = column, .FromGrid = false}));
  });
  // FromGrid is true for this event alone; the model passes it on as text, so an observer can tell
  // a selection made in the grid from one reported elsewhere.
  f.SetOnCellSelected([this](int32_t column, int32_t row) {
    ExecuteCommand(LayerCommand(
        cmdLayerGridCellSelected,
        {.Name = {}, .Layer = row, .Diagram = FModel->Diagram.data(), .Column = column, .FromGrid = true}));
  });
  FModel->Attach(FForm.get());
  // No diagram is set yet, so this first update disables the actions.
  f.UpdateActions();
}

// The actions' callbacks are bound to this controller, so they are unbound here, while the window
// and its actions still exist.
TLayerSelectorController::~TLayerSelectorController() {
  TfrmLayerSelector& f = *FForm;
  for (QAction* action :
       {f.actAddLayer, f.actDeleteLayer, f.actSetLayerVisible, f.actLockLayer, f.actShowAllLayerObjects})
    TGlobalUtil::UnbindAction(action);
}

void TLayerSelectorController::HandleObjectCommand(std::string_view name, const TObjParam& object) {
  TController::HandleObjectCommand(name, object);
  if (name == cmdRequireLayersForm) {
    SendObjectCommand(cmdShowLayersForm, TObjParam(static_cast<QWidget*>(FForm.get())));
  } else if (name == cmdSendActiveDiagramControl) {
    // Stored before cmdLoadAllLayers goes out, because that command carries the stored diagram.
    FModel->Diagram = object.As<TatDiagram>();
    SendObjectCommand(cmdLoadAllLayers, TObjParam(FModel->Diagram.data()));
  } else if (IsOneOf(name,
                     {cmdLoadAllLayers, cmdAddNewLayer, cmdRemoveLayer, cmdSetLayerNotVisible, cmdLockLayer,
                      cmdLayerGridAcceptedEdit, cmdLayerGridDblClicked, cmdClearAllLayersSelection,
                      cmdSelectAllLayerObjects, cmdLayerGridCellSelected, cmdClearAllLayers})) {
    // Cleared before the model is called, so the update at the end finds no diagram and disables
    // the actions.
    if (name == cmdClearAllLayers) FModel->Diagram = nullptr;
    FModel->DoObjectCommand(name, object);
  }
  // Runs after every command, also those not named above, since any of them may have changed the
  // diagram or its layer count.
  FForm->UpdateActions();
}

void TLayerSelectorController::AddLayerExecute(QAction&) {
  SendObjectCommand(cmdAddNewLayer, TObjParam(FModel->Diagram.data()));
}

void TLayerSelectorController::DeleteLayerExecute(QAction&) {
  SendObjectCommand(cmdRemoveLayer, TObjParam(FModel->Diagram.data()));
}

void TLayerSelectorController::SetLayerVisibleExecute(QAction&) {
  // The cast gives null without a diagram or for one that is no TQnDiagram; layer 0 is sent then.
  auto* screen = dynamic_cast<TQnDiagram*>(FModel->Diagram.data());
  ExecuteCommand(LayerCommand(cmdSetLayerNotVisible, {.Name = {},
                                                      .Layer = screen != nullptr ? screen->CurrLayer : 0,
                                                      .Diagram = FModel->Diagram.data(),
                                                      .Column = 0,
                                                      .FromGrid = false}));
}

void TLayerSelectorController::LockLayerExecute(QAction&) {
  SendObjectCommand(cmdLockLayer, TObjParam(FModel->Diagram.data()));
}

void TLayerSelectorController::ShowAllLayerObjectsExecute(QAction&) {
  SendObjectCommand(cmdSelectAllLayerObjects, TObjParam(FModel->Diagram.data()));
}

void TLayerSelectorController::DiagramSetUpdate(QAction& action) {
  action.setEnabled(FModel->Diagram != nullptr);
}

// One layer has to remain: with a count of 1 the action is disabled, with 2 it is enabled.
void TLayerSelectorController::DeleteLayerUpdate(QAction& action) {
  action.setEnabled(FModel->Diagram != nullptr && FModel->Diagram->LayerCount() > 1);
}

}  // namespace vel::designer
