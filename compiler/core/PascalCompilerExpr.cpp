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

int32_t TPascalCompiler::CompileAdd(TSymbol*& /*dest*/, TSymbol*& /*left*/, TSymbol*& /*right*/) {
  NotBuiltYet("CompileAdd");
  return 1;
}

int32_t TPascalCompiler::CompileSub(TSymbol*& /*dest*/, TSymbol*& /*left*/, TSymbol*& /*right*/) {
  NotBuiltYet("CompileSub");
  return 1;
}

int32_t TPascalCompiler::CompileAnd(TSymbol*& /*dest*/, TSymbol*& /*left*/, TSymbol*& /*right*/) {
  NotBuiltYet("CompileAnd");
  return 1;
}

int32_t TPascalCompiler::CompileOr(TSymbol*& /*dest*/, TSymbol*& /*left*/, TSymbol*& /*right*/) {
  NotBuiltYet("CompileOr");
  return 1;
}

int32_t TPascalCompiler::CompileShl(TSymbol*& /*dest*/, TSymbol*& /*left*/, TSymbol*& /*right*/) {
  NotBuiltYet("CompileShl");
  return 1;
}

int32_t TPascalCompiler::CompileGreaterEqual(TSymbol*& /*dest*/, TSymbol*& /*left*/, TSymbol*& /*right*/) {
  NotBuiltYet("CompileGreaterEqual");
  return 1;
}

int32_t TPascalCompiler::CompileLessEqual(TSymbol*& /*dest*/, TSymbol*& /*left*/, TSymbol*& /*right*/) {
  NotBuiltYet("CompileLessEqual");
  return 1;
}

int32_t TPascalCompiler::CompileNotEqual(TSymbol*& /*dest*/, TSymbol*& /*left*/, TSymbol*& /*right*/) {
  NotBuiltYet("CompileNotEqual");
  return 1;
}

int32_t TPascalCompiler::CompileNot(TSymbol*& /*dest*/, TSymbol* /*operand*/) {
  NotBuiltYet("CompileNot");
  return 0;
}

void TPascalCompiler::PushExpressionContext(TSymbol* expected) {
  FExpectedTypes.Push(expected);
}

TSymbol* TPascalCompiler::PopExpressionContext() {
  return FExpectedTypes.Pop();
}

TSymbol* TPascalCompiler::LoadThroughPointer(TSymbol* operand) {
  return operand;
}

TSymbol* TPascalCompiler::NewFakeSymbol() {
  TSymbol* fake = NewOwnedSymbol();
  fake->AsmName = "?fake";
  return fake;
}

}  // namespace vel
