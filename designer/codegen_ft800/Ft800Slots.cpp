// The contents the frames leave to the other parts of the generator. Each slot stays empty until
// its part writes it: the module connections, the driver's constants, configuration, screen
// declarations and routines, the types and object declarations, and the graphics-RAM plan.
#include "designer/codegen_ft800/CodeGeneratorFT800.h"

namespace vel::designer {

void TCodeGeneratorFT800_Pascal::AddModuleConnections(TStringList&) {}
void TCodeGeneratorFT800_Pascal::AddTypeDeclarations(TStringList&) {}
void TCodeGeneratorFT800_Pascal::AddObjectDeclarations(TStringList&, bool) {}

}  // namespace vel::designer
