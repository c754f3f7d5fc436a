#include "compiler/codegen/p18/P18CodeGen.h"

#include "compiler/frontend/library/LabelList.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"

namespace vel {

TP18CodeGen::TP18CodeGen() {
  FIndirectRegName = "POSTINC0";
}

void TP18CodeGen::ResetUnit() {
  TVirtualCodeGen::ResetUnit();
  if (FLabels) FLabels->Clear();
}

void TP18CodeGen::LookupRegisters() {
  FindSymbols(P18CodeGenRegisterNames, FRegs);
}

void TP18CodeGen::EmitGotoLabel(int32_t label) {
  EmitInstr1(Opc(TP18Op::GOTO), LabelOperand(label));
}

void TP18CodeGen::EmitGotoSelf() {
  EmitInstr1(Opc(TP18Op::GOTO), TOperandDesc{.Kind = TOperandKind::_okRelative});
}

// RETURN 0: no fast return.
void TP18CodeGen::EmitReturnInstr() {
  EmitInstr1(Opc(TP18Op::RETURN), TOperandDesc{.Kind = TOperandKind::_okLiteral});
}

bool TP18CodeGen::SkipUnitReference(const TSymbol* symbol) const {
  return symbol->Kind == TSymbolKind::_skFunction && symbol->Address >= 0 && symbol->Address <= 65535;
}

}  // namespace vel
