#include "compiler/codegen/p16/P16CodeGen.h"

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"

namespace vel {

TP16CodeGen::TP16CodeGen() {
  FIndirectRegName = "INDF";
}

void TP16CodeGen::LookupRegisters() {
  FindSymbols(P16CodeGenRegisterNames, FRegs);
  // R15 is reserved in an in-circuit-debugger build.
  if (FMcu && FMcu->GetIcdBuild()) FRegs[static_cast<size_t>(TP16Reg::R15)] = nullptr;
  for (size_t i = 0; i < FWorkRegs.size(); ++i) FWorkRegs[i] = FRegs[static_cast<size_t>(TP16Reg::R0) + i];
}

void TP16CodeGen::EmitGotoLabel(int32_t label) {
  EmitInstr1(Opc(TP16Op::GOTO), LabelOperand(label));
}

void TP16CodeGen::EmitGotoSelf() {
  EmitInstr1(Opc(TP16Op::GOTO), TOperandDesc{.Kind = TOperandKind::_okRelative});
}

void TP16CodeGen::EmitReturnInstr() {
  EmitInstr0(Opc(TP16Op::RETURN));
}

}  // namespace vel
