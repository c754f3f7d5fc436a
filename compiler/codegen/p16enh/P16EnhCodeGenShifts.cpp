// Enhanced PIC16 shift steps: LSLF, LSRF and ASRF shift a zero or the sign in, RLF and RRF carry
// the bit on through the other bytes.
#include "compiler/codegen/p16enh/P16EnhCodeGen.h"

namespace vel {

void TP16EnhCodeGen::EmitShiftStep(TSymbol* dest, int32_t, int32_t bytes, TShiftKind kind, bool) {
  if (kind == TShiftKind::Left) {
    EmitInstr2(Opc(TP16EnhOp::LSLF), MakeOperand(dest, 0), F());
    for (int32_t k = 1; k < bytes; ++k) Emit(TMn::RLF, MakeOperand(dest, k), F());
    return;
  }
  const TP16EnhOp first = kind == TShiftKind::ArithmeticRight ? TP16EnhOp::ASRF : TP16EnhOp::LSRF;
  EmitInstr2(Opc(first), MakeOperand(dest, bytes - 1), F());
  for (int32_t k = bytes - 2; k >= 0; --k) Emit(TMn::RRF, MakeOperand(dest, k), F());
}

}  // namespace vel
