// Code-producing operations of the PIC layer: built-ins, delays, inline assembly, directives, memory
// specifiers, copies and addresses.
#include "compiler/pic/PascalCompilerPIC.h"

namespace vel {

TSymbol* TPascalCompilerPIC::ParseIndirectCall(TSymbol* /*routineVariable*/) {
  NotBuiltYet("ParseIndirectCall");
  return nullptr;
}

int32_t TPascalCompilerPIC::EmitAsmInstruction(std::string_view /*text*/, int32_t /*recordKind*/,
                                               int32_t /*line*/, bool /*keep*/) {
  NotBuiltYet("EmitAsmInstruction");
  return ErrorCount;
}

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

void TPascalCompilerPIC::AssignBlock(TSymbol* /*dest*/, TSymbol* /*source*/) {
  NotBuiltYet("AssignBlock");
}

void TPascalCompilerPIC::AssignConstArray(TSymbol* /*dest*/, TSymbol* /*literal*/) {
  NotBuiltYet("AssignConstArray");
}

void TPascalCompilerPIC::AssignConstArrayIndirect(TSymbol* /*dest*/, TSymbol* /*literal*/) {
  NotBuiltYet("AssignConstArrayIndirect");
}

TSymbol* TPascalCompilerPIC::MakeAddressOf(TSymbol* /*operand*/, TSymbol* /*expectedPointer*/,
                                           bool /*flag*/) {
  NotBuiltYet("MakeAddressOf");
  return nullptr;
}

void TPascalCompilerPIC::EmitStringJoin(TSymbol* /*dest*/, TSymbol* /*first*/, int32_t /*piece*/,
                                        TSymbol* /*second*/) {
  NotBuiltYet("EmitStringJoin");
}

int32_t TPascalCompilerPIC::ComparePointerSpaces(TSymbol* /*first*/, TSymbol* /*second*/) {
  NotBuiltYet("ComparePointerSpaces");
  return 0;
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

void TPascalCompilerPIC::ResolveExtraCallEdges() {
  if (FSetFuncCalls.Count() > 0) NotBuiltYet("ResolveExtraCallEdges");
}

}  // namespace vel
