/*
 * Sets up the FT8xx generator and plans its graphics RAM. The constructor takes the active
 * project, its board and the Pascal text pieces; PlanResources later runs through the screens and
 * records whether they use system fonts alone. The generator is reached through the factory that
 * InstallFt800CodeGenerator registers.
 */
#include "designer/codegen_ft800/CodeGeneratorFT800.h"

#include <memory>
#include <utility>

#include "designer/codegen/GeneratorRegistry.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/screens/QnScreen.h"

namespace vel::designer {

namespace {

std::string DisplayControllerName(const TProjectVistel* project) {
  const TQnDisplayChip* display = project != nullptr ? project->Board().DisplayController : nullptr;
  return display != nullptr ? display->Name : std::string();
}

}  // namespace

// FProject has to stay declared before FGRamPlan: members are initialised in that order, and the
// plan's target is read from the project. Without a project, FBoard stays null and the display
// name is empty.
TCodeGeneratorFT800_Pascal::TCodeGeneratorFT800_Pascal(TClock clock)
    : FProject(ActiveDesignerProject()),
      FClock(std::move(clock)),
      FGRamPlan(Fonts(), GRamTargetOf(DisplayControllerName(FProject)), ProjectFolder(), Report()) {
  if (FProject != nullptr) FBoard = &FProject->Board();
  NormalizeFT8xxName();
  // Assigned as strings: GCC 12 misreads a literal's assignment here at -O3 (-Wrestrict).
  FObjectRefPrefix = std::string("@");
  FCommentPrefix = std::string("//");
  FCallOpen = std::string("(");
  FCallClose = std::string(");");
}

void TCodeGeneratorFT800_Pascal::PlanResources() {
  TCodeGeneratorAbstract::PlanResources();
  bool onlySystemFonts = true;
  const TObjTypesSet resourceTypes = GetResourceObjTypes(UsedObjTypes());
  // PlanScreen also fills the plan, so the loop goes on after the first screen with a font of its
  // own. Without screens the flag ends up true.
  for (const TQnScreen* screen : Screens())
    if (!PlanScreen(screen, resourceTypes)) onlySystemFonts = false;
  FOnlySystemFonts = onlySystemFonts;
}

std::string TCodeGeneratorFT800_Pascal::ColorTypeName() const {
  return FBoard != nullptr && FBoard->IsFT812Or813() ? "uintcolor_ft" : "word";
}

bool TCodeGeneratorFT800_Pascal::TouchPanelEnabled() const {
  return FProject != nullptr && FProject->TouchPanelEnabled;
}

void InstallFt800CodeGenerator() {
  if (HasCodeGenerator(TGeneratorKind::gkFT8xx)) return;
  SetCodeGeneratorFactory(TGeneratorKind::gkFT8xx,
                          [] { return std::make_unique<TCodeGeneratorFT800_Pascal>(); });
}

}  // namespace vel::designer
