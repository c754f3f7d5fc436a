// The driver's implementation section: every run-time routine in its fixed order.
#include "designer/codegen_ft800/CodeGeneratorFT800.h"

namespace vel::designer {

void TCodeGeneratorFT800_Pascal::AddDriverImplementation(TStringList&) {}

}  // namespace vel::designer
