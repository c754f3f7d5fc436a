// Statements: the dispatcher, statement lists, labels, with, break, continue, exit,
// assignments with bit selection, the one store routine, calls and local text areas.
#include <exception>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "compiler/mir/MirMachine.h"
#include "platform/IntObject.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Char and byte may stand for each other in either direction when passed by reference, without a
// hint.
bool IsCharByte(TSymbolTypeKind a, TSymbolTypeKind b) {
  using K = TSymbolTypeKind;
  return (a == K::_tkChar && b == K::_tkByte) || (a == K::_tkByte && b == K::_tkChar);
}

// The innermost non-empty entry of a break or continue stack.
int32_t InnermostLabel(const TStringList& stack) {
  // Empty entries are skipped, so a surrounding loop's label is still found. An entry holds its
  // label number as decimal text.
  for (int i = stack.Count() - 1; i >= 0; --i)
    if (!stack[i].empty()) return std::stoi(stack[i]);
  return TPascalCompiler::NoLabel;
}

}  // namespace

// ---- Dispatcher ----

int32_t TPascalCompiler::ParseStatement(int32_t label1, int32_t label2) {
  // Counts the nesting for as long as this call runs. Statements recurse into each other, so the
  // limit keeps deep input from exhausting the stack.
  const TNesting nesting(FStatementDepth);
  if (nesting.TooDeep()) {
    Error(73, NextPosition(), "Statements are nested too deeply");
    return 1;
  }
  try {
    // Local text slices are handed out anew for each statement, so a text in the shared area is
    // valid only within the statement that made it.
    FLocalTextOffset = 0;
    FConcatOffset = 0;
    const TToken& next = FParser->Tokens(2);
    TSymbol* candidate = nullptr;
    // A field of an open with statement hides the routines of its name.
    if ((next.IsIdentifier() || next.Text == "^") && !FindWithField(next.Text, false)) {
      // A cast is tried before routines, because a type name in front of parentheses looks like a
      // call.
      if (TSymbol* cast = ParseTypeCast()) return AssignTypeCast(cast);
      candidate = TryFindGlobalSymbol(FParser->Tokens(2).Text);
      // In a function Foo, "Foo := 1" means the result variable, so the routine is dropped and the
      // lookup below finds the result. "Foo(" stays a recursive call, and the name of a procedure
      // stays a call as well.
      if (candidate && FCurrentRoutine && SameText(candidate->Name, FCurrentRoutine->Name) &&
          !IsProcedure(FCurrentRoutine) && FParser->Tokens(3).Text != "(")
        candidate = nullptr;
      if (CallsBuiltin(FParser->Tokens(2).LowerText)) {
        TSymbol* result = CallBuiltinRoutine(nullptr);
        // What a built-in routine returns may be the target of an assignment; without ":=" the
        // call is the whole statement.
        if (result) return AssignStatementValue(result);
        return ErrorCount > 0 ? 1 : 0;
      }
    }
    if (FParser->Tokens(2).IsLabel()) return PlaceLabel();
    // Copied, because the token changes as parsing moves on.
    const std::string word = FParser->Tokens(2).LowerText;
    // An empty statement: the closing word is left for the surrounding block or loop.
    if (word == "end" || word == "until") return 0;
    // Words that turn out to be no symbol, such as "if", fall through to the keyword tests below.
    if (!candidate && word != "with" && FParser->Tokens(2).IsIdentifier()) {
      const std::string name = FParser->Tokens(2).Text;
      TSymbol* symbol = FindWithField(name, false);
      if (!symbol) symbol = FindLocalSymbol(name);
      if (symbol) {
        const std::string after = FParser->Tokens(3).Text;
        // A variable that points to a function is called through the pointer when "(" or "^"
        // follows it.
        if ((after == "(" || after == "^") && GetPointerSpace(symbol) == PointerSpaceFunction) {
          NextToken();
          return ParseIndirectCall(symbol) ? 0 : (ErrorCount > 0 ? 1 : 0);
        }
        return ParseAssignmentOrCall();
      }
    }
    if (word == "begin") {
      NextToken();
      // The two labels are only handed down to nested statements; break and continue take theirs
      // from the stacks.
      const int32_t result = ParseStatementList(label1, label2);
      NextToken();
      return Expect("end") ? 1 : result;
    }
    if (word == "if") return ParseIfStatement();
    if (word == "case") return ParseCaseSelector();
    if (word == "while") return ParseWhileStatement();
    if (word == "repeat") return ParseRepeatStatement();
    if (word == "for") return ParseForStatement();
    if (word == "asm") return ParseAsmBlock();
    if (word == "with") return ParseWithStatement(label1, label2);
    if (word == "exit") {
      NextToken();
      return CompileExit();
    }
    if (word == "break") {
      NextToken();
      return ParseBreak(InnermostLabel(FBreakStack));
    }
    if (word == "continue") {
      NextToken();
      return ParseContinue(InnermostLabel(FContinueStack));
    }
    // Reached after the keyword tests, so a routine can't take the place of a statement word
    // handled above.
    if (candidate) {
      bool failed = false;
      ParseCall(candidate, failed, false, true, false);
      return failed ? 1 : 0;
    }
    if (word == "goto") {
      NextToken();
      return ParseGotoStatement();
    }
    if (FParser->Tokens(3).Text == ":") {
      // A name and a separate ":" is not a label: report the ":" and go on from it.
      NextToken();
      const std::string name = FParser->Tokens(1).Text;
      NextToken();
      Error(4, CurrentPosition(), ":", name);
      return 1;
    }
    ReportMissingFactor();
    return 1;
  } catch (const std::exception&) {
    return 1;
  }
}

int32_t TPascalCompiler::AssignTypeCast(TSymbol* symbol) {
  return AssignStatementValue(ParseSelectors(symbol, FCallStatement));
}

// Without ":=" nothing is stored, and the result only tells whether an error has been counted.
int32_t TPascalCompiler::AssignStatementValue(TSymbol* target) {
  if (!target || FParser->Tokens(2).Text != ":=") return ErrorCount > 0 ? 1 : 0;
  NextToken();
  // The target is the context in which the right-hand side is parsed, so it has to be pushed
  // before ParseRelation and popped once the value is stored.
  PushExpressionContext(target);
  TSymbol* value = ParseRelation(target);
  if (value && ErrorCount == 0) AssignValue(target, value);
  PopExpressionContext();
  return ErrorCount > 0 ? 1 : 0;
}

int32_t TPascalCompiler::PlaceLabel() {
  NextToken();
  std::string name = FParser->Tokens(1).Text;
  // The token may carry its colon, so "done:" is looked up as "done". Labels are listed in lower
  // case.
  if (!name.empty() && name.back() == ':') name.pop_back();
  name = Trim(name);
  TStringList& labels = *FCurrentRoutine->FuncPart->Labels;
  const int index = labels.IndexOf(LowerCase(name));
  if (index < 0) {
    Error(3, CurrentPosition(), name);
    return 1;
  }
  // The routine's label list leads to a number in FLabels. There a non-zero object means the label
  // is still to be placed and zero means it has been, so a second "done:" raises error 14.
  const auto label = static_cast<int32_t>(ObjectToInt(labels.Objects(index)));
  if (ObjectToInt(FLabels->Objects(label)) == 0) {
    Error(14, CurrentPosition(), name, FCurrentRoutine->Name);
    return 1;
  }
  FLabels->PutObject(label, IntToObject(0));
  FMir->EmitLabel(label);
  return 0;
}

int32_t TPascalCompiler::ParseStatementList(int32_t label1, int32_t label2) {
  int32_t result = ParseStatement(label1, label2);
  // A statement may follow a label directly, without ";".
  while (FParser->Tokens(2).Text == ";" || FParser->Tokens(1).IsLabel()) {
    const int32_t before = FParser->Tokens(1).Position;
    if (FParser->Tokens(2).Text == ";") NextToken();
    result += ParseStatement(label1, label2);
    // With "done: end" the current token stays the label and nothing is consumed. Without this
    // stop the loop would run forever.
    if (FParser->Tokens(1).Position == before) break;
  }
  return result;
}

// ---- with, break, continue, exit ----

int32_t TPascalCompiler::ParseWithStatement(int32_t label1, int32_t label2) {
  try {
    NextToken();
    if (!FParser->Tokens(2).IsIdentifier()) {
      Error(1, NextPosition(), FParser->Tokens(2).Text);
      return 1;
    }
    // The expression is evaluated once, here; the fields used in the body build on the symbol it
    // returns.
    TSymbol* record = ParseIdentifier(nullptr);
    if (!record) return 1;
    TSymbol* pointer = record->PointerBase;
    // The body reads the address in many statements, but it sits in a temporary or a return value
    // that later code may reuse. It is copied into a local pointer of the routine, which then
    // becomes the record's base.
    if (pointer && (pointer->ScopeClass == TScopeClass::_scpTemporary ||
                    pointer->ScopeClass == TScopeClass::_scpReturnValue)) {
      TSymbol* local = NewOwnedSymbol();
      local->CopyTypeFrom(*pointer);
      // Typed and referenced: a local without either gets no place of its own.
      local->SetTypeKind(TSymbolTypeKind::_tkPointer);
      local->Referenced = true;
      local->Name = "indwith?" + pointer->Name;
      local->AsmName = "indwith?" + pointer->AsmName;
      local->SetKind(TSymbolKind::_skVariable);
      local->ScopeClass = TScopeClass::_scpLocal;
      local->StorageClass = TStorageClass::_scAuto;
      local->Owner = FCurrentRoutine;
      // The local has to be in the routine's list before the copy is emitted, so that it can be
      // given a place.
      FCurrentRoutine->FuncPart->Locals->push_back(local);
      FMir->EmitCopy(local, pointer);
      record->PointerBase = local;
    }
    if (ResolveSymbolType(record) != TSymbolTypeKind::_tkRecord) {
      Error(71, CurrentPosition(), TypeKindName(record->TypeKind));
      return 1;
    }
    NextToken();
    if (Expect("do")) return 1;
    // The record is visible to field lookup only while the body is parsed. ParseStatement catches
    // standard exceptions itself, so the entry is removed after a failed body too.
    FWithStack.AddObject(record->Name, record);
    const int32_t result = ParseStatement(label1, label2);
    FWithStack.Delete(FWithStack.Count() - 1);
    return result;
  } catch (const std::exception&) {
    return 1;
  }
}

int32_t TPascalCompiler::ParseBreak(int32_t label) {
  // NoLabel means that no loop is open around the statement.
  if (label == NoLabel) {
    Error(23, CurrentPosition(), "break");
    return 1;
  }
  FMir->EmitGoto(label);
  return 0;
}

int32_t TPascalCompiler::ParseContinue(int32_t label) {
  if (label == NoLabel) {
    Error(23, CurrentPosition(), "continue");
    return 1;
  }
  FMir->EmitGoto(label);
  return 0;
}

int32_t TPascalCompiler::CompileExit() {
  int32_t result = 0;
  // The main routine can't be left with exit. The jump is still emitted, but the error is counted.
  if (SameText(FCurrentRoutine->Name, "main")) {
    Error(42, CurrentPosition());
    result = 1;
  }
  FMir->EmitGoto(FCurrentRoutine->ExitLabel);
  return result;
}

// ---- Assignments ----

bool TPascalCompiler::IsActiveLoopVariable(const TSymbol* symbol) const {
  // Compares assembler names, so it has to be asked about the whole variable: the symbol from
  // MakeBitSymbol carries a suffix and would not match.
  return symbol && FForLoopVariables.IndexOf(symbol->AsmName) >= 0;
}

// Makes a symbol for one bit of a variable. Bit 11 lies in byte 11 / 8 = 1 at bit 11 % 8 = 3, so
// the offset grows by one and the name ends in ".b3". Bit 3 gets the same name, so only
// MemberOffset tells the two apart. The caller has to check the range.
TSymbol* TPascalCompiler::MakeBitSymbol(TSymbol* variable, int64_t bit) {
  TSymbol* holder = variable;
  TSymbol* address = nullptr;
  // A variable passed by reference holds only an address, so the bit is reached through that
  // address and the layout is taken from the type it refers to.
  if (variable->ByReference && variable->TypeLink) {
    FMir->NoSplit = true;
    address = MakeAddressOf(variable, nullptr, false);
    FMir->NoSplit = false;
    if (address) address->SetVolatile(true);
    holder = variable->TypeLink;
  }
  TSymbol* bitSymbol = NewOwnedSymbol();
  // Copies the holder as a whole; the fields set below then replace what differs for a single bit,
  // so they must come after it.
  bitSymbol->Assign(*holder);
  if (address) bitSymbol->PointerBase = address;
  const std::string suffix = ".b" + std::to_string(bit % 8);
  bitSymbol->Name = variable->Name + suffix;
  bitSymbol->AsmName = variable->AsmName + suffix;
  bitSymbol->SetTypeKind(TSymbolTypeKind::_tkSbit);
  bitSymbol->Size = 0;
  bitSymbol->BitWidth = 1;
  // The holder's own offset is kept, so a bit of a record field stays inside that field.
  bitSymbol->MemberOffset = static_cast<int32_t>(bit / 8) + holder->MemberOffset;
  bitSymbol->BitNumber = static_cast<int32_t>(bit % 8);
  bitSymbol->ScopeClass = TScopeClass::_scpGlobal;
  bitSymbol->StorageType = TStorageType::_stSbit;
  bitSymbol->StorageClass = TStorageClass::_scNone;
  bitSymbol->ByReference = false;
  bitSymbol->Owner = variable;
  return bitSymbol;
}

// A type of size 2 gives 16, so bits 0 to 15 are allowed. For a reference, the size of the type
// behind it counts, not that of the address.
int32_t TPascalCompiler::BitCapacity(const TSymbol* variable) {
  const TSymbol* type = variable->ByReference && variable->TypeLink ? variable->TypeLink : variable;
  return 8 * type->Size;
}

// The one takes the type of the variable, so that shifting it can reach the top bit: 1 shl 11
// needs a word and would be lost in a byte.
TSymbol* TPascalCompiler::NewLiteralOne(const TSymbol* like) {
  TSymbol* one = NewOwnedSymbol();
  one->Name = one->AsmName = std::to_string(1);
  one->SetKind(TSymbolKind::_skLiteralConstant);
  one->Assignable = false;
  one->SetTypeKind(like->TypeKind);
  one->Size = like->Size;
  UpdateStorageType(*one);
  one->Value = 1;
  return one;
}

int32_t TPascalCompiler::ParseAssignmentOrCall() {
  try {
    // Tells the selector and call code that a statement is being parsed, not a value. It must be
    // off again before the right-hand side is parsed.
    FCallStatement = true;
    TSymbol* target = ParseIdentifier(nullptr);
    FCallStatement = false;
    if (!target) return ErrorCount > 0 ? 1 : 0;
    if (!target->Assignable) {
      // A function name without ":=" is a call; anything else that can't be assigned is an error.
      if (target->TypeKind == TSymbolTypeKind::_tkFunction && FParser->Tokens(2).Text != ":=") {
        bool failed = false;
        if (target->PointerBase)
          ParseIndirectCall(target->PointerBase);
        else
          ParseCall(target, failed, false, true, false);
        return failed || ErrorCount > 0 ? 1 : 0;
      }
      Error(25, CurrentPosition());
      return 1;
    }
    // Tested before a bit is selected, so that changing a single bit of a running loop's variable
    // is refused as well.
    if (IsActiveLoopVariable(target)) {
      Error(49, CurrentPosition());
      return 1;
    }
    TSymbol* variableBit = nullptr;
    bool constantBit = false;
    TSymbol* variable = target;
    if (ErrorCount == 0) {
      target->ResultUsed = true;
      if (FParser->Tokens(2).Text == "." && FBitSelection) {
        // Turned off while the bit number is parsed, so that a "." within it is not taken as
        // another bit selection.
        FBitSelection = false;
        NextToken();
        TSymbol* bit = ParseFactor(NewTempSymbol());
        FBitSelection = true;
        if (!bit) return 1;
        if (!IsIntegralKind(ResolveSymbolType(bit))) {
          Error(4, CurrentPosition(), "integral type", TypeKindName(bit->TypeKind));
          return 1;
        }
        // A constant number is checked now: for a byte, 0 to 7 pass and 8 raises error 5. It gives
        // a bit symbol that becomes the new target.
        if (HasConstValue(bit)) {
          const int64_t n = bit->GetValue();
          if (n < 0 || n >= BitCapacity(target)) {
            Error(5, CurrentPosition(), std::to_string(n));
            return 1;
          }
          target = MakeBitSymbol(target, n);
          constantBit = true;
        } else {
          // A number known only at run time leaves the target as the whole variable;
          // AssignVariableBit builds the mask later.
          variableBit = bit;
        }
      }
    }
    NextToken();
    if (Expect(":=")) return 1;
    PushExpressionContext(target);
    TSymbol* value = ParseRelation(target);
    // When the expression hands back the target itself, there is nothing left to store.
    if (value && value != target) {
      if (constantBit) {
        value = LoadThroughPointer(value);
        // A bit behind an address has an instruction of its own; a bit with a fixed place is
        // stored like other values.
        if (target->PointerBase)
          FMir->EmitSetBit(target, value);
        else
          AssignValue(target, value);
      } else if (variableBit) {
        AssignVariableBit(variable, variableBit, value);
      } else {
        const TSymbolTypeKind kind = ResolveSymbolType(value);
        // Arrays and records are stored as blocks, so they are not loaded as a value.
        if (kind != TSymbolTypeKind::_tkArray && kind != TSymbolTypeKind::_tkRecord)
          value = LoadThroughPointer(value);
        AssignValue(target, value);
      }
    }
    PopExpressionContext();
    return ErrorCount > 0 ? 1 : 0;
  } catch (const std::exception&) {
    // The exception may have come while either flag was in its temporary state, so both are put
    // back for the next statement.
    FCallStatement = false;
    FBitSelection = true;
    return 0;
  }
}

// Stores a value into a bit whose number is known only at run time. The code tests the value and
// takes one of two paths: for bit 3 the mask is 8, and the variable gets either copy or 8, or copy
// and not 8.
void TPascalCompiler::AssignVariableBit(TSymbol* variable, TSymbol* bit, TSymbol* value) {
  const int32_t skip = FCodeGen->NewLabel();
  const int32_t done = FCodeGen->NewLabel();
  // A constant value needs no test at run time: its lowest bit decides, so 3 sets the bit and 2
  // clears it.
  if (HasConstValue(value)) {
    if (value->GetValue() & 1)
      SetVariableBit(variable, bit);
    else
      ClearVariableBit(variable, bit);
    return;
  }
  TSymbol* one = NewLiteralOne(variable);
  TSymbol* mask = nullptr;
  CompileShl(mask, one, bit);
  // The variable is read once into a copy that both paths use, so the read stands ahead of the
  // branch.
  TSymbol* copy = NewTempSymbol();
  copy->CopyTypeFrom(*variable);
  FMir->EmitCopy(copy, variable)->Midx = TypeKindIndex(copy->TypeKind);
  TSymbol* test = value;
  // A bit can be tested as it is. For other values only the lowest bit counts, so they are masked
  // with one first.
  if (!IsBitKind(value->TypeKind)) {
    test = nullptr;
    CompileAnd(test, value, one);
  }
  // Jumps to the clearing path when the tested value is zero.
  FMir->EmitCompareJump(test, nullptr, TMirOperator::_moNot, skip);
  TSymbol* set = nullptr;
  CompileOr(set, copy, mask);
  AssignValue(variable, set);
  FMir->EmitGoto(done);
  FMir->EmitLabel(skip);
  TSymbol* inverted = nullptr;
  CompileNot(inverted, mask);
  TSymbol* cleared = nullptr;
  CompileAnd(cleared, copy, inverted);
  AssignValue(variable, cleared);
  FMir->EmitLabel(done);
}

// Sets or clears one bit. A constant number goes straight to a bit symbol; otherwise the variable
// is read, combined with a mask and written back. For bit 2 the mask is 4: set gives x or 4, clear
// gives x and not 4.
void TPascalCompiler::StoreVariableBit(TSymbol* variable, TSymbol* bit, bool set) {
  // Asked before the bit symbol exists, because that symbol's name would no longer match the loop
  // variable.
  if (IsActiveLoopVariable(variable)) {
    Error(49, CurrentPosition());
    return;
  }
  if (HasConstValue(bit)) {
    const int64_t n = bit->GetValue();
    if (n < 0 || n >= BitCapacity(variable)) {
      Error(5, CurrentPosition(), std::to_string(n));
      return;
    }
    TSymbol* bitSymbol = MakeBitSymbol(variable, n);
    TSymbol* value = NewIntegerConstant(set ? 1 : 0);
    if (bitSymbol->PointerBase)
      FMir->EmitSetBit(bitSymbol, value);
    else
      AssignValue(bitSymbol, value);
    return;
  }
  PushExpressionContext(variable);
  TSymbol* mask = nullptr;
  TSymbol* one = NewLiteralOne(variable);
  CompileShl(mask, one, bit);
  TSymbol* result = nullptr;
  // The operation loads a variable reached through a pointer into its operand; the store still
  // goes to the variable.
  TSymbol* current = variable;
  if (set) {
    CompileOr(result, current, mask);
  } else {
    TSymbol* inverted = nullptr;
    CompileNot(inverted, mask);
    CompileAnd(result, current, inverted);
  }
  AssignValue(variable, result);
  PopExpressionContext();
}

void TPascalCompiler::ClearVariableBit(TSymbol* variable, TSymbol* bit) {
  StoreVariableBit(variable, bit, false);
}

void TPascalCompiler::SetVariableBit(TSymbol* variable, TSymbol* bit) {
  StoreVariableBit(variable, bit, true);
}

// ---- The store routine ----

int32_t TPascalCompiler::AssignValue(TSymbol* dest, TSymbol* source) {
  // A missing operand follows an expression that gave no value, so it is passed over in silence.
  if (!dest || !source) return 0;
  // The same routine stores assignments and call arguments; ParseCall raises FParamDepth around
  // the arguments to choose the second.
  const bool passing = FParamDepth > 0;
  // A parameter that its routine may not change must still be filled by the call, so it is let
  // through while arguments are passed.
  if (!dest->Assignable && !(passing && dest->ScopeClass == TScopeClass::_scpParameter))
    Error(25, CurrentPosition());
  // The for statement itself may set its variable at the start; any other store to it is an error.
  if (IsActiveLoopVariable(dest) && !FForInitialisation) Error(49, CurrentPosition());
  // A reference gives the routine direct access to the source, so a type that differs earns a
  // hint, except for char with byte, arrays with strings, and pointers.
  if (dest->ByReference && passing) {
    if (dest->TypeKind != source->TypeKind && !IsCharByte(dest->TypeKind, source->TypeKind) &&
        !(IsArrayOrStringKind(dest->TypeKind) && IsArrayOrStringKind(source->TypeKind)) &&
        source->TypeKind != TSymbolTypeKind::_tkPointer)
      HintIfEnabled(18, CurrentPosition());
    // A constant can't normally be passed by reference. It passes if family 1 can reach it through
    // its placement or pointer space and the parameter is a complex type, or if it is literal
    // text. This is the one case that returns 1; the other errors show only in the error count.
    if (source->Kind == TSymbolKind::_skConstant ||
        (source->PointerBase && PointsToConst(source->PointerBase))) {
      const int space = source->TypeKind == TSymbolTypeKind::_tkPointer ? GetPointerSpace(source) : 0;
      const bool passes = McuFamily(FMcu) == 1 && dest->IsComplexType() &&
                          ((source->IsComplexType() && source->Placement < 2) || space == 3 || space == 5);
      const bool literalText =
          source->Kind == TSymbolKind::_skLiteralConstant &&
          (source->TypeKind == TSymbolTypeKind::_tkArray || source->TypeKind == TSymbolTypeKind::_tkString);
      if (!passes && !literalText) {
        Error(27, CurrentPosition(), "constant", SymbolKindName(dest->Kind) + " by reference");
        return 1;
      }
    }
  }
  // A by-reference argument is left out, because it needs the address of the source and loading
  // would leave only its value.
  if (dest->IsSimpleType() && source->IsSimpleType() && !(passing && dest->ByReference)) {
    // Loading or converting may give a new symbol, so the mark is carried over;
    // PointerParameterHints looks for it on the symbol that is stored.
    const bool chosen = FChosenPointers.contains(source);
    source = ConvertForStore(dest, LoadThroughPointer(source));
    if (chosen) FChosenPointers.insert(source);
  }
  // The mismatch is reported and the store still goes on, so callers have to look at the error
  // count.
  if (!CheckTypeCompatibility(source, dest)) {
    if (dest->IsComplexType() && !source->IsComplexType())
      Error(27, CurrentPosition(), "simple type", "complex type");
    else if (source->IsComplexType() && !dest->IsComplexType())
      Error(27, CurrentPosition(), "complex type", "simple type");
    else
      Error(27, CurrentPosition(), TypeKindName(source->TypeKind), TypeKindName(dest->TypeKind));
  }
  if (passing)
    StoreParameter(dest, source);
  else
    StoreAssignment(dest, source);
  // StoreParameter may leave this set, and it must not affect the code that follows.
  FMir->NoSplit = false;
  return 0;
}

// Converts only between real and non-real types. Two integers of different size come back
// unchanged and are left to the copy.
TSymbol* TPascalCompiler::ConvertForStore(TSymbol* dest, TSymbol* source) {
  if (dest->IsRealType() == source->IsRealType()) return source;
  TSymbol* converted = NewTempSymbol();
  // For a reference, the type behind it is the one that matters.
  converted->CopyTypeFrom(dest->ByReference && dest->TypeLink ? *dest->TypeLink : *dest);
  if (PrepareCast(converted, source)) {
    // The frame marks where the conversion's instructions begin and end, so its start is taken
    // before the cast is emitted and its end after it.
    PushOperatorFrame(FFrames, FrameConversion);
    SetFrameStart(FFrames, FMir->Count());
    FMir->EmitTypeCast(converted, source);
    SetFrameEnd(FFrames, FMir->Count());
  }
  // A cast written in the source asked for the conversion, so it gets no hint.
  if (!FExplicitCast)
    HintIfEnabled(9, CurrentPosition(), TypeKindName(source->TypeKind), TypeKindName(dest->TypeKind));
  return converted;
}

// The order of the tests matters: literal text and single characters stored into arrays are
// handled first, as the block copy for complex types would otherwise take them.
void TPascalCompiler::StoreAssignment(TSymbol* dest, TSymbol* source) {
  const TSymbolTypeKind kind = dest->TypeKind;
  if (source->Kind == TSymbolKind::_skLiteralConstant && IsArrayOrStringKind(source->TypeKind) &&
      kind == TSymbolTypeKind::_tkArray && dest->Assignable) {
    if (dest->ByReference)
      AssignConstArrayIndirect(dest, source);
    else
      AssignConstArray(dest, source);
    return;
  }
  if (kind == TSymbolTypeKind::_tkArray && IsCharArray(dest) && HasConstValue(source) &&
      (source->TypeKind == TSymbolTypeKind::_tkByte || source->TypeKind == TSymbolTypeKind::_tkChar)) {
    // A single character stored into a char array is treated as a text of length one and sent
    // through AssignValue again. Only its low eight bits are used.
    AssignValue(dest, NewStringConstant(std::string(1, static_cast<char>(source->GetValue() & 0xFF))));
    return;
  }
  if (dest->IsComplexType()) {
    AssignBlock(dest, source);
    return;
  }
  FMir->EmitCopy(dest, source);
}

// The hints of storing a pointer into a parameter or an integer into a pointer parameter.
void TPascalCompiler::PointerParameterHints(TSymbol* dest, TSymbol* source) {
  using K = TSymbolTypeKind;
  const bool sourcePointer = source->TypeKind == K::_tkPointer;
  const bool destPointer = dest->TypeKind == K::_tkPointer;
  if (sourcePointer && !destPointer) {
    HintIfEnabled(9, CurrentPosition(), "pointer", "integral type");
  } else if (!sourcePointer && destPointer) {
    // A zero is the usual empty pointer and passes without a hint.
    if (!IsZeroConstant(source)) HintIfEnabled(12, CurrentPosition());
  } else if (sourcePointer && destPointer) {
    TSymbol* sourceTarget = FindTypeDefinition(source);
    TSymbol* destTarget = FindTypeDefinition(dest);
    sourceTarget = sourceTarget ? sourceTarget->TypeLink : nullptr;
    destTarget = destTarget ? destTarget->TypeLink : nullptr;
    // A pointer to char may go where a pointer to byte is wanted, but not the other way round. No
    // hint is given when either target type is unknown or when the source is marked as chosen.
    if (sourceTarget && destTarget && sourceTarget->TypeKind != destTarget->TypeKind &&
        !(sourceTarget->TypeKind == K::_tkChar && destTarget->TypeKind == K::_tkByte) &&
        !FChosenPointers.contains(source))
      HintIfEnabled(18, CurrentPosition());
  }
}

void TPascalCompiler::StoreParameter(TSymbol* dest, TSymbol* source) {
  using K = TSymbolTypeKind;
  // Only a by-reference parameter whose source is not itself a reference needs an address to be
  // made; the other arguments are copied here.
  if (source->ByReference || !dest->ByReference) {
    // A type cast inside an argument list stores its value here too: it asked for the conversion.
    if (!FExplicitCast) PointerParameterHints(dest, source);
    source = LoadThroughPointer(source);
    FMir->NoSplit = dest->ByReference;
    FMir->EmitCopy(dest, source);
    return;
  }
  if (source->Kind == TSymbolKind::_skLiteralConstant) {
    // Of the literals, only text can be passed by reference, and only to an array parameter.
    if (!IsArrayOrStringKind(source->TypeKind) || !source->ArrayPart || dest->TypeKind != K::_tkArray) {
      Error(39, CurrentPosition());
      return;
    }
    // A literal is first copied into a text area, which then stands in as the argument.
    TSymbol* text = NewLocalText(source->ArrayPart->Count());
    text->SetVolatile(true);
    const int32_t depth = FParamDepth;
    // With the depth at zero, AssignValue sees a plain assignment; otherwise the copy would be
    // taken for another argument. The depth is put back right after it.
    FParamDepth = 0;
    AssignValue(text, source);
    FParamDepth = depth;
    source = text;
  }
  // A pointer already holds the address that the array parameter expects.
  if (source->TypeKind == K::_tkPointer && dest->TypeKind == K::_tkArray) {
    FMir->NoSplit = true;
    FMir->EmitCopy(dest, source);
    return;
  }
  CutConcatTemporary(source, dest);
  TSymbol* address = nullptr;
  // An address that depends on another pointer is worked out before NoSplit is set; for other
  // sources it is made afterwards.
  if (source->PointerBase) address = MakeAddressOf(source, dest, false);
  FMir->NoSplit = true;
  if (!address) address = MakeAddressOf(source, dest, false);
  if (address) FMir->EmitCopy(dest, address);
}

// ---- Calls ----

std::string TPascalCompiler::SignatureText(TSymbol* routine) {
  std::string text;
  for (int32_t code : PrototypeSignature(routine)) (text += "0") += std::to_string(code);
  return text;
}

// Parses the arguments, emits the call and returns its result with any selectors applied. With
// argumentsOpen the caller deals with both parentheses. noCallEdge keeps the call out of the
// current routine's references and leaves the name token alone. failed is set only by an
// exception, so nullptr may also mean that the symbol is not a function.
TSymbol* TPascalCompiler::ParseCall(TSymbol* routine, bool& failed, bool argumentsOpen, bool consumeName,
                                    bool noCallEdge) {
  failed = false;
  if (!routine) return nullptr;
  try {
    TSymbol* function = FindFunctionType(routine);
    if (!function || !function->FuncPart) return nullptr;
    if (consumeName && !noCallEdge) NextToken();
    const TSymbolList& params = *function->FuncPart->Params;
    if (params.empty()) {
      // A routine without parameters may be called with or without "()".
      if (FParser->Tokens(2).Text == "(") {
        NextToken();
        NextToken();
        Expect(")");
      }
      // No arguments are passed in this branch, so the call's number is taken here, before the
      // call is emitted.
      FCallSiteNumber = FMir->NewLabel();
    } else {
      if (!argumentsOpen) {
        NextToken();
        Expect("(");
      }
      // While this is above zero, AssignValue treats its stores as arguments. It has to come down
      // after an exception too, because the handler at the end swallows standard exceptions and
      // parsing goes on.
      ++FParamDepth;
      try {
        EmitArgumentPassing(params);
      } catch (...) {
        --FParamDepth;
        throw;
      }
      --FParamDepth;
      if (!argumentsOpen) {
        NextToken();
        Expect(")");
      }
    }
    if (OptimizerFlag && !noCallEdge && FCurrentRoutine) FCurrentRoutine->AddReferencedItem(routine);
    TSymbol* result = NewReturnValue(routine);
    const bool complex = result->TypeKind != TSymbolTypeKind::_tkVoid && IsAggregateKind(result->TypeKind);
    // An array or record result needs a place that is set up before the call is emitted.
    if (complex) result = NewComplexValueHolder(routine, result);
    FMir->EmitCallIndirect(result, routine, SignatureText(routine), FCallSiteNumber);
    TSymbol* selected = ParseSelectors(result, FCallStatement);
    // Every call of the routine returns into the same area: a field or element taken from it is
    // read at once, before another call of the routine in the expression overwrites it.
    if (complex && selected && selected != result && selected->IsSimpleType() && !FCallStatement)
      return LoadThroughPointer(selected);
    return selected;
  } catch (const std::exception&) {
    failed = true;
    return nullptr;
  }
}

// Makes a temporary of the result type and hands its address to SetupResultLocation. ParseCall
// runs this after the arguments and before the call.
TSymbol* TPascalCompiler::NewComplexValueHolder(TSymbol* routine, TSymbol* resultType) {
  TSymbol* holder = NewOwnedSymbol();
  holder->CopyTypeFrom(*resultType);
  holder->Name = routine->Name + "_complex_val";
  holder->AsmName = "_" + routine->Name + "_complex_val";
  holder->ScopeClass = TScopeClass::_scpTemporary;
  holder->ComplexValueHolder = true;
  holder->SetKind(TSymbolKind::_skVariable);
  holder->IsPublic = false;
  holder->DeclFile = FCurrentFileName;
  holder->DeclLine = CurrentLine();
  holder->DeclColumn = CurrentColumn();
  // The holder takes the scope of the calling routine, since it is used there.
  if (FCurrentRoutine) {
    holder->ScopeStartLine = FCurrentRoutine->ScopeStartLine;
    holder->ScopeStartColumn = FCurrentRoutine->ScopeStartColumn;
    holder->ScopeEndLine = FCurrentRoutine->ScopeEndLine;
    holder->ScopeEndColumn = FCurrentRoutine->ScopeEndColumn;
  }
  FComplexValue = true;
  TSymbol* address = MakeAddressOf(holder, nullptr, false);
  if (address) SetupResultLocation(address);
  return holder;
}

// Makes a new symbol for each call, but its assembler name depends only on the routine: "_Foo"
// gives "_Foo_return_val" every time. A routine without a result type raises error 21 and gets a
// substitute symbol.
TSymbol* TPascalCompiler::NewReturnValue(TSymbol* routine) {
  TSymbol* function = FindFunctionType(routine);
  TSymbol* resultType = function ? function->TypeLink : nullptr;
  TSymbol* value = nullptr;
  if (resultType) {
    value = NewOwnedSymbol();
    value->CopyTypeFrom(*resultType);
  } else {
    value = NewFakeSymbol();
    Error(21, CurrentPosition());
  }
  // Clears the copied kind, so that ResolveSymbolType works it out again from the type.
  value->SetTypeKind(TSymbolTypeKind::_tkNone);
  ResolveSymbolType(value);
  value->SetKind(TSymbolKind::_skVariable);
  value->Name = "Result";
  value->AsmName = routine->AsmName + "_return_val";
  value->ScopeClass = TScopeClass::_scpReturnValue;
  return value;
}

// Builds a throwaway return value to learn the resolved type, so a routine without a result type
// raises an error here as well.
bool TPascalCompiler::IsProcedure(TSymbol* routine) {
  return ResolveSymbolType(NewReturnValue(routine)) == TSymbolTypeKind::_tkVoid;
}

// ---- Local text areas ----

TSymbol* TPascalCompiler::NewLocalText(int32_t size) {
  const std::string routineName = FCurrentRoutine ? FCurrentRoutine->Name : std::string();
  TSymbol* text = NewCharArray("?LocalText_" + routineName + "_" + std::to_string(FLocalTextCounter++), size);
  text->DeclFile = FCurrentFileName;
  text->DeclLine = CurrentLine();
  text->DeclColumn = CurrentColumn();
  text->IsPublic = false;
  text->Referenced = true;
  // Without a routine there are no locals to hold the shared area, so the text becomes a global
  // there in any case.
  if (SeparateLiterals || !FCurrentRoutine) {
    text->ScopeClass = TScopeClass::_scpGlobal;
    FGlobals.AddObject(text->Name, text);
    RegisterReference(text);
    return text;
  }
  const std::string areaName = "?LocalText_" + routineName;
  TSymbolList& locals = *FCurrentRoutine->FuncPart->Locals;
  TSymbol* area = nullptr;
  // The shared area has no counter in its name, which is how it is told apart and found again.
  for (TSymbol* local : locals)
    if (local->Name == areaName) area = local;
  if (!area) {
    area = NewCharArray(areaName, size);
    area->ScopeClass = TScopeClass::_scpLocal;
    area->StorageClass = TStorageClass::_scAuto;
    area->Owner = FCurrentRoutine;
    area->Referenced = true;  // made only for a slice in use
    locals.push_back(area);
    FLocalTextOffset = 0;
  } else if (FLocalTextOffset + size > area->Size) {
    area->ArrayPart->SetHigh(FLocalTextOffset + size - 1);
    area->Size = FLocalTextOffset + size;
  }
  text->ScopeClass = TScopeClass::_scpLocal;
  text->StorageClass = TStorageClass::_scAuto;
  // The slice has no storage of its own: it is placed by its owner, the area, and its offset
  // within it.
  text->Owner = area;
  text->MemberOffset = FLocalTextOffset;
  // The next text of the same statement starts behind this one; ParseStatement sets the offset
  // back to zero.
  FLocalTextOffset += size;
  return text;
}

// Both names are taken as given, so the caller has to supply a unique one and set the scope.
TSymbol* TPascalCompiler::NewCharArray(const std::string& name, int32_t size) {
  TSymbol* array = NewOwnedSymbol();
  array->Name = name;
  array->AsmName = name;
  array->SetKind(TSymbolKind::_skVariable);
  array->SetTypeKind(TSymbolTypeKind::_tkArray);
  array->ArrayPart = std::make_unique<TArrayContent>();
  array->ArrayPart->SetLow(0);
  // The high index is inclusive: a size of 5 gives 0 to 4.
  array->ArrayPart->SetHigh(size - 1);
  array->TypeLink = FCharType;
  array->StorageType = TStorageType::_stChar;
  array->Signedness = TSignedness::_sgUnsigned;
  array->Size = size;
  return array;
}

}  // namespace vel
