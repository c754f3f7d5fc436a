// Touch lookup, the touch stack and event dispatch of the FT8xx driver.
#include "designer/codegen_ft800/CodeGeneratorFT800.h"

namespace vel::designer {

void TCodeGeneratorFT800_Pascal::AddEventRecordTypes(TStringList&, const std::string&) {}
void TCodeGeneratorFT800_Pascal::AddPressAreaTypes(TStringList&, const std::string&) {}
void TCodeGeneratorFT800_Pascal::AddObjectListEntries(TStringList&, const TQnScreen&, TObjTypes) {}
void TCodeGeneratorFT800_Pascal::AddIsInsideObject(TStringList&) {}
void TCodeGeneratorFT800_Pascal::AddDisableEveAnimation(TStringList&) {}
void TCodeGeneratorFT800_Pascal::AddEnableEveAnimation(TStringList&) {}
void TCodeGeneratorFT800_Pascal::AddGetActiveObjectByXY(TStringList&) {}
void TCodeGeneratorFT800_Pascal::AddGetActiveObjectByTag(TStringList&) {}
void TCodeGeneratorFT800_Pascal::AddProcessEvent(TStringList&) {}
void TCodeGeneratorFT800_Pascal::AddProcessCEvent(TStringList&) {}
void TCodeGeneratorFT800_Pascal::AddOnEvent(TStringList&) {}
void TCodeGeneratorFT800_Pascal::AddProcessIntrinsicClickEffects(TStringList&) {}
void TCodeGeneratorFT800_Pascal::AddProcessTPPress(TStringList&) {}
void TCodeGeneratorFT800_Pascal::AddProcessTPUp(TStringList&) {}
void TCodeGeneratorFT800_Pascal::AddProcessTPDown(TStringList&) {}
void TCodeGeneratorFT800_Pascal::AddProcessTPTagChange(TStringList&) {}
void TCodeGeneratorFT800_Pascal::AddProcessVistelStack(TStringList&) {}

}  // namespace vel::designer
