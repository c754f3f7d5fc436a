// Multiplication, division, modulo and the conversions between integers and reals: calls of the
// family run-time routines with the operands staged from R0 and R4; the result stays in R0 (a
// remainder is copied there from R8). The handler tables of the arithmetic operators.
#include <algorithm>
#include <bit>
#include <utility>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

void TVirtualCodeGen::FillArithHandlers() {
  using G = TVirtualCodeGen;
  FOpHandlers[static_cast<size_t>(TMirOperator::_moAdd)] = &G::GenAdd;
  FOpHandlers[static_cast<size_t>(TMirOperator::_moSub)] = &G::GenSub;
  FOpHandlers[static_cast<size_t>(TMirOperator::_moMul)] = &G::GenMul;
  FOpHandlers[static_cast<size_t>(TMirOperator::_moDiv)] = &G::GenDiv;
  FOpHandlers[static_cast<size_t>(TMirOperator::_moMod)] = &G::GenMod;
  FOpHandlers[static_cast<size_t>(TMirOperator::_moCast)] = &G::GenTypeCast;
  FAddHandlers = {&G::GenAddByte,    &G::GenAddWord,   &G::GenAddDWord, &G::GenAddShort,  &G::GenAddInteger,
                  &G::GenAddLongInt, &G::GenAddIndex6, &G::GenAddReal,  &G::GenAddPointer};
  FSubHandlers = {&G::GenSubByte,    &G::GenSubWord,   &G::GenSubDWord, &G::GenSubShort,  &G::GenSubInteger,
                  &G::GenSubLongInt, &G::GenSubIndex6, &G::GenSubReal,  &G::GenSubPointer};
  FMulHandlers = {&G::GenMulByte,    &G::GenMulWord,    &G::GenMulDWord,  &G::GenMulShort,
                  &G::GenMulInteger, &G::GenMulLongInt, &G::GenMulIndex6, &G::GenMulReal};
  FDivHandlers = {&G::GenDivByte,    &G::GenDivWord,    &G::GenDivDWord,  &G::GenDivShort,
                  &G::GenDivInteger, &G::GenDivLongInt, &G::GenDivIndex6, &G::GenDivReal};
  FModHandlers = {&G::GenModByte,  &G::GenModWord,    &G::GenModDWord,
                  &G::GenModShort, &G::GenModInteger, &G::GenModLongInt};
  FToRealHandlers = {&G::GenByteToReal, &G::GenWordToReal, &G::GenDWordToReal,
                     &G::GenIntToReal,  &G::GenIntToReal,  &G::GenLongIntToReal};
  FFromRealHandlers = {&G::GenRealToByte, &G::GenRealToWord, &G::GenRealToDWord,
                       &G::GenRealToInt,  &G::GenRealToInt,  &G::GenRealToLongInt};
}

void TVirtualCodeGen::GenMul(TinstMIR& instr) {
  instr.Midx = instr.GetMidx();
  RunTypeHandler(FMulHandlers, instr);
}

void TVirtualCodeGen::GenDiv(TinstMIR& instr) {
  RunTypeHandler(FDivHandlers, instr);
}

void TVirtualCodeGen::GenMod(TinstMIR& instr) {
  RunTypeHandler(FModHandlers, instr);
}

// 1 * b, a * 0: b; a * 1, 0 * b: a; a small constant factor as shifts and additions; narrow
// factors through the routine of their width; otherwise the routine, the sources in either order.
void TVirtualCodeGen::MulByRuntime(TinstMIR& instr, TRuntime routine, int32_t size) {
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  if (IsOneConstant(a) || IsZeroConstant(b)) {
    CopyToR0(b, size);
  } else if (IsOneConstant(b) || IsZeroConstant(a)) {
    CopyToR0(a, size);
  } else if (!MulByShiftsAndAdds(instr, size) && !MulNarrow(instr, routine, size)) {
    StageOperandsSwappable(size, instr);
    CallRuntime(routine);
  }
}

namespace {

// An unsigned factor of at most `bytes` bytes: a byte, char or word operand of that size, or a
// constant in its range.
bool IsNarrowFactor(const TSymbol* s, int32_t bytes) {
  if (IsConstant(s)) return s->Value >= 0 && s->Value < (int64_t{1} << 8 * bytes);
  const TSymbolTypeKind kind = s->TypeKind;
  return s->Size >= 1 && s->Size <= bytes &&
         (kind == TSymbolTypeKind::_tkByte || kind == TSymbolTypeKind::_tkChar ||
          kind == TSymbolTypeKind::_tkWord);
}

}  // namespace

// PIC16 products of narrow factors through the routine of their width. A two-byte product kept in
// two bytes needs one byte factor (its low bytes do not depend on the word's sign): two bytes go
// to the 8 x 8 routine, a byte and a word to the 8 x 16 one with the byte in R0. A wider product
// needs unsigned factors of at most two bytes, whose full product the 8 x 8, 8 x 16 or 16 x 16
// routine gives; the bytes above it are cleared.
bool TVirtualCodeGen::MulNarrow(TinstMIR& instr, TRuntime routine, int32_t size) {
  if (FTraits.Family == TPicFamily::PIC18 ||
      (routine != TRuntime::Mul16x16U && routine != TRuntime::Mul32x32U) || IsBitKind(instr.Src1->TypeKind) ||
      IsBitKind(instr.Src2->TypeKind))
    return false;
  const int32_t width = std::min(instr.Dest && instr.Dest->Size > 0 ? instr.Dest->Size : size, 4);
  const bool full = size == 4 || width > 2;
  if (full && (!IsNarrowFactor(instr.Src1, 2) || !IsNarrowFactor(instr.Src2, 2))) return false;
  int32_t made = 4;
  if (IsNarrowFactor(instr.Src1, 1) && IsNarrowFactor(instr.Src2, 1)) {
    StageOperandsSwappable(1, instr);
    CallRuntime(TRuntime::Mul8x8U);
    made = 2;
  } else if (IsNarrowFactor(instr.Src1, 1) || IsNarrowFactor(instr.Src2, 1)) {
    if (!IsNarrowFactor(instr.Src1, 1)) SwapSources(instr);
    if (!StageInOrder(1, 2, instr, true, false)) return false;
    CallRuntime(TRuntime::Mul16x8U);
    made = 3;
  } else if (full) {
    StageOperandsSwappable(2, instr);
    CallRuntime(TRuntime::Mul16x16U);
  } else {
    return false;
  }
  for (int32_t k = made; k < width; ++k) Emit(TMn::CLRF, MakeOperand(WorkRegister(k), 0));
  return true;
}

// R0 := a * k for a constant k whose shift-and-add chain stays short for its width: R0
// takes a, then for each bit of k below its top bit R0 doubles and, when the bit is set, a is
// added. a is read where it lies unless it overlaps R0 or is reached through a pointer; then it
// is staged in R4 (R0 already holds it when it lay there). Only the product's low `width` bytes
// are made, so a wider destination (which takes the routine's full product) keeps the routine.
bool TVirtualCodeGen::MulByShiftsAndAdds(TinstMIR& instr, int32_t width) {
  TSymbol* a = instr.Src1;
  TSymbol* k = instr.Src2;
  if (IsConstant(a)) std::swap(a, k);
  if (IsConstant(a) || !IsConstant(k) || (instr.Dest && instr.Dest->Size > width)) return false;
  const uint32_t factor =
      static_cast<uint32_t>(k->Value) & (width == 4 ? 0xFFFFFFFFu : (1u << 8 * width) - 1);
  const int32_t bits = std::bit_width(factor), ones = std::popcount(factor);
  if (bits < 2 || (bits - 1) + (ones - 1) > (width == 1 ? 6 : (width == 2 ? 4 : 3))) return false;
  const int32_t p = WorkAreaPosition(a);
  const bool plain = !a->PointerBase && a->Size == width && !IsBitKind(a->TypeKind);
  const bool inR0 = plain && p == 0;
  if (!plain || (p >= 0 && p < width)) {
    CopyToR4(a, width);
    a = WorkRegisterView(NewTempSymbol(), 4, width);
  }
  TSymbol* r = WorkRegisterView(NewTempSymbol(), 0, width);
  // A byte factor stays in W on the PIC16 families: their shift steps leave W alone.
  const bool factorInW = width == 1 && FTraits.Family != TPicFamily::PIC18;
  if (factorInW) {
    Emit(TMn::MOVF, MakeOperand(a, 0), W());
    if (!inR0) Emit(TMn::MOVWF, MakeOperand(r, 0));
  } else if (!inR0) {
    CopyToR0(a, width);
  }
  TinstMIR add;
  add.Kind = TMirInstKind::_mkOperation;
  add.Op = TMirOperator::_moAdd;
  add.Midx = width == 1 ? 0 : (width == 2 ? 1 : 2);
  for (int32_t bit = bits - 2; bit >= 0; --bit) {
    EmitShiftStep(r, width, width, TShiftKind::Left, false);
    if ((factor >> bit & 1) == 0) continue;
    if (factorInW) {
      Emit(TMn::ADDWF, MakeOperand(r, 0), F());
      continue;
    }
    add.Dest = add.Src1 = r;
    add.Src2 = a;
    WithoutNextInstr([&] {
      if (width == 1)
        GenAddByte(add);
      else if (width == 2)
        GenAddWord(add);
      else
        GenAddDWord(add);
    });
  }
  return true;
}

// a div 1, 0 div b: a; a div a: the type's one; otherwise the routine.
void TVirtualCodeGen::DivByRuntime(TinstMIR& instr, TRuntime routine, int32_t size) {
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  if (IsOneConstant(b) || IsZeroConstant(a)) {
    CopyToR0(a, size);
  } else if (SameLocation(a, b)) {
    SetLiteralValue(FImmConst.get(), routine == TRuntime::DivReal ? RealToPicFloat(1.0L) : 1, size);
    CopyToR0(FImmConst.get(), size);
  } else {
    StageOperands(size, instr);
    CallRuntime(routine);
  }
}

// The division routine always runs, so that the remainder at R8 is written; it goes to R0.
void TVirtualCodeGen::ModByRuntime(TinstMIR& instr, TRuntime routine, int32_t size) {
  StageOperands(size, instr);
  CallRuntime(routine);
  CopyToR0(WorkRegisterView(NewTempSymbol(), 8, size), size);
}

void TVirtualCodeGen::ConvertByRuntime(TinstMIR& instr, TRuntime routine, int32_t size) {
  CopyToR0(instr.Src1, size);
  CallRuntime(routine);
}

void TVirtualCodeGen::GenMulByte(TinstMIR& instr) {
  MulByRuntime(instr, TRuntime::Mul8x8U, 1);
}
void TVirtualCodeGen::GenMulWord(TinstMIR& instr) {
  MulByRuntime(instr, TRuntime::Mul16x16U, 2);
}
void TVirtualCodeGen::GenMulDWord(TinstMIR& instr) {
  MulByRuntime(instr, TRuntime::Mul32x32U, 4);
}
void TVirtualCodeGen::GenMulShort(TinstMIR& instr) {
  MulByRuntime(instr, TRuntime::Mul8x8S, 1);
}
void TVirtualCodeGen::GenMulInteger(TinstMIR& instr) {
  MulByRuntime(instr, TRuntime::Mul16x16U, 2);
}
void TVirtualCodeGen::GenMulLongInt(TinstMIR& instr) {
  MulByRuntime(instr, TRuntime::Mul32x32U, 4);
}
void TVirtualCodeGen::GenMulIndex6(TinstMIR& instr) {
  GenMulReal(instr);
}
void TVirtualCodeGen::GenMulReal(TinstMIR& instr) {
  MulByRuntime(instr, TRuntime::MulReal, 4);
}

void TVirtualCodeGen::GenDivByte(TinstMIR& instr) {
  DivByRuntime(instr, TRuntime::Div8x8U, 1);
}
void TVirtualCodeGen::GenDivWord(TinstMIR& instr) {
  DivByRuntime(instr, TRuntime::Div16x16U, 2);
}
void TVirtualCodeGen::GenDivDWord(TinstMIR& instr) {
  DivByRuntime(instr, TRuntime::Div32x32U, 4);
}
void TVirtualCodeGen::GenDivShort(TinstMIR& instr) {
  DivByRuntime(instr, TRuntime::Div8x8S, 1);
}
void TVirtualCodeGen::GenDivInteger(TinstMIR& instr) {
  DivByRuntime(instr, TRuntime::Div16x16S, 2);
}
void TVirtualCodeGen::GenDivLongInt(TinstMIR& instr) {
  DivByRuntime(instr, TRuntime::Div32x32S, 4);
}
void TVirtualCodeGen::GenDivIndex6(TinstMIR& instr) {
  GenDivReal(instr);
}
void TVirtualCodeGen::GenDivReal(TinstMIR& instr) {
  DivByRuntime(instr, TRuntime::DivReal, 4);
}

void TVirtualCodeGen::GenModByte(TinstMIR& instr) {
  ModByRuntime(instr, TRuntime::Div8x8U, 1);
}
void TVirtualCodeGen::GenModWord(TinstMIR& instr) {
  ModByRuntime(instr, TRuntime::Div16x16U, 2);
}
void TVirtualCodeGen::GenModDWord(TinstMIR& instr) {
  ModByRuntime(instr, TRuntime::Div32x32U, 4);
}
void TVirtualCodeGen::GenModShort(TinstMIR& instr) {
  ModByRuntime(instr, TRuntime::Div8x8S, 1);
}
void TVirtualCodeGen::GenModInteger(TinstMIR& instr) {
  ModByRuntime(instr, TRuntime::Div16x16S, 2);
}
void TVirtualCodeGen::GenModLongInt(TinstMIR& instr) {
  ModByRuntime(instr, TRuntime::Div32x32S, 4);
}

// To a real by the source's type index, else from a real by the destination's.
void TVirtualCodeGen::GenTypeCast(TinstMIR& instr) {
  const TSymbolTypeKind destKind = instr.Dest->TypeKind;
  const bool toReal = destKind == TSymbolTypeKind::_tkReal || destKind == TSymbolTypeKind::_tkDouble;
  const int32_t index = TypeKindIndex(toReal ? instr.Src1->TypeKind : destKind);
  const auto& table = toReal ? FToRealHandlers : FFromRealHandlers;
  const TOperatorHandler handler =
      index >= 0 && index < static_cast<int32_t>(table.size()) ? table[static_cast<size_t>(index)] : nullptr;
  if (!handler) {
    ReportMissingHandler(instr);
    return;
  }
  (this->*handler)(instr);
}

void TVirtualCodeGen::GenByteToReal(TinstMIR& instr) {
  ConvertByRuntime(instr, TRuntime::ByteToReal, 1);
}
void TVirtualCodeGen::GenWordToReal(TinstMIR& instr) {
  ConvertByRuntime(instr, TRuntime::WordToReal, 2);
}
void TVirtualCodeGen::GenDWordToReal(TinstMIR& instr) {
  ConvertByRuntime(instr, TRuntime::DWordToReal, 4);
}
void TVirtualCodeGen::GenIntToReal(TinstMIR& instr) {
  ConvertByRuntime(instr, TRuntime::IntToReal, 2);
}
void TVirtualCodeGen::GenLongIntToReal(TinstMIR& instr) {
  ConvertByRuntime(instr, TRuntime::LongIntToReal, 4);
}
void TVirtualCodeGen::GenRealToByte(TinstMIR& instr) {
  ConvertByRuntime(instr, TRuntime::RealToByte, 4);
}
void TVirtualCodeGen::GenRealToWord(TinstMIR& instr) {
  ConvertByRuntime(instr, TRuntime::RealToWord, 4);
}
void TVirtualCodeGen::GenRealToDWord(TinstMIR& instr) {
  ConvertByRuntime(instr, TRuntime::RealToDWord, 4);
}
void TVirtualCodeGen::GenRealToInt(TinstMIR& instr) {
  ConvertByRuntime(instr, TRuntime::RealToInt, 4);
}
void TVirtualCodeGen::GenRealToLongInt(TinstMIR& instr) {
  ConvertByRuntime(instr, TRuntime::RealToLongInt, 4);
}

}  // namespace vel
