#include "designer/codegen_tft/InitializeObjects.h"

namespace vel::designer {

void AddInitializeObjects(TStringList&, const TCodeGeneratorBase&) {}

}  // namespace vel::designer
