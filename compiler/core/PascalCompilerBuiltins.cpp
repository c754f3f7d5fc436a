// Built-in routines of the base compiler: the name list and the dispatch to their handlers.
#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/source/PascalParser.h"

namespace vel {

bool TPascalCompiler::IsBuiltinRoutine(std::string_view name) {
  return FBuiltinNames.IndexOf(name) >= 0;
}

TSymbol* TPascalCompiler::CallBuiltinRoutine(TSymbol* /*expected*/) {
  const std::string name = NextToken();
  const int index = FBuiltinNames.IndexOf(name);
  if (index < 0 || static_cast<size_t>(index) >= FBuiltinHandlers.size()) {
    Error(3, CurrentPosition(), FParser->Tokens(1).Text);
    return nullptr;
  }
  TSymbol* result = (this->*FBuiltinHandlers[static_cast<size_t>(index)])();
  return result ? ParseSelectors(result) : nullptr;
}

}  // namespace vel
