// Ordered comparisons through the carry flag, the conditional jumps of the MIR, and the stores of
// bit-valued results that the comparisons and the logic operations share.
#include "compiler/codegen/OperandSize.h"
#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

// The per-type tables cover the type indexes 0 to 8.
TVirtualCodeGen::TOperatorHandler TableEntry(const std::array<TVirtualCodeGen::TOperatorHandler, 9>& table,
                                             int32_t index) {
  // An index outside the table yields nullptr instead of reading past it, and OrderedResult turns
  // that into a missing-handler report.
  return index >= 0 && index < static_cast<int32_t>(table.size()) ? table[static_cast<size_t>(index)]
                                                                  : nullptr;
}

// A copy is deliberately absent from this list, since on PIC16 MOVWF changes no flags; adding an
// operator whose last instruction leaves Z alone would make the next jump test a stale flag.
bool SetsZeroFlag(TMirOperator op) {
  return op == TMirOperator::_moAdd || op == TMirOperator::_moSub || op == TMirOperator::_moAnd ||
         op == TMirOperator::_moOr || op == TMirOperator::_moXor || op == TMirOperator::_moBitNot;
}

}  // namespace

// The operator handlers set here serve both forms of a comparison: the one that stores a boolean
// and, through GenConditionalJump, the one that jumps. Each handler therefore has to look at
// instr.Kind.
void TVirtualCodeGen::FillCompareTables() {
  auto set = [this](TMirOperator op, TOperatorHandler handler) {
    FOpHandlers[static_cast<size_t>(op)] = handler;
  };
  set(TMirOperator::_moGt, &TVirtualCodeGen::GenGt);
  set(TMirOperator::_moLt, &TVirtualCodeGen::GenLt);
  set(TMirOperator::_moGe, &TVirtualCodeGen::GenGe);
  set(TMirOperator::_moLe, &TVirtualCodeGen::GenLe);
  set(TMirOperator::_moEq, &TVirtualCodeGen::GenEq);
  set(TMirOperator::_moNe, &TVirtualCodeGen::GenNe);
  // Ordered and equality primitives by type index; index 6 is compared as a real.
  FGtHandlers = {&TVirtualCodeGen::GenCompareByte,    &TVirtualCodeGen::GenCompareWord,
                 &TVirtualCodeGen::GenCompareDWord,   &TVirtualCodeGen::GenCompareShort,
                 &TVirtualCodeGen::GenCompareInteger, &TVirtualCodeGen::GenCompareLongInt,
                 &TVirtualCodeGen::GenCompareReal,    &TVirtualCodeGen::GenCompareReal,
                 &TVirtualCodeGen::GenComparePointer};
  // Equality does not depend on signedness, so the signed indexes 3 to 5 reuse the unsigned
  // handlers 0 to 2. The ordered table above cannot do this, because there the sign bit changes
  // the order.
  FEqHandlers = {&TVirtualCodeGen::GenEqualsCompareByte,   &TVirtualCodeGen::GenEqualsCompareWord,
                 &TVirtualCodeGen::GenEqualsCompareDWord,  &TVirtualCodeGen::GenEqualsCompareByte,
                 &TVirtualCodeGen::GenEqualsCompareWord,   &TVirtualCodeGen::GenEqualsCompareDWord,
                 &TVirtualCodeGen::GenEqualsCompareReal,   &TVirtualCodeGen::GenEqualsCompareReal,
                 &TVirtualCodeGen::GenEqualsComparePointer};
}

// ---- Conditional jumps ----

void TVirtualCodeGen::GenConditionalJump(TinstMIR& instr) {
  // Three groups are tried in turn: bit tests, two-operand operators that go through the handler
  // table, and finally a test of Src1 alone against zero. The first two return early and drop
  // FZeroValid, because Z no longer describes a byte that a later jump could rely on.
  const TMirOperator op = instr.Op;
  if (op == TMirOperator::_moAnd || op == TMirOperator::_moXor) {
    EmitBitTestJump(instr);
    FZeroValid = false;
    return;
  }
  // The range test relies on the declaration order of TMirOperator. An operator moved beyond
  // _moShl would fall through to the single-operand test below and its second source would be
  // ignored.
  if (op <= TMirOperator::_moShl || op == TMirOperator::_moOr) {
    const size_t index = static_cast<size_t>(op);
    if (IsBitTypeIndex(instr.GetMidx()))
      EmitBitCompareJump(instr);
    else if (FOpHandlers[index])
      (this->*FOpHandlers[index])(instr);
    else
      ReportMissingHandler(instr);
    FZeroValid = false;
    return;
  }
  TSymbol* a = instr.Src1;
  const bool onBit = IsBitKind(a->TypeKind);
  if (onBit || a->StorageType == TStorageType::_stField) {
    // A bit-field member is tested like a bit; its bit number is its own.
    const TOperandDesc bit = onBit ? BitPosOperand(a) : Literal(a->BitNumber & 7);
    // The bit test skips the GOTO when the condition fails: for _moNot BTFSS skips on a set bit,
    // so the jump is taken on 0; otherwise BTFSC skips on a clear bit, so it is taken on 1.
    Emit(op == TMirOperator::_moNot ? TMn::BTFSS : TMn::BTFSC, MakeOperand(a, 0), bit);
    Emit(TMn::GOTO, LabelOperand(instr.Target));
    return;
  }
  if (!FZeroValid && SizeOf(a) <= 1 && FInstrs && FInstrIndex > 0) {
    // The zero flag of the instruction that has just computed the tested byte.
    const TinstMIR& previous = *(*FInstrs)[static_cast<size_t>(FInstrIndex - 1)];
    // The preceding instruction counts only if it is an operation whose result, at most one byte
    // wide, is the tested location itself. After R := A and B, for example, Z already tells
    // whether R is zero and GenCheck is not called.
    if (previous.Kind == TMirInstKind::_mkOperation && previous.Dest && SizeOf(previous.Dest) <= 1 &&
        SameLocation(previous.Dest, a) && !IsInPlaceBitOp(previous))
      FZeroValid = SetsZeroFlag(previous.Op);
  }
  if (!FZeroValid) GenCheck(instr);
  if (op == TMirOperator::_moNot)
    EmitZeroFlagResult(instr);
  else if (op == TMirOperator::_moCopy)
    EmitNotZeroFlagResult(instr);
  FZeroValid = false;
}

// ---- Ordered comparisons ----

void TVirtualCodeGen::GenGt(TinstMIR& instr) {
  OrderedResult(instr, true, false);
}
void TVirtualCodeGen::GenLt(TinstMIR& instr) {
  OrderedResult(instr, false, false);
}
void TVirtualCodeGen::GenGe(TinstMIR& instr) {
  OrderedResult(instr, false, true);
}
void TVirtualCodeGen::GenLe(TinstMIR& instr) {
  OrderedResult(instr, true, true);
}

// A > B is computed as B < A and A <= B as B >= A; the exchange stays in the instruction.
void TVirtualCodeGen::OrderedResult(TinstMIR& instr, bool swap, bool carrySet) {
  // The primitive leaves the carry of Src1 - Src2, which PIC subtraction sets when there is no
  // borrow, so carry clear means Src1 < Src2. For 5 > 3 the sources are swapped, 3 - 5 borrows,
  // the carry is clear and the result is true. For 3 <= 3 the swapped 3 - 3 leaves it set, which
  // is what carrySet asks for.
  TOperatorHandler primitive = TableEntry(FGtHandlers, instr.GetMidx());
  if (!primitive) {
    ReportMissingHandler(instr);
    return;
  }
  if (swap) SwapSources(instr);
  (this->*primitive)(instr);
  if (carrySet)
    EmitCarrySetResult(instr);
  else
    EmitCarryClearResult(instr);
  // A conditional jump has already used the carry and has no boolean in W, so only the value form
  // is stored.
  if (instr.Kind != TMirInstKind::_mkCondGoto) StoreResultW(instr.Dest);
}

void TVirtualCodeGen::EmitCarryClearResult(TinstMIR& instr) {
  const TOperandDesc status = MakeOperand(Status(), 0), carry = MakeOperand(CarryBit(), 0);
  if (instr.Kind == TMirInstKind::_mkOperation) {
    // W starts as true and the second MOVLW replaces it with 0 unless the skip is taken. MOVLW
    // affects no flags, so the carry is still that of the comparison when it is tested.
    Emit(TMn::MOVLW, Literal(255));
    Emit(TMn::BTFSC, status, carry);
    Emit(TMn::MOVLW, Literal(0));
  } else if (instr.Kind == TMirInstKind::_mkCondGoto) {
    Emit(TMn::BTFSS, status, carry);
    Emit(TMn::GOTO, LabelOperand(instr.Target));
  }
}

void TVirtualCodeGen::EmitCarrySetResult(TinstMIR& instr) {
  const TOperandDesc status = MakeOperand(Status(), 0), carry = MakeOperand(CarryBit(), 0);
  if (instr.Kind == TMirInstKind::_mkOperation) {
    Emit(TMn::MOVLW, Literal(255));
    Emit(TMn::BTFSS, status, carry);
    Emit(TMn::MOVLW, Literal(0));
  } else if (instr.Kind == TMirInstKind::_mkCondGoto) {
    // BTFSC skips the GOTO on a clear carry, so the jump is taken when Src1 >= Src2.
    Emit(TMn::BTFSC, status, carry);
    Emit(TMn::GOTO, LabelOperand(instr.Target));
  }
}

// Every byte holds the boolean, so that a wider destination reads 0 or -1.
void TVirtualCodeGen::StoreResultW(TSymbol* dest) {
  if (!dest) return;
  // MOVWF leaves W unchanged, so one value can be written to up to four bytes in a row.
  for (int32_t k = 0; k < SizeOf(dest) && k < 4; ++k) Emit(TMn::MOVWF, MakeOperand(dest, k));
}

// ---- Operand bytes ----

void TVirtualCodeGen::LoadExtendedByte(TSymbol* symbol, int32_t k) {
  // Beyond the operand's own size the byte is made up: from the value for a constant, from the
  // sign for a signed variable, and 0 for an unsigned one. This lets operands of different widths
  // be compared byte by byte.
  if (k < SizeOf(symbol))
    EmitFileOrLiteral(TMn::MOVF, MakeOperand(symbol, k), IsConstant(symbol), W());
  else if (IsConstant(symbol))
    Emit(TMn::MOVLW, MakeOperand(symbol, k));  // byte k of the 64-bit value
  else if (IsSignedOperand(symbol))
    LoadSignByte(symbol);
  else
    LoadZeroByte();
}

void TVirtualCodeGen::EmitWithByte(TMn fileOp, TSymbol* symbol, int32_t k) {
  // SUBWF and its literal form SUBLW both compute operand minus W, so a constant first operand
  // does not reverse the subtraction.
  EmitFileOrLiteral(fileOp, MakeOperand(symbol, k), IsConstant(symbol), W());
}

// A source that shares the destination's storage must not be overwritten before it is read.
TSymbol* TVirtualCodeGen::CompareScratch(TinstMIR& instr) {
  // The destination can serve as scratch because the boolean is stored only after the comparison
  // is finished. A conditional jump without a destination needs a free work register.
  TSymbol* dest = instr.Dest;
  if (dest && !SameLocation(dest, instr.Src1) && !SameLocation(dest, instr.Src2)) return dest;
  if (TSymbol* free = FreeWorkRegister(1)) return free;
  ReportInternalError("no scratch byte for the comparison");
  return dest ? dest : Need(nullptr, "R0");
}

// ---- Ordered compare primitives ----

void TVirtualCodeGen::GenCompareByte(TinstMIR& instr) {
  // B goes into W first because SUBWF subtracts W from the file operand, giving A - B. With A = 3
  // and B = 5 the result is 254 and the carry is clear; with A = 5 and B = 3 it is 2 and the carry
  // is set.
  LoadExtendedByte(instr.Src2, 0);
  EmitWithByte(TMn::SUBWF, instr.Src1, 0);
}

void TVirtualCodeGen::GenCompareShort(TinstMIR& instr) {
  // A signed byte has only a top byte, so one flipped subtraction decides. CompareSigned would not
  // do for width 1: its loop would not run and byte 0 would be compared unsigned.
  FlippedStep(instr, 0, CompareScratch(instr));
}

void TVirtualCodeGen::GenCompareWord(TinstMIR& instr) {
  CompareUnsigned(instr, 2);
}

void TVirtualCodeGen::GenCompareDWord(TinstMIR& instr) {
  CompareUnsigned(instr, SizeOf(instr.Src1) >= 4 || SizeOf(instr.Src2) >= 4 ? 4 : 3);
}

void TVirtualCodeGen::GenCompareInteger(TinstMIR& instr) {
  CompareSigned(instr, 2);
}

void TVirtualCodeGen::GenCompareLongInt(TinstMIR& instr) {
  CompareSigned(instr, 4);
}

void TVirtualCodeGen::GenCompareReal(TinstMIR& instr) {
  // OrderedResult reads the carry straight after this call, so the runtime routine must leave it
  // as a subtraction of Src1 - Src2 would.
  StageOperands(4, instr);
  CallRuntime(TRuntime::CompareReal);
}

// Addresses compare unsigned over every byte of the wider pointer.
void TVirtualCodeGen::GenComparePointer(TinstMIR& instr) {
  int32_t width = SizeOf(instr.Src1) > SizeOf(instr.Src2) ? SizeOf(instr.Src1) : SizeOf(instr.Src2);
  if (width > 4) width = 4;
  if (width == 1)
    GenCompareByte(instr);
  else
    CompareUnsigned(instr, width);
}

// From the top byte down: the first byte that differs decides through the carry of its
// subtraction; when all above byte 0 are equal, byte 0 decides.
void TVirtualCodeGen::CompareUnsigned(TinstMIR& instr, int32_t width) {
  // For 0x0201 against 0x01FF the top bytes give 2 - 1, Z is clear and the GOTO leaves with the
  // carry set: not less. For 0x0110 against 0x0120 the top bytes are equal, the GOTO is skipped,
  // and 0x10 - 0x20 clears the carry: less.
  TSymbol* scratch = CompareScratch(instr);
  const int32_t decided = NewLabel();
  for (int32_t k = width - 1; k > 0; --k) {
    ByteStep(instr, k, scratch);
    // GOTO changes no flags, so the carry of the deciding subtraction reaches the label intact.
    // Nothing that alters the carry may be emitted between ByteStep and the label on this path.
    Emit(TMn::BTFSS, MakeOperand(Status(), 0), MakeOperand(ZeroBit(), 0));
    Emit(TMn::GOTO, LabelOperand(decided));
  }
  GenCompareByte(instr);
  PlaceLabel(decided);
}

// The top byte compares with bit 7 inverted, which maps the signed order onto the unsigned one.
void TVirtualCodeGen::CompareSigned(TinstMIR& instr, int32_t width) {
  TSymbol* scratch = CompareScratch(instr);
  const int32_t decided = NewLabel();
  for (int32_t k = width - 1; k > 0; --k) {
    // Only the top byte holds a sign; the lower bytes are plain magnitudes and are compared
    // unsigned. For -2 (0xFFFE) against 1 (0x0001) the flipped top bytes are 0x7F and 0x80, the
    // subtraction borrows, and -2 is found to be less.
    if (k == width - 1)
      FlippedStep(instr, k, scratch);
    else
      ByteStep(instr, k, scratch);
    Emit(TMn::BTFSS, MakeOperand(Status(), 0), MakeOperand(ZeroBit(), 0));
    Emit(TMn::GOTO, LabelOperand(decided));
  }
  GenCompareByte(instr);
  PlaceLabel(decided);
}

// W := A.k - B.k, an operand without byte k contributing its fill byte.
void TVirtualCodeGen::ByteStep(TinstMIR& instr, int32_t k, TSymbol* scratch) {
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  // A constant is not treated as narrow, since its byte k can be taken from its value as a
  // literal.
  const bool aNarrow = SizeOf(a) <= k && !IsConstant(a);
  if (aNarrow && IsSignedOperand(a)) {
    // The sign fill of A is in no file register, yet SUBWF needs its first operand there. It must
    // be parked in scratch before B is loaded, because that load overwrites W.
    LoadSignByte(a);
    Emit(TMn::MOVWF, MakeOperand(scratch, 0));
    LoadExtendedByte(b, k);
    Emit(TMn::SUBWF, MakeOperand(scratch, 0), W());
  } else if (aNarrow) {
    LoadExtendedByte(b, k);
    // The fill byte is 0, so W becomes 0 - B.k. If B.k is 0, Z is set and the next byte decides;
    // any other value borrows, clears the carry and makes A the smaller.
    Emit(TMn::SUBLW, Literal(0));
  } else {
    LoadExtendedByte(b, k);
    EmitWithByte(TMn::SUBWF, a, k);
  }
}

void TVirtualCodeGen::FlippedStep(TinstMIR& instr, int32_t k, TSymbol* scratch) {
  // Both flipped bytes are built in W, so the first has to be saved before the second is loaded.
  // Scratch must not share storage with Src2, which is read after the save; CompareScratch looks
  // for such a byte.
  LoadFlipped(instr.Src1, k);
  Emit(TMn::MOVWF, MakeOperand(scratch, 0));
  LoadFlipped(instr.Src2, k);
  Emit(TMn::SUBWF, MakeOperand(scratch, 0), W());
}

// W := byte k of the operand with bit 7 inverted.
void TVirtualCodeGen::LoadFlipped(TSymbol* symbol, int32_t k) {
  if (k < SizeOf(symbol)) {
    Emit(TMn::MOVLW, Literal(0x80));
    EmitWithByte(TMn::XORWF, symbol, k);
  } else if (IsConstant(symbol) && !HasConstValue(symbol)) {
    // The constant has no known value here, so its sign cannot be tested now; the byte is loaded
    // symbolically and flipped by an emitted XORLW.
    Emit(TMn::MOVLW, MakeOperand(symbol, k));
    Emit(TMn::XORLW, Literal(0x80));
  } else if (IsConstant(symbol)) {
    // The fill byte is 0xFF for a negative value and 0 otherwise; with bit 7 inverted these become
    // 0x7F and 0x80.
    Emit(TMn::MOVLW, Literal(symbol->Value < 0 ? 0x7F : 0x80));
  } else if (IsSignedOperand(symbol)) {
    Emit(TMn::MOVLW, Literal(0x80));
    // The sign is bit 7 of the variable's own top byte. When it is clear the skip keeps 0x80, the
    // flipped 0; when it is set W becomes 0x7F, the flipped 0xFF.
    Emit(TMn::BTFSC, MakeOperand(symbol, SizeOf(symbol) - 1), Literal(7));
    Emit(TMn::MOVLW, Literal(0x7F));
  } else {
    Emit(TMn::MOVLW, Literal(0x80));
  }
}

// ---- Bit-valued results ----

TOperandDesc TVirtualCodeGen::BitMaskOperand(TSymbol* symbol, const TOperandDesc& otherwise) {
  if (!IsBitKind(symbol->TypeKind)) return otherwise;
  const TOperandDesc position = BitPosOperand(symbol);
  // With a known bit number the mask is computed at once: position 3 gives 1 << 3 = 8. Otherwise
  // the operand below keeps the symbol and is marked _okBitMask instead of carrying a number.
  if (symbol->TypeKind == K::_tkSbit && position.Kind == FTraits.BitNumberKind && !position.Symbol)
    return TOperandDesc{.Value = 1 << (position.Value & 7), .Kind = TOperandKind::_okAbsolute};
  TOperandDesc mask = MakeOperand(symbol, 0);
  if (!mask.Symbol) mask.Symbol = symbol;
  mask.Kind = TOperandKind::_okBitMask;
  return mask;
}

void TVirtualCodeGen::StoreBitNot(TinstMIR& instr) {
  TSymbol* dest = instr.Dest;
  TSymbol* a = instr.Src1;
  // Inverting a bit in place needs no test: XORWF with its mask toggles that bit and leaves the
  // others in the byte unchanged.
  if (SameLocation(dest, a)) {
    Emit(TMn::MOVLW, BitMaskOperand(dest, Literal(0)));
    Emit(TMn::XORWF, MakeOperand(dest, 0), F());
    return;
  }
  const int32_t clear = NewLabel(), done = NewLabel();
  // A set source bit jumps to the BCF and a clear one falls into the BSF, so the destination is
  // written once on either path.
  Emit(TMn::BTFSC, MakeOperand(a, 0), BitPosOperand(a));
  Emit(TMn::GOTO, LabelOperand(clear));
  Emit(TMn::BSF, MakeOperand(dest, 0), BitPosOperand(dest));
  Emit(TMn::GOTO, LabelOperand(done));
  PlaceLabel(clear);
  Emit(TMn::BCF, MakeOperand(dest, 0), BitPosOperand(dest));
  PlaceLabel(done);
}

void TVirtualCodeGen::StoreBitLogic(TinstMIR& instr, TMirOperator operation) {
  TSymbol* d = instr.Dest;
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  // The pair jumps to the label when the skip is not taken: BTFSC jumps on a set bit, BTFSS on a
  // clear one.
  auto test = [this](TMn mn, TSymbol* x, int32_t label) {
    Emit(mn, MakeOperand(x, 0), BitPosOperand(x));
    Emit(TMn::GOTO, LabelOperand(label));
  };
  auto store = [this, d](TMn mn) { Emit(mn, MakeOperand(d, 0), BitPosOperand(d)); };
  const int32_t l1 = NewLabel(), l2 = NewLabel();
  if (operation == TMirOperator::_moXor) {
    const int32_t l3 = NewLabel(), l4 = NewLabel();
    // At l1 A is 1 and at l3 A is 0 with B at 1. So 0,0 clears D, 0,1 sets it at l3, 1,0 sets it
    // after l1, and 1,1 clears it at l4. D is written only after both tests, so it may be the same
    // bit as A or B.
    test(TMn::BTFSC, a, l1);
    test(TMn::BTFSC, b, l3);
    store(TMn::BCF);
    Emit(TMn::GOTO, LabelOperand(l2));
    PlaceLabel(l3);
    store(TMn::BSF);
    Emit(TMn::GOTO, LabelOperand(l2));
    PlaceLabel(l1);
    test(TMn::BTFSC, b, l4);
    store(TMn::BSF);
    Emit(TMn::GOTO, LabelOperand(l2));
    PlaceLabel(l4);
    store(TMn::BCF);
    PlaceLabel(l2);
    return;
  }
  // and: either bit clear clears D; or: either bit set sets D.
  const bool isAnd = operation == TMirOperator::_moAnd;
  // Operations other than _moAnd and _moXor are generated as an or. For and with A = 1 and B = 0
  // the second test jumps to l1 and D is cleared; for or with the same bits the first test already
  // jumps and D is set.
  test(isAnd ? TMn::BTFSS : TMn::BTFSC, a, l1);
  test(isAnd ? TMn::BTFSS : TMn::BTFSC, b, l1);
  store(isAnd ? TMn::BSF : TMn::BCF);
  Emit(TMn::GOTO, LabelOperand(l2));
  PlaceLabel(l1);
  store(isAnd ? TMn::BCF : TMn::BSF);
  PlaceLabel(l2);
}

}  // namespace vel
