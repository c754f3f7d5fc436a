// PIC16 dereferences: data memory through FSR and INDF, program memory through "____DoICP".
#include "compiler/codegen/p16/P16CodeGen.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

void TP16CodeGen::DerefRam(const TinstMIR& instr, TSymbol* dest) {
  ReachThrough(instr.PtrSym, instr.Src1, 0);
  CopyAs(instr, dest, instr.PtrSym);
}

// Byte by byte: "____DoICP" returns in W the program-memory byte at "__DoICPAddr", which is
// stepped as a 16-bit address between the bytes.
void TP16CodeGen::DerefRom(const TinstMIR& instr, TSymbol* dest) {
  TSymbol* pointer = instr.Src1;
  TSymbol* address = Reg(TP16Reg::DoICPAddr);
  if (!SameLocation(pointer, address))
    for (int32_t k = 0; k < 2; ++k) CopySourceByte(address, pointer, k);
  TSymbol* read = FRegs[static_cast<size_t>(TP16Reg::DoICP)];
  const std::string readName = read ? read->AsmName : std::string(RuntimeName(TRuntime::ReadProgram));
  const int32_t size = instr.PtrSym && instr.PtrSym->Size < dest->Size ? instr.PtrSym->Size : dest->Size;
  for (int32_t k = 0; k < (size < 4 ? size : 4) || k == 0; ++k) {
    if (k > 0) {
      Emit(TMn::INCF, MakeOperand(address, 0), F());
      Emit(TMn::BTFSC, MakeOperand(Status(), 0), MakeOperand(ZeroBit(), 0));
      Emit(TMn::INCF, MakeOperand(address, 1), F());
    }
    CallByName(readName);
    StoreW(dest, k);
  }
  if (FCurRoutine && FCurRoutine->FuncPart) FCurRoutine->FuncPart->UsesTablePointer = true;
}

}  // namespace vel
