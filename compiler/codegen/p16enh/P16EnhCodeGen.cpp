/*
 * Supplies the enhanced PIC16 instruction sequences behind the shared code generator: jumps,
 * calls, interrupt entry and exit, access through the FSR pairs, and block copies. LookupRegisters
 * has to run first, because the other methods take their registers from the tables it fills,
 * through Reg. Indirect access goes by slot: slot 0 means FSR0 and INDF0, and another slot means
 * FSR1 and INDF1. Addresses travel through W one byte at a time, low byte first.
 */
#include "compiler/codegen/p16enh/P16EnhCodeGen.h"

#include <string>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

namespace {

constexpr TFamilyTraits P16EnhTraits{
    .Family = TPicFamily::PIC16_Enh,
    .Mnemonics = &P16EnhMnemonics,
    .FixedAddressEnd = 0x7FFFFFFF,
    .ProgramMemoryFlag = 0x8000,  // FSR0 and FSR1 reach program memory from 0x8000 on
    .BitNumberKind = TOperandKind::_okAbsolute,
    .IndirectSlot = {0, 0, 1},
    .PostIncrement = false,
    .StageAreaEnd = 16,
    .SwapAreaEnd = 16,
    .FreeRegisters = 16,
};

}  // namespace

TP16EnhCodeGen::TP16EnhCodeGen() : TVirtualCodeGen(P16EnhTraits) {
  FIndirectRegName = "INDF";
}

TSymbol* TP16EnhCodeGen::Reg(TP16EnhReg reg) {
  const auto i = static_cast<size_t>(reg);
  return Need(FRegs[i], P16EnhCodeGenRegisterNames[i], reg == TP16EnhReg::DoIFC);
}

void TP16EnhCodeGen::LookupRegisters() {
  FindSymbols(P16EnhCodeGenRegisterNames, FRegs);
  // Relies on R0 to R15 being consecutive in TP16EnhReg and in the name table, so that index i is
  // register Ri.
  for (size_t i = 0; i < FWorkRegs.size(); ++i) FWorkRegs[i] = FRegs[static_cast<size_t>(TP16EnhReg::R0) + i];
  FStatus = FRegs[static_cast<size_t>(TP16EnhReg::STATUS)];
  FZ = FRegs[static_cast<size_t>(TP16EnhReg::Z)];
  FC = FRegs[static_cast<size_t>(TP16EnhReg::C)];
}

void TP16EnhCodeGen::EmitGotoLabel(int32_t label) {
  Emit(TMn::GOTO, LabelOperand(label));
}

void TP16EnhCodeGen::EmitGotoSelf() {
  Emit(TMn::GOTO, TOperandDesc{.Kind = TOperandKind::_okRelative});
}

void TP16EnhCodeGen::EmitReturnInstr() {
  Emit(TMn::RETURN);
}

void TP16EnhCodeGen::EmitCallInstr(const TOperandDesc& target) {
  Emit(TMn::CALL, target);
}

// The core saves and restores the context itself: only the label that returns jump to.
void TP16EnhCodeGen::SaveInterruptContext(TSymbol*) {
  FRestoreLabel = NewLabel();
}

void TP16EnhCodeGen::RestoreInterruptContext(TSymbol*) {
  PlaceLabel(FRestoreLabel);
  Emit(TMn::RETFIE);
}

void TP16EnhCodeGen::GenIndirectCall(TSymbol* pointer) {
  TSymbol* r0 = Reg(TP16EnhReg::R0);
  // The target address travels in R0 (low) and R1 (high); a pointer that already sits at R0 needs
  // no copy.
  if (!SameLocation(pointer, r0))
    for (int32_t k = 0; k < 2; ++k) {
      EmitFileOrLiteral(TMn::MOVF, MakeOperand(pointer, k), IsConstant(pointer), W());
      Emit(TMn::MOVWF, MakeOperand(k == 0 ? r0 : Reg(TP16EnhReg::R1), 0));
    }
  CallRuntime(TRuntime::IndirectCall);
}

TSymbol* TP16EnhCodeGen::PointerRegister(int32_t slot) {
  return Reg(slot == 0 ? TP16EnhReg::FSR0L : TP16EnhReg::FSR1L);
}

TSymbol* TP16EnhCodeGen::IndirectRegister(int32_t slot) {
  return Reg(slot == 0 ? TP16EnhReg::INDF0 : TP16EnhReg::INDF1);
}

void TP16EnhCodeGen::LoadPointer(int32_t slot, TSymbol* pointer) {
  const bool constant = IsConstant(pointer);
  EmitFileOrLiteral(TMn::MOVF, MakeOperand(pointer, 0), constant, W());
  Emit(TMn::MOVWF, MakeOperand(PointerRegister(slot), 0));
  TSymbol* high = Reg(slot == 0 ? TP16EnhReg::FSR0H : TP16EnhReg::FSR1H);
  // A one-byte variable has no high byte to load, so the high half is cleared; otherwise FSR would
  // keep the page of its previous use. A constant supplies both bytes whatever its Size.
  if (pointer->Size < 2 && !constant) {
    Emit(TMn::CLRF, MakeOperand(high, 0));
    return;
  }
  EmitFileOrLiteral(TMn::MOVF, MakeOperand(pointer, 1), constant, W());
  Emit(TMn::MOVWF, MakeOperand(high, 0));
}

// ADDFSR takes a step from -32 to 31.
void TP16EnhCodeGen::StepIndirect(int32_t slot, int32_t delta) {
  // Larger steps are split: 70 becomes 31, 31 and 8, and -40 becomes -32 and -8. Zero emits
  // nothing.
  while (delta != 0) {
    const int32_t step = delta > 31 ? 31 : (delta < -32 ? -32 : delta);
    EmitInstr2(Opc(TP16EnhOp::ADDFSR), Literal(slot), Literal(step));
    delta -= step;
  }
}

// Returns the index 0 to 15 of the working register at the symbol's location, or -1 for null or no
// match.
int32_t TP16EnhCodeGen::WorkAreaPosition(TSymbol* symbol) {
  if (!symbol) return -1;
  for (size_t i = 0; i < FWorkRegs.size(); ++i)
    if (FWorkRegs[i] && SameLocation(symbol, FWorkRegs[i])) return static_cast<int32_t>(i);
  return -1;
}

// Needs n from 0 to 15: the value after R15 is PCLATH, so 16 would silently yield that register.
TSymbol* TP16EnhCodeGen::WorkRegister(int32_t n) {
  return Reg(static_cast<TP16EnhReg>(static_cast<int32_t>(TP16EnhReg::R0) + n));
}

bool TP16EnhCodeGen::UsesBlockCopy(int32_t total, int32_t) const {
  // Only the total counts here: 17 bytes are still stored individually, 18 go to the block copy.
  return total > 17;
}

void TP16EnhCodeGen::InitBlockCopy(TSymbol* first, int32_t total) {
  // FSR0 gets the address of the initial values, FSR1 that of the variable, and R0 with R1 the
  // count, all before the run-time call.
  AddressInto(ScratchOn(Reg(TP16EnhReg::FSR0L), 2, TSymbolTypeKind::_tkPointer), InitialValueOf(first));
  AddressInto(ScratchOn(Reg(TP16EnhReg::FSR1L), 2, TSymbolTypeKind::_tkWord), first);
  CopyValue(ScratchOn(Reg(TP16EnhReg::R0), 2, TSymbolTypeKind::_tkWord),
            NewConstSymbol(BlockCopyCount(total)));
  CallRuntime(TRuntime::BlockCopy);
  if (FCurRoutine && FCurRoutine->FuncPart) {
    FCurRoutine->FuncPart->UsesTablePointer = true;
    FCurRoutine->FuncPart->FsrMask |= 1 | 2;
  }
}

}  // namespace vel
