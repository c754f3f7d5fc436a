/*
 * Supplies the PIC16 side of the shared code generator: the family's traits, its registers, jumps
 * and calls, interrupt entry and exit, indirect access through FSR and the set-up of block copies.
 * LookupRegisters fills the register table that Reg and the work-register methods read, so it has
 * to run before them. Interrupt entry and exit form a pair: they share FRestoreLabel and must get
 * the same answers from SavesContext and WSave, or the exit would restore what was never saved.
 */
#include "compiler/codegen/p16/P16CodeGen.h"

#include <string>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

namespace {

constexpr TFamilyTraits P16Traits{
    .Family = TPicFamily::PIC16,
    .Mnemonics = &P16Mnemonics,
    .FixedAddressEnd = 0x7FFFFFFF,
    .BitNumberKind = TOperandKind::_okAbsolute,
    .IndirectSlot = {0, 0, 0},
    .PostIncrement = false,
    .StageAreaEnd = 16,
    .SwapAreaEnd = 16,
    .FreeRegisters = 14,  // R14 and R15 may hold W during an interrupt
};

}  // namespace

TP16CodeGen::TP16CodeGen() : TVirtualCodeGen(P16Traits) {
  FIndirectRegName = "INDF";
}

// The enum value indexes both the symbol table and the name table, so the two must keep the same
// order. Entries from DoICPAddr on also pass true to Need, so a new register's place in TP16Reg
// matters.
TSymbol* TP16CodeGen::Reg(TP16Reg reg) {
  const auto i = static_cast<size_t>(reg);
  return Need(FRegs[i], P16CodeGenRegisterNames[i], reg >= TP16Reg::DoICPAddr);
}

bool TP16CodeGen::IcdBuild() const {
  return FMcu && FMcu->GetIcdBuild();
}

void TP16CodeGen::LookupRegisters() {
  FindSymbols(P16CodeGenRegisterNames, FRegs);
  // R15 is reserved in an in-circuit-debugger build.
  if (IcdBuild()) FRegs[static_cast<size_t>(TP16Reg::R15)] = nullptr;
  // Relies on the R registers being consecutive in TP16Reg. Copying after R15 is cleared keeps it
  // out of the work registers in a debugger build.
  for (size_t i = 0; i < FWorkRegs.size(); ++i) FWorkRegs[i] = FRegs[static_cast<size_t>(TP16Reg::R0) + i];
  FStatus = FRegs[static_cast<size_t>(TP16Reg::STATUS)];
  FZ = FRegs[static_cast<size_t>(TP16Reg::Z)];
  FC = FRegs[static_cast<size_t>(TP16Reg::C)];
}

void TP16CodeGen::EmitGotoLabel(int32_t label) {
  Emit(TMn::GOTO, LabelOperand(label));
}

void TP16CodeGen::EmitGotoSelf() {
  Emit(TMn::GOTO, TOperandDesc{.Kind = TOperandKind::_okRelative});
}

void TP16CodeGen::EmitReturnInstr() {
  Emit(TMn::RETURN);
}

void TP16CodeGen::EmitCallInstr(const TOperandDesc& target) {
  Emit(TMn::CALL, target);
}

TSymbol* TP16CodeGen::WSave() {
  return IcdBuild() ? Reg(TP16Reg::R14) : Reg(TP16Reg::R15);
}

// A routine without a FuncPart is saved like others; only FNoContextSaving or a ContextSave of 3
// turns saving off.
bool TP16CodeGen::SavesContext(const TSymbol* routine) const {
  return !FNoContextSaving && !(routine->FuncPart && routine->FuncPart->ContextSave == 3);
}

void TP16CodeGen::SaveInterruptContext(TSymbol* routine) {
  // Made before the early return, because RestoreInterruptContext places the label even when
  // nothing is saved.
  FRestoreLabel = NewLabel();
  if (!SavesContext(routine)) return;
  TSymbol* saveStatus = Need(FindSymbol("__saveSTATUS"), "__saveSTATUS", true);
  TSymbol* savePclath = Need(FindSymbol("__savePCLATH"), "__savePCLATH", true);
  // W goes first, as the next instruction overwrites it. SWAPF then reads STATUS without altering
  // its flags, where MOVF would change Z.
  Emit(TMn::MOVWF, MakeOperand(WSave(), 0));
  Emit(TMn::SWAPF, MakeOperand(Status(), 0), W());
  // Clearing STATUS selects bank 0; the old value is already in W, nibbles swapped.
  Emit(TMn::CLRF, MakeOperand(Status(), 0));
  Emit(TMn::MOVWF, MakeOperand(saveStatus, 0));
  Emit(TMn::MOVF, MakeOperand(Reg(TP16Reg::PCLATH), 0), W());
  Emit(TMn::MOVWF, MakeOperand(savePclath, 0));
  // CALL and GOTO take their upper address bits from PCLATH, so the handler starts from page 0.
  Emit(TMn::CLRF, MakeOperand(Reg(TP16Reg::PCLATH), 0));
}

// W comes back through two SWAPF, which leave STATUS as restored.
void TP16CodeGen::RestoreInterruptContext(TSymbol* routine) {
  PlaceLabel(FRestoreLabel);
  if (SavesContext(routine)) {
    TSymbol* saveStatus = Need(FindSymbol("__saveSTATUS"), "__saveSTATUS", true);
    TSymbol* savePclath = Need(FindSymbol("__savePCLATH"), "__savePCLATH", true);
    // PCLATH comes back before STATUS because this MOVF changes Z.
    Emit(TMn::MOVF, MakeOperand(savePclath, 0), W());
    Emit(TMn::MOVWF, MakeOperand(Reg(TP16Reg::PCLATH), 0));
    Emit(TMn::SWAPF, MakeOperand(saveStatus, 0), W());
    Emit(TMn::MOVWF, MakeOperand(Status(), 0));
    // The first swap is in the file, the second into W: 0x3A is stored as 0xA3 and read back as
    // 0x3A.
    Emit(TMn::SWAPF, MakeOperand(WSave(), 0), F());
    Emit(TMn::SWAPF, MakeOperand(WSave(), 0), W());
  }
  Emit(TMn::RETFIE);
}

void TP16CodeGen::GenIndirectCall(TSymbol* pointer) {
  TSymbol* address = Reg(TP16Reg::DoICPAddr);
  for (int32_t k = 0; k < 2; ++k) {
    EmitFileOrLiteral(TMn::MOVF, MakeOperand(pointer, k), IsConstant(pointer), W());
    Emit(TMn::MOVWF, MakeOperand(address, k));
  }
  // The jump routine is looked up by name and announced by its assembler name.
  TSymbol* jump = FRegs[static_cast<size_t>(TP16Reg::DoIFC)];
  // The callback runs even when jump is known, since it announces the call; its result is used
  // only when jump is null.
  TSymbol* found = FOnCallRoutine
                       ? FOnCallRoutine(FCurRoutine, jump ? jump->AsmName
                                                          : std::string(RuntimeName(TRuntime::IndirectCall)))
                       : nullptr;
  if (jump)
    Emit(TMn::CALL, MakeOperand(jump, 0));
  else if (found)
    Emit(TMn::CALL, TOperandDesc{.Symbol = found, .Kind = TOperandKind::_okRamSymbol});
}

TSymbol* TP16CodeGen::PointerRegister(int32_t) {
  return Reg(TP16Reg::FSR);
}

TSymbol* TP16CodeGen::IndirectRegister(int32_t) {
  return Reg(TP16Reg::INDF);
}

// FSR is 8 bits wide, so only the pointer's byte 0 is loaded.
void TP16CodeGen::LoadPointer(int32_t, TSymbol* pointer) {
  EmitFileOrLiteral(TMn::MOVF, MakeOperand(pointer, 0), IsConstant(pointer), W());
  Emit(TMn::MOVWF, MakeOperand(Reg(TP16Reg::FSR), 0));
}

// Emits one instruction per step, so -2 gives two DECF and 0 gives nothing. W and C survive; Z
// does not.
void TP16CodeGen::StepIndirect(int32_t, int32_t delta) {
  for (int32_t i = 0; i < (delta > 0 ? delta : -delta); ++i)
    Emit(delta > 0 ? TMn::INCF : TMn::DECF, MakeOperand(Reg(TP16Reg::FSR), 0), F());
}

// Gives the index of the work register at symbol's location, or -1 for a null symbol or no match.
int32_t TP16CodeGen::WorkAreaPosition(TSymbol* symbol) {
  if (!symbol) return -1;
  for (size_t i = 0; i < FWorkRegs.size(); ++i)
    if (FWorkRegs[i] && SameLocation(symbol, FWorkRegs[i])) return static_cast<int32_t>(i);
  return -1;
}

TSymbol* TP16CodeGen::WorkRegister(int32_t n) {
  return Reg(static_cast<TP16Reg>(static_cast<int32_t>(TP16Reg::R0) + n));
}

// Both ends count: 34 and 60 bytes qualify, 33 and 61 do not.
bool TP16CodeGen::UsesBlockCopy(int32_t total, int32_t) const {
  return total >= 34 && total <= 60;
}

void TP16CodeGen::InitBlockCopy(TSymbol* first, int32_t total) {
  AddressInto(ScratchOn(Reg(TP16Reg::DoICPAddr), 2, TSymbolTypeKind::_tkWord), InitialValueOf(first));
  AddressInto(ScratchOn(Reg(TP16Reg::FSR), 1, TSymbolTypeKind::_tkByte), first);
  // The count travels in one byte, which the limit of 60 in UsesBlockCopy fits.
  CopyValue(ScratchOn(Reg(TP16Reg::R0), 1, TSymbolTypeKind::_tkByte), NewConstSymbol(total & 0xFF));
  CallRuntime(TRuntime::BlockCopy);
  // Records on the current routine that the copy used these pointers; the OR keeps bits set
  // earlier.
  if (FCurRoutine && FCurRoutine->FuncPart) {
    FCurRoutine->FuncPart->UsesTablePointer = true;
    FCurRoutine->FuncPart->FsrMask |= 1;
  }
}

}  // namespace vel
