// Built-in routines of the base compiler.
#include "compiler/core/PascalCompiler.h"

namespace vel {

bool TPascalCompiler::IsBuiltinRoutine(std::string_view /*name*/) {
  NotBuiltYet("IsBuiltinRoutine");
  return false;
}

TSymbol* TPascalCompiler::CallBuiltinRoutine(TSymbol* /*expected*/) {
  NotBuiltYet("CallBuiltinRoutine");
  return nullptr;
}

}  // namespace vel
