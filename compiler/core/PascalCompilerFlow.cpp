// Structured statements lowered to labelled MIR: if, while, repeat, for and case.
#include <exception>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "compiler/mir/MirMachine.h"

namespace vel {

namespace {

bool IsConditionKind(const TSymbol* value) {
  return value->IsSimpleType() || value->TypeKind == TSymbolTypeKind::_tkPointer;
}

}  // namespace

// The value is loaded through its pointer before the context is popped, so the load belongs to the
// condition and the caller tests the value rather than its address. The labels go in by address,
// which lets ParseRelation change them; callers must use them as they are afterwards. Null means
// the condition could not be parsed.
TSymbol* TPascalCompiler::ParseCondition(int32_t* label1, int32_t* label2) {
  FRelationCount = 0;
  PushExpressionContext(nullptr);
  TSymbol* value = ParseRelation(nullptr, label1, label2);
  if (value) value = LoadThroughPointer(value);
  PopExpressionContext();
  return value;
}

bool TPascalCompiler::CheckConditionType(TSymbol* value) {
  if (IsConditionKind(value)) return true;
  Error(4, CurrentPosition(), "simple type or pointer", TypeKindName(value->TypeKind));
  return false;
}

// Both stacks grow and shrink together, so their tops belong to the innermost loop. Each call
// needs one PopLoopLabels once the body is done, on failing paths too, or a later break or
// continue would find the wrong loop's labels.
void TPascalCompiler::PushLoopLabels(int32_t exitLabel, int32_t continueLabel) {
  FBreakStack.Add(std::to_string(exitLabel));
  FContinueStack.Add(std::to_string(continueLabel));
}

void TPascalCompiler::PopLoopLabels() {
  FBreakStack.Delete(FBreakStack.Count() - 1);
  FContinueStack.Delete(FContinueStack.Count() - 1);
}

// The last compare-jump of the list is replaced by one with the other sense and target.
void TPascalCompiler::ReplaceLastJump(TSymbol* value, TMirOperator op, int32_t label) {
  // The list must end with the jump being replaced. The loops make sure of this by comparing
  // FMir->Count() before and after the body and coming here only when nothing was added.
  FMir->Items.pop_back();
  FMir->EmitCompareJump(value, nullptr, op, label);
}

// The code is laid out as condition, jump to the else label when false, then branch, jump to the
// end, else branch, end. The result is 0 on success and otherwise 1 or the sum of what the
// branches returned.
int32_t TPascalCompiler::ParseIfStatement() {
  try {
    NextToken();
    int32_t thenLabel = FCodeGen->NewLabel();
    int32_t elseLabel = FCodeGen->NewLabel();
    const int32_t endLabel = FCodeGen->NewLabel();
    // A condition can yield a value and still have reported an error, so the count is compared as
    // well as the pointer.
    const int32_t errors = ErrorCount;
    TSymbol* value = ParseCondition(&thenLabel, &elseLabel);
    if (!value || ErrorCount != errors) return 1;
    if (!CheckConditionType(value)) return 1;
    FMir->EmitCompareJump(value, nullptr, TMirOperator::_moNot, elseLabel);
    NextToken();
    if (Expect("then")) return 1;
    FMir->EmitLabel(thenLabel);
    int32_t result = 0;
    if (FParser->Tokens(2).Text != ";") result += ParseStatement(NoLabel, NoLabel);
    const std::string next = FParser->Tokens(2).LowerText;
    // The token is only looked at: ";" or "end" stays unread for the caller. Anything else has to
    // be "else".
    if (next != ";" && next != "end") {
      FMir->EmitGoto(endLabel);
      NextToken();
      if (Expect("else")) return 1;
      FMir->EmitLabel(elseLabel);
      result += ParseStatement(NoLabel, NoLabel);
    } else {
      // Without an else branch the else and end labels mark the same place, so a false condition
      // simply skips the then branch.
      FMir->EmitLabel(elseLabel);
    }
    FMir->EmitLabel(endLabel);
    return result;
  } catch (const std::exception&) {
    return 1;
  }
}

// The condition sits at the start label, which is also the continue target, so continue tests it
// again. A false condition jumps to the exit label, and the body ends with a jump back to the
// start.
int32_t TPascalCompiler::ParseWhileStatement() {
  NextToken();
  FCodeGen->NewLabel();  // never placed
  int32_t startLabel = FCodeGen->NewLabel();
  const int32_t exitLabel = FCodeGen->NewLabel();
  int32_t bodyLabel1 = FCodeGen->NewLabel();
  const int32_t bodyLabel2 = FCodeGen->NewLabel();
  PushLoopLabels(exitLabel, startLabel);
  // Starts as failure, so a bad condition or a missing "do" needs no assignment of its own and
  // still reaches PopLoopLabels.
  int32_t result = 1;
  try {
    FMir->EmitLabel(startLabel);
    TSymbol* value = ParseCondition(&startLabel, &bodyLabel1);
    if (value && CheckConditionType(value)) {
      FMir->EmitCompareJump(value, nullptr, TMirOperator::_moNot, exitLabel);
      const int32_t bodyStart = FMir->Count();
      NextToken();
      if (!Expect("do")) {
        result = FParser->Tokens(2).Text != ";" ? ParseStatement(bodyLabel1, bodyLabel2) : 0;
        // With an empty body, the jump out on false and the jump back would stand side by side;
        // one jump back to the start on true does the work of both.
        if (FMir->Count() == bodyStart)
          ReplaceLastJump(value, TMirOperator::_moCopy, startLabel);
        else
          FMir->EmitGoto(startLabel);
        FMir->EmitLabel(exitLabel);
      }
    }
  } catch (const std::exception&) {
    result = 1;
  }
  PopLoopLabels();
  return result;
}

// The body comes first and the continue label stands before the condition, so continue goes on to
// the "until" test instead of skipping it. A true condition jumps to the done label; a false one
// goes back to the start.
int32_t TPascalCompiler::ParseRepeatStatement() {
  NextToken();
  int32_t startLabel = FCodeGen->NewLabel();
  const int32_t continueLabel = FCodeGen->NewLabel();
  const int32_t exitLabel = FCodeGen->NewLabel();
  const int32_t doneLabel = FCodeGen->NewLabel();
  int32_t conditionLabel = FCodeGen->NewLabel();
  FMir->EmitLabel(startLabel);
  PushLoopLabels(exitLabel, continueLabel);
  // The steps are in a lambda so that its early returns, like exceptions, still pass through
  // PopLoopLabels below.
  auto compile = [&]() -> int32_t {
    const int32_t bodyStart = FMir->Count();
    ParseStatementList(NoLabel, NoLabel);
    const bool emptyBody = FMir->Count() == bodyStart;
    // If the current token is still "repeat", the list consumed nothing and there is no ";" to
    // check before "until".
    if (FParser->Tokens(1).LowerText == "repeat") {
      NextToken();
    } else {
      if (Expect(";")) return 1;
      NextToken();
    }
    if (Expect("until")) return 1;
    FMir->EmitLabel(continueLabel);
    TSymbol* value = ParseCondition(&startLabel, &conditionLabel);
    int32_t result = 0;
    if (value) {
      FMir->EmitCompareJump(value, nullptr, TMirOperator::_moCopy, doneLabel);
      if (emptyBody)
        ReplaceLastJump(value, TMirOperator::_moNot, startLabel);
      else
        FMir->EmitGoto(startLabel);
    } else {
      Expect("Relational operator");
      result = 1;
    }
    FMir->EmitLabel(doneLabel);
    FMir->EmitLabel(exitLabel);
    return result;
  };
  int32_t result = 1;
  try {
    result = compile();
  } catch (const std::exception&) {
    result = 1;
  }
  PopLoopLabels();
  return result;
}

// A fresh view of a loop variable reached through a pointer, so every use reads it anew.
TSymbol* TPascalCompiler::LoopVariableView(TSymbol* variable) {
  // Without a PointerBase the variable itself is returned, not a copy, so a view must not be
  // modified.
  if (!variable->PointerBase) return variable;
  TSymbol* view = NewOwnedSymbol();
  view->Assign(*variable);
  return view;
}

// Only a constant can be checked against the range of the variable; for example, 300 does not fit
// an unsigned 8-bit one. Other bounds are checked for an integral type alone.
bool TPascalCompiler::CheckForBound(TSymbol* bound, TSymbol* variable) {
  if (!IsIntegralKind(ResolveSymbolType(bound))) {
    Error(4, CurrentPosition(), "integral type", TypeKindName(bound->TypeKind));
    return false;
  }
  if (HasConstValue(bound) && !ValueFitsType(variable, bound->GetValue())) {
    // The embedded quotes fit a message that puts its argument in quotes, so name and type each
    // appear quoted.
    Error(5, CurrentPosition(), bound->Name + "\" to \"" + TypeKindName(variable->TypeKind));
    return false;
  }
  return true;
}

int32_t TPascalCompiler::ParseForStatement() {
  NextToken();
  TSymbol* variable = ParseIdentifier(nullptr);
  if (!variable) return 1;
  bool active = false;
  // An enclosing loop already uses this variable. It is not listed a second time, and active stays
  // false so that release leaves the outer loop's entry alone.
  if (IsActiveLoopVariable(variable)) {
    Error(49, CurrentPosition());
  } else {
    FForLoopVariables.AddObject(variable->AsmName, variable);
    active = true;
  }
  // May be called twice: CompileForPasses releases the variable before its step, and the call at
  // the end covers the paths that never got there. Deleting the last entry is right because inner
  // loops have removed theirs by then.
  auto release = [&] {
    if (active) FForLoopVariables.Delete(FForLoopVariables.Count() - 1);
    active = false;
  };
  if (!IsIntegralKind(ResolveSymbolType(variable)))
    Error(4, CurrentPosition(), "integral type", TypeKindName(variable->TypeKind));
  int32_t result = 1;
  try {
    result = CompileForLoop(variable, release);
  } catch (const std::exception&) {
    result = 1;
  }
  release();
  return result;
}

// Compiles the start value and its assignment, which run once, ahead of the labels that the passes
// jump to. The variable's expression context stays open until the assignment is made.
int32_t TPascalCompiler::CompileForLoop(TSymbol* variable, const std::function<void()>& release) {
  NextToken();
  if (Expect(":=")) return 1;
  TSymbol* one = NewIntegerConstant(1);
  PushExpressionContext(variable);
  TSymbol* initial = ParseRelation(variable);
  if (!initial || !CheckForBound(initial, variable)) {
    PopExpressionContext();
    return 1;
  }
  const int32_t testLabel = FCodeGen->NewLabel();
  const int32_t bodyLabel = FCodeGen->NewLabel();
  const int32_t continueLabel = FCodeGen->NewLabel();
  FCodeGen->NewLabel();  // never placed
  const int32_t exitLabel = FCodeGen->NewLabel();
  PushLoopLabels(exitLabel, continueLabel);
  FForInitialisation = true;
  AssignValue(LoopVariableView(variable), initial);
  PopExpressionContext();
  FForInitialisation = false;
  int32_t result = 1;
  try {
    result = CompileForPasses(variable, one, testLabel, bodyLabel, continueLabel, exitLabel, release);
  } catch (const std::exception&) {
    result = 1;
  }
  PopLoopLabels();
  return result;
}

// Each pass tests the bound, runs the body, leaves if the variable equals the bound, and only then
// steps. Stepping last matters at the end of a type's range: an unsigned 8-bit variable running to
// 255 leaves at 255 instead of wrapping to 0 and starting over. "1 to 3" runs for 1, 2 and 3 and
// leaves the variable at 3.
int32_t TPascalCompiler::CompileForPasses(TSymbol* variable, TSymbol* one, int32_t testLabel,
                                          int32_t bodyLabel, int32_t continueLabel, int32_t exitLabel,
                                          const std::function<void()>& release) {
  NextToken();
  const std::string direction = FParser->Tokens(1).LowerText;
  const bool up = direction == "to";
  if (!up && direction != "downto") Expect("to");
  // Placed before the final value is parsed, so a jump here also runs the code that computes that
  // value.
  FMir->EmitLabel(testLabel);
  TSymbol* final = ParseExpression(nullptr);
  if (!final || !CheckForBound(final, variable)) return 1;
  PushExpressionContext(nullptr);
  TSymbol* test = nullptr;
  TSymbol* view = LoopVariableView(variable);
  // The test includes the bound itself, so "5 to 5" runs once and "5 to 4" not at all.
  if (up)
    CompileLessEqual(test, view, final);
  else
    CompileGreaterEqual(test, view, final);
  FMir->EmitCompareJump(test, nullptr, TMirOperator::_moNot, exitLabel);
  PopExpressionContext();
  FMir->EmitLabel(bodyLabel);
  NextToken();
  if (Expect("do")) return 1;
  int32_t result = 0;
  if (FParser->Tokens(2).Text != ";") result = ParseStatement(NoLabel, NoLabel);
  // Continue lands before the equality test, so it still ends the loop at the bound and still
  // steps the variable otherwise.
  FMir->EmitLabel(continueLabel);
  PushExpressionContext(nullptr);
  TSymbol* last = nullptr;
  view = LoopVariableView(variable);
  CompileNotEqual(last, view, final);
  FMir->EmitCompareJump(last, nullptr, TMirOperator::_moNot, exitLabel);
  PopExpressionContext();
  PushExpressionContext(variable);
  TSymbol* next = nullptr;
  view = LoopVariableView(variable);
  if (up)
    CompileAdd(next, view, one);
  else
    CompileSub(next, view, one);
  // The variable must leave the active list first, so that the loop's own step is not an
  // assignment to an active loop variable.
  release();
  AssignValue(LoopVariableView(variable), next);
  PopExpressionContext();
  // A constant bound needs no second comparison: the variable was within it and has not reached
  // it, so one step cannot pass it. Any other bound is computed and tested again on each pass.
  FMir->EmitGoto(IsConstant(final) ? bodyLabel : testLabel);
  FMir->EmitLabel(exitLabel);
  return result;
}

// A correct word is left unread for the code that parses the loop. A wrong one is consumed and
// reported through Expect; the result is 0 either way.
int32_t TPascalCompiler::ExpectForDirection() {
  const std::string next = FParser->Tokens(2).LowerText;
  if (next != "to" && next != "downto") {
    NextToken();
    Expect("to");
  }
  return 0;
}

int32_t TPascalCompiler::ParseCaseSelector() {
  try {
    NextToken();
    PushExpressionContext(nullptr);
    TSymbol* selector = ParseRelation(nullptr);
    // Loaded once here, ahead of the arms, because each label is compared with this same value.
    if (selector) selector = LoadThroughPointer(selector);
    PopExpressionContext();
    if (!selector) return 1;
    if (!CheckConditionType(selector)) return 1;
    NextToken();
    if (Expect("of")) return 1;
    // A ":" straight after "of" means the label is missing. It is consumed and reported, and
    // parsing goes on with the arms.
    if (FParser->Tokens(2).Text == ":") {
      NextToken();
      Error(4, CurrentPosition(), "expression", "label");
    }
    if (ParseCaseStatement(selector) != 0) return 1;
    NextToken();
    return Expect("end") ? 1 : 0;
  } catch (const std::exception&) {
    return 1;
  }
}

// Each label becomes a compare that jumps to the next test when it differs. For "1, 2:" a selector
// of 1 jumps to the body, 2 falls into it from the last test, and anything else goes on to the
// next arm. Stops in front of "end", which ParseCaseSelector reads.
int32_t TPascalCompiler::ParseCaseStatement(TSymbol* selector) {
  TStringList seen;
  TSymbolList arm;
  const int32_t endLabel = FCodeGen->NewLabel();
  int32_t result = 0;
  // The tkNull test ends the loop when the source runs out before "end".
  while (FParser->Tokens(2).LowerText != "end" && FParser->Tokens(2).Kind != TTokenKind::tkNull) {
    do {
      // "name:" closing a line is one label token; here it is a case label and its colon.
      FParser->SplitLabel();
      TSymbol* value = ParseExpression(nullptr);
      if (!value) return 1;
      const std::string key = value->Name.empty() ? std::to_string(value->GetValue()) : value->Name;
      // The list of seen labels spans the whole statement, so a repeat in a later arm is caught
      // too, either as the same symbol or by its name or value.
      if (seen.IndexOfObject(value) >= 0 || seen.IndexOf(key) >= 0) {
        Error(73, CurrentPosition(), "Case label must be unique.");
        return 1;
      }
      seen.AddObject(key, value);
      arm.push_back(value);
      // Real and non-real types are kept apart even where CheckTypeCompatibility accepts the pair.
      // The error does not stop the arm from being compiled.
      if (!CheckTypeCompatibility(value, selector) || value->IsRealType() != selector->IsRealType())
        Error(4, CurrentPosition(), TypeKindName(selector->TypeKind), TypeKindName(value->TypeKind));
      NextToken();
    } while (FParser->Tokens(1).Text == ",");
    if (Expect(":")) return 1;
    const int32_t bodyLabel = FCodeGen->NewLabel();
    int32_t nextLabel = FCodeGen->NewLabel();
    for (size_t i = 0; i < arm.size(); ++i) {
      FMir->EmitLabel(nextLabel);
      nextLabel = FCodeGen->NewLabel();
      PushExpressionContext(nullptr);
      TSymbol* differs = nullptr;
      CompileNotEqual(differs, selector, arm[i]);
      FMir->EmitCompareJump(differs, nullptr, TMirOperator::_moCopy, nextLabel);
      PopExpressionContext();
      if (i + 1 < arm.size()) FMir->EmitGoto(bodyLabel);
    }
    FMir->EmitLabel(bodyLabel);
    result += ParseStatement(endLabel, nextLabel);
    NextToken();
    const bool elsePart = FParser->Tokens(1).LowerText == "else";
    if (!elsePart && Expect(";")) return 1;
    // Ends the arm, so one body never runs on into the next. The label after it is where the arm's
    // last failed test arrives, which puts an else part on the path taken when nothing matched.
    FMir->EmitGoto(endLabel);
    FMir->EmitLabel(nextLabel);
    if (elsePart) {
      result += ParseStatement(endLabel, nextLabel);
      NextToken();
      if (Expect(";")) return 1;
    }
    // Only the current arm's labels are dropped; otherwise the next arm would test them again.
    arm.clear();
  }
  FMir->EmitLabel(endLabel);
  return result;
}

}  // namespace vel
