// Routine declarations, interrupt handlers, routine bodies, assembly blocks and delays.
#include "compiler/core/PascalCompiler.h"

namespace vel {

int32_t TPascalCompiler::ParseRoutineGroup() {
  NotBuiltYet("ParseRoutineGroup");
  return 1;
}

int32_t TPascalCompiler::ParseRoutineDeclaration() {
  NotBuiltYet("ParseRoutineDeclaration");
  return 1;
}

void TPascalCompiler::RegisterInterruptHandler(TSymbol* /*routine*/) {
  NotBuiltYet("RegisterInterruptHandler");
}

int32_t TPascalCompiler::ParseMainBlock() {
  NotBuiltYet("ParseMainBlock");
  return 1;
}

int32_t TPascalCompiler::ParseAsmBlock() {
  NotBuiltYet("ParseAsmBlock");
  return 1;
}

TSymbol* TPascalCompiler::CompileDelayMs() {
  NotBuiltYet("CompileDelayMs");
  return nullptr;
}

TSymbol* TPascalCompiler::CompileDelayUs() {
  NotBuiltYet("CompileDelayUs");
  return nullptr;
}

TSymbol* TPascalCompiler::CompileNop() {
  NotBuiltYet("CompileNop");
  return nullptr;
}

void TPascalCompiler::CompileDelay(long double /*microseconds*/) {
  NotBuiltYet("CompileDelay");
}

}  // namespace vel
