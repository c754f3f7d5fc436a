/*
 * Emits the PIC18 forms of jumps, calls, interrupt entry and exit, pointer access and block
 * initialisation behind the hooks of TVirtualCodeGen. LookupRegisters fills FRegs by name and Reg
 * hands the symbols out, so the lookup has to come before emission. SaveInterruptContext creates
 * the restore label that RestoreInterruptContext later places. Pointers are loaded into the FSR
 * registers and reached through POSTINCn, which moves the address on with each access.
 */
#include "compiler/codegen/p18/P18CodeGen.h"

#include <string>

#include "compiler/codegen/OperandSize.h"
#include "compiler/frontend/library/LabelList.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/Text.h"

namespace vel {

namespace {

constexpr TFamilyTraits P18Traits{
    .Family = TPicFamily::PIC18,
    .Mnemonics = &P18Mnemonics,
    .FixedAddressEnd = 0x10000,
    .BitNumberKind = TOperandKind::_okLiteral,
    .IndirectSlot = {0, 2, 1},
    .PostIncrement = true,
    .StageAreaEnd = 8,
    .SwapAreaEnd = 22,
    .FreeRegisters = 0,
};

}  // namespace

TP18CodeGen::TP18CodeGen() : TVirtualCodeGen(P18Traits) {
  FIndirectRegName = "POSTINC0";
}

TSymbol* TP18CodeGen::Reg(TP18Reg reg) {
  const auto i = static_cast<size_t>(reg);
  return Need(FRegs[i], P18CodeGenRegisterNames[i]);
}

void TP18CodeGen::ResetUnit() {
  TVirtualCodeGen::ResetUnit();
  if (FLabels) FLabels->Clear();
}

void TP18CodeGen::LookupRegisters() {
  FindSymbols(P18CodeGenRegisterNames, FRegs);
  // Taken from FRegs after the lookup; set earlier, they would keep the symbols of the run before,
  // or null.
  FStatus = FRegs[static_cast<size_t>(TP18Reg::STATUS)];
  FZ = FRegs[static_cast<size_t>(TP18Reg::Z)];
  FC = FRegs[static_cast<size_t>(TP18Reg::C)];
}

void TP18CodeGen::EmitGotoLabel(int32_t label) {
  Emit(TMn::GOTO, LabelOperand(label));
}

void TP18CodeGen::EmitGotoSelf() {
  Emit(TMn::GOTO, TOperandDesc{.Kind = TOperandKind::_okRelative});
}

// RETURN 0: no fast return.
void TP18CodeGen::EmitReturnInstr() {
  Emit(TMn::RETURN, MakeOperand(NewConstSymbol(0), 0));
}

void TP18CodeGen::EmitCallInstr(const TOperandDesc& target) {
  // The 0 asks for a plain call: a fast call would overwrite the shadow registers, on which the
  // RETFIE 1 of a high-priority interrupt depends.
  Emit(TMn::CALL, target, MakeOperand(NewConstSymbol(0), 0));
}

bool TP18CodeGen::SkipUnitReference(const TSymbol* symbol) const {
  return symbol->Kind == TSymbolKind::_skFunction && symbol->Address >= 0 && symbol->Address <= 65535;
}

bool TP18CodeGen::IsHighPriority(const TSymbol* routine) {
  return routine->FuncPart && routine->FuncPart->InterruptLevel == 1;
}

bool TP18CodeGen::SavesContext(const TSymbol* routine) const {
  // A routine without FuncPart counts as saving. Save and restore both ask here, so the two
  // sequences stay matched.
  return !FNoContextSaving && !(routine->FuncPart && routine->FuncPart->ContextSave == 3);
}

// High priority: the hardware's shadow registers keep W, STATUS and BSR (RETFIE 1).
void TP18CodeGen::SaveInterruptContext(TSymbol* routine) {
  if (IsHighPriority(routine)) {
    FRestoreLabel = NewLabel();
    return;
  }
  // The label is made even when nothing is saved, because the restore side places it in either
  // case.
  FLowRestoreLabel = NewLabel();
  if (!SavesContext(routine)) return;
  // W goes first since the reads below pass through it, and STATUS comes before BSR because MOVF
  // changes N and Z.
  Emit(TMn::MOVWF, MakeOperand(Need(FindSymbol("__Low_saveWREG"), "__Low_saveWREG", true), 0));
  Emit(TMn::MOVF, MakeOperand(Status(), 0), W());
  Emit(TMn::MOVWF, MakeOperand(Need(FindSymbol("__Low_saveSTATUS"), "__Low_saveSTATUS", true), 0));
  Emit(TMn::MOVF, MakeOperand(Reg(TP18Reg::BSR), 0), W());
  Emit(TMn::MOVWF, MakeOperand(Need(FindSymbol("__Low_saveBSR"), "__Low_saveBSR", true), 0));
}

// W comes back through two SWAPF, which leave STATUS as restored.
void TP18CodeGen::RestoreInterruptContext(TSymbol* routine) {
  if (IsHighPriority(routine)) {
    PlaceLabel(FRestoreLabel);
    Emit(TMn::RETFIE, MakeOperand(NewConstSymbol(1), 0));
    return;
  }
  PlaceLabel(FLowRestoreLabel);
  if (SavesContext(routine)) {
    TSymbol* saveWreg = Need(FindSymbol("__Low_saveWREG"), "__Low_saveWREG", true);
    // BSR comes back before STATUS: this MOVF changes N and Z, which would spoil flags already
    // restored.
    Emit(TMn::MOVF, MakeOperand(Need(FindSymbol("__Low_saveBSR"), "__Low_saveBSR", true), 0), W());
    Emit(TMn::MOVWF, MakeOperand(Reg(TP18Reg::BSR), 0));
    Emit(TMn::MOVF, MakeOperand(Need(FindSymbol("__Low_saveSTATUS"), "__Low_saveSTATUS", true), 0), W());
    Emit(TMn::MOVWF, MakeOperand(Status(), 0));
    // The first swap turns a saved 0x3A into 0xA3 in place, the second delivers 0x3A to W.
    Emit(TMn::SWAPF, MakeOperand(saveWreg, 0), F());
    Emit(TMn::SWAPF, MakeOperand(saveWreg, 0), W());
  }
  Emit(TMn::RETFIE, MakeOperand(NewConstSymbol(0), 0));
}

int32_t TP18CodeGen::InterruptRestoreLabel(TSymbol* routine) const {
  return IsHighPriority(routine) ? FRestoreLabel : FLowRestoreLabel;
}

void TP18CodeGen::GenIndirectCall(TSymbol* pointer) {
  TSymbol* r0 = Reg(TP18Reg::R0);
  if (!SameLocation(pointer, r0))
    for (int32_t k = 0; k < 2; ++k) {
      EmitFileOrLiteral(TMn::MOVF, MakeOperand(pointer, k), IsConstant(pointer), W());
      Emit(TMn::MOVWF, MakeOperand(k == 0 ? r0 : Reg(TP18Reg::R1), 0));
    }
  CallRuntime(TRuntime::IndirectCall);
}

TSymbol* TP18CodeGen::PointerRegister(int32_t slot) {
  constexpr TP18Reg low[] = {TP18Reg::FSR0L, TP18Reg::FSR1L, TP18Reg::FSR2L};
  return Reg(low[slot]);
}

TSymbol* TP18CodeGen::IndirectRegister(int32_t slot) {
  constexpr TP18Reg reached[] = {TP18Reg::POSTINC0, TP18Reg::POSTINC1, TP18Reg::POSTINC2};
  return Reg(reached[slot]);
}

void TP18CodeGen::LoadPointer(int32_t slot, TSymbol* pointer) {
  constexpr TP18Reg high[] = {TP18Reg::FSR0H, TP18Reg::FSR1H, TP18Reg::FSR2H};
  TSymbol* registers[] = {PointerRegister(slot), Reg(high[slot])};
  for (int32_t k = 0; k < 2; ++k) {
    // A one-byte pointer variable has no second byte to read, so the high half is cleared. A
    // constant supplies both bytes as literals whatever its Size.
    if (k == 1 && pointer->Size < 2 && !IsConstant(pointer)) {
      Emit(TMn::CLRF, MakeOperand(registers[1], 0));
    } else if (IsConstant(pointer)) {
      Emit(TMn::MOVLW, MakeOperand(pointer, k));
      Emit(TMn::MOVWF, MakeOperand(registers[k], 0));
    } else {
      EmitInstr2(Opc(TP18Op::MOVFF), MakeOperand(pointer, k), MakeOperand(registers[k], 0));
    }
  }
}

// TSTFSZ reads through POSTINCn or POSTDECn, moving the pointer one byte and leaving W and the
// flags alone; the NOP is what it may skip. POSTDECn lies just below POSTINCn.
void TP18CodeGen::StepIndirect(int32_t slot, int32_t delta) {
  TSymbol* postInc = IndirectRegister(slot);
  const TOperandDesc reg =
      delta > 0 ? MakeOperand(postInc, 0)
                : TOperandDesc{.Value = postInc->Address - 1, .Kind = TOperandKind::_okAbsolute};
  // A delta of -2 emits two TSTFSZ and NOP pairs on POSTDECn; a delta of 0 emits nothing.
  for (int32_t i = 0; i < (delta > 0 ? delta : -delta); ++i) {
    EmitInstr1(Opc(TP18Op::TSTFSZ), reg);
    Emit(TMn::NOP);
  }
}

// Gives the byte's address if it is below 22, otherwise -1, as for null, constants, operands
// behind a pointer and symbols without a fixed address. An alias adds its own member offset to
// that of its base: a base at 4 with an alias offset of 1 gives 5, while 20 plus 2 gives -1.
int32_t TP18CodeGen::WorkAreaPosition(TSymbol* symbol) {
  if (!symbol || symbol->IsConst() || symbol->PointerBase) return -1;
  TSymbol* base = FollowAlias(symbol);
  if (!IsFixedAddress(base->Address)) return -1;
  const int64_t position =
      int64_t{base->Address} + symbol->MemberOffset + (base != symbol ? base->MemberOffset : 0);
  return position < 22 ? static_cast<int32_t>(position) : -1;
}

TSymbol* TP18CodeGen::WorkRegister(int32_t n) {
  // R0, R1 and R2 have consecutive enumerators, so n = 2 gives 12 + 2 = 14, which is R2. Higher
  // numbers are looked up by name.
  if (n <= 2) return Reg(static_cast<TP18Reg>(static_cast<int32_t>(TP18Reg::R0) + n));
  const std::string name = Joined("R", std::to_string(n));
  return Need(FindSymbol(name), name);
}

void TP18CodeGen::EmitNotZeroFlagResult(TinstMIR& instr) {
  if (instr.Kind != TMirInstKind::_mkOperation) {
    TVirtualCodeGen::EmitNotZeroFlagResult(instr);
    return;
  }
  // Relies on Z from the preceding instruction, which MOVLW leaves alone. With Z set, BTFSS skips
  // the second load and W stays 0; with Z clear, W ends as 255.
  Emit(TMn::MOVLW, Literal(0));
  Emit(TMn::BTFSS, MakeOperand(Status(), 0), MakeOperand(ZeroBit(), 0));
  Emit(TMn::MOVLW, Literal(255));
}

void TP18CodeGen::TestLiteralBit0(TSymbol* constant) {
  Emit(TMn::MOVLW, MakeOperand(constant, 0));
  Emit(TMn::BTFSC, MakeOperand(Reg(TP18Reg::WREG), 0), Literal(0));
}

bool TP18CodeGen::UsesBlockCopy(int32_t total, int32_t zeros) const {
  // With no zeros, 16 bytes qualify (48) and 15 do not (45). With 10 zeros, 20 bytes give only 40
  // and are refused.
  return 3 * total - 2 * zeros >= 46 && total + zeros <= 256;
}

void TP18CodeGen::InitBlockCopy(TSymbol* first, int32_t total) {
  AddressInto(ScratchOn(Reg(TP18Reg::TBLPTRL), 3, TSymbolTypeKind::_tkPointer), InitialValueOf(first));
  AddressInto(ScratchOn(Reg(TP18Reg::FSR1L), 2, TSymbolTypeKind::_tkWord), first);
  // The count is a word and so occupies R0 and R1.
  CopyValue(ScratchOn(Reg(TP18Reg::R0), 2, TSymbolTypeKind::_tkWord), NewConstSymbol(BlockCopyCount(total)));
  CallRuntime(TRuntime::BlockCopy);
  // Records the registers loaded above, the table pointer and FSR1, against the routine being
  // generated, if there is one.
  if (FCurRoutine && FCurRoutine->FuncPart) {
    FCurRoutine->FuncPart->UsesTablePointer = true;
    FCurRoutine->FuncPart->FsrMask |= 2;
  }
}

}  // namespace vel
