#include "designer/codegen_tft/ScreenDeclarations.h"

namespace vel::designer {

void AddScreenDeclarations(TStringList& lines, const TCodeGeneratorBase&) {
  lines.Add("implementation");
  lines.Add("");
}

}  // namespace vel::designer
