// Equality comparisons through the zero flag: integers byte by byte from the top, reals through
// the run-time library, pointers over their full size, and bits into bits.
#include "compiler/codegen/OperandSize.h"
#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

void TVirtualCodeGen::GenEq(TinstMIR& instr) {
  if (IsBitTypeIndex(instr.GetMidx()))
    StoreBitEqual(instr);
  else
    EqualityResult(instr, true);
}

void TVirtualCodeGen::GenNe(TinstMIR& instr) {
  if (IsBitTypeIndex(instr.GetMidx()))
    StoreBitNotEqual(instr);
  else
    EqualityResult(instr, false);
}

void TVirtualCodeGen::EqualityResult(TinstMIR& instr, bool equal) {
  const int32_t index = instr.GetMidx();
  TOperatorHandler primitive = index >= 0 && index < static_cast<int32_t>(FEqHandlers.size())
                                   ? FEqHandlers[static_cast<size_t>(index)]
                                   : nullptr;
  if (!primitive) {
    ReportMissingHandler(instr);
    return;
  }
  (this->*primitive)(instr);
  if (equal)
    EmitZeroFlagResult(instr);
  else
    EmitNotZeroFlagResult(instr);
  if (instr.Kind != TMirInstKind::_mkCondGoto) StoreResultW(instr.Dest);
}

void TVirtualCodeGen::GenEqualsCompareByte(TinstMIR& instr) {
  LoadExtendedByte(instr.Src1, 0);
  EmitWithByte(TMn::XORWF, instr.Src2, 0);
}

void TVirtualCodeGen::GenEqualsCompareWord(TinstMIR& instr) {
  EqualsCompare(instr, 2);
}

// The four-byte operand becomes source 1.
void TVirtualCodeGen::GenEqualsCompareDWord(TinstMIR& instr) {
  if (SizeOf(instr.Src1) < 4) SwapSources(instr);
  EqualsCompare(instr, 4);
}

void TVirtualCodeGen::GenEqualsCompareReal(TinstMIR& instr) {
  StageOperands(4, instr);
  CallRuntime(TRuntime::EqualsReal);
}

// Every byte of the wider pointer counts; the narrower one is widened with zeros.
void TVirtualCodeGen::GenEqualsComparePointer(TinstMIR& instr) {
  if (SizeOf(instr.Src1) < SizeOf(instr.Src2)) SwapSources(instr);
  const int32_t width = SizeOf(instr.Src1) < 4 ? SizeOf(instr.Src1) : 4;
  if (width == 1)
    GenEqualsCompareByte(instr);
  else
    EqualsCompare(instr, width);
}

// From the top byte down, leaving at the first pair that differs. A fill byte of source 2 that
// serves more than one byte is parked in the scratch byte.
void TVirtualCodeGen::EqualsCompare(TinstMIR& instr, int32_t width) {
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* scratch = nullptr;
  bool parked = false;
  const int32_t differ = NewLabel();
  for (int32_t k = width - 1; k > 0; --k) {
    const bool aHas = k < SizeOf(a), bHas = k < SizeOf(b);
    if (aHas && bHas) {
      TSymbol* first = SizeOf(b) < width ? b : a;
      LoadExtendedByte(first, k);
      EmitWithByte(TMn::XORWF, first == a ? b : a, k);
    } else if (aHas && parked) {
      Emit(TMn::MOVF, MakeOperand(scratch, 0), W());
      EmitWithByte(TMn::XORWF, a, k);
    } else if (aHas) {
      LoadExtendedByte(b, k);
      if (k > SizeOf(b)) {
        scratch = CompareScratch(instr);
        Emit(TMn::MOVWF, MakeOperand(scratch, 0));
        parked = true;
      }
      EmitWithByte(TMn::XORWF, a, k);
    } else if (bHas) {
      LoadExtendedByte(a, k);
      EmitWithByte(TMn::XORWF, b, k);
    } else {
      if (!scratch) scratch = CompareScratch(instr);
      LoadExtendedByte(a, k);
      Emit(TMn::MOVWF, MakeOperand(scratch, 0));
      LoadExtendedByte(b, k);
      Emit(TMn::XORWF, MakeOperand(scratch, 0), W());
    }
    Emit(TMn::BTFSS, MakeOperand(Status(), 0), MakeOperand(ZeroBit(), 0));
    Emit(TMn::GOTO, LabelOperand(differ));
  }
  if (width == 2) {
    LoadExtendedByte(b, 0);
    EmitWithByte(TMn::XORWF, a, 0);
  } else {
    GenEqualsCompareByte(instr);
  }
  PlaceLabel(differ);
}

// ---- Bits ----

void TVirtualCodeGen::StoreBitEqual(TinstMIR& instr) {
  if (SameLocation(instr.Src1, instr.Src2)) {
    instr.Src1 = FConstOne;
    instr.Src2 = nullptr;
    StoreBit(instr);
    return;
  }
  if (IsConstant(instr.Src1)) SwapSources(instr);
  TSymbol* b = instr.Src2;
  if (HasConstValue(b)) {
    if ((b->Value & 1) == 0)
      StoreBitNot(instr);
    else
      StoreBit(instr);
    return;
  }
  TSymbol* d = instr.Dest;
  TSymbol* a = instr.Src1;
  auto test = [this](TSymbol* x, int32_t label) {
    Emit(TMn::BTFSC, MakeOperand(x, 0), BitPosOperand(x));
    Emit(TMn::GOTO, LabelOperand(label));
  };
  auto store = [this, d](TMn mn) { Emit(mn, MakeOperand(d, 0), BitPosOperand(d)); };
  const int32_t l1 = NewLabel(), l2 = NewLabel(), l3 = NewLabel(), l4 = NewLabel();
  test(a, l1);
  test(b, l3);
  store(TMn::BSF);
  Emit(TMn::GOTO, LabelOperand(l2));
  PlaceLabel(l3);
  store(TMn::BCF);
  Emit(TMn::GOTO, LabelOperand(l2));
  PlaceLabel(l1);
  test(b, l4);
  store(TMn::BCF);
  Emit(TMn::GOTO, LabelOperand(l2));
  PlaceLabel(l4);
  store(TMn::BSF);
  PlaceLabel(l2);
}

void TVirtualCodeGen::StoreBitNotEqual(TinstMIR& instr) {
  if (SameLocation(instr.Src1, instr.Src2)) {
    instr.Src1 = FConstZero;
    instr.Src2 = nullptr;
    StoreBit(instr);
    return;
  }
  if (IsConstant(instr.Src1)) SwapSources(instr);
  TSymbol* b = instr.Src2;
  if (!HasConstValue(b))
    StoreBitLogic(instr, TMirOperator::_moXor);
  else if ((b->Value & 1) != 0)
    StoreBitNot(instr);
  else
    StoreBit(instr);
}

}  // namespace vel
