/*
 * Binds a generator to the designer project that is active when it is constructed, and answers
 * questions about that project's board and touch panel. The project and board pointers are taken
 * once, so a project activated later is not seen. Without a project the queries return empty or
 * false and the display size stays as it was.
 */
#include "designer/codegen_tft/CodeGeneratorBase.h"

#include "designer/hardware/Board.h"
#include "designer/hardware/TPControllerFT5X.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "platform/Text.h"

namespace vel::designer {

TCodeGeneratorBase::TCodeGeneratorBase() : FProject(ActiveDesignerProject()) {
  // Leaves FBoard null and FNames at its defaults, which is why the methods below test their
  // pointer first.
  if (FProject == nullptr) return;
  FBoard = &FProject->Board();
  FNames = MakeGenerationNames(*FBoard, UsesTft16BitLibrary(), FProject->UsesBinaryResources());
}

std::string TCodeGeneratorBase::GetTPConnection(std::string_view name) const {
  if (FBoard == nullptr || FBoard->TouchController == nullptr) return {};
  const TStringList& connections = FBoard->TouchController->Connections;
  const int index = connections.IndexOfName(UpperCase(name));
  return index < 0 ? std::string() : connections.ValueFromIndex(index);
}

const TStringList& TCodeGeneratorBase::ControllerGestures() const {
  static const TStringList none;
  // The cast yields null for a missing controller as well as for another controller kind, so both
  // end at the shared empty list.
  const auto* ft5x =
      FBoard != nullptr ? dynamic_cast<const TQnTPController_FT5X*>(FBoard->TouchController) : nullptr;
  return ft5x != nullptr ? ft5x->Gestures : none;
}

bool TCodeGeneratorBase::TouchPanelEnabled() const {
  return FProject != nullptr && FProject->TouchPanelEnabled;
}

void TCodeGeneratorBase::SetDisplaySize() {
  if (FBoard == nullptr) return;
  const bool portrait = GetStartScreenOrientationFlag();
  // A board 320 wide and 240 high with a portrait start screen gives a display 240 wide and 320
  // high.
  FDisplayWidth = portrait ? FBoard->Height : FBoard->Width;
  FDisplayHeight = portrait ? FBoard->Width : FBoard->Height;
}

}  // namespace vel::designer
