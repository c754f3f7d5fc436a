// Element addresses whose byte index is a variable plus a constant.
#include <utility>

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

}  // namespace vel
