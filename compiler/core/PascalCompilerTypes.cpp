// Type definitions, "at" clauses, constant initialisers and type comparisons.
#include "compiler/core/PascalCompiler.h"

namespace vel {

TSymbol* TPascalCompiler::ParseTypeDefinition(TSymbol*& /*slot*/, TSymbol* /*outer*/) {
  NotBuiltYet("ParseTypeDefinition");
  return nullptr;
}

TSymbol* TPascalCompiler::ParseAtClause(bool /*withBit*/) {
  NotBuiltYet("ParseAtClause");
  return nullptr;
}

int32_t TPascalCompiler::ParseConstInitializer(TSymbol* /*type*/, TSymbol* /*outer*/, TSymbolList& /*values*/,
                                               int32_t& /*count*/) {
  NotBuiltYet("ParseConstInitializer");
  return 1;
}

void TPascalCompiler::MakeBitVariable(TSymbol*& /*slot*/) {
  NotBuiltYet("MakeBitVariable");
}

int32_t TPascalCompiler::ParseTypeSection() {
  NotBuiltYet("ParseTypeSection");
  return 1;
}

bool TPascalCompiler::SameType(TSymbol* /*a*/, TSymbol* /*b*/) {
  NotBuiltYet("SameType");
  return false;
}

TSymbol* TPascalCompiler::ConvertConstant(TSymbol* value, TSymbol* /*dest*/) {
  NotBuiltYet("ConvertConstant");
  return value;
}

int32_t TPascalCompiler::GetScalarCount(TSymbol* /*symbol*/) {
  NotBuiltYet("GetScalarCount");
  return 1;
}

// Settles nothing yet: the kind stays as stored.
TSymbolTypeKind TPascalCompiler::ResolveSymbolType(TSymbol* symbol) {
  return symbol ? symbol->TypeKind : TSymbolTypeKind::_tkNone;
}

}  // namespace vel
