/*
 * Picks out the palette's commands by name and notifies the observers with a fresh command of the
 * same name; other names are dropped.
 */
#include "designer/palette/ToolsModel.h"

#include <string>

#include "designer/commands/CommandNames.h"
#include "designer/palette/DiagramButtons.h"

namespace vel::designer {

void TToolsModel::DoObjectCommand(std::string_view name, const TObjParam& object) const {
  if (name == cmdRequireToolControls || name == cmdClearToolButtons) {
    // The incoming object is not passed on here.
    Notify(TCommand(std::string(name)));
  } else if (name == cmdDiagramButtonsMouseDown || name == cmdDiagramButtonsMouseMove) {
    if (auto* item = object.As<TDiagramButton>()) Notify(TCommand(std::string(name), 0, TObjParam(item)));
  }
}

}  // namespace vel::designer
