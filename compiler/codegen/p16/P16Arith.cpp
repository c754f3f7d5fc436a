// PIC16 word and dword additions and subtractions: without ADDWFC and SUBWFB the carry is tested
// and carried by hand (INCF, INCFSZ, ADDLW 1, DECF).
#include <utility>

#include "compiler/codegen/OperandSize.h"
#include "compiler/codegen/p16/P16CodeGen.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

// Swapping makes a the source that shares d's location, if either does. Past the in-place branch d
// is therefore apart from both sources, and its low byte can be stored before the high bytes are
// read.
void TP16CodeGen::EmitAddWord(TinstMIR& instr) {
  if (AddSubDegenerate(instr, true, false)) return;
  if (IsOneConstant(instr.Src2)) SwapSources(instr);
  if (WordIncrementInPlace(instr)) return;
  if (SameLocation(instr.Src2, instr.Dest)) SwapSources(instr);
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* d = instr.Dest;
  const TOperandDesc status = MakeOperand(Status(), 0), carry = MakeOperand(CarryBit(), 0);
  if (SameLocation(a, d)) {
    if (SizeOf(a) < SizeOf(d)) WidenInto(d, a, false);
    EmitFileOrLiteral(TMn::MOVF, MakeOperand(b, 0), IsConstant(b), W());
    Emit(TMn::ADDWF, MakeOperand(d, 0), F());
    // A one-byte b has no high byte to load: INCF puts the carry into d, and AddSignByteTo deals
    // with b's sign afterwards.
    if (SizeOf(b) == 1) {
      Emit(TMn::BTFSC, status, carry);
      Emit(TMn::INCF, MakeOperand(d, 1), F());
      AddSignByteTo(b, d, 1, true);
      return;
    }
    EmitFileOrLiteral(TMn::MOVF, MakeOperand(b, 1), IsConstant(b), W());
    // MOVF leaves C alone, so the low bytes' carry can still be tested here. If W is 0xFF, ADDLW
    // wraps it to 0 and that carry is lost, which does no harm in the last byte. 0x01FF + 0x0001:
    // low byte 0x00 with C set, W = 0 + 1, high byte 0x02.
    Emit(TMn::BTFSC, status, carry);
    Emit(TMn::ADDLW, Literal(1));
    Emit(TMn::ADDWF, MakeOperand(d, 1), F());
    return;
  }
  if (AddBytesIntoWord(a, b, d)) return;
  EmitFileOrLiteral(TMn::MOVF, MakeOperand(b, 0), IsConstant(b), W());
  EmitFileOrLiteral(TMn::ADDWF, MakeOperand(a, 0), IsConstant(a), W());
  Emit(TMn::MOVWF, MakeOperand(d, 0));
  // The code that loads a's high or fill byte must keep C as the low addition left it, since the
  // test comes after it.
  LoadByteOrFill(a, 1);
  Emit(TMn::BTFSC, status, carry);
  Emit(TMn::ADDLW, Literal(1));
  if (SizeOf(b) >= 2) {
    EmitFileOrLiteral(TMn::ADDWF, MakeOperand(b, 1), IsConstant(b), W());
    Emit(TMn::MOVWF, MakeOperand(d, 1));
    return;
  }
  Emit(TMn::MOVWF, MakeOperand(d, 1));
  AddSignByteTo(b, d, 1, true);
}

void TP16CodeGen::EmitSubWord(TinstMIR& instr) {
  if (AddSubDegenerate(instr, false, true)) return;
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* d = instr.Dest;
  const TOperandDesc status = MakeOperand(Status(), 0), carry = MakeOperand(CarryBit(), 0);
  if (SameLocation(a, d)) {
    if (SizeOf(a) < SizeOf(d)) WidenInto(d, a, false);
    EmitFileOrLiteral(TMn::MOVF, MakeOperand(b, 0), IsConstant(b), W());
    Emit(TMn::SUBWF, MakeOperand(d, 0), F());
    if (SizeOf(b) >= 2) {
      // SUBWF clears C on a borrow, hence BTFSS where the addition has BTFSC. 0x0200 - 0x0001: low
      // byte 0xFF with C clear, high byte 2 - 1 = 1, then minus 0, giving 0x01FF.
      Emit(TMn::BTFSS, status, carry);
      Emit(TMn::DECF, MakeOperand(d, 1), F());
      EmitFileOrLiteral(TMn::MOVF, MakeOperand(b, 1), IsConstant(b), W());
      Emit(TMn::SUBWF, MakeOperand(d, 1), F());
    } else if (IsSignedOperand(b) && !HasConstValue(b)) {
      // The fill is 0x00 or 0xFF by b's sign. A borrow adds 1 to the byte being subtracted, so
      // 0xFF becomes 0 and the high byte stays as it was.
      LoadFillByte(b);
      Emit(TMn::BTFSS, status, carry);
      Emit(TMn::ADDLW, Literal(1));
      Emit(TMn::SUBWF, MakeOperand(d, 1), F());
    } else if (HasConstValue(b) && b->Value < 0) {
      // The byte above a negative constant is 0xFF. 0x0005 - (-1): 0x05 - 0xFF leaves 0x06 and a
      // borrow, DECF turns the high byte 0x00 into 0xFF, and subtracting 0xFF brings it back to
      // 0x00.
      Emit(TMn::MOVLW, Literal(255));
      Emit(TMn::BTFSS, status, carry);
      Emit(TMn::DECF, MakeOperand(d, 1), F());
      Emit(TMn::SUBWF, MakeOperand(d, 1), F());
    } else {
      Emit(TMn::BTFSS, status, carry);
      Emit(TMn::DECF, MakeOperand(d, 1), F());
    }
    return;
  }
  EmitFileOrLiteral(TMn::MOVF, MakeOperand(b, 0), IsConstant(b), W());
  EmitFileOrLiteral(TMn::SUBWF, MakeOperand(a, 0), IsConstant(a), W());
  Emit(TMn::MOVWF, MakeOperand(d, 0));
  // d's high byte is written last, so a two-byte b that lies in d still has its high byte intact
  // here.
  LoadByteOrFill(b, 1);
  Emit(TMn::BTFSS, status, carry);
  Emit(TMn::ADDLW, Literal(1));
  if (SizeOf(a) >= 2) {
    EmitFileOrLiteral(TMn::SUBWF, MakeOperand(a, 1), IsConstant(a), W());
    Emit(TMn::MOVWF, MakeOperand(d, 1));
    return;
  }
  // a has no high byte, so d's becomes 0 - W. CLRF must follow the load into W, because d may be
  // b.
  Emit(TMn::CLRF, MakeOperand(d, 1));
  Emit(TMn::SUBWF, MakeOperand(d, 1), F());
  AddSignByteTo(a, d, 1, true);
}

void TP16CodeGen::GenAddDWord(TinstMIR& instr) {
  if (AddSubDegenerate(instr, true, false)) return;
  if (IsOneConstant(instr.Src1)) SwapSources(instr);
  TSymbol* d = instr.Dest;
  if (IsOneConstant(instr.Src2)) {
    TSymbol* a = instr.Src1;
    if (!SameLocation(a, d) || SizeOf(a) < SizeOf(d)) WidenInto(d, a, true);
    // INCF sets Z but not C, so a byte that wrapped to zero is what signals the carry. Once an
    // INCF is skipped Z stays clear and the later ones are skipped too. 0x0000FFFF + 1: bytes 0
    // and 1 become 0x00, byte 2 becomes 0x01, byte 3 is left alone.
    Emit(TMn::INCF, MakeOperand(d, 0), F());
    for (int32_t k = 1; k <= LastByte(d); ++k) {
      Emit(TMn::BTFSC, MakeOperand(Status(), 0), MakeOperand(ZeroBit(), 0));
      Emit(TMn::INCF, MakeOperand(d, k), F());
    }
    return;
  }
  if (AddNumberToNarrow(instr)) return;
  if (SameLocation(instr.Src2, d)) SwapSources(instr);
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* addend = b;
  if (SameLocation(a, d)) {
    if (SizeOf(a) < SizeOf(d)) WidenInto(d, a, true);
  } else if (SizeOf(b) < SizeOf(d) || IsConstant(b)) {
    // With the constant or narrower source copied into d, AddChain gets the other one, whose bytes
    // it can mostly add straight from the file with INCFSZ.
    WidenInto(d, b, true);
    addend = a;
  } else {
    WidenInto(d, a, true);
  }
  AddChain(d, addend);
}

// dest := an unsigned variable narrower than dest + a number, dest apart from the variable. Byte
// by byte the number's byte joins the variable's and the carry; above the variable the carry
// runs through the number's bytes of 0xFF (which it turns to 0) into the first other one, and
// the rest are stored as they are.
bool TP16CodeGen::AddNumberToNarrow(TinstMIR& instr) {
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* d = instr.Dest;
  if (IsConstant(a)) std::swap(a, b);
  if (IsConstant(a) || !HasConstValue(b) || IsSignedOperand(a) || IsBitKind(a->TypeKind) || a->PointerBase ||
      d->PointerBase || SizeOf(a) >= SizeOf(d) || SameLocation(a, d))
    return false;
  // The conversion extends the sign to 64 bits, so a negative number gives 0xFF for the bytes
  // above its own size.
  const auto number = [b](int32_t k) {
    return static_cast<int32_t>((static_cast<uint64_t>(b->Value) >> (8 * k)) & 0xFF);
  };
  const TOperandDesc status = MakeOperand(Status(), 0), carry = MakeOperand(CarryBit(), 0);
  // True once C holds a carry that counts. Zero bytes at the bottom of the number just copy a's
  // bytes and set no carry: with 0x0100, byte 0 is a MOVF and byte 1 the first ADDWF.
  bool carries = number(0) != 0;
  if (carries) {
    Emit(TMn::MOVLW, Literal(number(0)));
    Emit(TMn::ADDWF, MakeOperand(a, 0), W());
  } else {
    Emit(TMn::MOVF, MakeOperand(a, 0), W());
  }
  Emit(TMn::MOVWF, MakeOperand(d, 0));
  int32_t k = 1;
  for (; k < SizeOf(a); ++k) {
    if (!carries) {
      if (number(k) != 0) {
        Emit(TMn::MOVLW, Literal(number(k)));
        Emit(TMn::ADDWF, MakeOperand(a, k), W());
        carries = true;
      } else {
        Emit(TMn::MOVF, MakeOperand(a, k), W());
      }
      Emit(TMn::MOVWF, MakeOperand(d, k));
      continue;
    }
    // d takes the number's byte first. If C is set and a's byte is 0xFF, INCFSZ yields 0 and skips
    // ADDWF: d keeps the number's byte and C stays set, as adding 0x100 requires.
    StoreConstantBytes(d, b, k, k);
    Emit(TMn::MOVF, MakeOperand(a, k), W());
    Emit(TMn::BTFSC, status, carry);
    Emit(TMn::INCFSZ, MakeOperand(a, k), W());
    Emit(TMn::ADDWF, MakeOperand(d, k), F());
  }
  for (; k <= LastByte(d) && carries; ++k) {
    if (number(k) == 0) {
      Emit(TMn::CLRF, MakeOperand(d, k));
      Emit(TMn::BTFSC, status, carry);
      Emit(TMn::INCF, MakeOperand(d, k), F());
    } else {
      // MOVLW and MOVWF leave C alone, so a run of 0xFF bytes can test the same carry again. Byte
      // 5 plus -1: 0x04 with C set, then each 0xFF turns to 0x00, giving 4. Byte 0 plus -1 leaves
      // C clear and the 0xFF bytes stand.
      Emit(TMn::MOVLW, Literal(number(k)));
      Emit(TMn::BTFSC, status, carry);
      Emit(TMn::MOVLW, Literal((number(k) + 1) & 0xFF));
      Emit(TMn::MOVWF, MakeOperand(d, k));
    }
    carries = number(k) == 0xFF;
  }
  if (k <= LastByte(d)) StoreConstantBytes(d, b, k, LastByte(d));
  return true;
}

void TP16CodeGen::GenSubDWord(TinstMIR& instr) {
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  TSymbol* d = instr.Dest;
  if (AddSubDegenerate(instr, false, SameLocation(d, a))) return;
  if (IsOneConstant(b)) {
    if (!SameLocation(a, d) || SizeOf(a) < SizeOf(d)) WidenInto(d, a, true);
    // W stays 1 for the whole chain, and a skipped SUBWF leaves C set, which ends the borrow.
    // 0x00010000 - 1: bytes 0 and 1 become 0xFF with C clear, byte 2 becomes 0x00 with C set, byte
    // 3 is skipped.
    Emit(TMn::MOVLW, Literal(1));
    Emit(TMn::SUBWF, MakeOperand(d, 0), F());
    for (int32_t k = 1; k <= LastByte(d); ++k) {
      Emit(TMn::BTFSS, MakeOperand(Status(), 0), MakeOperand(CarryBit(), 0));
      Emit(TMn::SUBWF, MakeOperand(d, k), F());
    }
    return;
  }
  if (SameLocation(b, d) && !SameLocation(a, d)) {
    // d := a - d: negate d in place, then add a.
    if (SizeOf(b) < SizeOf(d)) WidenInto(d, b, true);
    // Copying a into d would destroy b. The widening has to come first so that the negation covers
    // all of d's bytes.
    NegateInPlace(d);
    AddChain(d, a);
    return;
  }
  if (!SameLocation(a, d) || SizeOf(a) != SizeOf(d)) WidenInto(d, a, true);
  SubChain(d, b);
}

// W holds the byte to add; a carry in adds one more, and a byte that wraps to zero with it
// leaves dest alone and passes the carry on.
void TP16CodeGen::AddWithCarryOf(TSymbol* dest, int32_t k) {
  const TOperandDesc status = MakeOperand(Status(), 0), carry = MakeOperand(CarryBit(), 0);
  Emit(TMn::BTFSC, status, carry);
  Emit(TMn::ADDLW, Literal(1));
  // This tests the C that ADDLW has just rewritten. W = 0xFF with a carry in gives 0 and C set, so
  // ADDWF is skipped; otherwise C is clear here and ADDWF produces the carry out.
  Emit(TMn::BTFSS, status, carry);
  Emit(TMn::ADDWF, MakeOperand(dest, k), F());
}

void TP16CodeGen::AddChain(TSymbol* dest, TSymbol* e) {
  EmitFileOrLiteral(TMn::MOVF, MakeOperand(e, 0), IsConstant(e), W());
  Emit(TMn::ADDWF, MakeOperand(dest, 0), F());
  for (int32_t k = 1; k <= LastByte(dest); ++k) {
    if (k < SizeOf(e) && !IsConstant(e)) {
      Emit(TMn::MOVF, MakeOperand(e, k), W());
      Emit(TMn::BTFSC, MakeOperand(Status(), 0), MakeOperand(CarryBit(), 0));
      Emit(TMn::INCFSZ, MakeOperand(e, k), W());
      Emit(TMn::ADDWF, MakeOperand(dest, k), F());
      continue;
    }
    if (k >= SizeOf(e) && !IsConstant(e) && !IsSignedOperand(e)) {
      AddCarryTo(dest, k);
      continue;
    }
    // Every byte above e asks for the same index, SizeOf(e), and so gets the fill. The load must
    // not disturb C.
    LoadByteOrFill(e, k < SizeOf(e) ? k : SizeOf(e));
    AddWithCarryOf(dest, k);
  }
}

// A zero byte adds the carry alone: W takes it, or the last byte takes it straight.
void TP16CodeGen::AddCarryTo(TSymbol* dest, int32_t k) {
  const TOperandDesc status = MakeOperand(Status(), 0), carry = MakeOperand(CarryBit(), 0);
  if (k == LastByte(dest)) {
    Emit(TMn::BTFSC, status, carry);
    Emit(TMn::INCF, MakeOperand(dest, k), F());
    return;
  }
  // INCF would not set C for the next byte, so the carry goes through W and ADDWF: 0xFF + 1 gives
  // 0x00 with C set.
  Emit(TMn::MOVLW, Literal(0));
  Emit(TMn::BTFSC, status, carry);
  Emit(TMn::MOVLW, Literal(1));
  Emit(TMn::ADDWF, MakeOperand(dest, k), F());
}

// A constant or fill byte is subtracted as its complement added with the carry (no borrow).
void TP16CodeGen::SubChain(TSymbol* dest, TSymbol* e) {
  EmitFileOrLiteral(TMn::MOVF, MakeOperand(e, 0), IsConstant(e), W());
  Emit(TMn::SUBWF, MakeOperand(dest, 0), F());
  for (int32_t k = 1; k <= LastByte(dest); ++k) {
    if (k < SizeOf(e) && !IsConstant(e)) {
      Emit(TMn::MOVF, MakeOperand(e, k), W());
      // With a borrow pending and e's byte 0xFF, INCFSZ gives 0 and skips SUBWF: dest's byte is
      // unchanged and C stays clear, passing the borrow on.
      Emit(TMn::BTFSS, MakeOperand(Status(), 0), MakeOperand(CarryBit(), 0));
      Emit(TMn::INCFSZ, MakeOperand(e, k), W());
      Emit(TMn::SUBWF, MakeOperand(dest, k), F());
      continue;
    }
    if (HasConstValue(e)) {
      // 0x0300 - 0x0100: the low byte leaves C set, ~0x01 = 0xFE plus the carry is 0xFF, and 0x03
      // + 0xFF gives 0x02 with C set.
      Emit(TMn::MOVLW, Literal(static_cast<int32_t>(~(static_cast<uint64_t>(e->Value) >> (8 * k)) & 0xFF)));
    } else {
      LoadByteOrFill(e, k < SizeOf(e) ? k : SizeOf(e));
      // XORLW changes Z only, so C reaches AddWithCarryOf intact.
      Emit(TMn::XORLW, Literal(255));
    }
    AddWithCarryOf(dest, k);
  }
}

}  // namespace vel
