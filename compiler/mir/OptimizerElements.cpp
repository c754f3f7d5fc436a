// Element addresses: a byte index that is a variable plus a constant, and an address built
// right before its use.
#include <utility>
#include <vector>

#include "compiler/frontend/mcu/RamPlacement.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/OptimizerPIC.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

bool IsAddressConstant(const TSymbol* s) {
  return s && s->Kind == TSymbolKind::_skLiteralConstant && s->IsPointer && s->TypeLink;
}

// An unsigned byte that is not a constant, read in place.
bool IsPlainByte(const TSymbol* s) {
  return s && s->Size == 1 && !IsConstant(s) && !IsSignedType(s) && !ThroughPointer(s) &&
         !IsBitKind(s->TypeKind);
}

}  // namespace

// p := #A + t right after t := x + c, with A one the linker keeps in one 256-byte block: the code
// generators add a byte index to such a base without carry, so #(A + c) + x is the same address
// whatever x is, as long as A + c lies inside A.
bool ToptimizerPIC::FoldIndexOffset(TTempRecord& record) {
  TSymbol* t = record.Sym;
  const int32_t defIndex = record.DU.DefIndex;
  if (!IsPlainByte(t) || record.MultiDef() || record.DU.Uses.size() != 1 ||
      record.DU.Positions[0] != defIndex + 1)
    return false;
  TinstMIR& def = At(defIndex);
  TinstMIR& user = *record.DU.Uses[0];
  // A data pointer is one byte on PIC16, whose byte add wraps as the index's does; two elsewhere.
  const int32_t pointerSize = Family() == 0 ? 1 : 2;
  if (!IsOp(def, TMirOperator::_moAdd) || def.Dest != t || !IsOp(user, TMirOperator::_moAdd) || !user.Dest ||
      user.Dest->Size != pointerSize || ThroughPointer(user.Dest))
    return false;
  TSymbol* x = def.Src1;
  TSymbol* c = def.Src2;
  if (IsConstant(x)) std::swap(x, c);
  if (!IsPlainByte(x) || !HasConstValue(c) || c->Value <= 0 || c->Value > 255) return false;
  TSymbol* base = user.Src1 == t ? user.Src2 : user.Src1;
  if ((user.Src1 == t) == (user.Src2 == t) || !IsAddressConstant(base)) return false;
  const TSymbol* element = base->TypeLink;
  const TSymbol* object = element->Owner;
  if (!object || object->Owner || element->MemberOffset + c->Value >= object->Size ||
      !KeptInOneAddressBlock(static_cast<TPicFamily>(Family()), *object))
    return false;
  TSymbol* shifted = NewTemp();
  shifted->Assign(*element);
  shifted->MemberOffset = element->MemberOffset + static_cast<int32_t>(c->Value);
  TSymbol* address = NewTemp();
  address->Assign(*base);
  address->TypeLink = shifted;
  user.Src1 = address;
  user.Src2 = x;
  DeleteIndexes.push_back(defIndex);
  return true;
}

void ToptimizerPIC::FoldIndexOffsets(TOptimRoutine& routine) {
  BuildDefUse(routine);
  for (const auto& record : FTemps.Records)
    if (record->Sym->ScopeClass == TScopeClass::_scpTemporary) FoldIndexOffset(*record);
  DeleteNoted();
  Refresh(routine);
}

// An address read or stored through once, built before reads through other pointers: on the
// PIC16 families each of those reads takes the pointer register, so the address would wait in a
// working register and be copied into it. Nothing between may write what the address is built
// from, store through a pointer, call code or leave the block.
bool ToptimizerPIC::SinksToItsUse(const TTempRecord& record) const {
  const TSymbol* t = record.Sym;
  if (t->ScopeClass != TScopeClass::_scpTemporary || record.MultiDef() || record.DU.Uses.size() != 1)
    return false;
  const int32_t from = record.DU.DefIndex;
  const int32_t to = record.DU.Positions[0];
  const TinstMIR& def = At(from);
  const TinstMIR& user = *record.DU.Uses[0];
  const bool read = IsOp(user, TMirOperator::_moDeref) && user.Src1 == t;
  const bool store = IsOperation(user) && ThroughPointer(user.Dest) && user.Dest->PointerBase == t &&
                     user.Src1 != t && user.Src2 != t;
  if (to <= from + 1 || !IsOp(def, TMirOperator::_moAdd) || def.Dest != t || !(read || store)) return false;
  for (const TSymbol* s : {def.Src1, def.Src2})
    if (!s || IsVolatileSymbol(s) || ThroughPointer(s)) return false;
  bool passesRead = false;
  for (int32_t k = from + 1; k < to; ++k) {
    const TinstMIR& x = At(k);
    // Only temporaries are written between: no variable, member or alias the address is built
    // from can change.
    if (!IsOperation(x) || CallsCode(x) || !IsTempSymbol(x.Dest)) return false;
    for (const TSymbol* s : {def.Src1, def.Src2})
      if (SameAlias(x.Dest, s)) return false;
    passesRead = passesRead || IsOp(x, TMirOperator::_moDeref);
  }
  return passesRead;
}

void ToptimizerPIC::SinkElementAddresses(TOptimRoutine& routine) {
  if (Family() == 2) return;  // PIC18 keeps a second address in FSR2
  BuildDefUse(routine);
  std::vector<int32_t> sunkBefore(static_cast<std::size_t>(CodeCount()), -1);  // by use: its address
  std::vector<bool> sunk(static_cast<std::size_t>(CodeCount()), false);
  bool any = false;
  for (const auto& record : FTemps.Records)
    if (SinksToItsUse(*record) && sunkBefore[static_cast<std::size_t>(record->DU.Positions[0])] < 0) {
      sunkBefore[static_cast<std::size_t>(record->DU.Positions[0])] = record->DU.DefIndex;
      sunk[static_cast<std::size_t>(record->DU.DefIndex)] = true;
      any = true;
    }
  if (!any) return;
  // One pass: each moved definition goes in right before its use.
  TMirList order;
  order.reserve(static_cast<std::size_t>(routine.EndIndex - routine.BeginIndex + 1));
  for (int32_t i = routine.BeginIndex; i <= routine.EndIndex; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (sunk[at]) continue;
    if (sunkBefore[at] >= 0) order.push_back(std::move((*Code)[static_cast<std::size_t>(sunkBefore[at])]));
    order.push_back(std::move((*Code)[at]));
  }
  std::move(order.begin(), order.end(), Code->begin() + routine.BeginIndex);
  Refresh(routine);
}

}  // namespace vel
