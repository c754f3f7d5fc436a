/*
 * Tells whether the open design is for an EVE display or an FT5X touch controller, and hands out
 * its project and board. Both questions go first to the board of the active designer project; only
 * without one do they fall back on a remembered controller name. The project source and that name
 * are process-wide state, replaced through their setters.
 */
#include "designer/project/ProjectKinds.h"

#include "designer/hardware/Board.h"
#include "designer/hardware/ControllerNames.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/hardware/TPController.h"
#include "designer/project/ProjectVistel.h"
#include "platform/Text.h"

#include <initializer_list>
#include <utility>

namespace vel::designer {

namespace {

TActiveProjectSource& ActiveProjectSource() {
  static TActiveProjectSource source;
  return source;
}

std::string& ImportedControllerName() {
  static std::string name;
  return name;
}

bool IsFT5XControllerName(std::string_view name) {
  for (std::string_view candidate : {"FT5X06", "FT5X16", "FT5X26", "FT5X46"})
    if (SameText(name, candidate)) return true;
  return false;
}

}  // namespace

TProjectVistel* ActiveDesignerProject() {
  const TActiveProjectSource& source = ActiveProjectSource();
  // A plain TProject fails the cast and so counts as no project; without an installed source the
  // cast gets nullptr and returns it.
  return dynamic_cast<TProjectVistel*>(source ? source() : nullptr);
}

void MarkDesignChanged() {
  if (TProjectVistel* project = ActiveDesignerProject()) {
    project->SetModified(true);
    project->SetDesignModified(true);
  }
}

const TBoard* ActiveDesignerBoard() {
  const TProjectVistel* project = ActiveDesignerProject();
  return project ? &project->Board() : nullptr;
}

TActiveProjectSource SetActiveProjectSource(TActiveProjectSource source) {
  return std::exchange(ActiveProjectSource(), std::move(source));
}

void SetImportedControllerName(std::string name) {
  ImportedControllerName() = std::move(name);
}

bool IsEveProject() {
  if (const TBoard* board = ActiveDesignerBoard()) return board->IsEveDisplay();
  return IsEveDisplayName(ImportedControllerName());
}

bool IsFT5XProject() {
  // A board without a touch controller gives false here; the imported name is not asked then.
  if (const TBoard* board = ActiveDesignerBoard())
    return board->TouchController != nullptr && IsFT5XControllerName(board->TouchController->Name);
  return IsFT5XControllerName(ImportedControllerName());
}

bool IsEveOrFT5XProject() {
  return IsEveProject() || IsFT5XProject();
}

}  // namespace vel::designer
