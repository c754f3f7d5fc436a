// Expression parsing and temporaries.
#include "compiler/core/PascalCompiler.h"

namespace vel {

TSymbol* TPascalCompiler::ParseExpression(TSymbol* /*expected*/) {
  NotBuiltYet("ParseExpression");
  return nullptr;
}

TSymbol* TPascalCompiler::ParseRelation(TSymbol* /*expected*/, int32_t* /*trueLabel*/,
                                        int32_t* /*falseLabel*/) {
  NotBuiltYet("ParseRelation");
  return nullptr;
}

TSymbol* TPascalCompiler::ParseSimpleExpression(TSymbol* /*expected*/, int32_t* /*trueLabel*/,
                                                int32_t* /*falseLabel*/) {
  NotBuiltYet("ParseSimpleExpression");
  return nullptr;
}

TSymbol* TPascalCompiler::ParseTerm(TSymbol* /*expected*/, int32_t* /*trueLabel*/, int32_t* /*falseLabel*/) {
  NotBuiltYet("ParseTerm");
  return nullptr;
}

TSymbol* TPascalCompiler::ParseSignedFactor(TSymbol* /*expected*/, int32_t* /*trueLabel*/,
                                            int32_t* /*falseLabel*/) {
  NotBuiltYet("ParseSignedFactor");
  return nullptr;
}

TSymbol* TPascalCompiler::ParseFactor(TSymbol* /*expected*/, int32_t* /*trueLabel*/,
                                      int32_t* /*falseLabel*/) {
  NotBuiltYet("ParseFactor");
  return nullptr;
}

TSymbol* TPascalCompiler::NewTempSymbol() {
  NotBuiltYet("NewTempSymbol");
  return nullptr;
}

TSymbol* TPascalCompiler::NewZeroConstant() {
  NotBuiltYet("NewZeroConstant");
  return nullptr;
}

TSymbol* TPascalCompiler::NewConstantFromText(std::string_view /*text*/) {
  NotBuiltYet("NewConstantFromText");
  return nullptr;
}

TSymbol* TPascalCompiler::NewIntegerConstant(int64_t /*value*/) {
  NotBuiltYet("NewIntegerConstant");
  return nullptr;
}

}  // namespace vel
