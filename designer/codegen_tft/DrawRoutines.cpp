#include "designer/codegen_tft/DrawRoutines.h"

namespace vel::designer {

void AddDrawRoutines(TStringList&, const TCodeGeneratorBase&) {}

}  // namespace vel::designer
