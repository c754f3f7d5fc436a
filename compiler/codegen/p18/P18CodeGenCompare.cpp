// PIC18 comparison results: booleans stored into byte 0 only, the carry test inverted, and a
// bit negated in place with BTG.
#include "compiler/codegen/p18/P18CodeGen.h"
#include "compiler/frontend/symbols/Symbol.h"

namespace vel {

void TP18CodeGen::EmitCarrySetResult(TinstMIR& instr) {
  if (instr.Kind != TMirInstKind::_mkOperation) {
    TVirtualCodeGen::EmitCarrySetResult(instr);
    return;
  }
  Emit(TMn::MOVLW, Literal(0));
  Emit(TMn::BTFSC, MakeOperand(Reg(TP18Reg::STATUS), 0), MakeOperand(Reg(TP18Reg::C), 0));
  Emit(TMn::MOVLW, Literal(255));
}

void TP18CodeGen::StoreResultW(TSymbol* dest) {
  if (dest) Emit(TMn::MOVWF, MakeOperand(dest, 0));
}

void TP18CodeGen::StoreBitNot(TinstMIR& instr) {
  if (SameLocation(instr.Dest, instr.Src1))
    EmitInstr2(Opc(TP18Op::BTG), MakeOperand(instr.Dest, 0), BitPosOperand(instr.Dest));
  else
    TVirtualCodeGen::StoreBitNot(instr);
}

}  // namespace vel
