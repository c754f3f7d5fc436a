// Whole-byte left shifts and products of a widened value: the shift or product reads the narrow
// value itself, so the bytes that the widening copy would clear are not built; a product of a
// narrow factor calls the routine of its width.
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

}  // namespace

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
