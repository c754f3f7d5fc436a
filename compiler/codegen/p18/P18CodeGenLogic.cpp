// PIC18 zero test of a byte: MOVF f,F keeps W; a constant goes through a cleared WREG.
#include "compiler/codegen/p18/P18CodeGen.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

void TP18CodeGen::GenTestZeroByte(TSymbol* symbol) {
  if (IsConstant(symbol)) {
    Emit(TMn::CLRF, MakeOperand(Reg(TP18Reg::WREG), 0));
    Emit(TMn::IORLW, MakeOperand(symbol, 0));
  } else {
    Emit(TMn::MOVF, MakeOperand(symbol, 0), F());
  }
}

}  // namespace vel
