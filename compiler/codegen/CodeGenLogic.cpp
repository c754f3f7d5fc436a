// Bitwise and, or, xor and not byte by byte through W, single-bit constants as bit instructions,
// the logical not and the zero tests of the check.
#include <bit>

#include "compiler/codegen/OperandSize.h"
#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

// n when exactly bit n of the 64-bit value is set, else -1.
int32_t SingleBit(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  return std::has_single_bit(bits) ? std::countr_zero(bits) : -1;
}

TMirOperator LogicOperator(TMn op) {
  return op == TMn::ANDWF ? TMirOperator::_moAnd
                          : (op == TMn::IORWF ? TMirOperator::_moOr : TMirOperator::_moXor);
}

}  // namespace

void TVirtualCodeGen::FillLogicTables() {
  auto set = [this](TMirOperator op, TOperatorHandler handler) {
    FOpHandlers[static_cast<size_t>(op)] = handler;
  };
  set(TMirOperator::_moAnd, &TVirtualCodeGen::GenAnd);
  set(TMirOperator::_moOr, &TVirtualCodeGen::GenOr);
  set(TMirOperator::_moXor, &TVirtualCodeGen::GenXor);
  set(TMirOperator::_moNot, &TVirtualCodeGen::GenNot);
  set(TMirOperator::_moBitNot, &TVirtualCodeGen::GenBitNot);
  set(TMirOperator::_moCheck, &TVirtualCodeGen::GenCheck);
}

void TVirtualCodeGen::GenAnd(TinstMIR& instr) {
  GenLogic(instr, TMn::ANDWF);
}
void TVirtualCodeGen::GenOr(TinstMIR& instr) {
  GenLogic(instr, TMn::IORWF);
}
void TVirtualCodeGen::GenXor(TinstMIR& instr) {
  GenLogic(instr, TMn::XORWF);
}

// Signed and unsigned types of one width share the code; only widening reads the sign.
void TVirtualCodeGen::GenLogic(TinstMIR& instr, TMn op) {
  instr.Midx = instr.GetMidx();
  const int32_t index = instr.Midx;
  if (IsBitTypeIndex(index)) {
    StoreBitLogic(instr, LogicOperator(op));
  } else if (index < 0 || index > 5) {
    ReportMissingHandler(instr);
  } else if (index % 3 == 0) {
    if (op != TMn::ANDWF || !TryBitExtract()) GenLogicByte(instr, op);
  } else if (index % 3 == 1) {
    GenLogicWord(instr, op);
  } else {
    GenLogicDWord(instr, op);
  }
}

// I0 := A and 2^n; I1: count := n (a volatile temporary); I2: I0's result := I0's result shr
// count. Becomes r := bit n of A; I1 and I2 produce no code.
bool TVirtualCodeGen::TryBitExtract() {
  if (!FInstrs || static_cast<size_t>(FInstrIndex) + 2 >= FInstrs->size()) return false;
  TinstMIR& i0 = *(*FInstrs)[static_cast<size_t>(FInstrIndex)];
  TinstMIR& i1 = *(*FInstrs)[static_cast<size_t>(FInstrIndex) + 1];
  TinstMIR& i2 = *(*FInstrs)[static_cast<size_t>(FInstrIndex) + 2];
  TSymbol* mask = i0.Src2;
  if (!mask || mask->Kind != TSymbolKind::_skLiteralConstant || !i0.Dest) return false;
  const int32_t n = SingleBit(mask->Value);
  if (n < 1 || n > 7) return false;
  const bool countCopy = i1.Kind == TMirInstKind::_mkOperation && i1.Op == TMirOperator::_moCopy && i1.Dest &&
                         (static_cast<uint8_t>(i1.Dest->Qualifier) & 2) != 0 && i1.Src1 &&
                         i1.Src1->Kind == TSymbolKind::_skLiteralConstant && i1.Src1->Value == n;
  const bool shift = i2.Kind == TMirInstKind::_mkOperation && i2.Op == TMirOperator::_moShr &&
                     i2.Dest == i0.Dest && i2.Src1 == i0.Dest && i2.Src2 == i1.Dest;
  if (!countCopy || !shift) return false;
  Emit(TMn::MOVLW, Literal(0));
  Emit(TMn::BTFSC, MakeOperand(i0.Src1, 0), Literal(n));
  Emit(TMn::MOVLW, Literal(1));
  Emit(TMn::MOVWF, MakeOperand(i2.Dest, 0));
  i1.Kind = TMirInstKind::_mkBoundary;
  i2.Kind = TMirInstKind::_mkBoundary;
  return true;
}

void TVirtualCodeGen::OpInto(TMn op, TSymbol* dest, int32_t k) {
  Emit(op, MakeOperand(dest, k), F());
}

void TVirtualCodeGen::OpWith(TMn op, TSymbol* symbol, int32_t k) {
  EmitFileOrLiteral(op, MakeOperand(symbol, k), IsConstant(symbol), W());
}

// In place with a known constant: a one-bit or sets the bit, a one-bit complement clears it,
// and on PIC18 a one-bit xor toggles it. The bit lies below `bound`.
bool TVirtualCodeGen::TrySingleBitForm(TinstMIR& instr, TMn op, int32_t bound) {
  TSymbol* dest = instr.Dest;
  TSymbol* b = instr.Src2;
  const bool pic18 = FTraits.Family == TPicFamily::PIC18;
  if (!HasConstValue(b) || !SameLocation(instr.Src1, dest) || SizeOf(instr.Src1) != SizeOf(dest))
    return false;
  const int32_t set = SingleBit(b->Value);
  const int32_t clear = SingleBit(~b->Value);
  if (set >= bound || (pic18 && dest->PointerBase && set > 7)) return false;
  int32_t bit = -1;
  TMn mn = TMn::BSF;
  if (set >= 0 && op == TMn::IORWF) {
    bit = set;
  } else if (set >= 0 && op == TMn::XORWF && pic18) {
    bit = set;
  } else if (clear >= 0 && clear < bound && op == TMn::ANDWF) {
    bit = clear;
    mn = TMn::BCF;
  }
  if (bit < 0) return false;
  const TOperandDesc file = MakeOperand(dest, bit / 8);
  if (op == TMn::XORWF)
    EmitInstr2(Opc(TP18Op::BTG), file, Literal(bit % 8));
  else
    Emit(mn, file, Literal(bit % 8));
  return true;
}

void TVirtualCodeGen::GenLogicByte(TinstMIR& instr, TMn op) {
  if (IsConstant(instr.Src1)) SwapSources(instr);
  if (SameLocation(instr.Src2, instr.Dest)) SwapSources(instr);
  TSymbol* a = instr.Src1;
  TSymbol* dest = instr.Dest;
  const bool pic18 = FTraits.Family == TPicFamily::PIC18;
  const bool inPlace = SameLocation(a, dest) && (!pic18 || SizeOf(a) == SizeOf(dest));
  if (inPlace && TrySingleBitForm(instr, op, 8)) return;
  LoadExtendedByte(instr.Src2, 0);
  if (inPlace) {
    OpInto(op, a, 0);
  } else {
    EmitFileOrLiteral(op, MakeOperand(a, 0), IsConstant(a), W());
    if (dest->Size > 0) Emit(TMn::MOVWF, MakeOperand(dest, 0));
  }
  if (instr.OwnResult && SizeOf(dest) > 1) WidenByteResult(instr, op);
}

// Byte 1 of a wider destination from the widened operands.
void TVirtualCodeGen::WidenByteResult(TinstMIR& instr, TMn op) {
  TSymbol* a = instr.Src1;
  TSymbol* dest = instr.Dest;
  const bool pic18 = FTraits.Family == TPicFamily::PIC18;
  if (!IsSignedOperand(a)) {
    Emit(TMn::CLRF, MakeOperand(dest, 1));
  } else if (!IsConstant(a)) {
    LoadSignByte(a);
    Emit(TMn::MOVWF, MakeOperand(dest, 1));
  } else if (HasConstValue(a) && pic18 && a->Value < 0) {
    EmitInstr1(Opc(TP18Op::SETF), MakeOperand(dest, 1));
  } else if (HasConstValue(a)) {
    Emit(TMn::CLRF, MakeOperand(dest, 1));
    if (a->Value < 0) Emit(TMn::COMF, MakeOperand(dest, 1), F());
  } else {
    Emit(TMn::MOVLW, MakeOperand(a, 1));
    Emit(TMn::MOVWF, MakeOperand(dest, 1));
  }
  LoadFillByte(instr.Src2);
  OpInto(op, dest, 1);
  if (pic18 && SizeOf(dest) == 4) FillHighBytes(dest);
}

void TVirtualCodeGen::GenLogicWord(TinstMIR& instr, TMn op) {
  if (IsConstant(instr.Src1) || SameLocation(instr.Src2, instr.Dest)) SwapSources(instr);
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* dest = instr.Dest;
  if (TrySingleBitForm(instr, op, 16)) return;
  if (SameLocation(a, dest)) {
    LogicWordInPlace(instr, op);
  } else {
    LoadExtendedByte(b, 0);
    OpWith(op, a, 0);
    Emit(TMn::MOVWF, MakeOperand(dest, 0));
    LoadExtendedByte(a, 1);
    if (SizeOf(b) > 1) {
      OpWith(op, b, 1);
      Emit(TMn::MOVWF, MakeOperand(dest, 1));
    } else {
      Emit(TMn::MOVWF, MakeOperand(dest, 1));
      LoadFillByte(b);
      OpInto(op, dest, 1);
    }
  }
  if (FTraits.Family == TPicFamily::PIC18 && SizeOf(dest) == 4) FillHighBytes(dest);
}

void TVirtualCodeGen::LogicWordInPlace(TinstMIR& instr, TMn op) {
  TSymbol* b = instr.Src2;
  TSymbol* dest = instr.Dest;
  if (SizeOf(instr.Src1) < SizeOf(dest)) CopyValue(dest, instr.Src1);
  LoadExtendedByte(b, 0);
  OpInto(op, dest, 0);
  LoadExtendedByte(b, 1);
  OpInto(op, dest, 1);
}

void TVirtualCodeGen::GenLogicDWord(TinstMIR& instr, TMn op) {
  if (SameLocation(instr.Src2, instr.Dest) || SizeOf(instr.Src1) < 4) SwapSources(instr);
  if (TrySingleBitForm(instr, op, 32)) return;
  if (SameLocation(instr.Src1, instr.Dest))
    LogicDWordInPlace(instr, op);
  else
    LogicDWordApart(instr, op);
}

void TVirtualCodeGen::LogicDWordInPlace(TinstMIR& instr, TMn op) {
  TSymbol* b = instr.Src2;
  TSymbol* dest = instr.Dest;
  if (SizeOf(instr.Src1) < SizeOf(dest)) CopyValue(dest, instr.Src1);
  const int32_t bSize = SizeOf(b);
  for (int32_t k = 0; k < 4; ++k) {
    // A fill byte in W serves every byte above the operand.
    if (k <= bSize) LoadExtendedByte(b, k);
    OpInto(op, dest, k);
  }
}

// The bytes of A above B's size are copied, then combined with B's fill byte.
void TVirtualCodeGen::LogicDWordApart(TinstMIR& instr, TMn op) {
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* dest = instr.Dest;
  const int32_t shared = SizeOf(b) < 4 ? SizeOf(b) : 4;
  for (int32_t k = 0; k < shared; ++k) {
    LoadExtendedByte(b, k);
    OpWith(op, a, k);
    Emit(TMn::MOVWF, MakeOperand(dest, k));
  }
  if (shared == 4) return;
  for (int32_t k = shared; k < 4; ++k) {
    LoadExtendedByte(a, k);
    Emit(TMn::MOVWF, MakeOperand(dest, k));
  }
  LoadFillByte(b);
  for (int32_t k = shared; k < 4; ++k) OpInto(op, dest, k);
}

void TVirtualCodeGen::FillHighBytes(TSymbol* dest) {
  if (IsSignedOperand(dest) && !dest->PointerBase) {
    Emit(TMn::MOVLW, Literal(0));
    Emit(TMn::BTFSC, MakeOperand(dest, 1), Literal(7));
    Emit(TMn::MOVLW, Literal(255));
  } else {
    LoadZeroByte();
  }
  Emit(TMn::MOVWF, MakeOperand(dest, 2));
  Emit(TMn::MOVWF, MakeOperand(dest, 3));
}

// ---- Bitwise not ----

void TVirtualCodeGen::GenBitNot(TinstMIR& instr) {
  instr.Midx = instr.GetMidx();
  const int32_t index = instr.Midx;
  if (IsBitTypeIndex(index))
    StoreBitNot(instr);
  else if (index < 0 || index > 5)
    ReportMissingHandler(instr);
  else
    GenBitNotWidth(instr, index % 3 == 0 ? 1 : (index % 3 == 1 ? 2 : 4));
}

void TVirtualCodeGen::GenBitNotWidth(TinstMIR& instr, int32_t width) {
  TSymbol* a = instr.Src1;
  TSymbol* dest = instr.Dest;
  if (SameLocation(a, dest)) {
    if (width > 1 && SizeOf(a) < SizeOf(dest)) CopyValue(dest, a);
    for (int32_t k = 0; k < width; ++k) Emit(TMn::COMF, MakeOperand(dest, k), F());
    return;
  }
  for (int32_t k = 0; k < width; ++k) {
    if (k < SizeOf(a) && !IsConstant(a)) {
      Emit(TMn::COMF, MakeOperand(a, k), W());
    } else {
      LoadExtendedByte(a, k);
      Emit(TMn::XORLW, Literal(255));
    }
    if (dest->Size > 0) Emit(TMn::MOVWF, MakeOperand(dest, k));
  }
}

// ---- Logical not and the check ----

void TVirtualCodeGen::GenNot(TinstMIR& instr) {
  TSymbol* a = instr.Src1;
  const bool field = a->StorageType == TStorageType::_stField;
  if (field || IsBitTypeIndex(instr.GetMidx())) {
    if (!field && IsBitKind(instr.Dest->TypeKind)) {
      StoreBitNot(instr);
      return;
    }
    Emit(TMn::MOVLW, Literal(255));
    Emit(TMn::BTFSC, MakeOperand(a, 0), field ? Literal(a->BitNumber & 7) : BitPosOperand(a));
    Emit(TMn::MOVLW, Literal(0));
    StoreResultW(instr.Dest);
    return;
  }
  // The operand's size decides the width, for pointers and every other type alike.
  GenTestZero(a, SizeOf(a) < 4 ? SizeOf(a) : 4);
  EmitZeroFlagResult(instr);
  StoreResultW(instr.Dest);
}

void TVirtualCodeGen::GenCheck(TinstMIR& instr) {
  const int32_t widest = FTraits.Family == TPicFamily::PIC18 ? 5 : 4;
  TSymbol* a = instr.Src1;
  GenTestZero(a, SizeOf(a) < widest ? SizeOf(a) : widest);
  FZeroValid = true;
}

void TVirtualCodeGen::GenTestZero(TSymbol* symbol, int32_t width) {
  if (width <= 1) {
    GenTestZeroByte(symbol);
    return;
  }
  LoadExtendedByte(symbol, 0);
  for (int32_t k = 1; k < width; ++k) OpWith(TMn::IORWF, symbol, k);
}

void TVirtualCodeGen::GenTestZeroByte(TSymbol* symbol) {
  if (IsConstant(symbol)) {
    EmitInstr0(FTraits.Family == TPicFamily::PIC16_Enh ? Opc(TP16EnhOp::CLRW) : Opc(TP16Op::CLRW));
    Emit(TMn::IORLW, MakeOperand(symbol, 0));
  } else {
    Emit(TMn::MOVF, MakeOperand(symbol, 0), W());
  }
}

}  // namespace vel
