// Operand checks, type compatibility and result-width narrowing.
#include "compiler/core/PascalCompiler.h"

namespace vel {

bool TPascalCompiler::CheckTypeCompatibility(TSymbol* /*type*/, TSymbol* /*value*/) {
  NotBuiltYet("CheckTypeCompatibility");
  return true;
}

}  // namespace vel
