// Whole-byte left shifts and products of a widened value: the shift or product reads the narrow
// value itself, so the bytes that the widening copy would clear are not built; a product of a
// narrow factor calls the routine of its width; a shifted value added or combined into a variable
// goes into the variable's upper bytes alone.
#include "compiler/mir/OptimizerPIC.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

bool IsUnsignedValue(const TSymbol* s) {
  return s->TypeKind == K::_tkByte || s->TypeKind == K::_tkChar || s->TypeKind == K::_tkWord;
}

// t := b; d := t shl 8n, with b unsigned and narrower than t, and t read nowhere else.
bool NarrowsShift(const TinstMIR& copy, const TinstMIR& shift) {
  const TSymbol* t = copy.Dest;
  const TSymbol* b = copy.Src1;
  if (!IsCopy(copy) || !IsOp(shift, TMirOperator::_moShl) || shift.Src1 != t || !IsTempSymbol(t) || !b ||
      copy.Src1Type || shift.Src1Type || HasConstValue(b) || ThroughPointer(b) || IsVolatileSymbol(b) ||
      IsVolatileSymbol(t) || !IsUnsignedValue(b) || b->Size <= 0 || b->Size >= t->Size ||
      !HasConstValue(shift.Src2))
    return false;
  const int64_t count = shift.Src2->Value;
  return count >= 8 && count < 8 * int64_t{t->Size} && count % 8 == 0;
}

// t := b, b unsigned and narrower than t, read once later by d := t * y (or y * t) of t's width:
// the product takes b as the compiler's own mixed products do.
bool NarrowsProduct(const TinstMIR& copy, const TinstMIR& product) {
  const TSymbol* t = copy.Dest;
  const TSymbol* b = copy.Src1;
  if (!IsCopy(copy) || !IsOp(product, TMirOperator::_moMul) || !IsTempSymbol(t) || !b || copy.Src1Type ||
      HasConstValue(b) || ThroughPointer(b) || IsVolatileSymbol(b) || IsVolatileSymbol(t) ||
      !IsUnsignedValue(b) || !(IsUnsignedValue(t) || t->TypeKind == K::_tkDword) || b->Size <= 0 ||
      b->Size >= t->Size || product.Src1 == product.Src2)
    return false;
  const bool first = product.Src1 == t;
  if (!first && product.Src2 != t) return false;
  const TSymbol* readAs = first ? product.Src1Type : product.Src2Type;
  return !readAs && product.Dest && product.Dest->Size == t->Size;
}

// d := x shl 8n, x unsigned, whose bytes all land in d.
int32_t WholeByteShift(const TinstMIR& shift, const TSymbol* count) {
  const TSymbol* t = shift.Dest;
  const TSymbol* x = shift.Src1;
  if (!IsOp(shift, TMirOperator::_moShl) || !IsTempSymbol(t) || IsVolatileSymbol(t) || !x || shift.Src1Type ||
      HasConstValue(x) || ThroughPointer(x) || IsVolatileSymbol(x) || !IsUnsignedValue(x) || !count ||
      !HasConstValue(count) || count->Value % 8 != 0 || count->Value <= 0)
    return 0;
  const auto bytes = static_cast<int32_t>(count->Value / 8);
  return bytes + x->Size <= t->Size ? bytes : 0;
}

// v := v op t (or t op v for a commutative op), v a plain variable of t's size whose bytes from
// the shift's on make a byte or a word.
bool TakesShifted(const TinstMIR& user, const TSymbol* t, int32_t bytes) {
  const TSymbol* v = user.Dest;
  if (!IsOperation(user) || !v || user.Src1Type || user.Src2Type || v->Size != t->Size) return false;
  const TMirOperator op = user.Op;
  const bool commutative = op == TMirOperator::_moAdd || op == TMirOperator::_moXor || op == TMirOperator::_moOr;
  if (!commutative && op != TMirOperator::_moSub) return false;
  const bool vFirst = user.Src1 == v && user.Src2 == t;
  if (!vFirst && !(commutative && user.Src1 == t && user.Src2 == v)) return false;
  if (IsTempSymbol(v) || IsBitTemp(v) || v->ScopeClass == TScopeClass::_scpTemporary ||
      v->ScopeClass == TScopeClass::_scpReturnValue || v->Owner || ThroughPointer(v) || v->MemberOffset != 0 ||
      IsVolatileSymbol(v) || v->Kind != TSymbolKind::_skVariable || !IsIntegralKind(v->TypeKind) ||
      v->ByReference)
    return false;
  const int32_t upper = v->Size - bytes;
  return upper == 1 || upper == 2;
}

}  // namespace

// `t := x shl 8n; v := v op t`: v's upper bytes take x (the low bytes keep theirs: the shifted
// value has zeros there), through a view of v at byte n; the count loaded for the shift goes too.
void ToptimizerPIC::FoldShiftedOperands(TOptimRoutine& routine) {
  for (int32_t i = routine.BeginIndex + 1; i + 1 < routine.EndIndex; ++i) {
    TinstMIR& shift = At(i);
    TinstMIR& user = At(i + 1);
    if (!IsOp(shift, TMirOperator::_moShl)) continue;
    // The count is a constant or a temporary the instruction before loads it into.
    TSymbol* count = shift.Src2;
    int32_t countLoad = -1;
    if (count && !HasConstValue(count) && IsTempSymbol(count) && i - 1 > routine.BeginIndex &&
        IsCopy(At(i - 1)) && At(i - 1).Dest == count && HasConstValue(At(i - 1).Src1) && !At(i - 1).Src1Type) {
      countLoad = i - 1;
      count = At(i - 1).Src1;
    }
    const int32_t bytes = WholeByteShift(shift, count);
    if (bytes == 0 || !TakesShifted(user, shift.Dest, bytes)) continue;
    bool readElsewhere = false;
    for (int32_t k = routine.BeginIndex; k <= routine.EndIndex && !readElsewhere; ++k) {
      const TinstMIR& x = At(k);
      readElsewhere = (k != i + 1 && k != i && UsesSymbol(x, shift.Dest)) ||
                      (x.Dest && x.Dest->PointerBase == shift.Dest) ||
                      (countLoad >= 0 && k != i && k != countLoad && UsesSymbol(x, shift.Src2));
    }
    if (readElsewhere) continue;
    TSymbol* v = user.Dest;
    TSymbol* view = NewTemp();
    view->Assign(*v);
    view->Owner = v;
    view->MemberOffset = bytes;
    view->SetTypeKind(v->Size - bytes == 1 ? TSymbolTypeKind::_tkByte : TSymbolTypeKind::_tkWord);
    view->Size = v->Size - bytes;
    UpdateStorageType(*view);
    user.Dest = view;
    user.Src1 = view;
    user.Src2 = shift.Src1;
    user.Midx = TypeKindIndex(view->TypeKind);
    user.OwnResult = true;
    DeleteIndexes.push_back(i);
    if (countLoad >= 0) DeleteIndexes.push_back(countLoad);
    ++i;
  }
  DeleteNoted();
  Refresh(routine);
}

void ToptimizerPIC::NarrowProductSources(TOptimRoutine& routine) {
  BuildDefUse(routine);
  for (const auto& record : FTemps.Records) {
    if (record->MultiDef() || record->DU.Uses.size() != 1) continue;
    const int32_t from = record->DU.DefIndex;
    const int32_t to = record->DU.Positions[0];
    if (to <= from || !IsOperation(At(from)) || At(from).Dest != record->Sym) continue;
    const TinstMIR& copy = At(from);
    TinstMIR& product = *record->DU.Uses[0];
    if (!NarrowsProduct(copy, product)) continue;
    // Only temporaries other than b are written between, and nothing there calls code.
    bool kept = true;
    for (int32_t k = from + 1; k < to && kept; ++k) {
      const TinstMIR& x = At(k);
      kept = x.Kind == TMirInstKind::_mkBoundary ||
             (IsOperation(x) && !CallsCode(x) && IsTempSymbol(x.Dest) && !SameAlias(x.Dest, copy.Src1));
    }
    for (int32_t k = routine.BeginIndex; k <= routine.EndIndex && kept; ++k) {
      const TinstMIR& x = At(k);
      kept =
          k == to || k == from || !(UsesSymbol(x, copy.Dest) || (x.Dest && x.Dest->PointerBase == copy.Dest));
    }
    if (!kept) continue;
    (product.Src1 == copy.Dest ? product.Src1 : product.Src2) = copy.Src1;
    DeleteIndexes.push_back(from);
  }
  DeleteNoted();
  Refresh(routine);
}

void ToptimizerPIC::NarrowShiftSources(TOptimRoutine& routine) {
  for (int32_t i = routine.BeginIndex; i < routine.EndIndex && i + 1 < CodeCount(); ++i) {
    TinstMIR& copy = At(i);
    TinstMIR& shift = At(i + 1);
    if (!NarrowsShift(copy, shift)) continue;
    bool readElsewhere = false;
    for (int32_t k = routine.BeginIndex; k <= routine.EndIndex && !readElsewhere; ++k) {
      const TinstMIR& x = At(k);
      readElsewhere =
          k != i + 1 && (UsesSymbol(x, copy.Dest) || (x.Dest && x.Dest->PointerBase == copy.Dest));
    }
    if (readElsewhere) continue;
    shift.Src1 = copy.Src1;
    DeleteIndexes.push_back(i);
  }
  DeleteNoted();
  Refresh(routine);
}

}  // namespace vel
