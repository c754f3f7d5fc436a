// Ordered and equality comparisons and the conditional jumps, as record listings.
#include <gtest/gtest.h>

#include <span>

#include "compiler/codegen/tests/CodeGenFixture.h"

namespace vel::testing {
namespace {

// Operands: a at 0x20, b at 0x24, the result d at 0x28; the jump target is L_0.
struct TCompareCase {
  const char* Name;
  TDevice Device;
  // Writes the case's MIR into the harness. It is a plain function pointer, so the lambdas cannot
  // capture anything; cases without a jump ignore the target.
  void (*Build)(TCodeGenHarness& h, int32_t target);
  const char* Listing;
};

// Runs one case in a fresh harness and gives the error text followed by the instructions of main's
// body. A generator error therefore shows up as a mismatch at the start of the text.
std::string Listing(const TCompareCase& c) {
  TCodeGenHarness h(c.Device);
  // Taken before anything else asks for a label, so the target is L_0 in the listings. The label
  // is not placed by the cases, so it appears just as the operand of a GOTO.
  const int32_t target = h.Gen->NewLabel();
  c.Build(h, target);
  h.Generate();
  return h.ErrorText() + h.Body();
}

// Uses EXPECT, so a case that fails does not keep the later ones from running; the trace names the
// device and the case.
void RunCases(std::span<const TCompareCase> cases) {
  for (const TCompareCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device.Name) + ": " + c.Name);
    EXPECT_EQ(Listing(c), c.Listing);
  }
}

// A and B are four bytes apart, which leaves room for a dword, longint or real in each without
// overlap.
TSymbol* A(TCodeGenHarness& h, K kind, int32_t size) {
  return h.Var("a", kind, size, 0x20);
}
TSymbol* B(TCodeGenHarness& h, K kind, int32_t size) {
  return h.Var("b", kind, size, 0x24);
}
// Size 1 gives a byte and any other size a word, so callers pass 1 or 2.
TSymbol* D(TCodeGenHarness& h, int32_t size = 1) {
  return h.Var("d", size == 1 ? K::_tkByte : K::_tkWord, size, 0x28);
}

// A merged compare-and-jump as the optimiser leaves it: sources, former result, type index.
void Jump(TCodeGenHarness& h, TMirOperator op, TSymbol* a, TSymbol* b, int32_t index, int32_t target) {
  TinstMIR* jump = h.Mir.EmitCompareJump(a, b, op, target);
  // The generator may store a scratch byte here, which is why MOVWF 0x28 turns up in listings of
  // jumps that have no result to keep.
  jump->Dest = D(h);
  jump->Midx = index;
}

// In these listings SUBWF computes file minus W and leaves carry set when there is no borrow, that
// is when file >= W. Carry is bit 0 and zero is bit 2 of the status register, at 0x3 on the PIC16
// and 0xFD8 on the PIC18. BTFSS skips the next instruction when the bit is set, BTFSC when it is
// clear.
TEST(Compare, OrderedComparisons) {
  const TCompareCase cases[] = {
      {"if a < b goto, bytes", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         // With a = 3 and b = 5, 3 - 5 borrows, carry is clear, BTFSS does not skip and the GOTO
         // is taken.
         Jump(h, TMirOperator::_moLt, A(h, K::_tkByte, 1), B(h, K::_tkByte, 1), 0, t);
       },
       "MOVF 0x24, W\nSUBWF 0x20, W\nBTFSS 0x3, 0x0\nGOTO L_0\n"},
      {"d := a > b, bytes: the sources are exchanged", P16F887,
       [](TCodeGenHarness& h, int32_t) {
         // a > b is computed as b < a. For a = 5 and b = 3, 3 - 5 borrows, so BTFSC skips the
         // second MOVLW and 0xFF is stored. The first MOVLW can stand between the subtraction and
         // the test because it changes no flags.
         h.Mir.EmitGt(D(h), A(h, K::_tkByte, 1), B(h, K::_tkByte, 1))->Midx = 0;
       },
       "MOVF 0x20, W\nSUBWF 0x24, W\nMOVLW 0xFF\nBTFSC 0x3, 0x0\nMOVLW 0x0\nMOVWF 0x28\n"},
      {"if a < 10 goto", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         Jump(h, TMirOperator::_moLt, A(h, K::_tkByte, 1), h.Const(10, K::_tkByte, 1), 0, t);
       },
       "MOVLW 0xA\nSUBWF 0x20, W\nBTFSS 0x3, 0x0\nGOTO L_0\n"},
      {"if 10 < a goto", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         // SUBLW computes literal minus W, so a constant first source needs no register: for a =
         // 11, 10 - 11 borrows and the jump is taken.
         Jump(h, TMirOperator::_moLt, h.Const(10, K::_tkByte, 1), A(h, K::_tkByte, 1), 0, t);
       },
       "MOVF 0x20, W\nSUBLW 0xA\nBTFSS 0x3, 0x0\nGOTO L_0\n"},
      {"d := a >= b, PIC18 inverts the carry test", P18F4520,
       [](TCodeGenHarness& h, int32_t) {
         // Carry set already means a >= b, so the result starts as 0 and becomes 0xFF when BTFSC
         // does not skip. Equal operands do not borrow and give 0xFF.
         h.Mir.EmitGe(D(h), A(h, K::_tkByte, 1), B(h, K::_tkByte, 1))->Midx = 0;
       },
       "MOVF 0x24, W\nSUBWF 0x20, W\nMOVLW 0x0\nBTFSC 0xFD8, 0x0\nMOVLW 0xFF\nMOVWF 0x28\n"},
      {"shorts: bit 7 inverted", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         // Inverting bit 7 maps -128..127 onto 0..255 in the same order, so the unsigned
         // subtraction works: -1 becomes 0x7F and 1 becomes 0x81. The converted a is parked in
         // 0x28 because W is needed to convert b.
         Jump(h, TMirOperator::_moLt, A(h, K::_tkShort, 1), B(h, K::_tkShort, 1), 3, t);
       },
       "MOVLW 0x80\nXORWF 0x20, W\nMOVWF 0x28\nMOVLW 0x80\nXORWF 0x24, W\nSUBWF 0x28, W\n"
       "BTFSS 0x3, 0x0\nGOTO L_0\n"},
      {"word against an unsigned byte", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         // The high bytes go first, with 0 standing in for the one b lacks. If they differ, the
         // GOTO keeps their carry as the answer: 0x0100 against 0xFF leaves carry set, so a is not
         // less, and the low bytes are not looked at.
         Jump(h, TMirOperator::_moLt, A(h, K::_tkWord, 2), B(h, K::_tkByte, 1), 1, t);
       },
       "MOVLW 0x0\nSUBWF 0x21, W\nBTFSS 0x3, 0x2\nGOTO L__main2\nMOVF 0x24, W\nSUBWF 0x20, W\n"
       "L__main2:\nBTFSS 0x3, 0x0\nGOTO L_0\n"},
      {"signed byte against a word: the sign byte is parked in d", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         // The comparison is unsigned, so no bit 7 is inverted, but a is still widened by its
         // sign: -1 counts as 0xFFFF. The fill byte has to leave W before b's high byte can be
         // loaded.
         Jump(h, TMirOperator::_moLt, A(h, K::_tkShort, 1), B(h, K::_tkWord, 2), 1, t);
       },
       "MOVLW 0x0\nBTFSC 0x20, 0x7\nMOVLW 0xFF\nMOVWF 0x28\nMOVF 0x25, W\nSUBWF 0x28, W\n"
       "BTFSS 0x3, 0x2\nGOTO L__main2\nMOVF 0x24, W\nSUBWF 0x20, W\nL__main2:\nBTFSS 0x3, 0x0\nGOTO L_0\n"},
      {"integer against the constant -5", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         // -5 is 0xFFFB as an integer. Its high byte is inverted in advance, 0xFF to 0x7F, so just
         // a's high byte is converted at run time. For a = -6 the high bytes are equal, and 0xFA -
         // 0xFB borrows, so the jump is taken.
         Jump(h, TMirOperator::_moLt, A(h, K::_tkInteger, 2), h.Const(-5, K::_tkShort, 1), 4, t);
       },
       "MOVLW 0x80\nXORWF 0x21, W\nMOVWF 0x28\nMOVLW 0x7F\nSUBWF 0x28, W\nBTFSS 0x3, 0x2\n"
       "GOTO L__main2\nMOVLW 0xFB\nSUBWF 0x20, W\nL__main2:\nBTFSS 0x3, 0x0\nGOTO L_0\n"},
      {"dword against a signed two-byte variable", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         // The fill of b is the value subtracted, so it is used straight from W and built again
         // for each of the two upper bytes; nothing is parked in 0x28. For >= the last test is
         // BTFSC, which lets the GOTO run when carry is set.
         Jump(h, TMirOperator::_moGe, A(h, K::_tkDword, 4), B(h, K::_tkInteger, 2), 2, t);
       },
       "MOVLW 0x0\nBTFSC 0x25, 0x7\nMOVLW 0xFF\nSUBWF 0x23, W\nBTFSS 0x3, 0x2\nGOTO L__main2\n"
       "MOVLW 0x0\nBTFSC 0x25, 0x7\nMOVLW 0xFF\nSUBWF 0x22, W\nBTFSS 0x3, 0x2\nGOTO L__main2\n"
       "MOVF 0x25, W\nSUBWF 0x21, W\nBTFSS 0x3, 0x2\nGOTO L__main2\nMOVF 0x24, W\nSUBWF 0x20, W\n"
       "L__main2:\nBTFSC 0x3, 0x0\nGOTO L_0\n"},
      {"pointers compare unsigned over their size", P18F4520,
       [](TCodeGenHarness& h, int32_t t) {
         Jump(h, TMirOperator::_moLt, A(h, K::_tkPointer, 2), B(h, K::_tkPointer, 2), 8, t);
       },
       "MOVF 0x25, W\nSUBWF 0x21, W\nBTFSS 0xFD8, 0x2\nGOTO L__main2\nMOVF 0x24, W\nSUBWF 0x20, W\n"
       "L__main2:\nBTFSS 0xFD8, 0x0\nGOTO L_0\n"},
      {"d := a < b shares a source: the scratch byte is a free working register", P16F887,
       [](TCodeGenHarness& h, int32_t) {
         // The destination is a itself, so the converted byte goes to 0x7D and a is left alone
         // until the result is stored over it.
         TSymbol* a = A(h, K::_tkShort, 1);
         h.Mir.EmitLt(a, a, B(h, K::_tkShort, 1))->Midx = 3;
       },
       "MOVLW 0x80\nXORWF 0x20, W\nMOVWF 0x7D\nMOVLW 0x80\nXORWF 0x24, W\nSUBWF 0x7D, W\nMOVLW 0xFF\n"
       "BTFSC 0x3, 0x0\nMOVLW 0x0\nMOVWF 0x20\n"},
  };
  RunCases(cases);
}

TEST(Compare, RealsCallTheRunTimeLibrary) {
  // Both real type indexes must give the same call sequence.
  for (int32_t index : {6, 7}) {
    SCOPED_TRACE(index);
    TCodeGenHarness h(P16F887);
    // The routine has to be known before Generate; otherwise the harness's call hook records an
    // error 303 and finds no symbol.
    h.Routine("Compare_Double");
    // The first source goes to 0x74..0x77 and the second to 0x70..0x73. After the call, carry set
    // is read as a <= b: BTFSS then skips the MOVLW 0x0 and 0xFF is stored.
    h.Mir.EmitLe(D(h), A(h, K::_tkReal, 4), B(h, K::_tkReal, 4))->Midx = index;
    h.Generate();
    EXPECT_EQ(h.ErrorText(), "");
    EXPECT_EQ(h.Body(),
              "MOVF 0x20, W\nMOVWF 0x74\nMOVF 0x21, W\nMOVWF 0x75\nMOVF 0x22, W\nMOVWF 0x76\n"
              "MOVF 0x23, W\nMOVWF 0x77\nMOVF 0x24, W\nMOVWF 0x70\nMOVF 0x25, W\nMOVWF 0x71\n"
              "MOVF 0x26, W\nMOVWF 0x72\nMOVF 0x27, W\nMOVWF 0x73\nCALL _Compare_Double\n"
              "MOVLW 0xFF\nBTFSS 0x3, 0x0\nMOVLW 0x0\nMOVWF 0x28\n");
  }
}

TEST(Compare, BooleanFillsTheDestinationOnFourteenBitCores) {
  // With a two-byte destination the PIC16 and enhanced listings store the boolean in both 0x28 and
  // 0x29, while the PIC18 listing stores it in 0x28. The PIC18 also starts from 0 and tests the
  // zero flag the other way round, with the same truth value.
  const TFamilyListing cases[] = {
      {P16F887,
       "MOVF 0x24, W\nXORWF 0x20, W\nMOVLW 0xFF\nBTFSC 0x3, 0x2\nMOVLW 0x0\nMOVWF 0x28\nMOVWF 0x29\n"},
      {P16F1825,
       "MOVF 0x24, W\nXORWF 0x20, W\nMOVLW 0xFF\nBTFSC 0x3, 0x2\nMOVLW 0x0\nMOVWF 0x28\nMOVWF 0x29\n"},
      {P18F4520, "MOVF 0x24, W\nXORWF 0x20, W\nMOVLW 0x0\nBTFSS 0xFD8, 0x2\nMOVLW 0xFF\nMOVWF 0x28\n"},
  };
  for (const TFamilyListing& c : cases) {
    SCOPED_TRACE(c.Device.Name);
    TCodeGenHarness h(c.Device);
    h.Mir.EmitNe(D(h, 2), B(h, K::_tkByte, 1), A(h, K::_tkByte, 1))->Midx = 0;
    h.Generate();
    EXPECT_EQ(h.ErrorText() + h.Body(), c.Listing);
  }
}

// Equality is an exclusive or per byte, which sets the zero flag when the bytes match. With
// several bytes, the first mismatch jumps to the common label with zero clear, so the flag there
// is the answer for the whole operand.
TEST(Compare, Equalities) {
  const TCompareCase cases[] = {
      {"d := a = 5", P16F887,
       [](TCodeGenHarness& h, int32_t) {
         // For a = 5 the exclusive or is 0, BTFSS skips the MOVLW 0x0 and 0xFF is stored. MOVLW
         // leaves the zero flag as it was.
         h.Mir.EmitEq(D(h), A(h, K::_tkByte, 1), h.Const(5, K::_tkByte, 1))->Midx = 0;
       },
       "MOVF 0x20, W\nXORLW 0x5\nMOVLW 0xFF\nBTFSS 0x3, 0x2\nMOVLW 0x0\nMOVWF 0x28\n"},
      {"if a = 0 goto: no shorter form", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         Jump(h, TMirOperator::_moEq, A(h, K::_tkByte, 1), h.Const(0, K::_tkByte, 1), 0, t);
       },
       "MOVF 0x20, W\nXORLW 0x0\nBTFSC 0x3, 0x2\nGOTO L_0\n"},
      {"if a <> b goto, words", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         // For "not equal" the GOTO runs when zero is clear, which covers both ways to reach the
         // label: a mismatch in the high bytes and one in the low bytes.
         Jump(h, TMirOperator::_moNe, A(h, K::_tkWord, 2), B(h, K::_tkWord, 2), 1, t);
       },
       "MOVF 0x21, W\nXORWF 0x25, W\nBTFSS 0x3, 0x2\nGOTO L__main2\nMOVF 0x24, W\nXORWF 0x20, W\n"
       "L__main2:\nBTFSS 0x3, 0x2\nGOTO L_0\n"},
      {"word against an unsigned byte", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         Jump(h, TMirOperator::_moEq, A(h, K::_tkWord, 2), B(h, K::_tkByte, 1), 1, t);
       },
       "MOVLW 0x0\nXORWF 0x21, W\nBTFSS 0x3, 0x2\nGOTO L__main2\nMOVF 0x24, W\nXORWF 0x20, W\n"
       "L__main2:\nBTFSC 0x3, 0x2\nGOTO L_0\n"},
      {"dword with a two-byte first source: exchanged, its fill parked", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         // The sign fill of the integer is needed for bytes 3 and 2 of the longint. It is built
         // once, used from W for 0x27 and reloaded from 0x28 for 0x26. For -1 the fill is 0xFF, so
         // both upper bytes of b must be 0xFF to match.
         Jump(h, TMirOperator::_moEq, A(h, K::_tkInteger, 2), B(h, K::_tkLongint, 4), 5, t);
       },
       "MOVLW 0x0\nBTFSC 0x21, 0x7\nMOVLW 0xFF\nMOVWF 0x28\nXORWF 0x27, W\nBTFSS 0x3, 0x2\n"
       "GOTO L__main2\nMOVF 0x28, W\nXORWF 0x26, W\nBTFSS 0x3, 0x2\nGOTO L__main2\nMOVF 0x21, W\n"
       "XORWF 0x25, W\nBTFSS 0x3, 0x2\nGOTO L__main2\nMOVF 0x24, W\nXORWF 0x20, W\nL__main2:\n"
       "BTFSC 0x3, 0x2\nGOTO L_0\n"},
      {"three-byte against two-byte pointer: every byte, zero widened", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         // The wider pointer sets the number of bytes compared: b's third byte at 0x26 must be 0,
         // because the two-byte pointer is widened with zero.
         Jump(h, TMirOperator::_moEq, A(h, K::_tkPointer, 2), B(h, K::_tkPointer, 3), 8, t);
       },
       "MOVLW 0x0\nXORWF 0x26, W\nBTFSS 0x3, 0x2\nGOTO L__main2\nMOVF 0x21, W\nXORWF 0x25, W\n"
       "BTFSS 0x3, 0x2\nGOTO L__main2\nMOVF 0x24, W\nXORWF 0x20, W\nL__main2:\nBTFSC 0x3, 0x2\n"
       "GOTO L_0\n"},
      {"real equality as a jump", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         // Here the first source goes to 0x70..0x73 and the second to 0x74..0x77, the reverse of
         // the ordered real comparison. The zero flag set after the call is read as equal, so
         // BTFSC lets the GOTO run.
         h.Routine("Equals_Double");
         Jump(h, TMirOperator::_moEq, A(h, K::_tkReal, 4), B(h, K::_tkReal, 4), 7, t);
       },
       "MOVF 0x24, W\nMOVWF 0x74\nMOVF 0x25, W\nMOVWF 0x75\nMOVF 0x26, W\nMOVWF 0x76\nMOVF 0x27, W\n"
       "MOVWF 0x77\nMOVF 0x20, W\nMOVWF 0x70\nMOVF 0x21, W\nMOVWF 0x71\nMOVF 0x22, W\nMOVWF 0x72\n"
       "MOVF 0x23, W\nMOVWF 0x73\nCALL _Equals_Double\nBTFSC 0x3, 0x2\nGOTO L_0\n"},
  };
  RunCases(cases);
}

// Bits: a = f.0, b = f.1, d = f.2 of the byte at 0x20 (PIC16 bit operands are absolute).
TEST(Compare, BitResults) {
  struct TCase {
    const char* Name;
    TDevice Device;
    TMirOperator Op;
    const char* Second;  // "b", "a", "0" or "1"
    const char* Listing;
  };
  // The type index is 17 in all these cases, and the result is a bit written with BSF or BCF. With
  // two different bits, a is tested first and b on each branch, so d is written once on each path.
  // For a = b = 1 the path is L__main1, L__main4, BSF.
  const TCase cases[] = {
      {"d := a = b", P16F887, TMirOperator::_moEq, "b",
       "BTFSC 0x20, 0x0\nGOTO L__main1\nBTFSC 0x20, 0x1\nGOTO L__main3\nBSF 0x20, 0x2\nGOTO L__main2\n"
       "L__main3:\nBCF 0x20, 0x2\nGOTO L__main2\nL__main1:\nBTFSC 0x20, 0x1\nGOTO L__main4\n"
       "BCF 0x20, 0x2\nGOTO L__main2\nL__main4:\nBSF 0x20, 0x2\nL__main2:\n"},
      {"d := a = 1 stores a", P16F887, TMirOperator::_moEq, "1",
       "BTFSC 0x20, 0x0\nGOTO L__main1\nBCF 0x20, 0x2\nGOTO L__main2\nL__main1:\nBSF 0x20, 0x2\nL__main2:\n"},
      {"d := a = 0 stores not a", P16F887, TMirOperator::_moEq, "0",
       "BTFSC 0x20, 0x0\nGOTO L__main1\nBSF 0x20, 0x2\nGOTO L__main2\nL__main1:\nBCF 0x20, 0x2\nL__main2:\n"},
      {"d := a = a sets d", P16F887, TMirOperator::_moEq, "a", "BSF 0x20, 0x2\n"},
      {"d := a <> a clears d", P18F4520, TMirOperator::_moNe, "a", "BCF 0x20, 0x2\n"},
      {"d := a <> b", P16F887, TMirOperator::_moNe, "b",
       "BTFSC 0x20, 0x0\nGOTO L__main1\nBTFSC 0x20, 0x1\nGOTO L__main3\nBCF 0x20, 0x2\nGOTO L__main2\n"
       "L__main3:\nBSF 0x20, 0x2\nGOTO L__main2\nL__main1:\nBTFSC 0x20, 0x1\nGOTO L__main4\n"
       "BSF 0x20, 0x2\nGOTO L__main2\nL__main4:\nBCF 0x20, 0x2\nL__main2:\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device.Name) + ": " + c.Name);
    TCodeGenHarness h(c.Device);
    TSymbol* f = h.Var("f", K::_tkByte, 1, 0x20);
    TSymbol* a = h.Sbit("a", f, 0);
    const std::string second = c.Second;
    // For "a" both sources are the very same symbol, not two symbols for one bit; those are the
    // cases that expect a single BSF or BCF without a test.
    TSymbol* b = second == "a"   ? a
                 : second == "b" ? h.Sbit("b", f, 1)
                                 : h.Const(second == "1", K::_tkByte, 1);
    // An operator other than equality is built as "not equal", so a case with a third operator
    // would need a branch here.
    TinstMIR* instr = c.Op == TMirOperator::_moEq ? h.Mir.EmitEq(h.Sbit("d", f, 2), a, b)
                                                  : h.Mir.EmitNe(h.Sbit("d", f, 2), a, b);
    instr->Midx = 17;
    h.Generate();
    EXPECT_EQ(h.ErrorText() + h.Body(), c.Listing);
  }
}

TEST(Compare, BitNotInPlaceToggles) {
  // Bit 3 has the mask 1 << 3 = 0x8, and the exclusive or into the file changes that bit and no
  // other. The PIC18 has BTG for this and does not need W.
  const TFamilyListing cases[] = {
      {P16F887, "MOVLW 0x8\nXORWF 0x20, F\n"},
      {P16F1825, "MOVLW 0x8\nXORWF 0x20, F\n"},
      {P18F4520, "BTG 0x20, 0x3\n"},
  };
  for (const TFamilyListing& c : cases) {
    SCOPED_TRACE(c.Device.Name);
    TCodeGenHarness h(c.Device);
    TSymbol* bit = h.Sbit("f.3", h.Var("f", K::_tkByte, 1, 0x20), 3);
    h.Mir.EmitBitNot(bit, bit)->Midx = 17;
    h.Generate();
    EXPECT_EQ(h.ErrorText() + h.Body(), c.Listing);
  }
}

TEST(Compare, JumpsOnATruthValue) {
  const TCompareCase cases[] = {
      {"goto-if-false on a bit: no check", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         // The bit is tested in its register, so neither W nor the zero flag is involved: BTFSS
         // skips the GOTO when the bit is set.
         h.Mir.EmitJumpIfFalse(h.Sbit("f.5", h.Var("f", K::_tkByte, 1, 0x20), 5), t);
       },
       "BTFSS 0x20, 0x5\nGOTO L_0\n"},
      {"after a := a xor b the zero flag is reused", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         // XORWF into the file sets the zero flag from the value it stores, so the jump can test
         // the flag at once. If a equals b the result is 0, BTFSS skips and the jump is not taken.
         TSymbol* a = A(h, K::_tkByte, 1);
         h.Mir.EmitXor(a, a, B(h, K::_tkByte, 1))->Midx = 0;
         h.Mir.EmitJumpIfTrue(a, t);
       },
       "MOVF 0x24, W\nXORWF 0x20, F\nBTFSS 0x3, 0x2\nGOTO L_0\n"},
      {"after an in-place a := a and 4 the check is made", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         // The listing has a MOVF 0x20, W between the operation and the jump, which the exclusive
         // or case does without; the zero flag tested is the one MOVF sets.
         TSymbol* a = A(h, K::_tkByte, 1);
         h.Mir.EmitAnd(a, a, h.Const(4, K::_tkByte, 1))->Midx = 0;
         h.Mir.EmitJumpIfFalse(a, t);
       },
       "MOVLW 0x4\nANDWF 0x20, F\nMOVF 0x20, W\nBTFSC 0x3, 0x2\nGOTO L_0\n"},
      {"a word: both bytes tested", P16F887,
       [](TCodeGenHarness& h, int32_t t) { h.Mir.EmitJumpIfTrue(A(h, K::_tkWord, 2), t); },
       "MOVF 0x20, W\nIORWF 0x21, W\nBTFSS 0x3, 0x2\nGOTO L_0\n"},
      {"a PIC18 byte keeps W", P18F4520,
       [](TCodeGenHarness& h, int32_t t) { h.Mir.EmitJumpIfFalse(A(h, K::_tkByte, 1), t); },
       "MOVF 0x20, F\nBTFSC 0xFD8, 0x2\nGOTO L_0\n"},
      {"a bit of a constant mask", P16F887,
       [](TCodeGenHarness& h, int32_t t) {
         // The mask 0x400 is bit 10 of the word, which is bit 2 of the high byte at 0x21. BTFSS
         // skips the GOTO when that bit is set, so this form jumps when the masked bit is clear,
         // and the low byte is not read.
         TinstMIR* jump = h.Mir.EmitCompareJump(A(h, K::_tkWord, 2), h.Const(0x400, K::_tkWord, 2),
                                                TMirOperator::_moXor, t);
         jump->Dest = D(h, 2);
         jump->Midx = 1;
       },
       "BTFSS 0x21, 0x2\nGOTO L_0\n"},
  };
  RunCases(cases);
}

}  // namespace
}  // namespace vel::testing
