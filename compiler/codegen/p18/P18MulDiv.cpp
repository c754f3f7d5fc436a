// PIC18 one-byte products: inline through the hardware multiplier.
#include "compiler/codegen/p18/P18CodeGen.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

void TP18CodeGen::GenMulByte(TinstMIR& instr) {
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* d = instr.Dest;
  const uint8_t mulwf = Opc(TP18Op::MULWF);
  if (IsConstant(a)) {
    Emit(TMn::MOVLW, MakeOperand(a, 0));
    EmitInstr1(mulwf, MakeOperand(b, 0));
  } else if (IsConstant(b)) {
    Emit(TMn::MOVLW, MakeOperand(b, 0));
    EmitInstr1(mulwf, MakeOperand(a, 0));
  } else {
    Emit(TMn::MOVF, MakeOperand(a, 0), W());
    EmitInstr1(mulwf, MakeOperand(b, 0));
  }
  Emit(TMn::MOVF, MakeOperand(Reg(TP18Reg::PRODL), 0), W());
  Emit(TMn::MOVWF, MakeOperand(d, 0));
  if (d->Size >= 2 && (instr.OwnResult || d->EffectiveSize >= 2)) {
    Emit(TMn::MOVF, MakeOperand(Reg(TP18Reg::PRODH), 0), W());
    Emit(TMn::MOVWF, MakeOperand(d, 1));
  }
}

}  // namespace vel
