// Shifts: constant counts as one-bit steps, byte moves or a constant result; other counts as a
// counting loop; arithmetic right shifts for the signed types.
#include "compiler/codegen/OperandSize.h"
#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

namespace {

int32_t Min(int32_t a, int32_t b) {
  return a < b ? a : b;
}

// The operation width of a type index 0 to 5: byte and short 1, word and integer 2, else 4.
int32_t WidthOf(int32_t index) {
  return index % 3 == 0 ? 1 : (index % 3 == 1 ? 2 : 4);
}

bool IsSignedIndex(int32_t index) {
  return index >= 3 && index <= 5;
}

}  // namespace

void TVirtualCodeGen::FillShiftTables() {
  FOpHandlers[static_cast<size_t>(TMirOperator::_moShl)] = &TVirtualCodeGen::GenShl;
  FOpHandlers[static_cast<size_t>(TMirOperator::_moShr)] = &TVirtualCodeGen::GenShr;
}

// A left shift is the same for signed and unsigned operands.
void TVirtualCodeGen::GenShl(TinstMIR& instr) {
  int32_t index = instr.GetMidx();
  if (IsSignedIndex(index)) index -= 3;
  if (index < 0 || index > 2) {
    ReportMissingHandler(instr);
    return;
  }
  if (HasConstValue(instr.Src2)) {
    ShiftByConstant(instr, true, index, instr.Src2->Value);
    return;
  }
  CopyShiftSource(instr);
  ShiftLoop(instr, true, index);
}

void TVirtualCodeGen::GenShr(TinstMIR& instr) {
  const int32_t index = instr.GetMidx();
  if (index < 0 || index > 5) {
    ReportMissingHandler(instr);
    return;
  }
  if (HasConstValue(instr.Src2)) {
    ShiftByConstant(instr, false, index, instr.Src2->Value);
    return;
  }
  CopyValue(instr.Dest, instr.Src1);
  ShiftLoop(instr, false, index);
}

// A four-byte destination of a narrower shift is written as wide as the source (a byte source
// as a word, a short as an integer).
void TVirtualCodeGen::CopyShiftSource(TinstMIR& instr) {
  TSymbol* dest = instr.Dest;
  const int32_t index = instr.GetMidx();
  if (SizeOf(dest) != 4 || index == 2 || index == 5) {
    CopyValue(dest, instr.Src1);
    return;
  }
  const TSymbolTypeKind own = dest->TypeKind;
  TSymbolTypeKind as = instr.Src1->TypeKind;
  if (as == TSymbolTypeKind::_tkByte) as = TSymbolTypeKind::_tkWord;
  if (as == TSymbolTypeKind::_tkShort) as = TSymbolTypeKind::_tkInteger;
  dest->TypeKind = as;
  CopyValue(dest, instr.Src1);
  dest->TypeKind = own;
}

// Counts compare as signed 64-bit values; a negative count leaves source 1 unshifted.
void TVirtualCodeGen::ShiftByConstant(TinstMIR& instr, bool left, int32_t index, int64_t count) {
  TSymbol* dest = instr.Dest;
  const int32_t width = WidthOf(index);
  const bool arithmetic = !left && IsSignedIndex(index);
  int64_t limit = 8 * width;  // from here on every bit has left
  if (left && width == 1 && SizeOf(dest) > 1) limit = 16;
  if (!left && index == 4 && SizeOf(instr.Src1) == 1) limit = 8;
  const int64_t maxSteps = width == 4 || arithmetic ? 2 : 4;
  if (count <= 0) {
    CopyValue(dest, instr.Src1);
    DropSelfCopy(instr);
  } else if (count >= limit) {
    if (arithmetic)
      FillWithSign(instr);
    else
      CopyValue(dest, FConstZero);
    DropSelfCopy(instr);
  } else if (count <= maxSteps) {
    if (left && width <= 2)
      CopyShiftSource(instr);
    else
      CopyValue(dest, instr.Src1);
    ShiftSteps(instr, left, index, static_cast<int32_t>(count));
    if (arithmetic) CorrectSignedHalving(instr, width);
  } else if (width > 1 && count % 8 == 0) {
    const int32_t bytes = static_cast<int32_t>(count / 8);
    if (left)
      ShiftLeftBytes(instr, width, bytes, IsSignedOperand(instr.Src1));
    else
      ShiftRightBytes(instr, width, bytes, arithmetic);
  } else {
    CopyValue(dest, instr.Src1);
    ShiftLoop(instr, left, index);
  }
}

void TVirtualCodeGen::ShiftSteps(TinstMIR& instr, bool left, int32_t index, int32_t count) {
  const int32_t width = WidthOf(index);
  // A one-byte left shift carries into byte 1 of a wider destination; a few steps of a narrower
  // unsigned source reach only the byte above it, the bytes higher up stay clear.
  int32_t bytes = left && width == 1 ? Min(SizeOf(instr.Dest), 2) : width;
  if (left && count < 8 && !IsConstant(instr.Src1) && !IsSignedOperand(instr.Src1) &&
      !IsBitKind(instr.Src1->TypeKind))
    bytes = Min(bytes, SizeOf(instr.Src1) + 1);
  const TShiftKind kind =
      left ? TShiftKind::Left : (IsSignedIndex(index) ? TShiftKind::ArithmeticRight : TShiftKind::Right);
  for (int32_t i = 0; i < count; ++i) EmitShiftStep(instr.Dest, width, bytes, kind, false);
}

// The destination holds source 1 already; only the count's low byte counts.
void TVirtualCodeGen::ShiftLoop(TinstMIR& instr, bool left, int32_t index) {
  TSymbol* count = instr.Src2;
  const int32_t width = WidthOf(index);
  if (IsConstant(count)) {
    Emit(TMn::MOVLW, MakeOperand(count, 0));
    Emit(TMn::IORLW, Literal(0));  // MOVLW leaves Z as it was
  } else {
    Emit(TMn::MOVF, MakeOperand(count, 0), W());
  }
  const int32_t top = NewLabel(), done = NewLabel();
  PlaceLabel(top);
  EmitJumpIfZero(done);
  const int32_t bytes = left && width == 1 ? Min(SizeOf(instr.Dest), 2) : width;
  const TShiftKind kind =
      left ? TShiftKind::Left : (IsSignedIndex(index) ? TShiftKind::ArithmeticRight : TShiftKind::Right);
  EmitShiftStep(instr.Dest, width, bytes, kind, true);
  Emit(TMn::ADDLW, Literal(255));
  Emit(TMn::GOTO, LabelOperand(top));
  PlaceLabel(done);
}

// The carry into a rotate is whatever it was: the bit it leaves behind is cleared, and an
// arithmetic step copies the old sign (now bit 6) back into bit 7.
void TVirtualCodeGen::EmitShiftStep(TSymbol* dest, int32_t, int32_t bytes, TShiftKind kind, bool) {
  if (kind == TShiftKind::Left) {
    for (int32_t k = 0; k < bytes; ++k) Emit(TMn::RLF, MakeOperand(dest, k), F());
    Emit(TMn::BCF, MakeOperand(dest, 0), Literal(0));
    return;
  }
  for (int32_t k = bytes - 1; k >= 0; --k) Emit(TMn::RRF, MakeOperand(dest, k), F());
  Emit(TMn::BCF, MakeOperand(dest, bytes - 1), Literal(7));
  if (kind == TShiftKind::ArithmeticRight) {
    Emit(TMn::BTFSC, MakeOperand(dest, bytes - 1), Literal(6));
    Emit(TMn::BSF, MakeOperand(dest, bytes - 1), Literal(7));
  }
}

void TVirtualCodeGen::EmitJumpIfZero(int32_t label) {
  Emit(TMn::BTFSC, MakeOperand(Status(), 0), MakeOperand(ZeroBit(), 0));
  Emit(TMn::GOTO, LabelOperand(label));
}

// Byte k of the destination takes source byte k - bytes. The fill bytes are written first and
// the moves run from the top down, so a destination that is the source shifts correctly.
void TVirtualCodeGen::ShiftLeftBytes(TinstMIR& instr, int32_t width, int32_t bytes, bool fillWithSign) {
  TSymbol* dest = instr.Dest;
  TSymbol* source = instr.Src1;
  const int32_t size = Min(SizeOf(dest), 4);
  const int32_t moved = Min(Min(SizeOf(source), width) + bytes, size);
  if (moved < size && fillWithSign) LoadFillByte(source);
  for (int32_t k = moved; k < size; ++k) Emit(fillWithSign ? TMn::MOVWF : TMn::CLRF, MakeOperand(dest, k));
  for (int32_t k = moved - 1; k >= bytes; --k) {
    EmitFileOrLiteral(TMn::MOVF, MakeOperand(source, k - bytes), IsConstant(source), W());
    Emit(TMn::MOVWF, MakeOperand(dest, k));
  }
  for (int32_t k = 0; k < Min(bytes, size); ++k) Emit(TMn::CLRF, MakeOperand(dest, k));
}

// Byte k of the destination takes source byte k + bytes, from the bottom up; the sign comes from
// source 1's top byte, which no move has overwritten.
void TVirtualCodeGen::ShiftRightBytes(TinstMIR& instr, int32_t width, int32_t bytes, bool fillWithSign) {
  TSymbol* dest = instr.Dest;
  TSymbol* source = instr.Src1;
  const int32_t size = Min(SizeOf(dest), 4);
  const int32_t moved = Min(Min(SizeOf(source), width) - bytes, size);
  for (int32_t k = 0; k < moved; ++k) {
    EmitFileOrLiteral(TMn::MOVF, MakeOperand(source, k + bytes), IsConstant(source), W());
    Emit(TMn::MOVWF, MakeOperand(dest, k));
  }
  const int32_t first = moved > 0 ? moved : 0;
  if (first < size && fillWithSign) LoadFillByte(source);
  for (int32_t k = first; k < size; ++k) Emit(fillWithSign ? TMn::MOVWF : TMn::CLRF, MakeOperand(dest, k));
}

void TVirtualCodeGen::FillWithSign(TinstMIR& instr) {
  LoadFillByte(instr.Src1);
  for (int32_t k = 0; k < Min(SizeOf(instr.Dest), 4); ++k) Emit(TMn::MOVWF, MakeOperand(instr.Dest, k));
}

void TVirtualCodeGen::DropSelfCopy(const TinstMIR& instr) {
  TinstMIR* next = FNextInstr;
  if (next && next->Kind == TMirInstKind::_mkOperation && next->Op == TMirOperator::_moCopy &&
      SameLocation(next->Dest, instr.Dest) && SameLocation(next->Src1, instr.Dest))
    next->Kind = TMirInstKind::_mkBoundary;
}

// A negative odd value halved by the arithmetic shift is one too low: add the bit shifted out.
void TVirtualCodeGen::CorrectSignedHalving(TinstMIR& instr, int32_t width) {
  TSymbol* count = instr.Src2;
  if (count->Value != 1 || count->Marker != SignedHalvingShiftMark) return;
  TSymbol* dest = instr.Dest;
  const int32_t done = NewLabel();
  const TOperandDesc status = MakeOperand(Status(), 0);
  Emit(TMn::BTFSS, MakeOperand(dest, width - 1), Literal(7));
  Emit(TMn::GOTO, LabelOperand(done));
  Emit(TMn::BTFSS, status, MakeOperand(CarryBit(), 0));
  Emit(TMn::GOTO, LabelOperand(done));
  // An increment carries on while the byte below became zero.
  Emit(TMn::INCF, MakeOperand(dest, 0), F());
  for (int32_t k = 1; k < width; ++k) {
    Emit(TMn::BTFSC, status, MakeOperand(ZeroBit(), 0));
    Emit(TMn::INCF, MakeOperand(dest, k), F());
  }
  PlaceLabel(done);
}

}  // namespace vel
