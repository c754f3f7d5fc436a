// Code-producing operations of the PIC layer: built-ins.
#include "compiler/pic/PascalCompilerPIC.h"

namespace vel {

TSymbol* TPascalCompilerPIC::CompileReturn() {
  NotBuiltYet("CompileReturn");
  return nullptr;
}

TSymbol* TPascalCompilerPIC::ParseGosubStatement() {
  NotBuiltYet("ParseGosubStatement");
  return nullptr;
}

TSymbol* TPascalCompilerPIC::CompileSleep() {
  NotBuiltYet("CompileSleep");
  return nullptr;
}

void TPascalCompilerPIC::RegisterBuiltins() {
  FBuiltinNames.Clear();
  FBuiltinHandlers.clear();
  const std::pair<const char*, TBuitInProc> handlers[] = {
      {"delay_ms", &TPascalCompiler::CompileDelayMs},
      {"delay_us", &TPascalCompiler::CompileDelayUs},
      {"nop", &TPascalCompiler::CompileNop},
  };
  for (const auto& [name, handler] : handlers) {
    FBuiltinNames.Add(name);
    FBuiltinHandlers.push_back(handler);
  }
}

}  // namespace vel
