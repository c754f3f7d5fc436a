// Bit tests with a variable bit number, and explicit type casts.
#include <algorithm>
#include <cmath>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "compiler/mir/MirMachine.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

bool IsLiteralPointer(const TSymbol* s) {
  return s->Kind == TSymbolKind::_skLiteralConstant && (s->TypeKind == K::_tkPointer || s->IsPointer);
}

}  // namespace

// Keeps the context push and pop in one place, so that BitTest can return early without leaving a
// context behind.
TSymbol* TPascalCompiler::CompileBitTest(TSymbol* variable, TSymbol* number) {
  PushExpressionContext(nullptr);
  TSymbol* result = BitTest(variable, number);
  PopExpressionContext();
  return result;
}

// Folds the test if both operands are known, tests a single bit directly if only the number is
// known, and otherwise builds a mask at run time. The unfolded cases end in a byte temporary
// holding 0 or 1.
TSymbol* TPascalCompiler::BitTest(TSymbol* variable, TSymbol* number) {
  const bool constantNumber = HasConstValue(number);
  if (HasConstValue(variable)) {
    if (constantNumber) {
      // Bit numbers run from 0 to 8 * Size - 1, so a one-byte constant allows 0 to 7. For the
      // value 5, bit 2 gives (5 >> 2) & 1 = 1 and bit 1 gives 0.
      if (number->Value >= 0 && number->Value < 8 * static_cast<int64_t>(variable->Size))
        return NewIntegerConstant((variable->Value >> number->Value) & 1);
      Error(5, CurrentPosition(), std::to_string(number->Value));
      return nullptr;
    }
    // With a variable bit number the result cannot be folded, so the constant is put in a
    // temporary that the mask code can work on.
    variable = CopyToTemporary(variable);
  }
  TSymbol* condition = nullptr;
  if (constantNumber) {
    // The bit symbol is built on the variable itself, so a by-reference value is first copied to a
    // temporary. The range check then uses the size of that copy.
    if (variable->ByReference) variable = CopyToTemporary(variable);
    if (number->Value < 0 || number->Value >= 8 * static_cast<int64_t>(variable->Size)) {
      Error(5, CurrentPosition(), std::to_string(number->Value));
      return nullptr;
    }
    condition = NewBitSymbol(variable, static_cast<int32_t>(number->Value));
  } else {
    TSymbol* mask = NewOwnedSymbol();
    mask->Assign(*NewIntegerConstant(1));
    // The 1 must be as wide as the variable before it is shifted: bit 10 of a word needs the mask
    // 0x0400, which a one-byte 1 could not hold.
    mask->SetTypeKind(variable->TypeKind);
    mask->Size = variable->Size;
    UpdateStorageType(*mask);
    TSymbol* shifted = nullptr;
    CompileShl(shifted, mask, number);
    TSymbol* masked = nullptr;
    CompileAnd(masked, variable, shifted);
    TSymbol* zero = NewIntegerConstant(0);
    CompileNotEqual(condition, masked, zero);
  }
  TSymbol* result = NewTempSymbol();
  result->StorageType = TStorageType::_stByte;
  result->Signedness = TSignedness::_sgUnsigned;
  ResolveSymbolType(result);
  // The result starts as 0, and the jump skips the store of 1 when the condition is false. The
  // outcome is thus exactly 0 or 1, even where the masked value was 0x0400.
  const int32_t label = FCodeGen->NewLabel();
  if (constantNumber) {
    FMir->EmitCopy(result, NewIntegerConstant(0));
    FMir->EmitCompareJump(condition, nullptr, TMirOperator::_moNot, label);
    FMir->EmitCopy(result, NewIntegerConstant(1));
  } else {
    AssignValue(result, NewIntegerConstant(0));
    FMir->EmitCompareJump(condition, nullptr, TMirOperator::_moNot, label);
    AssignValue(result, NewIntegerConstant(1));
  }
  FMir->EmitLabel(label);
  return result;
}

TSymbol* TPascalCompiler::ParseTypeCast() {
  const TToken& next = FParser->Tokens(2);
  // Only looks ahead. If the next token starts no type, null is returned with nothing consumed, so
  // the caller can still read the source as something else.
  if (next.LowerText != "^" && !FindBuiltinTypeQuietly(next.Text)) return nullptr;
  TSymbol* type = NewOwnedSymbol();
  // Cleared so that specifiers left from an earlier declaration do not become part of the cast's
  // type.
  FSpecifiers = TSpecifiers{};
  if (!ParseTypeDefinition(type, nullptr)) return nullptr;
  ResolveSymbolType(type);
  if (!IsNumericOrCharKind(type->TypeKind) && !IsAggregateKind(type->TypeKind) &&
      type->TypeKind != K::_tkPointer) {
    Error(78, CurrentPosition(), TypeKindName(type->TypeKind));
    return nullptr;
  }
  // Reported without returning: the specifier is dropped and parsing goes on, so the rest of the
  // cast is still consumed.
  if (type->MemorySpace != TMemorySpace::_msNone) {
    Error(78, CurrentPosition(), "memory specifier can not be changed");
    type->MemorySpace = TMemorySpace::_msNone;
  }
  TSymbol* cast = NewTempSymbol();
  cast->CopyTypeFrom(*type);
  cast->Members = type->Members;
  NextToken();
  if (Expect("(")) return nullptr;
  PushExpressionContext(cast);
  TSymbol* value = ParseRelation(cast);
  NextToken();
  TSymbol* result = nullptr;
  if (!Expect(")") && value) {
    // The program asks for the conversion: it is no suspicious or implicit one.
    const bool outer = FExplicitCast;
    FExplicitCast = true;
    result = TypeCastTo(cast, value);
    FExplicitCast = outer;
    // A cast yields a value, so it cannot stand on the left of an assignment, even where
    // PrepareCast made it a view of a variable.
    result->Assignable = false;
    FChosenPointers.insert(result);
  }
  PopExpressionContext();
  return result;
}

TSymbol* TPascalCompiler::FindBuiltinTypeQuietly(std::string_view name) {
  // Not finding a type is a normal answer for this probe, so the lookup is silenced and the
  // previous mode put back afterwards.
  const bool quiet = FQuietLookup;
  FQuietLookup = true;
  TSymbol* type = FindBuiltinType(name);
  FQuietLookup = quiet;
  return type;
}

TSymbol* TPascalCompiler::TypeCastTo(TSymbol* target, TSymbol* source) {
  // A false result from PrepareCast means the target is already complete, as a constant or a view,
  // and needs no code. True asks for a converting assignment.
  if (PrepareCast(target, source)) AssignValue(target, source);
  return target;
}

bool TPascalCompiler::PrepareCast(TSymbol* target, TSymbol* source) {
  ResolveSymbolType(source);
  ResolveSymbolType(target);
  const K tk = target->TypeKind;
  const K sk = source->TypeKind;
  const bool numericConstant = HasConstValue(source) && IsNumericOrCharKind(sk) && IsNumericOrCharKind(tk);
  // An object's address keeps its object only as the pointer's target: cast to another pointer
  // type it is copied at run time, outside constant sections.
  const bool objectAddress = IsAddressLiteral(source) && !FConstSection;
  if (numericConstant || (IsLiteralPointer(source) && tk == K::_tkPointer && !objectAddress)) {
    MakeCastConstant(target, source);
    return false;
  }
  // From here on the choice is between copying and overlaying. An overlay needs storage that is
  // directly named, at least as large as the target and of the same representation. So byte(w) of
  // a word variable is a view, while word(b) of a byte is copied, as a view would read past it;
  // mixing real and integer also needs a conversion.
  TSymbol* alias = ResolveAliasTarget(source);
  const bool aliasConstant =
      alias && (alias->Kind == TSymbolKind::_skConstant || alias->Kind == TSymbolKind::_skLiteralConstant) &&
      !IsAggregateKind(alias->TypeKind);
  const bool bothReal = source->IsRealType() && target->IsRealType();
  if (aliasConstant || source->ByReference || source->PointerBase || source->Size < target->Size ||
      (!bothReal && (!IsIntegralKind(sk) || !IsIntegralKind(tk))))
    return true;
  // The target takes over the source's owner, offset, names and memory space, so it denotes the
  // same storage under another type and no instruction is emitted.
  target->ScopeClass = TScopeClass::_scpNone;
  target->Owner = RootOwner(source);
  target->MemberOffset = source->MemberOffset;
  target->Name = source->Name;
  target->AsmName = source->AsmName;
  target->Kind = source->Kind;
  target->MemorySpace = source->MemorySpace;
  target->StorageClass = source->StorageClass;
  target->LibIndex = source->LibIndex;
  return false;
}

// The target becomes a literal constant holding the source's value in the target's type.
void TPascalCompiler::MakeCastConstant(TSymbol* target, TSymbol* source) {
  TSymbol* value = source;
  // Reals are cut toward zero: 3.9 becomes 3 and -3.9 becomes -3.
  if (source->IsRealType() && !target->IsRealType()) {
    // Kept inside int64 so that a huge real still reaches the literal maker's range check.
    const double truncated = std::clamp(std::trunc(GetRealConstantValue(source)), -9.2e18, 9.2e18);
    value = NewIntegerConstant(static_cast<int64_t>(truncated));
  } else if (!source->IsRealType() && target->IsRealType()) {
    value = NewRealConstant(static_cast<long double>(source->Value));
  }
  target->SetKind(TSymbolKind::_skLiteralConstant);
  target->ScopeClass = TScopeClass::_scpNone;
  target->Name = value->Name;
  target->AsmName = value->AsmName;
  if (IsLiteralPointer(source)) {
    target->Owner = source->Owner;
    // Like the address itself, the cast points at the object, now seen as the cast's target type.
    TSymbol* addressed = source->TypeLink;
    const TSymbol* definition = FindTypeDefinition(target);
    // Without a known target type, or for the address of a function, the pointer keeps its owner
    // but is not given a retyped object.
    if (addressed && definition && !IsFunctionTyped(addressed)) {
      target->TypeLink = CastAddressTarget(addressed, definition->TypeLink);
      target->IsPointer = true;
    }
  }
  int64_t v = value->Value;
  const int32_t size = target->Size;
  // Cuts the value to the target's width and, for a signed type, extends the sign bit. 300 cast to
  // an unsigned byte gives 44; 200 cast to a signed byte is 0xC8, whose bit 7 is set, and gives
  // -56. Eight-byte targets are left out because shifting a 64-bit value by 64 is undefined.
  if (size > 0 && size < 8) {
    const int bits = size * 8;
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    uint64_t low = static_cast<uint64_t>(v) & mask;
    if (IsSignedType(target) && ((low >> (bits - 1)) & 1)) low |= ~mask;
    v = static_cast<int64_t>(low);
  }
  target->Value = v;
}

// The object an address names, seen as `type`: placed where the object is.
TSymbol* TPascalCompiler::CastAddressTarget(TSymbol* addressed, TSymbol* type) {
  // A new symbol is made so that the object keeps its own type for all other uses. Without a type
  // the view carries only the object's place and names.
  TSymbol* view = NewOwnedSymbol();
  if (type) {
    view->CopyTypeFrom(*type);
    view->Members = type->Members;
  }
  // Set after the type has been copied, so that kind, scope and placement come from the object and
  // not from the cast's type.
  view->SetKind(addressed->Kind);
  view->ScopeClass = addressed->ScopeClass;
  view->StorageClass = addressed->StorageClass;
  view->MemorySpace = addressed->MemorySpace;
  view->Placement = addressed->Placement;
  view->Owner = addressed;
  view->MemberOffset = addressed->MemberOffset;
  view->Name = addressed->Name;
  view->AsmName = addressed->AsmName;
  return view;
}

}  // namespace vel
