// PIC16 program-memory reads: the address a read takes is built in "__DoICPAddr" itself, the
// register the read routine jumps through, instead of in a working register copied there.
#include "compiler/mir/OptimizerPIC.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

// Reading s may go through "__DoICPAddr": an object in program memory (a constant, or anything
// reached through a pointer to one) or a block that a copy routine moves.
bool MayReadProgramMemory(TSymbol* s) {
  if (!s || s->Kind == TSymbolKind::_skLiteralConstant) return false;
  if (s->PointerBase) return PointsToConst(s->PointerBase) || MayReadProgramMemory(s->PointerBase);
  return s->Kind == TSymbolKind::_skConstant || s->MemorySpace == TMemorySpace::_msCode ||
         IsAggregateSymbol(s) || s->Size > 4;
}

}  // namespace

// t := address; ...; v := *t, t read nowhere else: t lives in "__DoICPAddr" when nothing from
// t's definition up to the read calls code, reads program memory or leaves the straight line.
void ToptimizerPIC::PlaceForTableRead(TTempRecord& record) {
  TSymbol* t = record.Sym;
  const TinstMIR& user = *record.DU.Uses[0];
  const int32_t defIndex = record.DU.DefIndex;
  const int32_t useIndex = record.DU.Positions[0];
  if (!IsOp(user, TMirOperator::_moDeref) || user.Src1 != t || t->Size != 2 ||
      IsOp(At(defIndex), TMirOperator::_moDeref) || CallsCode(At(defIndex)))
    return;
  TSymbol* address = FindSymbol ? FindSymbol("__DoICPAddr") : nullptr;
  if (!address || address->Size != 2 || address->LibIndex >= 0 || address->Address >= 0) return;
  for (int32_t k = defIndex; k < useIndex; ++k) {
    const TinstMIR& x = At(k);
    if (!IsOperation(x) || CallsCode(x) || (k > defIndex && IsOp(x, TMirOperator::_moDeref))) return;
    for (TSymbol* s : {x.Dest, x.Src1, x.Src2})
      if (MayReadProgramMemory(s) || s == address) return;
  }
  t->ScopeClass = TScopeClass::_scpGlobal;
  t->Name = address->Name;
  t->AsmName = address->AsmName;
  t->MemorySpace = address->MemorySpace;
  t->Address = -1;
  t->LibIndex = address->LibIndex;
}

}  // namespace vel
