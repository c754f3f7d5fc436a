// The draw routines of the used object types, in the driver's order.
#include "designer/codegen_ft800/CodeGeneratorFT800.h"

namespace vel::designer {

void TCodeGeneratorFT800_Pascal::AddUsedDrawRoutines(TStringList&) {}

}  // namespace vel::designer
