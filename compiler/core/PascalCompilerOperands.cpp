// Operand checks and result types of binary operators.
#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "compiler/mir/MirMachine.h"
#include "platform/EnumSet.h"
#include "platform/Text.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;
using TKindSet = TEnumSet<K>;

// Char is left out of this set, so each operator that accepts it adds it by name in AllowedKinds.
constexpr TKindSet IntegerKinds{K::_tkByte,  K::_tkWord,    K::_tkDword,
                                K::_tkShort, K::_tkInteger, K::_tkLongint};
constexpr TKindSet RealKinds{K::_tkReal, K::_tkDouble};
constexpr TKindSet BitKinds{K::_tkSbit, K::_tkBit};

// These are the operators that can work on bits directly. CheckOperands leaves bit operands as
// bits for them only, and promotes them to chars for the rest.
bool IsLogical(int32_t code) {
  return code == TPascalCompiler::OpXor || code == TPascalCompiler::OpOr || code == TPascalCompiler::OpAnd ||
         code == TPascalCompiler::OpEqual || code == TPascalCompiler::OpNotEqual;
}

// Operand kinds an operator accepts.
TKindSet AllowedKinds(int32_t code) {
  // Bit kinds are absent from every case, as CheckOperands adds them itself once both sides are
  // known to be bits. An unknown code gets the empty set, so any operand is rejected.
  switch (code) {
    case TPascalCompiler::OpMul:
    case TPascalCompiler::OpDivide:
      return IntegerKinds + RealKinds + TKindSet{K::_tkChar};
    case TPascalCompiler::OpAdd:
    case TPascalCompiler::OpSub:
      return IntegerKinds + RealKinds + TKindSet{K::_tkPointer, K::_tkChar};
    case TPascalCompiler::OpDiv:
    case TPascalCompiler::OpMod:
    case TPascalCompiler::OpShl:
    case TPascalCompiler::OpShr:
    case TPascalCompiler::OpXor:
    case TPascalCompiler::OpOr:
    case TPascalCompiler::OpAnd:
      return IntegerKinds + TKindSet{K::_tkChar};
    default:
      // The test relies on the comparison codes being contiguous from OpLess to OpNotEqual.
      if (code >= TPascalCompiler::OpLess && code <= TPascalCompiler::OpNotEqual)
        return IntegerKinds + RealKinds + TKindSet{K::_tkPointer, K::_tkChar};
      return {};
  }
}

// A by-reference operand is judged by its type.
TSymbol* TypeOf(TSymbol* s) {
  return s->ByReference && s->TypeLink ? s->TypeLink : s;
}

// Char counts as unsigned, so mixing it with a signed operand sends the result through
// ToSignedType.
bool IsUnsignedKind(K kind) {
  return kind == K::_tkByte || kind == K::_tkWord || kind == K::_tkDword || kind == K::_tkChar;
}

// Null is accepted because callers pass the expected type, which may be absent.
bool IsCharArrayType(TSymbol* s) {
  if (!s) return false;
  if (s->ByReference && s->TypeLink) s = s->TypeLink;
  if (s->TypeKind == K::_tkString) return true;
  return IsCharArray(s);
}

// UpdateStorageType sees only the symbol, so the new kind and size have to be in place before it
// runs.
void SetKind(TSymbol* s, K kind, int32_t size) {
  s->SetTypeKind(kind);
  s->Size = size;
  UpdateStorageType(*s);
}

// Keeps the width and changes only the signedness: a Word becomes an Integer, both 2 bytes.
// Signed, real and pointer kinds pass through unchanged.
void ToSignedType(TSymbol* s) {
  switch (s->TypeKind) {
    case K::_tkByte:
    case K::_tkChar:
      return SetKind(s, K::_tkShort, 1);
    case K::_tkWord:
      return SetKind(s, K::_tkInteger, 2);
    case K::_tkDword:
      return SetKind(s, K::_tkLongint, 4);
    default:
      return;
  }
}

// Size of a concatenation piece without its terminator; a string constant's size has none. An
// open string parameter counts as long as the text the destination (of `limit` bytes) keeps.
int32_t PieceLength(TSymbol* piece, int32_t limit) {
  // With a destination of 20 bytes, an array of 10 bytes counts 9, a single char counts 1, and an
  // open string counts 19.
  TSymbol* type = TypeOf(piece);
  if (!IsCharArray(type)) return type->Size;
  return type->Size <= 0 && limit > 0 ? limit - 1 : type->Size - 1;
}

}  // namespace

void TPascalCompiler::ApplyResultNarrowing() {
  NarrowFrameResults(FFrames, FMir->Items);
}

// The symbol has no name or place in a scope; it serves to carry a type into CopyTypeFrom or
// DominantType.
TSymbol* TPascalCompiler::NewKindSymbol(TSymbolTypeKind kind, int32_t size) {
  TSymbol* s = NewOwnedSymbol();
  SetKind(s, kind, size);
  return s;
}

// This emits a copy into the MIR at the current point, so it must be called where the operand is
// to be read.
TSymbol* TPascalCompiler::CopyToCharTemp(TSymbol* operand) {
  TSymbol* temp = NewTempSymbol();
  FMir->EmitCopy(temp, operand);
  SetKind(temp, K::_tkChar, 1);
  ResolveSymbolType(temp);
  return temp;
}

// The caller's pointer is replaced when the operand is a bit; other operands are only resolved.
TSymbolTypeKind TPascalCompiler::PromoteBitOperand(TSymbol*& operand) {
  if (BitKinds.Contains(operand->TypeKind)) operand = CopyToCharTemp(operand);
  return ResolveSymbolType(operand);
}

// Only the lowest bit of the constant survives: 5 becomes 1 and 6 becomes 0. The change is made on
// a new symbol, so the constant itself keeps its value and type. The size of 0 is what
// PrepareBinaryOperands later recognises as a bit.
void TPascalCompiler::ConstantToBit(TSymbol*& operand) {
  if (!HasConstValue(operand) || !IsIntegerKind(operand->TypeKind)) return;
  TSymbol* bit = NewOwnedSymbol();
  bit->Assign(*NewIntegerConstant(operand->Value & 1));
  SetKind(bit, K::_tkBit, 0);
  bit->SetVolatile(false);
  operand = bit;
}

// Goes up one step per call and keeps the signedness among integers. The 4-byte integers go on to
// Real, and Real to Double, which has the same size of 4 here. Double and the non-numeric kinds
// stay as they are.
void TPascalCompiler::WidenType(TSymbol* s) {
  switch (s->TypeKind) {
    case K::_tkByte:
    case K::_tkChar:
      return SetKind(s, K::_tkWord, 2);
    case K::_tkWord:
      return SetKind(s, K::_tkDword, 4);
    case K::_tkShort:
      return SetKind(s, K::_tkInteger, 2);
    case K::_tkInteger:
      return SetKind(s, K::_tkLongint, 4);
    case K::_tkDword:
    case K::_tkLongint:
      return SetKind(s, K::_tkReal, 4);
    case K::_tkReal:
      return SetKind(s, K::_tkDouble, 4);
    default:
      return;
  }
}

// The temporary gets its kind before the cast, because TypeCastTo is given the target type through
// it. Callers must go on with the returned symbol, not with the operand.
TSymbol* TPascalCompiler::ToDouble(TSymbol* operand) {
  TSymbol* temp = NewTempSymbol();
  SetKind(temp, K::_tkDouble, 4);
  ResolveSymbolType(temp);
  return TypeCastTo(temp, operand);
}

// Checks the operands, replaces them where they need a conversion or a load, and sets dest to the
// result symbol. The return value is the index of the type to compute in, which for a comparison
// is the type compared and not that of dest; -1 means failure.
int32_t TPascalCompiler::PrepareBinaryOperands(int32_t code, TSymbol*& dest, TSymbol*& left,
                                               TSymbol*& right) {
  // A check that reported its own message gets no internal error after it.
  const int32_t errors = ErrorCount;
  // On failure the left operand becomes a fake byte symbol and dest is left as the caller passed
  // it. Error counts even the messages it no longer reports, so comparing the counts also works
  // beyond the reporting limit.
  if (CheckOperands(code, left, right)) {
    left = NewFakeSymbol();
    left->StorageType = TStorageType::_stByte;
    if (ErrorCount == errors) Error(21, CurrentPosition(), "prepare operands failed");
    return -1;
  }
  dest = NewTempSymbol();
  // Two operands of size 0 give a bit result, and no wider type needs to be worked out.
  if (left->Size == 0 && right->Size == 0) {
    MakeBitVariable(dest);
    return TypeKindIndex(dest->TypeKind);
  }
  if (left->Size == 0 || right->Size == 0) {
    // Both names are references to the caller's operands, so assigning to them replaces left or
    // right itself. The size decides which is which, not the kind.
    TSymbol*& bit = left->Size == 0 ? left : right;
    TSymbol*& sized = left->Size == 0 ? right : left;
    TSymbol* temp = NewTempSymbol();
    temp->StorageType = TStorageType::_stByte;
    temp->Signedness = TSignedness::_sgUnsigned;
    ResolveSymbolType(temp);
    // An equality test against a constant 0 or 1 can use the operand of size 0 directly. Any other
    // use first copies it into the unsigned byte temporary.
    const bool bitCompare =
        (code == OpEqual || code == OpNotEqual) && (IsZeroConstant(sized) || IsOneConstant(sized));
    if (!bitCompare) {
      FMir->EmitCopy(temp, bit);
      bit = temp;
      sized = LoadThroughPointer(sized);
    }
  }
  int32_t result = 0;
  if (code == OpShl || code == OpShr)
    result = ShiftResultType(code, dest, left, right);
  else if (code >= OpLess && code <= OpNotEqual)
    result = CompareResultType(code, dest, left, right);
  else
    result = ArithmeticResultType(code, dest, left, right);
  // The type of dest may have been copied from a volatile variable or a record field, and a
  // temporary must not keep such marks or a memory space. A concatenation may have replaced dest
  // by a variable, which fails this test and keeps its own placement.
  if (dest->ScopeClass == TScopeClass::_scpTemporary) {
    dest->Placement = 0;
    dest->MemorySpace = TMemorySpace::_msNone;
    if (dest->Qualifier == TTypeQualifier::_tqVolatile) dest->Qualifier = TTypeQualifier::_tqNone;
    if (dest->StorageType == TStorageType::_stField) dest->StorageType = TStorageType::_stNotSet;
    dest->SetKind(TSymbolKind::_skVariable);
  }
  // The loads come after the result type is chosen, since that choice looks through by-reference
  // operands with TypeOf.
  if (left->Size > 0 || right->Size > 0) {
    if (IsScalarValueKind(left->TypeKind)) left = LoadThroughPointer(left);
    if (IsScalarValueKind(right->TypeKind)) right = LoadThroughPointer(right);
  }
  if (result == -1 && ErrorCount == errors) Error(21, CurrentPosition(), "prepare operands failed");
  return result;
}

// Returns true when the operands are rejected. Accepted operands may have been replaced too, so
// the caller must use the updated pointers. Errors found by the pointer checks are reported but
// don't change the returned value.
bool TPascalCompiler::CheckOperands(int32_t code, TSymbol*& left, TSymbol*& right) {
  ResolveSymbolType(left);
  ResolveSymbolType(right);
  if (right->StorageType == TStorageType::_stField && right->BitWidth == 1) right = LoadThroughPointer(right);
  TSymbol* expected = FExpectedTypes.Peek();
  TKindSet allowed = AllowedKinds(code);
  bool rejected = false;
  // The destination decides how bits are treated. For a bit destination, constants are cut down to
  // bits; for any other destination, bits are copied to chars. Without a destination, a logical
  // operator turns constants into bits, so a bit "and" 3 becomes a bit "and" 1.
  if (BitKinds.Contains(left->TypeKind) || BitKinds.Contains(right->TypeKind)) {
    if (expected && BitKinds.Contains(expected->TypeKind)) {
      ConstantToBit(left);
      ConstantToBit(right);
    } else if (expected) {
      PromoteBitOperand(left);
      PromoteBitOperand(right);
    } else if (IsLogical(code)) {
      ConstantToBit(left);
      ConstantToBit(right);
    }
    // Bits stay bits only if both sides now have size 0 and the operator is logical. One sized
    // operand, such as a byte variable, sends both sides through promotion.
    if (left->Size > 0 || right->Size > 0 || !IsLogical(code)) {
      PromoteBitOperand(left);
      PromoteBitOperand(right);
    } else {
      allowed = allowed + BitKinds;
    }
  }
  // Returning here keeps a void operand from being reported again by the kind checks below.
  if (left->TypeKind == K::_tkVoid || right->TypeKind == K::_tkVoid) {
    Error(33, CurrentPosition());
    return true;
  }
  bool checkPointers = true;
  bool stringDone = false;
  if (code == OpAdd) stringDone = CheckStringOperands(left, right, expected, checkPointers);
  if (!stringDone) {
    // A "+" into a char array that CheckStringOperands didn't take up has an operand that is
    // neither a char nor an array or string, so it gets the string message instead of the general
    // one.
    if (code != OpAdd || !IsCharArrayType(expected)) {
      if (!allowed.Contains(left->TypeKind) || !allowed.Contains(right->TypeKind)) {
        Error(41, CurrentPosition(), OperatorName(code), left->Name);
        rejected = true;
      }
    } else {
      // The message names the operand that doesn't belong in a string: if the left one is a string
      // or char, the right one is at fault. The pointer check is then skipped, so the same operand
      // isn't reported twice.
      auto isStringPart = [](TSymbol* s) { return IsCharArrayType(s) || s->TypeKind == K::_tkChar; };
      Error(75, CurrentPosition(), "+", isStringPart(left) ? right->Name : left->Name);
      rejected = true;
      checkPointers = false;
    }
  }
  if (checkPointers && (left->TypeKind == K::_tkPointer || right->TypeKind == K::_tkPointer))
    CheckPointerOperands(code, left, right);
  return rejected;
}

// The "+" of strings; true when the operands are a string combination (accepted or reported).
bool TPascalCompiler::CheckStringOperands(TSymbol* left, TSymbol* right, TSymbol* expected,
                                          bool& checkPointers) {
  const bool leftChar = left->TypeKind == K::_tkChar;
  const bool rightChar = right->TypeKind == K::_tkChar;
  const bool leftArray = IsArrayOrStringKind(left->TypeKind);
  const bool rightArray = IsArrayOrStringKind(right->TypeKind);
  TSymbol* expectedArray = expected ? FindArrayType(expected) : nullptr;
  const bool charElements =
      expectedArray && expectedArray->TypeLink && expectedArray->TypeLink->TypeKind == K::_tkChar;
  // Two chars without a destination are accepted as they are. With one, they need a char array of
  // at least three elements: two for the chars and one for the terminator.
  if (leftChar && rightChar) {
    if (!expected) return true;
    if (charElements && expectedArray->ArrayPart && expectedArray->ArrayPart->Count() > 2) return true;
    if (charElements)
      Error(11, CurrentPosition());
    else
      Error(27, CurrentPosition(), expected->Name, left->Name);
    checkPointers = false;
    return true;
  }
  // Returning false hands the pair back to the ordinary kind checks, so a char plus an integer is
  // treated as arithmetic.
  if (!((leftArray || leftChar) && (rightArray || rightChar))) return false;
  // Joining needs a destination to give the text its size, except in a const section.
  if (!expected && !FConstSection) Error(6, CurrentPosition());
  for (TSymbol* s : {left, right})
    if (IsArrayOrStringKind(s->TypeKind) && !IsCharArrayType(s)) Error(6, CurrentPosition());
  if (expected && !charElements) {
    Error(27, CurrentPosition(), expected->Name, left->Name);
    checkPointers = false;
  }
  return true;
}

// The caller makes sure that at least one operand is a pointer. Addition and subtraction have
// their own rules; every other operator falls through to the comparison rules.
void TPascalCompiler::CheckPointerOperands(int32_t code, TSymbol* left, TSymbol* right) {
  const bool leftPointer = left->TypeKind == K::_tkPointer;
  const bool rightPointer = right->TypeKind == K::_tkPointer;
  const bool functionPointer = IsFunctionPointer(left) || IsFunctionPointer(right);
  if (code == OpAdd) {
    // One side must be integral, which rules out adding two pointers.
    if (functionPointer || (!IsIntegralKind(left->TypeKind) && !IsIntegralKind(right->TypeKind)))
      Error(41, CurrentPosition(), "+", left->Name);
    return;
  }
  if (code == OpSub) {
    if (functionPointer) Error(41, CurrentPosition(), "-", left->Name);
    if (leftPointer && rightPointer) {
      // A result of 0 means the pointers match, 1 to 4 that their memory spaces differ, and
      // anything else that their types differ. A negative result is an error here, but only hint
      // 18 in a comparison.
      const int32_t g = ComparePointerSpaces(left, right);
      if (g >= 1 && g <= 4)
        ReportPointerSpaces(left, right);
      else if (g != 0)
        ReportPointerKinds(left, right);
    }
    if (!IsIntegerKind(left->TypeKind) && !IsIntegerKind(right->TypeKind) && !(leftPointer && rightPointer))
      Error(41, CurrentPosition(), "-", left->Name);
    return;
  }
  if (leftPointer && rightPointer) {
    if (IsFunctionPointer(right) && code != OpEqual && code != OpNotEqual)
      Error(41, CurrentPosition(), OperatorName(code), "");
    const int32_t g = ComparePointerSpaces(left, right);
    if (g == 20)
      Error(73, CurrentPosition(), "Incompatible function pointers: function signatures do not match.");
    else if (g > 4)
      ReportPointerKinds(left, right);
    else if (g >= 1)
      ReportPointerSpaces(left, right);
    else if (g < 0)
      Hint(18, CurrentPosition());
    return;
  }
  CheckPointerOperand(leftPointer ? left : right, code, leftPointer ? right : left);
}

// A pointer without a target type is named by the none kind, so the message can still be built.
void TPascalCompiler::ReportPointerKinds(TSymbol* left, TSymbol* right) {
  auto text = [](TSymbol* s) {
    TSymbol* target = s->TypeLink;
    return "pointer to " + TypeKindName(target ? target->TypeKind : K::_tkNone) + " (" + s->Name + ")";
  };
  Error(4, CurrentPosition(), text(left), text(right));
}

void TPascalCompiler::ReportPointerSpaces(TSymbol* left, TSymbol* right) {
  auto text = [](TSymbol* s) {
    return "pointer to " + MemorySpaceName(GetPointerSpace(s)) + " (" + s->Name + ")";
  };
  Error(4, CurrentPosition(), text(left), text(right));
}

// A lone pointer can only be compared with an integer constant of zero: p = 0 passes, p = 5 gives
// error 73, and p = n with a variable n gives error 4.
void TPascalCompiler::CheckPointerOperand(TSymbol* pointer, int32_t code, TSymbol* other) {
  if (IsFunctionPointer(pointer) && code != OpEqual && code != OpNotEqual)
    Error(41, CurrentPosition(), OperatorName(code), "");
  if (!HasConstValue(other)) {
    Error(4, CurrentPosition(), "Compile time know constant", other->Name);
    return;
  }
  if (IsIntegerKind(other->TypeKind) && other->Value == 0) return;
  Error(73, CurrentPosition(), "Pointers can be compared to compatible pointers or zero value");
}

int32_t TPascalCompiler::ShiftResultType(int32_t code, TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  if (left->TypeKind == K::_tkVoid || right->TypeKind == K::_tkVoid) {
    Error(21, CurrentPosition(), "Unknown type");
    return TypeKindIndex(K::_tkByte);
  }
  if (!IsIntegralKind(left->TypeKind) || !IsIntegralKind(right->TypeKind)) {
    Error(41, CurrentPosition(), "\"shl\" and \"shr\"", "");
    return TypeKindIndex(K::_tkByte);
  }
  TSymbol* expected = FExpectedTypes.Peek();
  if (expected && expected->ByReference && expected->TypeLink) expected = expected->TypeLink;
  // A left shift can grow beyond its operand, so the destination's type takes part: 200 shl 4 is
  // 3200, which needs a word even if the operand is a byte. A right shift can't grow and keeps the
  // type of its left operand.
  if (code == OpShl && expected) {
    // A shift can't be computed in a real type, so a real destination is replaced by an unsigned
    // integer of its size.
    if (IsRealKind(expected->TypeKind))
      expected = NewKindSymbol(UnsignedTypeForSize(expected->Size), expected->Size);
    dest->CopyTypeFrom(*DominantType(expected, TypeOf(left)));
  } else {
    dest->CopyTypeFrom(*TypeOf(left));
  }
  // ErrorCount isn't compared with its value on entry, so an error reported before this expression
  // also ends the work here.
  if (ErrorCount > 0) return 0;
  // The computing type may be wider than the destination; EffectiveSize records how many bytes the
  // destination keeps.
  if (expected && IsIntegralKind(expected->TypeKind) && IsIntegralKind(dest->TypeKind))
    dest->EffectiveSize = expected->Size;
  return TypeKindIndex(dest->TypeKind);
}

int32_t TPascalCompiler::ArithmeticResultType(int32_t code, TSymbol*& dest, TSymbol*& left, TSymbol*& right) {
  TSymbol* expected = FExpectedTypes.Peek();
  // This comes before expected is replaced by its type, because ConcatResultType needs the
  // parameter symbol itself to see whether it is by reference.
  if (code == OpAdd && IsCharArrayType(expected)) return ConcatResultType(dest, left, right, expected);
  if (expected && expected->ByReference && expected->TypeLink) expected = expected->TypeLink;
  const bool leftPointer = TypeOf(left)->TypeKind == K::_tkPointer;
  const bool rightPointer = TypeOf(right)->TypeKind == K::_tkPointer;
  TSymbol* pointer = leftPointer ? left : (rightPointer ? right : nullptr);
  // Only a pointer combined with a non-pointer is scaled; the difference of two pointers leaves
  // both operands alone.
  if (leftPointer != rightPointer) ScalePointerIndex(leftPointer ? right : left, pointer);
  // The difference of two pointers is an unsigned integer as wide as a pointer, while a pointer
  // plus or minus an integer keeps the pointer's type.
  if (leftPointer && rightPointer) {
    const K kind = UnsignedTypeForSize(TypeOf(left)->Size);
    TSymbol* difference = NewKindSymbol(kind, 0);
    difference->Size = SizeOfSymbol(difference, kind);
    dest->CopyTypeFrom(*difference);
  } else if (pointer) {
    dest->CopyTypeFrom(*TypeOf(pointer));
  } else {
    dest->CopyTypeFrom(*ArithmeticType(code, left, right, expected));
  }
  if (ErrorCount > 0) return 0;
  K kind = dest->TypeKind;
  // Pointer arithmetic is computed as unsigned integers of the pointer's size, although dest
  // itself stays a pointer.
  if (kind == K::_tkPointer) kind = UnsignedTypeForSize(TypeOf(pointer)->Size);
  // A bit destination has size 0, so its effective size is set to 1 explicitly.
  if (expected && IsIntegralKind(expected->TypeKind) && IsIntegralKind(dest->TypeKind))
    dest->EffectiveSize = expected->Size;
  else if (expected && BitKinds.Contains(expected->TypeKind))
    dest->EffectiveSize = 1;
  return TypeKindIndex(kind);
}

// Scales the integer operand of pointer arithmetic by the size of the pointer's target.
void TPascalCompiler::ScalePointerIndex(TSymbol*& operand, TSymbol* pointer) {
  operand = LoadThroughPointer(operand);
  const K unsignedKind = UnsignedTypeForSize(TypeOf(pointer)->Size);
  TSymbol* index = NewTempSymbol();
  // The index's size follows its kind, not the size the temporary had before.
  const auto setIndexKind = [&](K kind) {
    index->Size = 0;
    SetKind(index, kind, SizeOfSymbol(index, kind));
  };
  setIndexKind(unsignedKind);
  // A signed operand wider than the pointer keeps its own kind: with 2-byte pointers, a Longint
  // index is multiplied as a Longint. An unsigned one is still computed at pointer size.
  if (index->Size < operand->Size && IsSignedType(operand)) setIndexKind(operand->TypeKind);
  TSymbol* target = NewPointerTarget(pointer);
  const int32_t elementSize = target ? target->Size : 1;
  // For 1-byte elements, or a pointer without a target, the loaded operand already counts bytes
  // and no multiplication is emitted. For a pointer to Word, an index of 3 becomes 6.
  if (elementSize == 1) return;
  FMir->EmitMul(index, NewIntegerConstant(elementSize), operand)->Midx = TypeKindIndex(index->TypeKind);
  operand = index;
}

// The type an arithmetic operation computes in (no pointer involved).
TSymbol* TPascalCompiler::ArithmeticType(int32_t code, TSymbol*& left, TSymbol*& right, TSymbol* expected) {
  const K lk = TypeOf(left)->TypeKind;
  const K rk = TypeOf(right)->TypeKind;
  // If either side is real, the integral side is converted to Double. The kinds were read
  // beforehand, so converting one side doesn't affect the test of the other.
  if (IsRealKind(lk) || IsRealKind(rk)) {
    if (IsIntegralKind(lk)) left = ToDouble(left);
    if (IsIntegralKind(rk)) right = ToDouble(right);
  } else if (expected && IsRealKind(expected->TypeKind) &&
             (code == OpDivide ||
              ((left->Size > 3 || right->Size > 3) && (code == OpMul || code == OpAdd || code == OpSub)))) {
    // A real quotient of integers, whatever their width; a wide sum or product is made in real
    // arithmetic too, where the integer one could overflow.
    left = ToDouble(left);
    right = ToDouble(right);
  }
  TSymbol* d = NewOwnedSymbol();
  d->CopyTypeFrom(*DominantType(TypeOf(left), TypeOf(right)));
  // When signed and unsigned operands meet and the dominant type is unsigned, the result becomes
  // the signed type of the same width.
  if (IsUnsignedKind(d->TypeKind) && (IsSignedType(TypeOf(left)) || IsSignedType(TypeOf(right))))
    ToSignedType(d);
  // A wider destination raises the type by one step, so that 200 + 100 from two bytes is computed
  // as a Word and gives 300. It is a single step even for a 4-byte destination. Operators with
  // codes from OpXor on keep the operands' width.
  if (expected && d->Size < expected->Size && code < OpXor) WidenType(d);
  // An unsigned result bound for a real destination is made signed. Two bytes added into a 4-byte
  // Real go from Byte to Word above, and to Integer here.
  if (expected && IsRealKind(expected->TypeKind) && expected->Size >= d->Size && code < OpXor &&
      IsUnsignedKind(d->TypeKind))
    ToSignedType(d);
  return d;
}

int32_t TPascalCompiler::CompareResultType(int32_t /*code*/, TSymbol*& dest, TSymbol*& left,
                                           TSymbol*& right) {
  const bool leftPointer = TypeOf(left)->TypeKind == K::_tkPointer;
  const bool rightPointer = TypeOf(right)->TypeKind == K::_tkPointer;
  K compared = K::_tkByte;
  if (leftPointer || rightPointer) {
    // Pointers are compared as unsigned integers of their own size, without converting the other
    // operand.
    compared = UnsignedTypeForSize(TypeOf(leftPointer ? left : right)->Size);
  } else {
    if (IsRealKind(TypeOf(left)->TypeKind) || IsRealKind(TypeOf(right)->TypeKind)) {
      if (IsIntegralKind(TypeOf(left)->TypeKind)) left = ToDouble(left);
      if (IsIntegralKind(TypeOf(right)->TypeKind)) right = ToDouble(right);
    }
    TSymbol* d = NewOwnedSymbol();
    d->CopyTypeFrom(*DominantType(TypeOf(left), TypeOf(right)));
    if (IsUnsignedKind(d->TypeKind) && (IsSignedType(TypeOf(left)) || IsSignedType(TypeOf(right))))
      ToSignedType(d);
    compared = d->TypeKind;
  }
  if (!dest) dest = NewTempSymbol();
  // The kind is cleared so that ResolveSymbolType works it out afresh from the boolean type's
  // qualifiers. The operand type survives only in the returned index.
  dest->SetTypeKind(K::_tkNone);
  SetQualifiers(dest, QualifiersOf(FBooleanType));
  ResolveSymbolType(dest);
  return TypeKindIndex(compared);
}

// The "+" of strings into a char-array destination: the destination itself when the two pieces
// always fit it, otherwise a piece of the routine's concatenation area that holds every piece
// (the store into the destination cuts the text to its size).
int32_t TPascalCompiler::ConcatResultType(TSymbol*& dest, TSymbol* left, TSymbol* right, TSymbol* expected) {
  const int32_t capacity = TypeOf(expected)->Size;
  // The 1 is for the terminator. Pieces of 4 and 5 chars just fit an array of 10 bytes; with one
  // more char they don't. A capacity of 0 means an open string, which has no limit to check.
  const bool fits = capacity <= 0 || PieceLength(left, capacity) + PieceLength(right, capacity) + 1 <= capacity;
  // An open string parameter assigned to has no size to give a temporary: the text is joined in
  // place. Passed as an argument, the join is built in a temporary whose address is passed.
  const bool open = expected->ByReference && capacity <= 0 && FParamDepth == 0;
  // A nonzero FPieceCounter means a join already under way, which must go on in the same place. A
  // first join is built directly in the destination only if it fits and no further "+" follows,
  // unless the destination is open. The destination must not be the right operand either, as s :=
  // x + s would overwrite s before reading it.
  const bool intoExpected =
      FPieceCounter != 0 ||
      (fits && (FParser->Tokens(2).LowerText != "+" || open) &&
       (!expected->ByReference || open ||
        (expected->ScopeClass == TScopeClass::_scpLocal && SameText(expected->Name, "result"))) &&
       expected != right);
  if (intoExpected) {
    dest = expected;
    // In a longer chain the temporary already holds the earlier pieces, so only the right one is
    // added.
    if (expected->ScopeClass == TScopeClass::_scpLocal && expected->WorkValue1 == ConcatTemporaryMark)
      GrowConcatTemporary(expected, right);
  } else {
    dest = NewConcatTemporary(left, right, expected);
  }
  // Only the first join of a chain pushes its destination; later joins find it there as their
  // expected type.
  if (FPieceCounter == 0) PushExpressionContext(dest);
  return TypeKindIndex(dest->TypeKind);
}

// A join passed for a sized string parameter holds every piece; the parameter sees it cut to its
// own size.
void TPascalCompiler::CutConcatTemporary(TSymbol* temp, TSymbol* param) {
  // The mark limits this to concatenation temporaries; other arguments are left alone.
  if (temp->WorkValue1 != ConcatTemporaryMark) return;
  const int32_t capacity = TypeOf(param)->Size;
  if (capacity <= 0 || capacity >= temp->Size) return;
  // A zero at the parameter's last byte ends the text there. For a parameter of 8 bytes it goes to
  // index 7, leaving seven chars.
  FMir->EmitCopy(NewElementSymbol(temp, capacity - 1), NewCharValue(0));
}

// Hint 19, once per simple expression, for pieces longer than their destination.
void TPascalCompiler::WarnConcatLength(int32_t length, int32_t limit) {
  // The length includes the terminator, so a length equal to the limit still fits.
  if (limit <= 0 || limit >= length || FSizeWarningGiven) return;
  Hint(19, CurrentPosition());
  FSizeWarningGiven = true;
}

// A temporary for an open destination (an argument for an open string parameter) takes the
// lengths of its pieces; an open string among them has none.
void TPascalCompiler::CheckConcatSize(int32_t limit, TSymbol* piece, TSymbol* other) {
  // The check accepts null because the second piece is optional. With a sized destination an open
  // string is no problem, since PieceLength then counts it by that size.
  const auto open = [](TSymbol* p) { return p && IsCharArray(TypeOf(p)) && TypeOf(p)->Size <= 0; };
  if (limit <= 0 && (open(piece) || open(other)))
    Error(73, CurrentPosition(), "Join with an open string has no size: join it into a sized string first");
}

void TPascalCompiler::GrowConcatTemporary(TSymbol* temp, TSymbol* piece) {
  CheckConcatSize(static_cast<int32_t>(temp->Value), piece);
  temp->InitValues->push_back(piece);
  // The length is added up again from all recorded pieces, starting at 1 for the single
  // terminator. The limit it is checked against was stored in Value by NewConcatTemporary.
  int32_t length = 1;
  for (TSymbol* p : *temp->InitValues) length += PieceLength(p, static_cast<int32_t>(temp->Value));
  WarnConcatLength(length, static_cast<int32_t>(temp->Value));
  if (temp->Size >= length) return;
  // Taking off the old size and adding the new one is right only while this temporary is the last
  // one in the area. If it starts at 12 and grows from 8 to 12 bytes, the offset moves from 20 to
  // 24, and the area must hold 24 bytes.
  FConcatOffset -= temp->Size;
  temp->Size = length;
  temp->ArrayPart->SetHigh(length - 1);
  FConcatOffset += length;
  TSymbol* area = temp->Owner;
  if (area && area->Size < temp->MemberOffset + length) ResizeCharArray(area, temp->MemberOffset + length);
}

TSymbol* TPascalCompiler::NewConcatTemporary(TSymbol* left, TSymbol* right, TSymbol* expected) {
  const int32_t limit = TypeOf(expected)->Size;
  int32_t length = PieceLength(left, limit) + PieceLength(right, limit) + 1;
  CheckConcatSize(limit, left, right);
  WarnConcatLength(length, limit);
  const std::string routine = FCurrentRoutine ? FCurrentRoutine->Name : std::string();
  TSymbol* temp = NewOwnedSymbol();
  // The counter keeps the names of a routine's temporaries apart, while the area below has the
  // name without a number.
  temp->Name = "???addstrings_temp_" + routine + "_" + std::to_string(FConcatCounter++);
  temp->AsmName = temp->Name;
  temp->SetKind(TSymbolKind::_skVariable);
  temp->ScopeClass = TScopeClass::_scpLocal;
  temp->StorageClass = TStorageClass::_scAuto;
  temp->TypeLink = FCharType;
  temp->ArrayPart = std::make_unique<TArrayContent>();
  ResizeCharArray(temp, length);
  // Value, WorkValue1 and InitValues are working data for GrowConcatTemporary and
  // CutConcatTemporary: the destination's size, the mark of a concatenation temporary, and the
  // pieces so far.
  temp->Value = limit;
  temp->WorkValue1 = ConcatTemporaryMark;
  temp->InitValues = std::make_unique<TSymbolList>(TSymbolList{left, right});
  temp->DeclFile = FCurrentFileName;
  temp->DeclLine = CurrentLine();
  temp->DeclColumn = CurrentColumn();
  temp->IsPublic = false;
  temp->Referenced = true;

  const std::string areaName = "???addstrings_temp_" + routine;
  // All temporaries of a routine lie one after another in a single char array, which is looked up
  // by name and grows as needed. Two of 8 and 12 bytes start at 0 and 8 and need an area of 20.
  TSymbol* area = FindLocalSymbol(areaName);
  if (area) {
    if (area->Size < FConcatOffset + length) ResizeCharArray(area, FConcatOffset + length);
  } else {
    area = NewOwnedSymbol();
    area->Name = areaName;
    area->AsmName = "_" + areaName;
    area->SetKind(TSymbolKind::_skVariable);
    area->ScopeClass = TScopeClass::_scpLocal;
    area->StorageClass = TStorageClass::_scAuto;
    area->MemorySpace = TMemorySpace::_msData;
    area->Owner = FCurrentRoutine;
    area->TypeLink = FCharType;
    area->ArrayPart = std::make_unique<TArrayContent>();
    ResizeCharArray(area, length);
    area->WorkValue1 = ConcatTemporaryMark;
    area->Referenced = true;
    if (FCurrentRoutine && FCurrentRoutine->FuncPart) FCurrentRoutine->FuncPart->Locals->push_back(area);
    // A new area starts empty, so the offset left from an earlier routine must be reset before the
    // temporary is placed.
    FConcatOffset = 0;
  }
  temp->Owner = area;
  temp->MemberOffset = FConcatOffset;
  FConcatOffset += temp->Size;
  return temp;
}

// An array of chars holding `length` bytes.
void TPascalCompiler::ResizeCharArray(TSymbol* array, int32_t length) {
  // ArrayPart must already exist, as its bounds are set here. Size and upper bound have to change
  // together: 10 bytes give the range 0 to 9.
  array->SetTypeKind(K::_tkArray);
  array->StorageType = TStorageType::_stChar;
  array->Signedness = TSignedness::_sgUnsigned;
  array->ArrayPart->SetLow(0);
  array->ArrayPart->SetHigh(length - 1);
  array->Size = length;
}

}  // namespace vel
