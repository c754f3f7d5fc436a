// Expression levels (relation, simple expression, term, signed factor), expression contexts and
// the operations that emit MIR for the operators.
#include <stdexcept>

#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "compiler/mir/MirMachine.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

// One member of the binary operation family: operator code, frame class, MIR operation, whether
// the frame records its MIR range, and whether a rejected operation returns 1.
struct TPascalCompiler::TBinaryOp {
  // The same number OperatorCode returns for the operator's text; CompileComparison relies on the
  // values of the comparisons.
  int32_t Code;
  int32_t FrameClass;
  // A member pointer, so that CompileBinary can emit any of the operations with one piece of code.
  TinstMIR* (TMIRmachine::*Emit)(TSymbol*, TSymbol*, TSymbol*);
  bool Range;
  bool FailResult;
};

namespace {

using K = TSymbolTypeKind;

// Compares exactly, so callers pass the lower-case token text.
bool IsAdditiveOperator(std::string_view text) {
  return text == "+" || text == "-" || text == "or" || text == "xor";
}

bool IsMultiplicativeOperator(std::string_view text) {
  for (std::string_view op : {"*", "/", "div", "mod", "shr", "shl", "and", ">>", "<<"})
    if (text == op) return true;
  return false;
}

using TBinaryDef = TPascalCompiler::TBinaryOp;

// CompileAdd uses just the code from this entry, as it has its own emission path for joining
// strings; SubDef serves CompileSub in the same way.
constexpr TBinaryDef AddDef{.Code = 3,
                            .FrameClass = FrameAdditive,
                            .Emit = &TMIRmachine::EmitAdd,
                            .Range = true,
                            .FailResult = false};
constexpr TBinaryDef SubDef{.Code = 4,
                            .FrameClass = FrameAdditive,
                            .Emit = &TMIRmachine::EmitSub,
                            .Range = true,
                            .FailResult = false};
constexpr TBinaryDef MulDef{.Code = 0,
                            .FrameClass = FrameMultiply,
                            .Emit = &TMIRmachine::EmitMul,
                            .Range = true,
                            .FailResult = false};
constexpr TBinaryDef IntDivDef{
    .Code = 1, .FrameClass = FrameDivide, .Emit = &TMIRmachine::EmitDiv, .Range = false, .FailResult = true};
// Emits the same MIR operation as IntDivDef; the different code is what tells
// PrepareBinaryOperands which division is meant.
constexpr TBinaryDef RealDivDef{
    .Code = 16, .FrameClass = FrameDivide, .Emit = &TMIRmachine::EmitDiv, .Range = false, .FailResult = true};
constexpr TBinaryDef ModDef{
    .Code = 2, .FrameClass = FrameDivide, .Emit = &TMIRmachine::EmitMod, .Range = false, .FailResult = true};
constexpr TBinaryDef AndDef{
    .Code = 7, .FrameClass = FrameAnd, .Emit = &TMIRmachine::EmitAnd, .Range = true, .FailResult = false};
constexpr TBinaryDef OrDef{
    .Code = 6, .FrameClass = FrameOr, .Emit = &TMIRmachine::EmitOr, .Range = true, .FailResult = false};
constexpr TBinaryDef XorDef{
    .Code = 5, .FrameClass = FrameXor, .Emit = &TMIRmachine::EmitXor, .Range = true, .FailResult = false};
constexpr TBinaryDef ShlDef{
    .Code = 8, .FrameClass = FrameShl, .Emit = &TMIRmachine::EmitShl, .Range = true, .FailResult = false};
constexpr TBinaryDef ShrDef{
    .Code = 9, .FrameClass = FrameShr, .Emit = &TMIRmachine::EmitShr, .Range = false, .FailResult = false};
constexpr TBinaryDef LessDef{.Code = 10,
                             .FrameClass = FrameCompare,
                             .Emit = &TMIRmachine::EmitLt,
                             .Range = false,
                             .FailResult = false};
constexpr TBinaryDef GreaterDef{.Code = 11,
                                .FrameClass = FrameCompare,
                                .Emit = &TMIRmachine::EmitGt,
                                .Range = false,
                                .FailResult = false};
constexpr TBinaryDef GreaterEqualDef{.Code = 12,
                                     .FrameClass = FrameCompare,
                                     .Emit = &TMIRmachine::EmitGe,
                                     .Range = false,
                                     .FailResult = false};
constexpr TBinaryDef LessEqualDef{.Code = 13,
                                  .FrameClass = FrameCompare,
                                  .Emit = &TMIRmachine::EmitLe,
                                  .Range = false,
                                  .FailResult = false};
constexpr TBinaryDef EqualDef{.Code = 14,
                              .FrameClass = FrameCompare,
                              .Emit = &TMIRmachine::EmitEq,
                              .Range = false,
                              .FailResult = false};
constexpr TBinaryDef NotEqualDef{.Code = 15,
                                 .FrameClass = FrameCompare,
                                 .Emit = &TMIRmachine::EmitNe,
                                 .Range = false,
                                 .FailResult = false};

}  // namespace

// ---- Operators and contexts ----

int32_t TPascalCompiler::OperatorCode(std::string_view text) {
  // Searches the operator names by code. The upper bound has to grow with any new operator. An
  // unknown text gives -1, which the term and simple expression levels report as an error.
  for (int32_t code = 0; code <= 16; ++code)
    if (OperatorName(code) == text) return code;
  return -1;
}

// Opens a nested expression with its own expected type and an empty frame list, so its operators
// do not mix with those of the surrounding one. Each call needs a matching PopExpressionContext.
void TPascalCompiler::PushExpressionContext(TSymbol* expected) {
  FExpectedTypes.Push(expected);
  FSavedFrames.push_back(std::move(FFrames));
  // The empty list of the context closed last lends its buffer.
  FFrames = std::move(FSpareFrames);
  // A moved-from list has no guaranteed content, so it is replaced by an empty one.
  FSpareFrames = TOptimiztionLst();
  FFrames.reserve(8);
}

TSymbol* TPascalCompiler::PopExpressionContext() {
  TSymbol* expected = FExpectedTypes.Pop();
  // Must precede the clearing, since the frames recorded in this context are gone afterwards.
  if (FMir) ApplyResultNarrowing();
  ClearFrameList(FFrames);
  // With no outer context left the cleared list simply stays in use. Otherwise its buffer is kept
  // as the spare for the next push, which saves an allocation.
  if (!FSavedFrames.empty()) {
    FSpareFrames = std::move(FFrames);
    FFrames = std::move(FSavedFrames.back());
    FSavedFrames.pop_back();
  }
  return expected;
}

// A temporary starts out as an unsigned byte; callers that need another type overwrite it, usually
// with CopyTypeFrom. The running number keeps the names apart, and the "?" cannot occur in a
// Pascal identifier, so no declared name can clash.
TSymbol* TPascalCompiler::NewTempSymbol() {
  TSymbol* temp = NewOwnedSymbol();
  temp->SetKind(TSymbolKind::_skVariable);
  temp->ScopeClass = TScopeClass::_scpTemporary;
  temp->StorageType = TStorageType::_stByte;
  temp->Signedness = TSignedness::_sgUnsigned;
  temp->Name = "?T" + std::to_string(FTempCount);
  temp->AsmName = Joined("T", std::to_string(FTempCount));
  ++FTempCount;
  ResolveSymbolType(temp);
  return temp;
}

// A placeholder symbol that carries nothing but a recognizable assembler name.
TSymbol* TPascalCompiler::NewFakeSymbol() {
  TSymbol* fake = NewOwnedSymbol();
  fake->AsmName = "?fake";
  return fake;
}

// ---- Levels ----

TSymbol* TPascalCompiler::ParseExpression(TSymbol* expected) {
  // Runs a complete expression in a context of its own.
  PushExpressionContext(expected);
  TSymbol* result = nullptr;
  try {
    int32_t trueLabel = NoLabel;
    int32_t falseLabel = NoLabel;
    result = ParseRelation(expected, &trueLabel, &falseLabel);
  } catch (const std::exception&) {
    result = nullptr;
  }
  // Placed behind the catch, so the context is closed after a failure too and the outer frames
  // come back.
  PopExpressionContext();
  return result;
}

TSymbol* TPascalCompiler::ParseRelation(TSymbol* expected, int32_t* trueLabel, int32_t* falseLabel) {
  // Kept so that a nested expression, such as an index or an argument, leaves the flag as it found
  // it; each exit below restores it.
  const bool insideRelation = FInsideRelation;
  try {
    // The open and close markers bracket the frames of this relation within the list. On failure
    // no close marker is written.
    PushOperatorFrame(FFrames, FrameOpenMarker);
    FInsideRelation = true;
    TSymbol* left = ParseSimpleExpression(expected, trueLabel, falseLabel);
    if (!left) {
      FInsideRelation = insideRelation;
      return nullptr;
    }
    TSymbol* result = left;
    // An "if" and not a loop: one comparison per relation. In a < b < c the second "<" is left
    // unread for the caller.
    if (IsRelOperator(FParser->Tokens(2).Text)) {
      const std::string op = NextToken();
      TSymbol* right = ParseSimpleExpression(expected, trueLabel, falseLabel);
      if (!right) {
        FInsideRelation = insideRelation;
        return nullptr;
      }
      // The comparison gets a fresh temporary of its own and does not overwrite an operand.
      TSymbol* dest = NewTempSymbol();
      CompileComparison(OperatorCode(op), dest, left, right);
      result = dest;
      ++FRelationCount;
    }
    FInsideRelation = insideRelation;
    PushOperatorFrame(FFrames, FrameCloseMarker);
    return result;
  } catch (const std::exception&) {
    FInsideRelation = insideRelation;
    return nullptr;
  }
}

void TPascalCompiler::CompileComparison(int32_t code, TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  // The codes are those of OperatorCode. Whatever is not listed ends up as "not equal", so the
  // caller may pass relational operators only.
  switch (code) {
    case 10:
      CompileLess(dest, left, right);
      break;
    case 11:
      CompileGreater(dest, left, right);
      break;
    case 12:
      CompileGreaterEqual(dest, left, right);
      break;
    case 13:
      CompileLessEqual(dest, left, right);
      break;
    case 14:
      CompileEqual(dest, left, right);
      break;
    default:
      CompileNotEqual(dest, left, right);
      break;
  }
}

// Loads a value reached through a pointer when the level hands it on: a scalar result of a
// function, a value behind a by-reference pointer, a scalar behind a pointer to const.
TSymbol* TPascalCompiler::LoadLevelResult(TSymbol* result) {
  if (!result) return result;
  const K kind = ResolveSymbolType(result);
  const bool scalar = IsScalarValueKind(kind);
  TSymbol* base = result->PointerBase;
  // Other results stay unloaded and keep their PointerBase, so they can still serve as
  // designators.
  if ((scalar && result->ScopeClass == TScopeClass::_scpReturnValue) || (base && base->ByReference) ||
      (base && scalar && PointsToConst(base)))
    return LoadThroughPointer(result);
  return result;
}

TSymbol* TPascalCompiler::ParseSimpleExpression(TSymbol* expected, int32_t* trueLabel, int32_t* falseLabel) {
  // Tells the handler whether a counter was pushed, so it removes one entry only if this call
  // added it.
  bool counterSaved = false;
  try {
    TSymbol* left = ParseTerm(expected, trueLabel, falseLabel);
    if (!left) return nullptr;
    // Joined string pieces are counted per expression level; a nested expression starts again at
    // zero and the outer count returns afterwards.
    FSavedPieceCounters.push_back(FPieceCounter);
    counterSaved = true;
    FPieceCounter = 0;
    FSizeWarningGiven = false;
    TSymbol* result = left;
    // Each result becomes the left operand of the next round, which makes the operators
    // left-associative: a - b - c is computed as (a - b) - c.
    while (IsAdditiveOperator(FParser->Tokens(2).LowerText)) {
      const std::string op = NextToken();
      const int32_t code = OperatorCode(op);
      if (code < 0) {
        Error(54, CurrentPosition(), FParser->Tokens(1).Text);
        break;
      }
      TSymbol* right = ParseTerm(expected, trueLabel, falseLabel);
      if (!right) break;
      // Two constants need no code: in 1 + 2 + x the first pair folds to 3, which then is the left
      // operand for x.
      if (TSymbol* folded = FoldConstants(op, left, right)) {
        result = left = folded;
        continue;
      }
      if (op == "+")
        CompileAdd(result, left, right);
      else if (op == "-")
        CompileSub(result, left, right);
      else if (op == "or")
        CompileOr(result, left, right);
      else
        CompileXor(result, left, right);
      // The next operator needs the value itself, so a scalar behind a pointer is loaded before it
      // is used as an operand.
      if (IsScalarValueKind(ResolveSymbolType(result))) result = LoadThroughPointer(result);
      left = result;
    }
    result = LoadLevelResult(result);
    FSizeWarningGiven = false;
    // One expression context is closed after a string join, however many pieces were counted.
    if (FPieceCounter > 0) PopExpressionContext();
    FPieceCounter = FSavedPieceCounters.back();
    FSavedPieceCounters.pop_back();
    return result;
  } catch (const std::exception&) {
    if (counterSaved && !FSavedPieceCounters.empty()) {
      FPieceCounter = FSavedPieceCounters.back();
      FSavedPieceCounters.pop_back();
    }
    Error(6, CurrentPosition());
    return nullptr;
  }
}

TSymbol* TPascalCompiler::ParseTerm(TSymbol* expected, int32_t* trueLabel, int32_t* falseLabel) {
  try {
    // Signs and "not" belong to the factor and bind tighter than these operators: -a * b is
    // computed as (-a) * b.
    TSymbol* left = ParseSignedFactor(expected, trueLabel, falseLabel);
    if (!left) return nullptr;
    TSymbol* result = nullptr;  // the result slot of the operations
    for (std::string op = NextMultiplicativeOperator(); !op.empty(); op = NextMultiplicativeOperator()) {
      // Captured before the tokens are consumed, so that an invalid operator is reported where it
      // begins.
      const TPosition position = NextPosition();
      NextToken();
      // The joined forms ">>" and "<<" consist of two tokens, so the second one is consumed as
      // well.
      if (op.size() == 2 && op[0] == op[1]) NextToken();
      if (OperatorCode(op) < 0) {
        Error(54, position, op);
        return result ? result : left;
      }
      TSymbol* right = ParseSignedFactor(expected, trueLabel, falseLabel);
      // Without a right operand the part compiled so far is returned.
      if (!right) return result ? result : left;
      if (TSymbol* folded = FoldConstants(op, left, right)) {
        result = left = folded;
        continue;
      }
      TSymbol* top = FExpectedTypes.Peek();
      // "/" turns into an integer division if neither operand nor the expected type is real: with
      // integer variables, a / b stored in an integer is a "div", but stored in a real it stays a
      // real division.
      if (op == "/" && !IsRealKind(ResolveSymbolType(left)) && !IsRealKind(ResolveSymbolType(right)) &&
          (!top || !IsRealKind(ResolveSymbolType(top))))
        op = "div";
      if (op == "*") {
        CompileMul(result, left, right);
      } else if (op == "/") {
        CompileRealDiv(result, left, right);
        // The division has already been compiled; the error is added when the divisor is a
        // constant zero.
        if (IsZeroConstant(right)) Error(63, CurrentPosition());
      } else if (op == "div") {
        CompileIntDiv(result, left, right);
        if (IsZeroConstant(right)) Error(63, CurrentPosition());
      } else if (op == "mod") {
        CompileMod(result, left, right);
      } else if (op == "and") {
        CompileAnd(result, left, right);
      } else if (op == "shr") {
        CompileShr(result, left, right);
      } else {
        CompileShl(result, left, right);
      }
      // The slot is still null if no operation has produced a result, which happens when the first
      // one was rejected.
      if (!result) {
        if (expected) Error(15, CurrentPosition());
        return nullptr;
      }
      if (IsScalarValueKind(ResolveSymbolType(result))) result = LoadThroughPointer(result);
      left = result;
    }
    return LoadLevelResult(result ? result : left);
  } catch (const std::exception&) {
    Error(15, CurrentPosition());
    return nullptr;
  }
}

// The tokenizer splits ">>" and "<<" into two symbols; written without a blank they are still
// read as one (invalid) operator.
std::string TPascalCompiler::NextMultiplicativeOperator() const {
  // Only looks ahead; ParseTerm consumes the tokens. An empty string ends its loop. The position
  // test demands that the two characters touch, so "> >" with a blank is not joined.
  const TToken& next = FParser->Tokens(2);
  if (IsMultiplicativeOperator(next.LowerText)) return next.LowerText;
  const TToken& after = FParser->Tokens(3);
  if ((next.Text == ">" || next.Text == "<") && after.Text == next.Text &&
      after.Position == next.Position + 1)
    return next.Text + after.Text;
  return {};
}

TSymbol* TPascalCompiler::ParseSignedFactor(TSymbol* expected, int32_t* trueLabel, int32_t* falseLabel) {
  // Nested parentheses and operator chains recurse through here, so the depth is limited and
  // reported before the call stack can run out.
  const TNesting nesting(FExpressionDepth);
  if (nesting.TooDeep()) {
    Error(33, NextPosition());
    return nullptr;
  }
  try {
    TSymbol* result = nullptr;
    std::string op;
    const int32_t errorsBefore = ErrorCount;
    if (IsUnaryOperator(FParser->Tokens(2).LowerText)) {
      op = NextToken();
      // The inner call takes the rest of the operator chain; a "+" or "-" after its factor is binary.
      if (IsUnaryOperator(FParser->Tokens(2).LowerText))
        result = ParseSignedFactor(expected, trueLabel, falseLabel);
      if (op == "@") {
        // While this is set, the selectors keep constant elements and fields as symbols instead of
        // replacing them by their values, so that an address can be taken. It is cleared before
        // the address is built.
        FAddressOf = true;
        if (!result) result = ParseFactor(expected, trueLabel, falseLabel);
        FAddressOf = false;
        if (result) result = MakeAddressOf(result, expected, true);
        // Remembers pointers that came from an explicit address operator.
        if (result) FChosenPointers.insert(result);
      } else if (op == "+") {
        if (!result) result = ParseFactor(expected, trueLabel, falseLabel);
      } else {
        TSymbol* operand = result ? result : ParseFactor(expected, trueLabel, falseLabel);
        // After an error anywhere in the program no further code is emitted for the operator.
        if (ErrorCount > 0) return result;
        // A missing operand is reported like a missing factor.
        if (!operand) return ErrorCount == errorsBefore ? ReportMissingFactor() : nullptr;
        return op == "-" ? Negate(operand) : CompileNotOperand(operand);
      }
    } else {
      result = ParseFactor(expected, trueLabel, falseLabel);
    }
    // A factor that reported its own error is not reported again.
    if (!result && ErrorCount == errorsBefore) return ReportMissingFactor();
    return result;
  } catch (const std::exception&) {
    return nullptr;
  }
}

TSymbol* TPascalCompiler::ReportMissingFactor() {
  // Chooses the message by the token that stands where the factor should be: an identifier counts
  // as unknown, an "else" right after ";" gets its own message, and the rest is reported as
  // unexpected text. The result is null in each case, so callers can return it directly.
  const TToken& next = FParser->Tokens(2);
  if (next.IsIdentifier())
    Error(3, NextPosition(), next.Text);
  else if (next.LowerText == "else" && FParser->Tokens(1).Text == ";")
    Error(57, NextPosition());
  else
    Error(1, NextPosition(), next.Text);
  return nullptr;
}

TSymbol* TPascalCompiler::CompileNotOperand(TSymbol* operand) {
  TSymbol* dest = nullptr;
  CompileNot(dest, operand);
  return dest;
}

TSymbol* TPascalCompiler::Negate(TSymbol* operand) {
  const K kind = ResolveSymbolType(operand);
  // Negation needs a simple, non-boolean operand; others are reported and give null.
  if (!operand->IsSimpleType() || kind == K::_tkBoolean) {
    Error(75, CurrentPosition(), "-", "");
    return nullptr;
  }
  if (HasConstValue(operand)) {
    if (IsRealKind(kind)) return NewRealConstant(-static_cast<long double>(operand->GetRealValue()));
    // Subtracting in unsigned arithmetic lets the smallest 64-bit integer wrap to itself, where a
    // signed negation would overflow.
    return NewIntegerConstant(static_cast<int64_t>(0 - static_cast<uint64_t>(operand->GetValue())));
  }
  TSymbol* dest = nullptr;
  if (kind == K::_tkDouble) {
    // Flip the sign bit (bit 23) of the PIC format in a dword view of a copy.
    TSymbol* copy = NewTempSymbol();
    copy->CopyTypeFrom(*operand);
    AssignValue(copy, operand);
    // Changed after the value has been assigned as a real, so the bits are kept and not converted.
    // The result is turned back into a real below.
    copy->SetTypeKind(K::_tkDword);
    TSymbol* signBit = NewIntegerConstant(8388608);
    CompileXor(dest, copy, signBit);
    if (dest) dest->SetTypeKind(K::_tkDouble);
    return dest;
  }
  // Other kinds are compiled as 0 - x.
  TSymbol* zero = NewIntegerConstant(0);
  CompileSub(dest, zero, operand);
  return dest;
}

// ---- The binary operation family ----

int32_t TPascalCompiler::CompileBinary(const TBinaryOp& def, TSymbol*& dest, TSymbol*& left,
                                       TSymbol*& right) {
  // The operands are prepared on a copy of the destination, so a rejected operation leaves the
  // caller's slot as it was. The status alone does not reveal a rejection, since most operations
  // return 0 either way; ParseTerm looks at the slot instead.
  TSymbol* slot = dest;
  const int32_t typeIndex = PrepareBinaryOperands(def.Code, slot, left, right);
  if (typeIndex < 0) return def.FailResult ? 1 : 0;
  dest = slot;
  PushOperatorFrame(FFrames, def.FrameClass);
  // The instruction counts before and after the emission bracket what this operator adds to the
  // MIR.
  if (def.Range) SetFrameStart(FFrames, FMir->Count());
  TinstMIR* instr = (FMir.get()->*def.Emit)(dest, left, right);
  // The type index found during preparation travels with the instruction and tells which operand
  // type it works on.
  instr->Midx = typeIndex;
  if (def.Range) SetFrameEnd(FFrames, FMir->Count());
  return 0;
}

// Kept apart from CompileBinary because "+" also joins strings.
int32_t TPascalCompiler::CompileAdd(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  TSymbol* slot = dest;
  const int32_t typeIndex = PrepareBinaryOperands(AddDef.Code, slot, left, right);
  if (typeIndex < 0) return 0;
  dest = slot;
  // A join pushes no frame here. The counter numbers the joins of one expression: in s + t + u the
  // first is passed 0 and the second 1.
  if (IsCharArray(dest)) {
    EmitStringJoin(dest, left, FPieceCounter, right);
    ++FPieceCounter;
    return 0;
  }
  PushOperatorFrame(FFrames, FrameAdditive);
  SetFrameStart(FFrames, FMir->Count());
  FMir->EmitAdd(dest, left, right)->Midx = typeIndex;
  SetFrameEnd(FFrames, FMir->Count());
  return 0;
}

int32_t TPascalCompiler::CompileSub(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  TSymbol* slot = dest;
  const int32_t typeIndex = PrepareBinaryOperands(SubDef.Code, slot, left, right);
  if (typeIndex < 0) return 0;
  dest = slot;
  PushOperatorFrame(FFrames, FrameAdditive);
  // The frame is remembered by index, because CompileIntDiv pushes frames of its own: the last
  // frame may then be another one, and a reference could dangle when the list grows.
  const size_t frame = FFrames.size() - 1;
  FFrames[frame].Start = FMir->Count();
  FMir->EmitSub(dest, left, right)->Midx = typeIndex;
  if (ResolveSymbolType(left) == K::_tkPointer && ResolveSymbolType(right) == K::_tkPointer) {
    // The difference of two pointers counts elements of the left pointer's target.
    TSymbol* target = NewPointerTarget(left);
    ResolveSymbolType(target);
    // The byte difference is divided by the target size: pointers to 4-byte elements that lie 12
    // bytes apart give 3.
    TSymbol* size = NewIntegerConstant(target ? target->Size : 1);
    // CompileIntDiv takes its slots by reference and may replace them, so the quotient and the
    // dividend get separate variables. If the division is rejected, the quotient is still the
    // plain difference.
    TSymbol* quotient = dest;
    TSymbol* difference = dest;
    CompileIntDiv(quotient, difference, size);
    dest = quotient;
  }
  // Set after the division, so the range of the subtraction covers those instructions too.
  FFrames[frame].End = FMir->Count();
  return 0;
}

int32_t TPascalCompiler::CompileMul(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  return CompileBinary(MulDef, dest, left, right);
}

// Like the other divisions, this returns 1 for a rejected operation, where the remaining operators
// return 0.
int32_t TPascalCompiler::CompileIntDiv(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  return CompileBinary(IntDivDef, dest, left, right);
}

int32_t TPascalCompiler::CompileRealDiv(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  return CompileBinary(RealDivDef, dest, left, right);
}

int32_t TPascalCompiler::CompileMod(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  return CompileBinary(ModDef, dest, left, right);
}

int32_t TPascalCompiler::CompileAnd(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  return CompileBinary(AndDef, dest, left, right);
}

int32_t TPascalCompiler::CompileOr(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  return CompileBinary(OrDef, dest, left, right);
}

int32_t TPascalCompiler::CompileXor(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  return CompileBinary(XorDef, dest, left, right);
}

int32_t TPascalCompiler::CompileShl(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  return CompileBinary(ShlDef, dest, left, right);
}

// In contrast to the left shift, no MIR range is recorded in its frame.
int32_t TPascalCompiler::CompileShr(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  return CompileBinary(ShrDef, dest, left, right);
}

// Comparisons share one frame class and record no range; they differ in their code and the emitted
// operation.
int32_t TPascalCompiler::CompileLess(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  return CompileBinary(LessDef, dest, left, right);
}

int32_t TPascalCompiler::CompileGreater(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  return CompileBinary(GreaterDef, dest, left, right);
}

int32_t TPascalCompiler::CompileGreaterEqual(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  return CompileBinary(GreaterEqualDef, dest, left, right);
}

int32_t TPascalCompiler::CompileLessEqual(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  return CompileBinary(LessEqualDef, dest, left, right);
}

int32_t TPascalCompiler::CompileEqual(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  return CompileBinary(EqualDef, dest, left, right);
}

int32_t TPascalCompiler::CompileNotEqual(TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  return CompileBinary(NotEqualDef, dest, left, right);
}

// ---- not and loads ----

int32_t TPascalCompiler::CompileNot(TSymbol*& dest, TSymbol* operand) {
  // Complements integers and chars and inverts booleans and bits. An unsuitable operand is
  // reported, yet compilation goes on, so the destination is set in any case.
  const K kind = ResolveSymbolType(operand);
  if (!IsIntegerKind(kind) && !IsBitKind(kind) && kind != K::_tkChar && kind != K::_tkBoolean)
    Error(75, CurrentPosition(), "not", operand->Name);
  // Bits are not loaded at this point; other operands behind a pointer are read into a temporary
  // first.
  if (!IsBitKind(kind)) operand = LoadThroughPointer(operand);
  TSymbol* result = NewTempSymbol();
  const TSymbol* type = operand->ByReference && operand->TypeLink ? operand->TypeLink : operand;
  result->CopyTypeFrom(*type);
  result->SetTypeKind(operand->TypeKind);
  result->Size = operand->Size;
  if (IsBitKind(result->TypeKind)) result->ScopeClass = TScopeClass::_scpBitVariable;
  // A constant is folded without emitting code. Symbols of variable kind are left out, even if a
  // constant value is known for them.
  if (operand->Kind != TSymbolKind::_skVariable && HasConstValue(operand)) {
    dest = FoldNot(operand);
    return 0;
  }
  TSymbol* top = FExpectedTypes.Peek();
  if (top && top->ByReference && top->TypeLink) top = top->TypeLink;
  if (top) {
    const K expectedKind = ResolveSymbolType(top);
    const auto valueKind = [](K k) { return IsIntegerKind(k) || k == K::_tkChar || k == K::_tkBoolean; };
    // Only as many bytes as the context wants need to be valid: "not" of a word in a byte context
    // has Size 2 but EffectiveSize 1. For an expected bit it is 1 as well.
    if (valueKind(expectedKind) && valueKind(result->TypeKind))
      result->EffectiveSize = top->Size;
    else if (IsBitKind(expectedKind))
      result->EffectiveSize = 1;
  }
  PushOperatorFrame(FFrames, FrameLoad);
  SetFrameStart(FFrames, FMir->Count());
  FMir->EmitBitNot(result, operand)->Midx = TypeKindIndex(result->TypeKind);
  SetFrameEnd(FFrames, FMir->Count());
  // The type was copied from the operand, but a temporary holding the result is not volatile
  // itself.
  if (result->Qualifier == TTypeQualifier::_tqVolatile) result->Qualifier = TTypeQualifier::_tqNone;
  dest = result;
  return 0;
}

TSymbol* TPascalCompiler::FoldNot(TSymbol* operand) {
  // The complement is formed in 64 bits. A signed 5 gives -6 directly, while an unsigned value
  // must be cut to its size: for a byte, 5 gives 250.
  const uint64_t complement = ~static_cast<uint64_t>(operand->GetValue());
  if (IsSignedType(operand)) {
    TSymbol* folded = NewIntegerConstant(static_cast<int64_t>(complement));
    // NewIntegerConstant chooses a kind by itself. If that is not the operand's kind, a literal
    // with the operand's type is built, so that "not" does not change the type.
    if (folded->TypeKind == operand->TypeKind) return folded;
    TSymbol* typed = NewOwnedSymbol();
    typed->CopyTypeFrom(*operand);
    typed->SetKind(TSymbolKind::_skLiteralConstant);
    typed->Value = static_cast<int64_t>(complement);
    typed->Name = IntToStr(typed->Value);
    typed->AsmName = typed->Name;
    return typed;
  }
  const int32_t size = operand->Size;
  // Size 0 stands for a single bit, as NewBitSymbol sets it, and gives the mask 1. Sizes from 8
  // bytes up take the full mask, because shifting a 64-bit value by 64 is undefined. One byte
  // gives 255.
  const uint64_t mask = size == 0 ? 1 : size >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * size)) - 1;
  return NewIntegerConstant(static_cast<int64_t>(complement & mask));
}

TSymbol* TPascalCompiler::LoadThroughPointer(TSymbol* operand) {
  // An operand without a PointerBase is already a value and comes back unchanged. As the loaded
  // temporary has none either, calling this twice emits just one load.
  if (!operand || !operand->PointerBase) return operand;
  TSymbol* temp = NewTempSymbol();
  TSymbol* top = FExpectedTypes.Peek();
  if (top && top->ByReference && top->TypeLink) top = top->TypeLink;
  // The expected type limits how many bytes of the loaded value matter; a type of size 0 still
  // counts as one byte. Operands with field storage are left out.
  if (top && operand->StorageType != TStorageType::_stField) temp->EffectiveSize = top->Size ? top->Size : 1;
  temp->CopyTypeFrom(*operand);
  if (PointsToConst(operand->PointerBase)) {
    temp->SetKind(TSymbolKind::_skVariable);
    temp->Assignable = false;
  }
  // The copied type may bring along attributes of the object in memory. The temporary has its own
  // storage, so these are reset, and a remaining PointerBase would cause a second dereference.
  temp->Qualifier = TTypeQualifier::_tqNone;
  temp->Placement = 0;
  temp->MemorySpace = TMemorySpace::_msNone;
  temp->PointerBase = nullptr;
  PushOperatorFrame(FFrames, FrameLoad);
  SetFrameStart(FFrames, FMir->Count());
  // A bit cannot be loaded alone: the object that contains it is read into a holder, and the
  // temporary then denotes the bit within that holder through its Owner.
  if (temp->TypeKind == K::_tkSbit) {
    TSymbol* target = NewPointerTarget(operand->PointerBase);
    TSymbol* holder = NewTempSymbol();
    if (target) holder->CopyTypeFrom(*target);
    FMir->EmitDereference(holder, target);
    temp->Owner = holder;
    temp->ScopeClass = TScopeClass::_scpGlobal;
  } else {
    FMir->EmitDereference(temp, operand);
  }
  SetFrameEnd(FFrames, FMir->Count());
  return temp;
}

}  // namespace vel
