// The generator's slots of the graphics-RAM plan and of the driver's constants, configuration
// records and screen declarations.
#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/Ft800Configuration.h"
#include "designer/codegen_ft800/Ft800Constants.h"
#include "designer/codegen_ft800/Ft800ScreenDeclarations.h"
#include "designer/hardware/Board.h"

namespace vel::designer {

void TCodeGeneratorFT800_Pascal::AddTextAlignmentConstants(TStringList& lines, bool external) {
  // The namespace qualifier is needed: inside the class the bare name finds this method, which
  // would then call itself without end. The same holds for the three slots below.
  designer::AddTextAlignmentConstants(lines, external);
}

void TCodeGeneratorFT800_Pascal::AddSoundActionConstants(TStringList& lines, bool external) {
  designer::AddSoundActionConstants(lines, external);
}

void TCodeGeneratorFT800_Pascal::AddResourceLoadingConstants(TStringList& lines, bool external) {
  designer::AddResourceLoadingConstants(lines, external);
}

void TCodeGeneratorFT800_Pascal::AddDisplayEffectConstants(TStringList& lines, bool external) {
  designer::AddDisplayEffectConstants(lines, external);
}

void TCodeGeneratorFT800_Pascal::AddDefaultConfiguration(TStringList& lines, bool external) {
  // Without a board nothing is written, not even the opening and closing comments of the block.
  if (FBoard != nullptr)
    designer::AddDefaultConfiguration(lines, external, *FBoard, FT8xxName(), TouchPanelEnabled(), Report());
}

void TCodeGeneratorFT800_Pascal::AddScreenDeclarations(TStringList& lines, bool external) {
  // The generator passes itself along, as the screen declarations are written by a free function
  // outside the class.
  designer::AddScreenDeclarations(lines, external, *this, TouchPanelEnabled());
}

bool TCodeGeneratorFT800_Pascal::PlanScreen(const TQnScreen* screen, TObjTypesSet resourceTypes) {
  // The plan is made first, because the result is read from the plan as it stands after this
  // screen: true when it holds no fonts.
  FGRamPlan.PlanScreen(screen, resourceTypes);
  return FGRamPlan.HasNoFonts();
}

}  // namespace vel::designer
