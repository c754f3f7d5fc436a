// Whole-byte left shifts of a widened value: the shift reads the narrow value itself, so the
// bytes that the widening copy would clear are not built before the shift moves them.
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

}  // namespace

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
