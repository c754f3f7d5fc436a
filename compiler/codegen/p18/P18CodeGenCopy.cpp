// PIC18 copies (up to five bytes, the fill byte taken from the source) and dereferences through
// the post-increment registers and the table pointer.
#include "compiler/codegen/OperandSize.h"
#include "compiler/codegen/p18/P18CodeGen.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

bool TP18CodeGen::OmitsSelfCopy(const TSymbol* dest) const {
  return !dest->AsmName.empty();
}

// A copy onto itself through the same pointer loads no pointer register.
void TP18CodeGen::SetupIndirectOperands(TinstMIR& instr) {
  if (instr.Op == TMirOperator::_moCopy && instr.Dest && instr.Src1 && instr.Dest->Size == instr.Src1->Size &&
      SameLocation(instr.Dest, instr.Src1))
    return;
  TVirtualCodeGen::SetupIndirectOperands(instr);
}

// The fill byte of a constant or signed source into W. A source read through a pointer has passed
// its top byte already: the sign comes from the copy.
void TP18CodeGen::LoadCopyFillByte(TSymbol* source, TSymbol* dest) {
  if (IsConstant(source)) {
    Emit(TMn::MOVLW, MakeOperand(source, SizeOf(source)));
  } else {
    Emit(TMn::MOVLW, Literal(0));
    TSymbol* holder = source->PointerBase ? dest : source;
    Emit(TMn::BTFSC, MakeOperand(holder, SizeOf(source) - 1), Literal(7));
    Emit(TMn::MOVLW, Literal(255));
  }
}

void TP18CodeGen::CopyWidening(TSymbol* dest, TSymbol* source) {
  const int32_t size = SizeOf(dest) < 5 ? SizeOf(dest) : 5;
  const int32_t copied = SizeOf(source) < size ? SizeOf(source) : size;
  if (!StoreConstantBytes(dest, source, 0, copied - 1))
    for (int32_t k = 0; k < copied; ++k) CopySourceByte(dest, source, k);
  if (copied == size) return;
  if (!IsConstant(source) && !IsSignedOperand(source)) {
    ClearBytes(dest, copied, size - 1);
    return;
  }
  LoadCopyFillByte(source, dest);
  for (int32_t k = copied; k < size; ++k) Emit(TMn::MOVWF, MakeOperand(dest, k));
}

// A number copied by the program's own instruction: its bytes of zeros and of ones are cleared and
// set in place, the others go through W (which a copy leaves to no one).
bool TP18CodeGen::StoresConstantBytes(const TinstMIR& instr) {
  TSymbol* dest = instr.Dest;
  TSymbol* source = instr.Src1;
  if (&instr == FScratchInstr.get() || !HasConstValue(source) || source->IsRealType() || !dest ||
      IsBitKind(dest->TypeKind) || IsBitKind(source->TypeKind))
    return false;
  const int32_t size = SizeOf(dest) < 5 ? SizeOf(dest) : 5;
  return StoreConstantBytes(dest, source, 0, size - 1);
}

bool TP18CodeGen::SetOnes(TSymbol* dest, int32_t k) {
  EmitInstr1(Opc(TP18Op::SETF), MakeOperand(dest, k));
  return true;
}

void TP18CodeGen::GenCopyWord(TinstMIR& instr) {
  TSymbol* dest = instr.Dest;
  TSymbol* source = instr.Src1;
  if (StoresConstantBytes(instr)) return;
  if (IsZeroConstant(source)) {
    ClearBytes(dest, 0, 1);
  } else if (SameLocation(source, dest)) {
    if (source->Size != dest->Size) FillInPlace(dest, source, 1);
  } else {
    CopyWidening(dest, source);
  }
}

void TP18CodeGen::GenCopyDWord(TinstMIR& instr) {
  TSymbol* dest = instr.Dest;
  TSymbol* source = instr.Src1;
  const int32_t size = SizeOf(dest) < 5 ? SizeOf(dest) : 5;
  if (StoresConstantBytes(instr)) return;
  if (IsZeroConstant(source)) {
    ClearBytes(dest, 0, size - 1);
  } else if (SameLocation(source, dest)) {
    if (source->Size < dest->Size) FillInPlace(dest, source, size - 1);
  } else {
    CopyWidening(dest, source);
  }
}

bool TP18CodeGen::DerefReadsProgramMemory(const TinstMIR& instr) {
  return PointsToConst(instr.Src1);
}

// With at most 64 KB of program memory the table pointer's upper byte is zero for an object's
// address and for every element of the object.
bool TP18CodeGen::AddressByteIsZero(TSymbol* dest, const TSymbol* address, int32_t k) {
  return k == 2 && IsAddressLiteral(address) && FMcu && FMcu->GetRomEnd() <= 0x10000 &&
         SameLocation(dest, Reg(TP18Reg::TBLPTRL));
}

void TP18CodeGen::DerefRam(const TinstMIR& instr, TSymbol* dest) {
  const int32_t slot = SameLocation(instr.Src1, Reg(TP18Reg::FSR2L)) ? 2 : 0;
  ReachThrough(instr.PtrSym, instr.Src1, slot);
  CopyAs(instr, dest, instr.PtrSym);
}

// Table reads: TBLRD*+ moves one program-memory byte into TABLAT and steps the table pointer.
void TP18CodeGen::DerefRom(const TinstMIR& instr, TSymbol* dest) {
  TSymbol* pointer = instr.Src1;
  if (!(SameLocation(pointer, Reg(TP18Reg::TBLPTRL)) && pointer->Size >= 3)) {
    const TP18Reg table[] = {TP18Reg::TBLPTRL, TP18Reg::TBLPTRH, TP18Reg::TBLPTRU};
    for (int32_t k = 0; k < 3; ++k) {
      if (k >= SizeOf(pointer) && !IsConstant(pointer)) {
        Emit(TMn::CLRF, MakeOperand(Reg(table[k]), 0));
        continue;
      }
      EmitFileOrLiteral(TMn::MOVF, MakeOperand(pointer, k), IsConstant(pointer), W());
      Emit(TMn::MOVWF, MakeOperand(Reg(table[k]), 0));
    }
  }
  int32_t size = SizeOf(dest);
  if (instr.PtrSym && SizeOf(instr.PtrSym) < size) size = SizeOf(instr.PtrSym);
  for (int32_t k = 0; k < size && k < 4; ++k) {
    EmitInstr0(Opc(TP18Op::TBLRD_POSTINC));
    EmitInstr2(Opc(TP18Op::MOVFF), MakeOperand(Reg(TP18Reg::TABLAT), 0), MakeOperand(dest, k));
  }
  if (FCurRoutine && FCurRoutine->FuncPart) FCurRoutine->FuncPart->UsesTablePointer = true;
}

}  // namespace vel
