// The driver's InitObjects routine: the dynamic screens' and objects' values.
#include "designer/codegen_ft800/CodeGeneratorFT800.h"

namespace vel::designer {

void TCodeGeneratorFT800_Pascal::AddInitObjectsRoutine(TStringList&) {}

}  // namespace vel::designer
