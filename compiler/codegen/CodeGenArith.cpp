// Addition and subtraction: the dispatch by type index, zero and identical operands, byte sums
// and differences of the three families, and the carry chains of the families that have ADDWFC
// and SUBWFB (the PIC16 generator overrides the word and dword sequences). Reals go to the
// run-time routines, which leave their result in R0.
#include "compiler/codegen/OperandSize.h"
#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/RamPlacement.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

namespace {

// Constants are left out because their sign comes from their value, so overwriting a byte of the
// destination cannot lose it.
bool IsSignedVariable(const TSymbol* s) {
  return !IsConstant(s) && TVirtualCodeGen::IsSignedOperand(s);
}

}  // namespace

// An index outside the table and an empty slot both end in ReportMissingHandler, with no code
// emitted by a handler. The table holds member pointers, so the call goes through this generator
// object.
void TVirtualCodeGen::RunTypeHandler(std::span<const TOperatorHandler> table, TinstMIR& instr) {
  const int32_t index = instr.GetMidx();
  const TOperatorHandler handler =
      index >= 0 && index < static_cast<int32_t>(table.size()) ? table[static_cast<size_t>(index)] : nullptr;
  if (!handler) {
    ReportMissingHandler(instr);
    return;
  }
  // A handler may exchange the sources for its sequence; the MIR keeps its own order.
  const std::array<TSymbol*, 4> sources{instr.Src1, instr.Src2, instr.Src1Type, instr.Src2Type};
  (this->*handler)(instr);
  // The four source fields go back to their saved values after SwapSources in a handler. Dest is
  // not saved, so a handler that changed it would change the MIR.
  instr.Src1 = sources[0];
  instr.Src2 = sources[1];
  instr.Src1Type = sources[2];
  instr.Src2Type = sources[3];
}

void TVirtualCodeGen::GenAdd(TinstMIR& instr) {
  instr.Midx = instr.GetMidx();
  RunTypeHandler(FAddHandlers, instr);
}

void TVirtualCodeGen::GenSub(TinstMIR& instr) {
  instr.Midx = instr.GetMidx();
  RunTypeHandler(FSubHandlers, instr);
}

// Two's complement addition gives the same bits for signed and unsigned operands, so signed types
// share the unsigned sequence. Signedness matters where a narrow operand is extended, and there
// the code asks the operand itself.
void TVirtualCodeGen::GenAddShort(TinstMIR& instr) {
  GenAddByte(instr);
}
void TVirtualCodeGen::GenAddWord(TinstMIR& instr) {
  EmitAddWord(instr);
}
void TVirtualCodeGen::GenAddInteger(TinstMIR& instr) {
  EmitAddWord(instr);
}
void TVirtualCodeGen::GenAddLongInt(TinstMIR& instr) {
  GenAddDWord(instr);
}
void TVirtualCodeGen::GenAddIndex6(TinstMIR& instr) {
  GenAddReal(instr);
}
void TVirtualCodeGen::GenAddPointer(TinstMIR&) {}
void TVirtualCodeGen::GenSubShort(TinstMIR& instr) {
  GenSubByte(instr);
}
void TVirtualCodeGen::GenSubWord(TinstMIR& instr) {
  EmitSubWord(instr);
}
void TVirtualCodeGen::GenSubInteger(TinstMIR& instr) {
  EmitSubWord(instr);
}
void TVirtualCodeGen::GenSubLongInt(TinstMIR& instr) {
  GenSubDWord(instr);
}
void TVirtualCodeGen::GenSubIndex6(TinstMIR& instr) {
  GenSubReal(instr);
}
void TVirtualCodeGen::GenSubPointer(TinstMIR&) {}
void TVirtualCodeGen::GenAddDWord(TinstMIR& instr) {
  AddDWordWithCarry(instr);
}
void TVirtualCodeGen::GenSubDWord(TinstMIR& instr) {
  SubDWordWithBorrow(instr);
}

// Adding zero needs no call, but the other operand must still land in R0, where the run-time
// routine would have left the sum. The operands may be staged in either order because the sum does
// not depend on it.
void TVirtualCodeGen::GenAddReal(TinstMIR& instr) {
  if (IsZeroConstant(instr.Src1)) {
    CopyToR0(instr.Src2, 4);
  } else if (IsZeroConstant(instr.Src2)) {
    CopyToR0(instr.Src1, 4);
  } else {
    StageOperandsSwappable(4, instr);
    CallRuntime(TRuntime::AddReal);
  }
}

// Only a zero on the right is a plain copy; 0 - x would need a sign change and goes to the
// routine. Staging keeps the order of the operands here.
void TVirtualCodeGen::GenSubReal(TinstMIR& instr) {
  if (IsZeroConstant(instr.Src2)) {
    CopyToR0(instr.Src1, 4);
  } else if (SameLocation(instr.Src1, instr.Src2)) {
    SetLiteralValue(FImmConst.get(), 0, 4);
    CopyToR0(FImmConst.get(), 4);
  } else {
    StageOperands(4, instr);
    CallRuntime(TRuntime::SubReal);
  }
}

// Returns true when the whole result has been emitted and the caller must stop. A zero on the left
// is a copy only for addition, since 0 - b still needs a negation. With clearsSame false the
// caller declines the shortcut of x - x to zero.
bool TVirtualCodeGen::AddSubDegenerate(TinstMIR& instr, bool add, bool clearsSame) {
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  if (add && IsZeroConstant(a)) {
    CopyWiden(instr.Dest, b);
    return true;
  }
  if (IsZeroConstant(b)) {
    CopyWiden(instr.Dest, a);
    return true;
  }
  if (!add && clearsSame && SameLocation(a, b)) {
    ClearDest(instr.Dest);
    return true;
  }
  return false;
}

// Runs the ordinary word or dword copy on a scratch operation, so the upper bytes are extended by
// the rules of a normal assignment.
void TVirtualCodeGen::WidenInto(TSymbol* dest, TSymbol* source, bool fourBytes) {
  TinstMIR& copy = ScratchOperation(TMirOperator::_moCopy, dest, source);
  WithoutNextInstr([&] {
    if (fourBytes)
      GenCopyDWord(copy);
    else
      GenCopyWord(copy);
  });
}

// Loads byte k of the operand into W. At the first byte past its end it loads the fill byte, and
// beyond that it emits nothing, because W still holds the fill. For a one-byte operand in a dword
// chain, k = 0 loads the byte, k = 1 the fill, and k = 2 and 3 reuse it. A caller that relies on
// this must go upwards and leave W alone between the steps.
void TVirtualCodeGen::LoadByteOrFill(TSymbol* operand, int32_t k) {
  if (k < SizeOf(operand))
    EmitFileOrLiteral(TMn::MOVF, MakeOperand(operand, k), IsConstant(operand), W());
  else if (k == SizeOf(operand))
    LoadFillByte(operand);
}

// gpsim leaves FSRn alone in ADDWF POSTINCn, W (the chip steps it): on PIC18 an operand read
// through a pointer register is loaded and the other added to it, or added with a cleared carry.
void TVirtualCodeGen::AddLowBytesIntoW(TSymbol* a, TSymbol* b) {
  const auto steps = [this](TSymbol* s) { return FTraits.Family == TPicFamily::PIC18 && s->PointerBase; };
  // After this b is the operand loaded and a the one added. An operand already carried in W has to
  // come first, since loading the other would overwrite it.
  if ((steps(a) && !steps(b)) || CarriedInW(a)) std::swap(a, b);
  LoadByteOrFill(b, 0);
  if (!steps(a)) {
    EmitFileOrLiteral(TMn::ADDWF, MakeOperand(a, 0), IsConstant(a), W());
    return;
  }
  // ADDWFC also adds the carry, which at the lowest byte is left over from earlier code, so it is
  // cleared first.
  Emit(TMn::BCF, MakeOperand(Status(), 0), MakeOperand(CarryBit(), 0));
  Emit(TMn::ADDWFC, MakeOperand(a, 0), W());
}

// A byte whose next byte reads as zero: an unsigned byte, or a constant of 0 to 255.
bool TVirtualCodeGen::IsZeroFilledByte(const TSymbol* s) {
  if (SizeOf(s) != 1 || IsBitKind(s->TypeKind)) return false;
  if (IsConstant(s)) return HasConstValue(s) && s->Value >= 0 && s->Value <= 255;
  return !IsSignedOperand(s);
}

// The sum of two zero-filled bytes into a word: the carry is its high byte.
bool TVirtualCodeGen::AddBytesIntoWord(TSymbol* a, TSymbol* b, TSymbol* d) {
  if (SizeOf(d) != 2 || !IsZeroFilledByte(a) || !IsZeroFilledByte(b) || (IsConstant(a) && IsConstant(b)))
    return false;
  if (IsConstant(a)) std::swap(a, b);
  AddLowBytesIntoW(a, b);
  Emit(TMn::MOVWF, MakeOperand(d, 0));
  Emit(TMn::CLRF, MakeOperand(d, 1));
  Emit(TMn::RLF, MakeOperand(d, 1), F());
  return true;
}

// Applies operand to dest in place from byte 0 to byte last, with `first` starting the carry or
// borrow and `next` passing it on. Dest must already be widened, and the loads between the steps
// must not touch the carry.
void TVirtualCodeGen::CarryChainInto(TSymbol* dest, TSymbol* operand, TMn first, TMn next, int32_t last) {
  LoadByteOrFill(operand, 0);
  Emit(first, MakeOperand(dest, 0), F());
  for (int32_t k = 1; k <= last; ++k) {
    LoadByteOrFill(operand, k);
    Emit(next, MakeOperand(dest, k), F());
  }
}

// Inverts all bytes and adds one. INCF reports a wrap in Z, so a higher byte is incremented only
// while the byte below became zero; once one is skipped, Z stays clear and the rest are skipped
// too. 0x0100 inverts to 0xFEFF and ends as 0xFF00.
void TVirtualCodeGen::NegateInPlace(TSymbol* dest) {
  const int32_t last = LastByte(dest);
  for (int32_t k = 0; k <= last; ++k) Emit(TMn::COMF, MakeOperand(dest, k), F());
  Emit(TMn::INCF, MakeOperand(dest, 0), F());
  for (int32_t k = 1; k <= last; ++k) {
    Emit(TMn::BTFSC, MakeOperand(Status(), 0), MakeOperand(ZeroBit(), 0));
    Emit(TMn::INCF, MakeOperand(dest, k), F());
  }
}

// Byte 1 of dest := the extension byte of a one-byte source: its sign byte or zero.
void TVirtualCodeGen::LoadExtension(TSymbol* source, TSymbol* dest) {
  if (!IsSignedOperand(source)) {
    Emit(TMn::CLRF, MakeOperand(dest, 1));
  } else if (!IsConstant(source)) {
    LoadSignByte(source);
    Emit(TMn::MOVWF, MakeOperand(dest, 1));
  } else if (!HasConstValue(source)) {
    Emit(TMn::MOVLW, MakeOperand(source, 1));
    Emit(TMn::MOVWF, MakeOperand(dest, 1));
  } else if (source->Value < 0 && FTraits.Family == TPicFamily::PIC18) {
    EmitInstr1(Opc(TP18Op::SETF), MakeOperand(dest, 1));
  } else {
    Emit(TMn::CLRF, MakeOperand(dest, 1));
    // CLRF followed by COMF makes 0xFF without using W.
    if (source->Value < 0) Emit(TMn::COMF, MakeOperand(dest, 1), F());
  }
}

// Byte k of dest += the extension byte of a signed one-byte operand (with `add` false: -=).
void TVirtualCodeGen::AddSignByteTo(TSymbol* operand, TSymbol* dest, int32_t k, bool add) {
  if (!IsSignedOperand(operand)) return;
  if (HasConstValue(operand)) {
    if (operand->Value < 0) Emit(add ? TMn::DECF : TMn::INCF, MakeOperand(dest, k), F());
    return;
  }
  LoadFillByte(operand);
  Emit(add ? TMn::ADDWF : TMn::SUBWF, MakeOperand(dest, k), F());
}

void TVirtualCodeGen::GenAddByte(TinstMIR& instr) {
  if (AddSubDegenerate(instr, true, false)) return;
  // ByteIncrement expects the one in Src1.
  if (IsOneConstant(instr.Src2)) SwapSources(instr);
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* d = instr.Dest;
  const bool widens = instr.OwnResult && SizeOf(d) >= 2;
  if (IsOneConstant(a) && ByteIncrement(b, d, widens)) return;
  // A signed source that the sum overwrites gives its sign before.
  const bool early =
      widens && ((SameLocation(a, d) && IsSignedVariable(a)) || (SameLocation(b, d) && IsSignedVariable(b)));
  // Byte 1 gets ext(a) + ext(b) now, while both signs can still be read; the carry of the low
  // bytes is added after the low sum.
  if (early) {
    LoadExtension(a, d);
    AddSignByteTo(b, d, 1, true);
  }
  if (!SameLocation(a, d) && !SameLocation(b, d)) {
    AddLowBytesIntoW(a, b);
    Emit(TMn::MOVWF, MakeOperand(d, 0));
  } else {
    // s is the source that shares its place with the destination and o the other. When both do,
    // the byte is loaded and added to itself, which doubles it.
    TSymbol* s = SameLocation(a, d) ? a : b;
    TSymbol* o = s == a ? b : a;
    EmitFileOrLiteral(TMn::MOVF, MakeOperand(o, 0), IsConstant(o), W());
    Emit(TMn::ADDWF, MakeOperand(s, 0), F());
  }
  if (!widens) return;
  // The carry is tested and counted with INCF, which leaves byte 1 correct when the extensions are
  // already in it. On PIC16 the sign of b comes last because adding it changes the carry.
  if (early || FTraits.Family == TPicFamily::PIC16) {
    if (!early) LoadExtension(a, d);
    Emit(TMn::BTFSC, MakeOperand(Status(), 0), MakeOperand(CarryBit(), 0));
    Emit(TMn::INCF, MakeOperand(d, 1), F());
    if (!early) AddSignByteTo(b, d, 1, true);
    return;
  }
  // For signed -3 + 5 the low bytes 0xFD + 0x05 give 0x02 with carry; byte 1 is then 0xFF + 0x00 +
  // 1 = 0x00, so the word is 2.
  LoadExtension(a, d);
  LoadFillByte(b);
  Emit(TMn::ADDWFC, MakeOperand(d, 1), F());
}

// 1 + b: INCF where the family's sequence has one.
bool TVirtualCodeGen::ByteIncrement(TSymbol* b, TSymbol* d, bool widens) {
  if (FTraits.Family != TPicFamily::PIC18) {
    if (SizeOf(d) != 1) return false;
    if (SameLocation(b, d)) {
      Emit(TMn::INCF, MakeOperand(d, 0), F());
    } else {
      Emit(TMn::INCF, MakeOperand(b, 0), W());
      Emit(TMn::MOVWF, MakeOperand(d, 0));
    }
    return true;
  }
  if (!SameLocation(b, d)) return false;
  if (widens) {
    WidenInto(d, b, false);
    // INFSNZ skips the next instruction unless the low byte wrapped to zero, so 0x00FF becomes
    // 0x0100. The widening has to come first, since the high byte is incremented in place.
    EmitInstr2(Opc(TP18Op::INFSNZ), MakeOperand(d, 0), F());
    Emit(TMn::INCF, MakeOperand(d, 1), F());
  } else {
    Emit(TMn::INCF, MakeOperand(d, 0), F());
  }
  return true;
}

void TVirtualCodeGen::GenSubByte(TinstMIR& instr) {
  if (AddSubDegenerate(instr, false, true)) return;
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* d = instr.Dest;
  // The decrement is limited to a one-byte destination; a widened result needs the borrow that
  // SUBWF leaves in the carry.
  if (IsOneConstant(b) && SizeOf(d) == 1) {
    if (SameLocation(a, d)) {
      Emit(TMn::DECF, MakeOperand(d, 0), F());
    } else {
      Emit(TMn::DECF, MakeOperand(a, 0), W());
      Emit(TMn::MOVWF, MakeOperand(d, 0));
    }
    return;
  }
  const bool widens = instr.OwnResult && SizeOf(d) >= 2;
  const bool early =
      widens && ((SameLocation(a, d) && IsSignedVariable(a)) || (SameLocation(b, d) && IsSignedVariable(b)));
  if (early) {
    LoadExtension(a, d);
    AddSignByteTo(b, d, 1, false);
  }
  // SUBWF computes file minus W, so the subtrahend b goes into W. Afterwards a set carry means no
  // borrow. Loading b first also lets the result overwrite it.
  EmitFileOrLiteral(TMn::MOVF, MakeOperand(b, 0), IsConstant(b), W());
  if (SameLocation(a, d)) {
    Emit(TMn::SUBWF, MakeOperand(d, 0), F());
  } else {
    EmitFileOrLiteral(TMn::SUBWF, MakeOperand(a, 0), IsConstant(a), W());
    Emit(TMn::MOVWF, MakeOperand(d, 0));
  }
  if (widens) ByteWidenDifference(instr, early);
}

// Byte 1 of a one-byte difference that keeps its result: ext(a) - borrow - ext(b).
void TVirtualCodeGen::ByteWidenDifference(TinstMIR& instr, bool early) {
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* d = instr.Dest;
  if (early || FTraits.Family == TPicFamily::PIC16) {
    if (!early) Emit(TMn::CLRF, MakeOperand(d, 1));
    // The carry is clear after a borrow, so DECF runs just then. In the early case byte 1 already
    // holds ext(a) - ext(b) and is complete after this step.
    Emit(TMn::BTFSS, MakeOperand(Status(), 0), MakeOperand(CarryBit(), 0));
    Emit(TMn::DECF, MakeOperand(d, 1), F());
    if (early) return;
    AddSignByteTo(a, d, 1, true);
    // Subtracting an extension of 0 or -1 is the same as adding 0 or 1, the sign bit of b. For 5 -
    // (-3) the low bytes give 0x08 with a borrow, byte 1 goes to 0xFF, and adding 1 brings it back
    // to 0x00.
    if (!IsSignedOperand(b)) return;
    if (HasConstValue(b)) {
      if (b->Value < 0) Emit(TMn::INCF, MakeOperand(d, 1), F());
      return;
    }
    if (IsConstant(b)) {
      // The sign is not known here, so the fill byte, 0x00 or 0xFF, is masked down to 0 or 1.
      LoadFillByte(b);
      Emit(TMn::ANDLW, Literal(1));
    } else {
      // W starts as 1, and BTFSS skips the reload with 0 when bit 7 of b is set. b is still
      // intact: a signed variable lying in the destination takes the early path.
      Emit(TMn::MOVLW, Literal(1));
      Emit(TMn::BTFSS, MakeOperand(b, SizeOf(b) - 1), Literal(7));
      Emit(TMn::MOVLW, Literal(0));
    }
    Emit(TMn::ADDWF, MakeOperand(d, 1), F());
    return;
  }
  // SUBWFB takes W and the borrow from byte 1 in one step: ext(a) - ext(b) - borrow.
  LoadExtension(a, d);
  LoadFillByte(b);
  Emit(TMn::SUBWFB, MakeOperand(d, 1), F());
}

// 1 + b into b itself: the word increment of the family.
bool TVirtualCodeGen::WordIncrementInPlace(TinstMIR& instr) {
  TSymbol* b = instr.Src2;
  TSymbol* d = instr.Dest;
  if (!IsOneConstant(instr.Src1) || !SameLocation(b, d)) return false;
  if (SizeOf(b) < SizeOf(d)) WidenInto(d, b, false);
  if (SizeOf(d) == 1) {
    Emit(TMn::INCF, MakeOperand(d, 0), F());
  } else if (FTraits.Family == TPicFamily::PIC18) {
    EmitInstr2(Opc(TP18Op::INFSNZ), MakeOperand(d, 0), F());
    Emit(TMn::INCF, MakeOperand(d, 1), F());
  } else if (const int32_t fsr = PointerRegisterNumber(d); fsr >= 0) {
    // ADDFSR steps the whole 16-bit pointer in one instruction, so no test for a wrapped low byte
    // is needed.
    EmitInstr2(Opc(TP16EnhOp::ADDFSR), Literal(fsr), Literal(1));
  } else {
    Emit(TMn::INCF, MakeOperand(d, 0), F());
    Emit(TMn::BTFSC, MakeOperand(Status(), 0), MakeOperand(ZeroBit(), 0));
    Emit(TMn::INCF, MakeOperand(d, 1), F());
  }
  return true;
}

// The enhanced PIC16's FSR0L (4) and FSR1L (6), in any bank: the number of the FSR, else -1.
int32_t TVirtualCodeGen::PointerRegisterNumber(TSymbol* dest) {
  if (FTraits.Family != TPicFamily::PIC16_Enh || dest->PointerBase) return -1;
  TSymbol* base = FollowAlias(dest);
  if (!IsFixedAddress(base->Address)) return -1;
  const int64_t address =
      int64_t{base->Address} + dest->MemberOffset + (base != dest ? base->MemberOffset : 0);
  // The core registers repeat at the same offset in every bank, so the low seven bits identify
  // them: 0x086 gives 6, and 6 / 6 = 1 selects FSR1, while 4 / 6 = 0 selects FSR0.
  const int64_t inBank = address & 0x7F;
  return inBank == 4 || inBank == 6 ? static_cast<int32_t>(inBank / 6) : -1;
}

// Tries the cheap forms first: a zero operand, an increment in place, an address inside one block.
// The general sequences follow.
void TVirtualCodeGen::EmitAddWord(TinstMIR& instr) {
  if (AddSubDegenerate(instr, true, false)) return;
  if (IsOneConstant(instr.Src2)) SwapSources(instr);
  if (WordIncrementInPlace(instr)) return;
  if (AddressInBlock(instr)) return;
  // Makes a the operand that is best added to: a variable rather than a constant, the one already
  // in the destination, or the wider one.
  if (IsConstant(instr.Src1) || SameLocation(instr.Src2, instr.Dest) ||
      SizeOf(instr.Src1) < SizeOf(instr.Src2))
    SwapSources(instr);
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* d = instr.Dest;
  if (SameLocation(a, d)) {
    if (SizeOf(a) < SizeOf(d)) WidenInto(d, a, false);
    CarryChainInto(d, b, TMn::ADDWF, TMn::ADDWFC, 1);
    return;
  }
  if (SizeOf(a) >= 2 && !IsConstant(a)) {
    AddLowBytesIntoW(a, b);
    Emit(TMn::MOVWF, MakeOperand(d, 0));
    LoadByteOrFill(b, 1);
    Emit(TMn::ADDWFC, MakeOperand(a, 1), W());
    Emit(TMn::MOVWF, MakeOperand(d, 1));
    return;
  }
  if (AddBytesIntoWord(a, b, d)) return;
  // What is left has a constant or one-byte a outside the destination. b is copied and widened
  // into the destination and a added to it; an unsigned one-byte a contributes just its carry to
  // byte 1.
  CopyValue(d, b);
  EmitFileOrLiteral(TMn::MOVF, MakeOperand(a, 0), IsConstant(a), W());
  Emit(TMn::ADDWF, MakeOperand(d, 0), F());
  if (SizeOf(a) >= 2 || IsSignedOperand(a)) {
    LoadByteOrFill(a, 1);
    Emit(TMn::ADDWFC, MakeOperand(d, 1), F());
  } else {
    Emit(TMn::BTFSC, MakeOperand(Status(), 0), MakeOperand(CarryBit(), 0));
    Emit(TMn::INCF, MakeOperand(d, 1), F());
  }
}

// The address of an element of a global that lies in one 256-byte block, from the address of
// the global (or one of its elements) and an unsigned byte: the high byte is the base's, the low
// byte an add without carry. PIC18 loads a pointer register whole with LFSR.
bool TVirtualCodeGen::AddressInBlock(TinstMIR& instr) {
  TSymbol* base = instr.Src1;
  TSymbol* index = instr.Src2;
  if (!IsAddressLiteral(base)) std::swap(base, index);
  TSymbol* d = instr.Dest;
  if (FTraits.Family == TPicFamily::PIC16 || !IsAddressLiteral(base) || SizeOf(d) != 2 || d->PointerBase ||
      SizeOf(index) != 1 || IsConstant(index) || IsSignedOperand(index) || index->PointerBase)
    return false;
  // Dropping the carry is valid only if the global stays in one block. Base 0x0120 with index 0x30
  // gives 0x0150, but a base of 0x01F0 with 0x20 would need the carry to reach 0x0210.
  const TOperandDesc low = MakeOperand(base, 0);
  if (low.Kind != TOperandKind::_okAddrLow || !low.Symbol ||
      !KeptInOneAddressBlock(FTraits.Family, *low.Symbol))
    return false;
  int32_t slot = -1;
  // LFSR writes the whole pointer before the index is read, so an index stored in that same
  // register must take the other sequence.
  if (FTraits.Family == TPicFamily::PIC18 && !SameLocation(index, d))
    for (int32_t s = 0; s < 3 && slot < 0; ++s)
      if (SameLocation(d, PointerRegister(s))) slot = s;
  if (slot >= 0) {
    EmitInstr2(Opc(TP18Op::LFSR), Literal(slot),
               TOperandDesc{.Symbol = low.Symbol, .Offset = low.Offset, .Kind = TOperandKind::_okRamSymbol});
    Emit(TMn::MOVF, MakeOperand(index, 0), W());
    Emit(TMn::ADDWF, MakeOperand(d, 0), F());
    return true;
  }
  // The index is read before any byte of the destination is written, so it may lie there.
  Emit(TMn::MOVF, MakeOperand(index, 0), W());
  Emit(TMn::ADDLW, low);
  Emit(TMn::MOVWF, MakeOperand(d, 0));
  Emit(TMn::MOVLW, MakeOperand(base, 1));
  Emit(TMn::MOVWF, MakeOperand(d, 1));
  return true;
}

// The operands cannot be exchanged here, so a constant or narrow a needs sequences of its own for
// the high byte.
void TVirtualCodeGen::EmitSubWord(TinstMIR& instr) {
  if (AddSubDegenerate(instr, false, true)) return;
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* d = instr.Dest;
  if (SameLocation(a, d)) {
    if (SizeOf(a) < SizeOf(d)) WidenInto(d, a, false);
    CarryChainInto(d, b, TMn::SUBWF, TMn::SUBWFB, 1);
    return;
  }
  LoadByteOrFill(b, 0);
  EmitFileOrLiteral(TMn::SUBWF, MakeOperand(a, 0), IsConstant(a), W());
  Emit(TMn::MOVWF, MakeOperand(d, 0));
  LoadByteOrFill(b, 1);
  if (SizeOf(a) >= 2 && !IsConstant(a)) {
    Emit(TMn::SUBWFB, MakeOperand(a, 1), W());
    Emit(TMn::MOVWF, MakeOperand(d, 1));
  } else if (FTraits.Family == TPicFamily::PIC18) {
    // SUBFWB computes W minus file minus borrow, so the high byte of b is parked in the
    // destination and that of a is loaded into W.
    Emit(TMn::MOVWF, MakeOperand(d, 1));
    LoadByteOrFill(a, 1);
    EmitInstr2(Opc(TP18Op::SUBFWB), MakeOperand(d, 1), F());
  } else {
    // Without a borrow-aware subtract for this case, the borrow is added to the high byte of b
    // instead. For the constant 0x0300 minus 1 the low byte is 0xFF with a borrow, W becomes 0 +
    // 1, and 0x03 - 1 gives 0x02FF.
    Emit(TMn::BTFSS, MakeOperand(Status(), 0), MakeOperand(CarryBit(), 0));
    Emit(TMn::ADDLW, Literal(1));
    if (SizeOf(a) >= 2) {
      Emit(TMn::SUBLW, MakeOperand(a, 1));
      Emit(TMn::MOVWF, MakeOperand(d, 1));
      return;
    }
    // A one-byte a has no high byte to subtract from, so byte 1 is 0 - W, and the sign of a is
    // added afterwards. CLRF keeps W.
    Emit(TMn::CLRF, MakeOperand(d, 1));
    Emit(TMn::SUBWF, MakeOperand(d, 1), F());
    AddSignByteTo(a, d, 1, true);
  }
}

void TVirtualCodeGen::AddDWordWithCarry(TinstMIR& instr) {
  if (AddSubDegenerate(instr, true, false)) return;
  if (IsConstant(instr.Src1) || SameLocation(instr.Src2, instr.Dest) ||
      SizeOf(instr.Src1) < SizeOf(instr.Src2))
    SwapSources(instr);
  // The width rule above may have put a wide constant in front of a narrow variable; this swaps
  // them back so that the variable is a.
  if (IsConstant(instr.Src1) && SizeOf(instr.Src2) < SizeOf(instr.Src1)) SwapSources(instr);
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* d = instr.Dest;
  if (SameLocation(a, d)) {
    if (SizeOf(a) < SizeOf(d)) WidenInto(d, a, true);
    CarryChainInto(d, b, TMn::ADDWF, TMn::ADDWFC, LastByte(d));
    return;
  }
  AddLowBytesIntoW(a, b);
  Emit(TMn::MOVWF, MakeOperand(d, 0));
  // Above an unsigned a only the carry joins a constant's byte.
  const bool zeroAbove = !IsConstant(a) && !IsSignedOperand(a) && !IsBitKind(a->TypeKind) && IsConstant(b);
  for (int32_t k = 1; k <= LastByte(d); ++k) {
    if (zeroAbove && k >= SizeOf(a)) {
      // With a = 0xF0 and the 4-byte constant 0x120, the low byte is 0x10 with carry, byte 1 is 0
      // + 0x01 + 1 = 0x02, and the zero bytes above take just the carry, giving 0x210.
      Emit(TMn::CLRF, MakeOperand(d, k));
      if (AddressByteIsZero(d, b, k)) continue;
      // The index is held at the size of b, because LoadByteOrFill emits nothing beyond it and W
      // may not hold the fill here.
      const int32_t at = k < SizeOf(b) ? k : SizeOf(b);
      if (IsZeroConstantByte(b, at)) {
        Emit(TMn::RLF, MakeOperand(d, k), F());  // the carry alone
        continue;
      }
      LoadByteOrFill(b, at);
      Emit(TMn::ADDWFC, MakeOperand(d, k), F());
      continue;
    }
    if (k < SizeOf(b))
      EmitFileOrLiteral(TMn::MOVF, MakeOperand(b, k), IsConstant(b), W());
    else
      LoadFillByte(b);
    if (k < SizeOf(a) && !IsConstant(a)) {
      Emit(TMn::ADDWFC, MakeOperand(a, k), W());
      Emit(TMn::MOVWF, MakeOperand(d, k));
      continue;
    }
    // The byte of b is parked in the destination to free W for the byte or fill of a; MOVWF keeps
    // the carry for the ADDWFC. This also overwrites any fill in W, so the index is clamped to
    // load it again.
    Emit(TMn::MOVWF, MakeOperand(d, k));
    LoadByteOrFill(a, k < SizeOf(a) ? k : SizeOf(a));
    Emit(TMn::ADDWFC, MakeOperand(d, k), F());
  }
}

void TVirtualCodeGen::SubDWordWithBorrow(TinstMIR& instr) {
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* d = instr.Dest;
  if (AddSubDegenerate(instr, false, SizeOf(d) == SizeOf(a))) return;
  // Copying a into the destination would destroy b, so a - d is built as -d + a. With d = 3 and a
  // = 10, negation gives 0xFFFFFFFD, and adding 10 gives 7. A narrow b is widened before the
  // negation so that its upper bytes take part.
  if (SameLocation(b, d) && !SameLocation(a, d)) {
    // d := a - d: negate d in place, then add a.
    if (SizeOf(b) < SizeOf(d)) WidenInto(d, b, true);
    NegateInPlace(d);
    CarryChainInto(d, a, TMn::ADDWF, TMn::ADDWFC, LastByte(d));
    return;
  }
  // The copy is skipped when a already fills the destination at its full width; the subtraction
  // then works in place.
  if (!SameLocation(a, d) || SizeOf(a) != SizeOf(d)) WidenInto(d, a, true);
  CarryChainInto(d, b, TMn::SUBWF, TMn::SUBWFB, LastByte(d));
}

}  // namespace vel
