// PIC18 products inline through the hardware multiplier: one-byte products into the destination,
// two-byte products into R0 and R1, as the multiplication routine leaves them.
#include "compiler/codegen/p18/P18CodeGen.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

void TP18CodeGen::GenMulByte(TinstMIR& instr) {
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* d = instr.Dest;
  const uint8_t mulwf = Opc(TP18Op::MULWF);
  if (IsConstant(a)) {
    Emit(TMn::MOVLW, MakeOperand(a, 0));
    EmitInstr1(mulwf, MakeOperand(b, 0));
  } else if (IsConstant(b)) {
    Emit(TMn::MOVLW, MakeOperand(b, 0));
    EmitInstr1(mulwf, MakeOperand(a, 0));
  } else {
    Emit(TMn::MOVF, MakeOperand(a, 0), W());
    EmitInstr1(mulwf, MakeOperand(b, 0));
  }
  Emit(TMn::MOVF, MakeOperand(Reg(TP18Reg::PRODL), 0), W());
  Emit(TMn::MOVWF, MakeOperand(d, 0));
  if (d->Size >= 2 && (instr.OwnResult || d->EffectiveSize >= 2)) {
    Emit(TMn::MOVF, MakeOperand(Reg(TP18Reg::PRODH), 0), W());
    Emit(TMn::MOVWF, MakeOperand(d, 1));
  }
}

void TP18CodeGen::GenMulWord(TinstMIR& instr) {
  MulWordInline(instr);
}

void TP18CodeGen::GenMulInteger(TinstMIR& instr) {
  MulWordInline(instr);
}

// A two-byte operand read where it lies: a variable of two bytes that no write of R1 before its
// last read can reach (R1 is written first, R0 last).
bool TP18CodeGen::ReadsWordInPlace(TSymbol* operand, bool readAfterR1) {
  if (IsConstant(operand) || operand->PointerBase || operand->Size != 2 || IsBitKind(operand->TypeKind))
    return false;
  const int32_t p = WorkAreaPosition(operand);
  return p < 0 || p >= 2 || (p == 0 && !readAfterR1);
}

// The low 16 bits of a * b are a0*b0 + (a1*b0 + a0*b1) << 8. R1 gathers the high byte's terms, R0
// is written last. Operands that cannot be read in place are staged into R0 and R4 first. A wider
// destination takes the routine's 32-bit product.
void TP18CodeGen::MulWordInline(TinstMIR& instr) {
  if (IsOneConstant(instr.Src1) || IsZeroConstant(instr.Src2) || IsOneConstant(instr.Src2) ||
      IsZeroConstant(instr.Src1) || (instr.Dest && instr.Dest->Size > 2)) {
    MulByRuntime(instr, TRuntime::Mul16x16U, 2);
    return;
  }
  if (IsConstant(instr.Src1)) SwapSources(instr);
  if (FCurRoutine && FCurRoutine->FuncPart) FCurRoutine->FuncPart->UsesProduct = true;  // saved on interrupts
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  if (IsConstant(b)) {
    if (!ReadsWordInPlace(a, false)) {
      CopyToR0(a, 2);
      a = WorkRegisterView(NewTempSymbol(), 0, 2);
    }
    MulWordByConstant(a, static_cast<uint16_t>(b->Value));
    return;
  }
  if (MulByByteInPlace(a, b) || MulByByteInPlace(b, a)) return;
  if (WorkAreaPosition(b) == 0) std::swap(a, b);
  if (!ReadsWordInPlace(a, false) || !ReadsWordInPlace(b, true)) {
    StageOperandsSwappable(2, instr);
    a = WorkRegisterView(NewTempSymbol(), 0, 2);
    b = WorkRegisterView(NewTempSymbol(), 4, 2);
  }
  const uint8_t mulwf = Opc(TP18Op::MULWF);
  Emit(TMn::MOVF, MakeOperand(a, 1), W());
  EmitInstr1(mulwf, MakeOperand(b, 0));
  StoreProduct(0, 1, false);
  Emit(TMn::MOVF, MakeOperand(a, 0), W());
  EmitInstr1(mulwf, MakeOperand(b, 1));
  StoreProduct(0, 1, true);
  Emit(TMn::MOVF, MakeOperand(a, 0), W());
  EmitInstr1(mulwf, MakeOperand(b, 0));
  StoreProduct(0, 0, false);
  StoreProduct(1, 1, true);
}

// a * b for a byte variable b that R0 and R1 do not overlap, both read where they lie: one MULWF
// for a byte a, two for a word a (the high byte's product first, a read before R0 and R1 are).
bool TP18CodeGen::MulByByteInPlace(TSymbol* a, TSymbol* b) {
  auto isByte = [](const TSymbol* s) {
    return s->Size == 1 &&
           (s->TypeKind == TSymbolTypeKind::_tkByte || s->TypeKind == TSymbolTypeKind::_tkChar);
  };
  const int32_t p = WorkAreaPosition(b);
  if (IsConstant(b) || b->PointerBase || !isByte(b) || (p >= 0 && p < 2)) return false;
  const uint8_t mulwf = Opc(TP18Op::MULWF);
  if (!IsConstant(a) && !a->PointerBase && isByte(a)) {
    Emit(TMn::MOVF, MakeOperand(a, 0), W());
    EmitInstr1(mulwf, MakeOperand(b, 0));
    StoreProduct(0, 0, false);
    StoreProduct(1, 1, false);
    return true;
  }
  if (!ReadsWordInPlace(a, false)) return false;
  Emit(TMn::MOVF, MakeOperand(a, 1), W());
  EmitInstr1(mulwf, MakeOperand(b, 0));
  StoreProduct(0, 1, false);
  Emit(TMn::MOVF, MakeOperand(a, 0), W());
  EmitInstr1(mulwf, MakeOperand(b, 0));
  StoreProduct(0, 0, false);
  StoreProduct(1, 1, true);
  return true;
}

void TP18CodeGen::MulWordByConstant(TSymbol* a, uint16_t k) {
  const uint8_t mullw = Opc(TP18Op::MULLW);
  const int32_t low = k & 0xFF, high = k >> 8;
  Emit(TMn::MOVF, MakeOperand(a, 1), W());
  EmitInstr1(mullw, Literal(low));
  StoreProduct(0, 1, false);
  if (high != 0) {
    Emit(TMn::MOVF, MakeOperand(a, 0), W());
    EmitInstr1(mullw, Literal(high));
    StoreProduct(0, 1, true);
  }
  Emit(TMn::MOVF, MakeOperand(a, 0), W());
  EmitInstr1(mullw, Literal(low));
  StoreProduct(0, 0, false);
  StoreProduct(1, 1, true);
}

// Byte `half` of the product (PRODL, PRODH) into, or added to, working register `n`.
void TP18CodeGen::StoreProduct(int32_t half, int32_t n, bool add) {
  Emit(TMn::MOVF, MakeOperand(Reg(half == 0 ? TP18Reg::PRODL : TP18Reg::PRODH), 0), W());
  if (add)
    Emit(TMn::ADDWF, MakeOperand(WorkRegister(n), 0), F());
  else
    Emit(TMn::MOVWF, MakeOperand(WorkRegister(n), 0));
}

}  // namespace vel
