// What the optimiser's passes ask of their operands: temporaries, volatility, pointers, owners.
#pragma once

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/Mir.h"

namespace vel {

// Type kinds 1 to 8: the integer and real kinds.
constexpr bool IsNumericKind(TSymbolTypeKind kind) {
  return kind >= TSymbolTypeKind::_tkByte && kind <= TSymbolTypeKind::_tkDouble;
}

inline bool IsVolatileSymbol(const TSymbol* s) {
  return s && s->Qualifier == TTypeQualifier::_tqVolatile;
}

// Scope classes 4 and 5: the compiler's, the MIR machine's and the optimiser's temporaries and
// the results of calls. Views of members and objects reached through pointers are not.
inline bool IsTempSymbol(const TSymbol* s) {
  return s &&
         (s->ScopeClass == TScopeClass::_scpTemporary || s->ScopeClass == TScopeClass::_scpReturnValue) &&
         !s->Owner && !s->PointerBase;
}

inline bool IsBitTemp(const TSymbol* s) {
  return s && s->ScopeClass == TScopeClass::_scpBitVariable && !s->Owner && !s->PointerBase;
}

inline bool ThroughPointer(const TSymbol* s) {
  return s && s->PointerBase;
}

// An integral variable, neither volatile nor a view nor reached through a pointer: a view of
// some of its bytes may stand for them.
inline bool IsPlainVariable(const TSymbol* v) {
  return v && !IsTempSymbol(v) && !IsBitTemp(v) && v->ScopeClass != TScopeClass::_scpTemporary &&
         v->ScopeClass != TScopeClass::_scpReturnValue && !v->Owner && !ThroughPointer(v) &&
         v->MemberOffset == 0 && !IsVolatileSymbol(v) && v->Kind == TSymbolKind::_skVariable &&
         IsIntegralKind(v->TypeKind) && !v->ByReference;
}

inline bool IsAggregateSymbol(const TSymbol* s) {
  return s && IsAggregateKind(s->TypeKind);
}

inline bool IsFunctionSymbol(const TSymbol* s) {
  return s && (s->Kind == TSymbolKind::_skFunction || s->TypeKind == TSymbolTypeKind::_tkFunction);
}

// `owner` is reached from `s` by following Owner links.
inline bool HasOwner(const TSymbol* s, const TSymbol* owner) {
  if (!s || !owner) return false;
  int steps = 0;
  for (const TSymbol* o = s->Owner; o && steps < AliasWalkLimit; o = o->Owner, ++steps)
    if (o == owner) return true;
  return false;
}

inline TSymbol* AliasOf(const TSymbol* s) {
  return ResolveAliasTarget(const_cast<TSymbol*>(s));
}

// Writing `dest` may change `operand`: the same object, one inside the other, or two views of one.
inline bool Overlaps(const TSymbol* operand, const TSymbol* dest) {
  if (!operand || !dest) return false;
  if (operand == dest || HasOwner(operand, dest) || HasOwner(dest, operand)) return true;
  return (operand->Owner || dest->Owner) && AliasOf(operand) == AliasOf(dest);
}

inline bool SameAlias(const TSymbol* a, const TSymbol* b) {
  return a && b && (a == b || AliasOf(a) == AliasOf(b));
}

// The outermost union among the owners, or nullptr.
inline TSymbol* OutermostUnion(const TSymbol* s) {
  TSymbol* found = nullptr;
  int steps = 0;
  for (TSymbol* o = s ? s->Owner : nullptr; o && steps < AliasWalkLimit; o = o->Owner, ++steps)
    if (o->TypeKind == TSymbolTypeKind::_tkUnion) found = o;
  return found;
}

// A member of a temporary aggregate: its alias target is a temporary other than itself.
inline TSymbol* TempOwnerOf(const TSymbol* s) {
  if (!s || !s->Owner) return nullptr;
  TSymbol* target = AliasOf(s);
  return target != s && IsTempSymbol(target) ? target : nullptr;
}

inline bool IsOperation(const TinstMIR& i) {
  return i.Kind == TMirInstKind::_mkOperation;
}
inline bool IsCondGoto(const TinstMIR& i) {
  return i.Kind == TMirInstKind::_mkCondGoto;
}
inline bool IsOp(const TinstMIR& i, TMirOperator op) {
  return i.Kind == TMirInstKind::_mkOperation && i.Op == op;
}
inline bool IsCopy(const TinstMIR& i) {
  return IsOp(i, TMirOperator::_moCopy);
}
inline bool IsComparison(TMirOperator op) {
  return op >= TMirOperator::_moEq && op <= TMirOperator::_moLe;
}
inline bool IsShift(TMirOperator op) {
  return op == TMirOperator::_moShr || op == TMirOperator::_moShl;
}
// Operations the code generators hand to run-time routines (and so call code), by operator.
inline bool IsRuntimeOperator(TMirOperator op) {
  return op == TMirOperator::_moMul || op == TMirOperator::_moDiv || op == TMirOperator::_moMod ||
         op == TMirOperator::_moCast || op == TMirOperator::_moOp28;
}
// The instruction's Src2 is an operand.
inline bool ReadsSrc2(const TinstMIR& i) {
  return IsBinaryOperator(i.Op);
}

}  // namespace vel
