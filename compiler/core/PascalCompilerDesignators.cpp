// Designators, selectors and type casts.
#include "compiler/core/PascalCompiler.h"

namespace vel {

TSymbol* TPascalCompiler::ParseIdentifier(TSymbol* /*expected*/, bool /*flag*/) {
  NotBuiltYet("ParseIdentifier");
  return nullptr;
}

TSymbol* TPascalCompiler::ParseSelectors(TSymbol* symbol, bool /*callStatement*/) {
  NotBuiltYet("ParseSelectors");
  return symbol;
}

TSymbol* TPascalCompiler::ParseArrayIndex(TSymbol* /*array*/) {
  NotBuiltYet("ParseArrayIndex");
  return nullptr;
}

TSymbol* TPascalCompiler::NewPointerTarget(TSymbol* /*pointer*/) {
  NotBuiltYet("NewPointerTarget");
  return nullptr;
}

TSymbol* TPascalCompiler::FindWithField(std::string_view /*name*/, bool /*resolve*/) {
  return nullptr;
}

TSymbol* TPascalCompiler::ParseTypeCast() {
  return nullptr;
}

bool TPascalCompiler::PrepareCast(TSymbol* /*target*/, TSymbol* /*source*/) {
  NotBuiltYet("PrepareCast");
  return false;
}

TSymbol* TPascalCompiler::NewStringConstant(const std::string& /*text*/) {
  NotBuiltYet("NewStringConstant");
  return nullptr;
}

}  // namespace vel
