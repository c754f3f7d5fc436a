#include "compiler/codegen/p16enh/P16EnhCodeGen.h"

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"

namespace vel {

TP16EnhCodeGen::TP16EnhCodeGen() {
  FIndirectRegName = "INDF";
}

void TP16EnhCodeGen::LookupRegisters() {
  FindSymbols(P16EnhCodeGenRegisterNames, FRegs);
  for (size_t i = 0; i < FWorkRegs.size(); ++i) FWorkRegs[i] = FRegs[static_cast<size_t>(TP16EnhReg::R0) + i];
}

void TP16EnhCodeGen::EmitGotoLabel(int32_t label) {
  EmitInstr1(Opc(TP16EnhOp::GOTO), LabelOperand(label));
}

void TP16EnhCodeGen::EmitGotoSelf() {
  EmitInstr1(Opc(TP16EnhOp::GOTO), TOperandDesc{.Kind = TOperandKind::_okRelative});
}

void TP16EnhCodeGen::EmitReturnInstr() {
  EmitInstr0(Opc(TP16EnhOp::RETURN));
}

}  // namespace vel
