// The sketch widget's routines: its bitmap configuration and its drawing.
#include "designer/codegen_ft800/CodeGeneratorFT800.h"

namespace vel::designer {

void TCodeGeneratorFT800_Pascal::AddGetEveSketchBmpCfg(TStringList&, const std::string&, const std::string&) {}
void TCodeGeneratorFT800_Pascal::AddDrawEveSketch(TStringList&, bool) {}

}  // namespace vel::designer
