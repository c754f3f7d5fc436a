// Built-ins that work on a variable: TestBit, SetBit, ClearBit, inc, dec, New and Dispose.
#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "compiler/mir/MirMachine.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

}  // namespace

// The designator argument of a built-in that changes it, read as a call statement reads it.
TSymbol* TPascalCompiler::ParseVariableArgument() {
  // Saved and restored rather than cleared, so that a call nested in an outer call statement does
  // not change the outer one's mode.
  const bool callStatement = FCallStatement;
  FCallStatement = true;
  TSymbol* variable = ParseIdentifier(nullptr);
  FCallStatement = callStatement;
  return variable;
}

// Reads "(variable, number)". Expect returns true when the token does not match, hence the
// inverted tests. On failure the output symbols may be partly filled, so callers must go by the
// result alone.
bool TPascalCompiler::ParseBitArguments(TSymbol*& variable, TSymbol*& number, bool callStatement) {
  NextToken();
  if (Expect("(")) return false;
  variable = callStatement ? ParseVariableArgument() : ParseIdentifier(nullptr);
  if (!variable) return false;
  NextToken();
  if (Expect(",")) return false;
  number = ParseExpression(NewTempSymbol());
  if (!number) return false;
  // Only the kind of the number is checked here. Its range depends on the variable's size; for
  // TestBit, BitTest checks it when the number is constant.
  if (!IsIntegralKind(ResolveSymbolType(number))) {
    Error(4, CurrentPosition(), "integral type", TypeKindName(number->TypeKind));
    return false;
  }
  NextToken();
  return !Expect(")");
}

TSymbol* TPascalCompiler::BuiltinTestBit() {
  TSymbol* variable = nullptr;
  TSymbol* number = nullptr;
  if (!ParseBitArguments(variable, number, false)) return nullptr;
  return CompileBitTest(variable, number);
}

TSymbol* TPascalCompiler::BuiltinSetBit() {
  TSymbol* variable = nullptr;
  TSymbol* number = nullptr;
  // Null is returned on success too, because a statement has no value. Failure shows only in the
  // error count.
  if (ParseBitArguments(variable, number, true)) SetVariableBit(variable, number);
  return nullptr;
}

TSymbol* TPascalCompiler::BuiltinClearBit() {
  TSymbol* variable = nullptr;
  TSymbol* number = nullptr;
  if (ParseBitArguments(variable, number, true)) ClearVariableBit(variable, number);
  return nullptr;
}

TSymbol* TPascalCompiler::BuiltinInc() {
  return StepVariable(true);
}

TSymbol* TPascalCompiler::BuiltinDec() {
  return StepVariable(false);
}

// variable := variable + 1 (or - 1); a pointer moves by the size of what it points at.
TSymbol* TPascalCompiler::StepVariable(bool increment) {
  NextToken();
  if (Expect("(")) return nullptr;
  TSymbol* variable = ParseVariableArgument();
  if (!variable) return nullptr;
  NextToken();
  if (Expect(")")) return nullptr;
  const K kind = ResolveSymbolType(variable);
  if (!IsIntegralKind(kind) && kind != K::_tkPointer) {
    Error(4, CurrentPosition(), "integral type or pointer", TypeKindName(kind));
    return nullptr;
  }
  // Checked before any code is emitted: stepping the control variable of a loop that is still open
  // is error 49.
  if (IsActiveLoopVariable(variable)) {
    Error(49, CurrentPosition());
    return nullptr;
  }
  PushExpressionContext(variable);
  TSymbol* result = nullptr;
  // The operand is passed through its own pointer, so whatever the arithmetic does to left,
  // variable still names the place to store into.
  TSymbol* left = variable;
  TSymbol* one = NewIntegerConstant(1);
  if (increment)
    CompileAdd(result, left, one);
  else
    CompileSub(result, left, one);
  if (result) AssignValue(variable, result);
  PopExpressionContext();
  return nullptr;
}

TSymbol* TPascalCompiler::BuiltinNew() {
  return CallMemoryRoutine("GetMem");
}

TSymbol* TPascalCompiler::BuiltinDispose() {
  return CallMemoryRoutine("FreeMem");
}

// A call of the allocation routine with the pointer and the size of what it points at.
TSymbol* TPascalCompiler::CallMemoryRoutine(std::string_view name) {
  // New and Dispose differ only in the name passed in. The routine is looked up among the
  // program's global symbols, so error 3 results if no function of that name is found there.
  NextToken();
  if (Expect("(")) return nullptr;
  TSymbol* pointer = ParseVariableArgument();
  if (!pointer) return nullptr;
  NextToken();
  if (Expect(")")) return nullptr;
  if (ResolveSymbolType(pointer) != K::_tkPointer) {
    Error(4, CurrentPosition(), "pointer", TypeKindName(pointer->TypeKind));
    return nullptr;
  }
  TSymbol* routine = FindGlobalSymbol(name, false);
  TSymbol* function = routine ? FindFunctionType(routine) : nullptr;
  if (!function || !function->FuncPart) {
    Error(3, CurrentPosition(), name);
    return nullptr;
  }
  const TSymbolList& params = *function->FuncPart->Params;
  // The routine must take exactly two parameters, which the assignments below index directly.
  // Fewer give error 9, more give error 10.
  if (params.size() != 2) {
    Error(params.size() < 2 ? 9 : 10, CurrentPosition());
    return nullptr;
  }
  if (ErrorCount > 0) return nullptr;
  TSymbol* definition = FindTypeDefinition(pointer);
  TSymbol* target = definition ? definition->TypeLink : nullptr;
  // The target is resolved first so that its Size is settled. For a pointer to a 6-byte record the
  // routine receives 6; a pointer without a known target passes 0.
  if (target) ResolveSymbolType(target);
  // Both parameter assignments must lie between the increment and the decrement, and nothing in
  // between may return early, or the depth would stay raised.
  ++FParamDepth;
  AssignValue(params[0], pointer);
  AssignValue(params[1], NewIntegerConstant(target ? target->Size : 0));
  --FParamDepth;
  FCallSiteNumber = FMir->NewLabel();
  // Recorded only when optimizing and inside a routine, so that the caller is known to refer to
  // the allocation routine, which the source does not name.
  if (OptimizerFlag && FCurrentRoutine) FCurrentRoutine->AddReferencedItem(routine);
  FMir->EmitCallIndirect(NewReturnValue(routine), routine, SignatureText(routine), FCallSiteNumber);
  return nullptr;
}

}  // namespace vel
