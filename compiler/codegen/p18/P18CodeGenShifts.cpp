// PIC18 shift steps: RLCF with the low bit cleared at once, and BZ as the loop's exit.
#include "compiler/codegen/p18/P18CodeGen.h"

namespace vel {

void TP18CodeGen::EmitShiftStep(TSymbol* dest, int32_t width, int32_t bytes, TShiftKind kind, bool inLoop) {
  if (kind != TShiftKind::Left || (width == 1 && bytes == 2 && !inLoop)) {
    TVirtualCodeGen::EmitShiftStep(dest, width, bytes, kind, inLoop);
    return;
  }
  Emit(TMn::RLF, MakeOperand(dest, 0), F());
  Emit(TMn::BCF, MakeOperand(dest, 0), Literal(0));
  for (int32_t k = 1; k < bytes; ++k) Emit(TMn::RLF, MakeOperand(dest, k), F());
}

void TP18CodeGen::EmitJumpIfZero(int32_t label) {
  EmitInstr1(Opc(TP18Op::BZ), LabelOperand(label));
}

}  // namespace vel
