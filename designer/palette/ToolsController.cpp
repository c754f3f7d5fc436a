/*
 * Connects the palette window with the controller chain in both directions. Presses and held moves
 * leave the window's hooks as commands, come back through HandleObjectCommand and go to the model,
 * which notifies the window. A click skips the model and directly executes an insert command.
 */
#include "designer/palette/ToolsController.h"

#include <string>

#include "designer/commands/CommandNames.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/core/DiagramUtils.h"
#include "designer/core/GlobalUtil.h"
#include "designer/palette/DiagramButtons.h"
#include "designer/palette/Tools.h"
#include "designer/palette/ToolsModel.h"

namespace vel::designer {

TToolsController::TToolsController()
    : FModel(std::make_unique<TToolsModel>()), FForm(std::make_unique<TfrmTools>()) {
  FForm->SetOnButtonClick([this](TDiagramButton& button) { ButtonClicked(button); });
  FForm->SetOnMouseDown([this](QPoint point) { MouseDown(point); });
  FForm->SetOnMouseMove([this](QPoint point) { MouseMove(point); });
  FForm->dBtnsTools().AllowReorder = false;
  FModel->Attach(FForm.get());
}

TToolsController::~TToolsController() = default;

void TToolsController::HandleObjectCommand(std::string_view name, const TObjParam& object) {
  TController::HandleObjectCommand(name, object);
  if (name == cmdRequireToolsForm) {
    SendObjectCommand(cmdShowToolsForm, TObjParam(static_cast<QWidget*>(FForm.get())));
  } else if (name == cmdRequireToolControls || name == cmdClearToolButtons) {
    FPressedItem = nullptr;  // the buttons are made anew
    FModel->DoObjectCommand(name, object);
  } else if (name == cmdDiagramButtonsMouseMove) {
    FModel->DoObjectCommand(name, object);
  } else if (name == cmdDiagramButtonsMouseDown) {
    FModel->DoObjectCommand(name, object);
    // The window has handled the press by now, so the number read is the new one. It must not be
    // read before the model call.
    SendStringCommand(cmdUpdateScreenCursor, std::to_string(FForm->ScreenCursor()));
  }
}

// The caption leads to a class name and that to a registry entry: "Label" gives "TDgrLabel", whose
// entry creates the object to insert. If either lookup finds nothing, the click has no effect.
void TToolsController::ButtonClicked(TDiagramButton& button) {
  const std::string_view className = ClassNameFromPaletteName(button.Caption);
  const TClassEntry* entry = className.empty() ? nullptr : ComponentClasses().Find(className);
  if (entry == nullptr) return;
  ExecuteCommand(std::make_unique<TCommand>(std::string(cmdInsertControlIntoDiagram), 0, entry->Create()));
}

void TToolsController::MouseDown(QPoint point) {
  // A press on a caption bar stores nullptr, so a following held move drags nothing.
  FPressedItem = FForm->dBtnsTools().ItemAt(point);
  if (FPressedItem != nullptr) SendObjectCommand(cmdDiagramButtonsMouseDown, TObjParam(FPressedItem));
}

// The palette reports a held move only past the drag distance, where a quick move may already be
// over a neighbour or off the palette: the drag carries the item pressed.
void TToolsController::MouseMove(QPoint) {
  if (FPressedItem == nullptr) return;
  // The pressed item is kept after the release and the palette also reports moves with no button
  // held. Without this check, merely moving over the palette after a click would start a drag.
  if (!TGlobalUtil::IsPrimaryButtonDown()) return;
  SendObjectCommand(cmdDiagramButtonsMouseMove, TObjParam(FPressedItem));
}

}  // namespace vel::designer
