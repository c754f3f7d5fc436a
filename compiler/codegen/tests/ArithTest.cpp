// Additions, subtractions, products, quotients, remainders and real conversions as record
// listings: the shortcuts, the run-time routine calls and how their operands are staged.
#include <gtest/gtest.h>

#include "compiler/codegen/tests/CodeGenFixture.h"

namespace vel::testing {

namespace {

// One operation d := a op b on variables and constants made by the case, listed without frame.
struct TOpCase {
  // Shown in the trace with the device name in front. Two cases of a test may share a name, as the
  // word increments do, so long as their devices differ.
  const char* Name;
  TDevice Device;
  // Runs once, on a harness that already knows the run-time routines, and must do no more than add
  // operations to h.Mir. Generation follows in ExpectListings. A case may add several operations,
  // and their records then follow one another in the one listing.
  std::function<void(TCodeGenHarness&)> Emit;
  // Compared as a whole string, so the order of records, the hexadecimal spelling and the newline
  // after each record all count.
  const char* Listing;
};

// Each case gets a harness of its own, so no symbol or record carries over to the next. The checks
// are EXPECT, not ASSERT: a mismatch is reported and the remaining cases still run.
void ExpectListings(std::span<const TOpCase> cases) {
  for (const TOpCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device.Name) + ": " + c.Name);
    TCodeGenHarness h(c.Device);
    // All the routines are entered for each case, whether or not it calls one. The spelling
    // matters, including the mixed X and x: the listings show these names with an underscore in
    // front, as in CALL _Mul_16X16_U and CALL _Div_16x16_S.
    for (const char* name :
         {"Mul_8X8_U",    "Mul_16X16_U",  "Mul_32x32_U",    "Mul_8X8_S",       "Div_8X8_U",
          "Div_16X16_U",  "Div_32x32_U",  "Div_8X8_S",      "Div_16x16_S",     "Div_32x32_S",
          "Add_32x32_FP", "Sub_32x32_FP", "Mul_32x32_FP",   "Div_32x32_FP",    "byte2double",
          "int2double",   "word2double",  "longint2double", "longword2double", "double2byte",
          "double2int",   "double2word",  "double2longint", "double2longword"})
      h.Routine(name);
    c.Emit(h);
    h.Generate();
    EXPECT_EQ(h.ErrorText(), "");
    EXPECT_EQ(h.Body(), c.Listing);
  }
}

// The result of the cases at 0x28 (the operands X and Y at 0x20 and 0x24).
TSymbol* D(TCodeGenHarness& h, K kind, int32_t size) {
  // With X at 0x20 and Y at 0x24, operands of up to four bytes do not overlap this one, which then
  // ends at 0x2B. A case that wants overlap makes its own variable at a chosen address.
  return h.Var("d", kind, size, 0x28);
}

// A temporary result that keeps its value past the operation (a word holding a byte sum).
TinstMIR* Typed(TinstMIR* instr, int32_t typeIndex) {
  // Set after the emit call and before Generate, so the operation can have a type that differs
  // from its destination's.
  instr->Midx = typeIndex;
  return instr;
}

// These shortcuts replace the general sequence when an operand is 0 or 1 or when both operands are
// the same variable. The listings also fix where the value ends up, at the destination or in the
// low registers.
TEST(Arithmetic, ZeroOneAndIdenticalOperands) {
  const TOpCase cases[] = {
      {"s + 0 into a word widens with the sign", P16F887,
       [](TCodeGenHarness& h) {
         // The upper byte starts as 0, and BTFSC skips the load of 0xFF when bit 7 of s is clear.
         // So 5 gives 0x0005 and -2 (0xFE) gives 0xFFFE.
         Typed(h.Mir.EmitAdd(D(h, K::_tkInteger, 2), X(h, K::_tkShort, 1), h.Const(0, K::_tkShort, 1)), 0);
       },
       "MOVF 0x20, W\nMOVWF 0x28\nMOVLW 0x0\nBTFSC 0x20, 0x7\nMOVLW 0xFF\nMOVWF 0x29\n"},
      {"0 + s into a word widens with the sign", P18F4520,
       [](TCodeGenHarness& h) {
         Typed(h.Mir.EmitAdd(D(h, K::_tkInteger, 2), h.Const(0, K::_tkShort, 1), X(h, K::_tkShort, 1)), 0);
       },
       "MOVF 0x20, W\nMOVWF 0x28\nMOVLW 0x0\nBTFSC 0x20, 0x7\nMOVLW 0xFF\nMOVWF 0x29\n"},
      {"b + 0 into a dword clears the bytes above", P16F887,
       [](TCodeGenHarness& h) {
         // The operand is unsigned, so the upper bytes are cleared with no sign test. The value is
         // left in 0x70 to 0x73 and nothing is stored at 0x28.
         Typed(h.Mir.EmitAdd(D(h, K::_tkDword, 4), X(h, K::_tkByte, 1), h.Const(0, K::_tkShort, 1)), 6);
       },
       "MOVF 0x20, W\nMOVWF 0x70\nCLRF 0x71\nCLRF 0x72\nCLRF 0x73\n"},
      {"0 - s is a full subtraction", P16F887,
       [](TCodeGenHarness& h) {
         // Zero is a shortcut only where it leaves the other operand unchanged. SUBLW takes W from
         // the literal, so s goes into W first: 5 becomes 0 - 5 = 0xFB.
         Typed(h.Mir.EmitSub(D(h, K::_tkShort, 1), h.Const(0, K::_tkShort, 1), X(h, K::_tkShort, 1)), 3);
       },
       "MOVF 0x20, W\nSUBLW 0x0\nMOVWF 0x28\n"},
      {"b + 1 into b", P16F887,
       [](TCodeGenHarness& h) {
         TSymbol* b = X(h, K::_tkByte, 1);
         Typed(h.Mir.EmitAdd(b, b, h.Const(1, K::_tkShort, 1)), 0);
       },
       "INCF 0x20, F\n"},
      {"b + 1 into another byte", P16F1825,
       [](TCodeGenHarness& h) {
         // With a different destination the increment goes to W, which leaves x unchanged, and a
         // second record stores it.
         Typed(h.Mir.EmitAdd(D(h, K::_tkByte, 1), X(h, K::_tkByte, 1), h.Const(1, K::_tkShort, 1)), 0);
       },
       "INCF 0x20, W\nMOVWF 0x28\n"},
      {"b - 1 into b", P18F4520,
       [](TCodeGenHarness& h) {
         TSymbol* b = X(h, K::_tkByte, 1);
         Typed(h.Mir.EmitSub(b, b, h.Const(1, K::_tkShort, 1)), 0);
       },
       "DECF 0x20, F\n"},
      {"b - b (byte)", P16F887,
       [](TCodeGenHarness& h) {
         // The operand is never read: the difference is zero whatever it holds, so clearing the
         // destination is enough.
         Typed(h.Mir.EmitSub(D(h, K::_tkByte, 1), X(h, K::_tkByte, 1), X(h, K::_tkByte, 1)), 0);
       },
       "CLRF 0x28\n"},
      {"w - w (word)", P16F1825,
       [](TCodeGenHarness& h) {
         Typed(h.Mir.EmitSub(D(h, K::_tkWord, 2), X(h, K::_tkWord, 2), X(h, K::_tkWord, 2)), 1);
       },
       "CLRF 0x28\nCLRF 0x29\n"},
      {"l - l (dword)", P16F887,
       [](TCodeGenHarness& h) {
         Typed(h.Mir.EmitSub(D(h, K::_tkLongint, 4), X(h, K::_tkLongint, 4), X(h, K::_tkLongint, 4)), 3);
       },
       "CLRF 0x28\nCLRF 0x29\nCLRF 0x2A\nCLRF 0x2B\n"},
      {"w - w (word)", P18F4520,
       [](TCodeGenHarness& h) {
         Typed(h.Mir.EmitSub(D(h, K::_tkWord, 2), X(h, K::_tkWord, 2), X(h, K::_tkWord, 2)), 1);
       },
       "CLRF 0x28\nCLRF 0x29\n"},
      {"pointer arithmetic has no code", P16F887,
       [](TCodeGenHarness& h) {
         Typed(h.Mir.EmitAdd(D(h, K::_tkPointer, 1), X(h, K::_tkPointer, 1), Y(h, K::_tkByte, 1)), 8);
         Typed(h.Mir.EmitSub(D(h, K::_tkPointer, 1), X(h, K::_tkPointer, 1), Y(h, K::_tkByte, 1)), 8);
       },
       ""},
  };
  ExpectListings(cases);
}

// A sum of two bytes can need nine bits. These cases check that the ninth, the carry, and the sign
// of a signed operand both reach the upper byte of a wider destination.
TEST(Arithmetic, ByteSumsThatKeepACarryByte) {
  const TOpCase cases[] = {
      {"byte + byte into a word temporary", P16F887,
       [](TCodeGenHarness& h) {
         // MOVWF and CLRF leave the carry alone, so it can still be tested after the upper byte is
         // cleared. For 200 + 100 the low byte is 0x2C with carry set, and the increment makes the
         // word 0x012C, which is 300.
         Typed(h.Mir.EmitAdd(D(h, K::_tkWord, 2), X(h, K::_tkByte, 1), Y(h, K::_tkByte, 1)), 0);
       },
       "MOVF 0x24, W\nADDWF 0x20, W\nMOVWF 0x28\nCLRF 0x29\nBTFSC 0x3, 0x0\nINCF 0x29, F\n"},
      {"-1 + s, widened", P16F887,
       [](TCodeGenHarness& h) {
         // The upper byte is built from the sign of s, plus the carry, minus one for the 0xFF that
         // extends the constant. With s = 5 the low byte is 0x04 with carry, and 0 + 1 - 1 gives
         // 0x0004. With s = 0 there is no carry, and 0 - 1 gives 0xFFFF.
         Typed(h.Mir.EmitAdd(D(h, K::_tkInteger, 2), X(h, K::_tkShort, 1), h.Const(-1, K::_tkShort, 1)), 3);
       },
       "MOVLW 0xFF\nADDWF 0x20, W\nMOVWF 0x28\nMOVLW 0x0\nBTFSC 0x20, 0x7\nMOVLW 0xFF\nMOVWF 0x29\n"
       "BTFSC 0x3, 0x0\nINCF 0x29, F\nDECF 0x29, F\n"},
      {"byte + byte into a word temporary", P16F1825,
       [](TCodeGenHarness& h) {
         // This device has ADDWFC, so the carry is added without a skip. MOVLW changes no flag and
         // so may stand between the sum and its use.
         Typed(h.Mir.EmitAdd(D(h, K::_tkWord, 2), X(h, K::_tkByte, 1), Y(h, K::_tkByte, 1)), 0);
       },
       "MOVF 0x24, W\nADDWF 0x20, W\nMOVWF 0x28\nCLRF 0x29\nMOVLW 0x0\nADDWFC 0x29, F\n"},
      {"-1 - s, widened", P18F4520,
       [](TCodeGenHarness& h) {
         // SETF supplies the upper byte of -1, from which SUBWFB takes the sign of s and the
         // borrow. No record in between alters the carry. For s = 5 the bytes are 0xFA and 0xFF,
         // which is -6.
         Typed(h.Mir.EmitSub(D(h, K::_tkInteger, 2), h.Const(-1, K::_tkShort, 1), X(h, K::_tkShort, 1)), 3);
       },
       "MOVF 0x20, W\nSUBLW 0xFF\nMOVWF 0x28\nSETF 0x29\nMOVLW 0x0\nBTFSC 0x20, 0x7\nMOVLW 0xFF\n"
       "SUBWFB 0x29, F\n"},
      {"1 + b into b, widened in place", P18F4520,
       [](TCodeGenHarness& h) {
         // Here b shares its address with the low byte of the destination. Only 0x29 is cleared
         // beforehand, so b survives until the increment. INFSNZ skips the second increment unless
         // the low byte wraps: 0xFF becomes 0x0100.
         Typed(
             h.Mir.EmitAdd(D(h, K::_tkWord, 2), h.Const(1, K::_tkShort, 1), h.Var("b", K::_tkByte, 1, 0x28)),
             0);
       },
       "CLRF 0x29\nINFSNZ 0x28, F\nINCF 0x29, F\n"},
      {"s + y into s's own word: the sign is read before the sum overwrites it", P16F1825,
       [](TCodeGenHarness& h) {
         // For s = -2 and y = 5 the low byte becomes 0x03 with carry, and 0xFF + 1 makes the upper
         // byte 0, giving 3. If the sign were taken from the sum, bit 7 of 0x03 would be clear and
         // the result would be 0x0103.
         Typed(h.Mir.EmitAdd(h.Var("t", K::_tkInteger, 2, 0x20), X(h, K::_tkShort, 1), Y(h, K::_tkByte, 1)),
               3);
       },
       "MOVLW 0x0\nBTFSC 0x20, 0x7\nMOVLW 0xFF\nMOVWF 0x21\nMOVF 0x24, W\nADDWF 0x20, F\n"
       "BTFSC 0x3, 0x0\nINCF 0x21, F\n"},
  };
  ExpectListings(cases);
}

// Wider sums pass the carry from byte to byte. How that is done depends on the device: by skips
// where there is no add with carry, by ADDWFC elsewhere.
TEST(Arithmetic, WordAndDWordCarryChains) {
  const TOpCase cases[] = {
      {"word increment in place", P16F887,
       [](TCodeGenHarness& h) {
         TSymbol* w = X(h, K::_tkWord, 2);
         // INCF on this device sets the zero flag but not the carry, so the wrap is found by
         // testing for zero. 0x00FF becomes 0x0100.
         Typed(h.Mir.EmitAdd(w, w, h.Const(1, K::_tkShort, 1)), 1);
       },
       "INCF 0x20, F\nBTFSC 0x3, 0x2\nINCF 0x21, F\n"},
      {"word increment in place", P18F4520,
       [](TCodeGenHarness& h) {
         TSymbol* w = X(h, K::_tkWord, 2);
         Typed(h.Mir.EmitAdd(w, w, h.Const(1, K::_tkShort, 1)), 1);
       },
       "INFSNZ 0x20, F\nINCF 0x21, F\n"},
      {"FSR1 increment in place", P16F1825,
       [](TCodeGenHarness& h) {
         TSymbol* fsr = h.Var("FSR1", K::_tkWord, 2, 6);
         // One record steps the whole register pair, so the carry between its two bytes needs no
         // code.
         Typed(h.Mir.EmitAdd(fsr, fsr, h.Const(1, K::_tkShort, 1)), 1);
       },
       "ADDFSR FSR1, 1\n"},
      {"d := d + e (dword)", P16F887,
       [](TCodeGenHarness& h) {
         TSymbol* d = D(h, K::_tkDword, 4);
         // The carry is added to the byte of e in W. If that byte is 0xFF it wraps to 0 and INCFSZ
         // skips the addition: adding 256 leaves the byte of d as it is, and the carry stays set
         // for the next byte. The skip is right only because d is also the destination.
         Typed(h.Mir.EmitAdd(d, d, Y(h, K::_tkDword, 4)), 2);
       },
       "MOVF 0x24, W\nADDWF 0x28, F\n"
       "MOVF 0x25, W\nBTFSC 0x3, 0x0\nINCFSZ 0x25, W\nADDWF 0x29, F\n"
       "MOVF 0x26, W\nBTFSC 0x3, 0x0\nINCFSZ 0x26, W\nADDWF 0x2A, F\n"
       "MOVF 0x27, W\nBTFSC 0x3, 0x0\nINCFSZ 0x27, W\nADDWF 0x2B, F\n"},
      {"l := l + 5 adds the constant to l itself", P16F887,
       [](TCodeGenHarness& h) {
         TSymbol* l = D(h, K::_tkLongint, 4);
         // A literal cannot go through INCFSZ, so ADDLW adds the carry to it, and BTFSS would skip
         // the addition if that wrapped. For 0xFF + 5 the low byte is 0x04 with carry, the next
         // literal becomes 1, and the result is 0x0104.
         Typed(h.Mir.EmitAdd(l, l, h.Const(5, K::_tkShort, 1)), 5);
       },
       "MOVLW 0x5\nADDWF 0x28, F\n"
       "MOVLW 0x0\nBTFSC 0x3, 0x0\nADDLW 0x1\nBTFSS 0x3, 0x0\nADDWF 0x29, F\n"
       "MOVLW 0x0\nBTFSC 0x3, 0x0\nADDLW 0x1\nBTFSS 0x3, 0x0\nADDWF 0x2A, F\n"
       "MOVLW 0x0\nBTFSC 0x3, 0x0\nADDLW 0x1\nBTFSS 0x3, 0x0\nADDWF 0x2B, F\n"},
      {"d := w + e: the narrower word becomes the second source", P18F4520,
       [](TCodeGenHarness& h) {
         // Once the word has run out, literal zeros take its place so that the carry still travels
         // up. MOVLW is repeated because each ADDWFC here puts its sum in W.
         Typed(h.Mir.EmitAdd(D(h, K::_tkDword, 4), X(h, K::_tkWord, 2), Y(h, K::_tkDword, 4)), 2);
       },
       "MOVF 0x20, W\nADDWF 0x24, W\nMOVWF 0x28\nMOVF 0x21, W\nADDWFC 0x25, W\nMOVWF 0x29\n"
       "MOVLW 0x0\nADDWFC 0x26, W\nMOVWF 0x2A\nMOVLW 0x0\nADDWFC 0x27, W\nMOVWF 0x2B\n"},
      {"l := 5 - l negates l, then adds 5", P16F1825,
       [](TCodeGenHarness& h) {
         TSymbol* l = D(h, K::_tkLongint, 4);
         // Loading 5 into l first would destroy the operand, hence the negation in place. If one
         // INCF does not give zero, the zero flag stays clear and the later increments are skipped
         // too. For l = 2 the complement is 0xFFFFFFFD, the negation 0xFFFFFFFE, and adding 5
         // gives 3. One MOVLW 0x0 serves three bytes because those sums go to the file register.
         Typed(h.Mir.EmitSub(l, h.Const(5, K::_tkShort, 1), l), 5);
       },
       "COMF 0x28, F\nCOMF 0x29, F\nCOMF 0x2A, F\nCOMF 0x2B, F\nINCF 0x28, F\nBTFSC 0x3, 0x2\nINCF 0x29, F\n"
       "BTFSC 0x3, 0x2\nINCF 0x2A, F\nBTFSC 0x3, 0x2\nINCF 0x2B, F\n"
       "MOVLW 0x5\nADDWF 0x28, F\nMOVLW 0x0\nADDWFC 0x29, F\nADDWFC 0x2A, F\nADDWFC 0x2B, F\n"},
  };
  ExpectListings(cases);
}

// PIC18 loads a byte read through a pointer into W and adds the other operand to it: the
// simulator we check against does not step the pointer of ADDWF POSTINCn, W. Two such bytes
// are added with the carry cleared.
TEST(Arithmetic, Pic18SumsReadThroughAPointerFirst) {
  // Makes a two-byte pointer variable at the given address and returns the operand read through
  // it. Kind and size describe the value pointed to, not the pointer.
  auto through = [](TCodeGenHarness& h, const char* pointer, int32_t at, K kind, int32_t size) {
    return h.Through(h.Var(pointer, K::_tkPointer, 2, at), kind, size);
  };
  const TOpCase cases[] = {
      {"p^ + 1 (word)", P18F4520,
       [&](TCodeGenHarness& h) {
         // The pointer is copied into FSR0, and each access to 0xFEE (POSTINC0) moves on to the
         // next byte. The upper byte must therefore be read exactly once, and after the lower one.
         Typed(h.Mir.EmitAdd(D(h, K::_tkWord, 2), through(h, "p", 0x30, K::_tkWord, 2),
                             h.Const(1, K::_tkShort, 1)),
               1);
       },
       "MOVFF 0x30, 0xFE9\nMOVFF 0x31, 0xFEA\nMOVF 0xFEE, W\nADDLW 0x1\nMOVWF 0x28\nMOVLW 0x0\nADDWFC 0xFEE, "
       "W\n"
       "MOVWF 0x29\n"},
      {"p^ + x (dword)", P18F4520,
       [&](TCodeGenHarness& h) {
         // Only the lowest byte goes through W by MOVF, since it is the one that would otherwise
         // need ADDWF on the pointer. The upper bytes take x in W and read p^ with ADDWFC, whose
         // carry the moves between them preserve.
         Typed(
             h.Mir.EmitAdd(D(h, K::_tkDword, 4), through(h, "p", 0x30, K::_tkDword, 4), X(h, K::_tkDword, 4)),
             2);
       },
       "MOVFF 0x30, 0xFE9\nMOVFF 0x31, 0xFEA\nMOVF 0xFEE, W\nADDWF 0x20, W\nMOVWF 0x28\n"
       "MOVF 0x21, W\nADDWFC 0xFEE, W\nMOVWF 0x29\nMOVF 0x22, W\nADDWFC 0xFEE, W\nMOVWF 0x2A\n"
       "MOVF 0x23, W\nADDWFC 0xFEE, W\nMOVWF 0x2B\n"},
      {"p^ + q^ (byte)", P18F4520,
       [&](TCodeGenHarness& h) {
         // Each pointer needs a register pair of its own, so q goes into FSR1 and is read at
         // 0xFDE. ADDWFC always adds the carry: without the BCF, 2 + 3 could come out as 6.
         Typed(h.Mir.EmitAdd(D(h, K::_tkByte, 1), through(h, "p", 0x30, K::_tkByte, 1),
                             through(h, "q", 0x32, K::_tkByte, 1)),
               0);
       },
       "MOVFF 0x30, 0xFE9\nMOVFF 0x31, 0xFEA\nMOVFF 0x32, 0xFD9\nMOVFF 0x33, 0xFDA\n"
       "MOVF 0xFDE, W\nBCF 0xFD8, 0x0\nADDWFC 0xFEE, W\nMOVWF 0x28\n"},
  };
  ExpectListings(cases);
}

// Real operations call a routine unless an operand makes the result known without one, as in the
// first and last cases.
TEST(Arithmetic, RealsGoToTheRunTimeRoutines) {
  const TOpCase cases[] = {
      {"x - x", P16F887,
       [](TCodeGenHarness& h) {
         Typed(h.Mir.EmitSub(D(h, K::_tkReal, 4), X(h, K::_tkReal, 4), X(h, K::_tkReal, 4)), 7);
       },
       "CLRF 0x70\nCLRF 0x71\nCLRF 0x72\nCLRF 0x73\n"},
      {"x + y", P18F4520,
       [](TCodeGenHarness& h) {
         // The first operand is staged in 0x0 to 0x3 and the second in 0x4 to 0x7. The listing
         // ends at the call, with no store to 0x28.
         Typed(h.Mir.EmitAdd(D(h, K::_tkReal, 4), X(h, K::_tkReal, 4), Y(h, K::_tkReal, 4)), 7);
       },
       "MOVF 0x20, W\nMOVWF 0x0\nMOVF 0x21, W\nMOVWF 0x1\nMOVF 0x22, W\nMOVWF 0x2\nMOVF 0x23, W\nMOVWF 0x3\n"
       "MOVF 0x24, W\nMOVWF 0x4\nMOVF 0x25, W\nMOVWF 0x5\nMOVF 0x26, W\nMOVWF 0x6\nMOVF 0x27, W\nMOVWF 0x7\n"
       "CALL _Add_32x32_FP, 0x0\n"},
      {"0 + y", P16F1825,
       [](TCodeGenHarness& h) {
         // Adding zero reduces to copying the four bytes of y, with no routine called.
         Typed(h.Mir.EmitAdd(D(h, K::_tkReal, 4), h.RealConst(0), Y(h, K::_tkReal, 4)), 6);
       },
       "MOVF 0x24, W\nMOVWF 0x70\nMOVF 0x25, W\nMOVWF 0x71\nMOVF 0x26, W\nMOVWF 0x72\nMOVF 0x27, W\nMOVWF "
       "0x73\n"},
  };
  ExpectListings(cases);
}

// Covers the shortcuts for 0, 1 and equal operands, then the staging for the routines. On the
// PIC16 devices the first argument belongs at 0x70 and the second at 0x74.
TEST(Arithmetic, ProductsQuotientsAndRemainders) {
  const TOpCase cases[] = {
      {"x * 1, 1 * x, x * 0, 0 * x", P16F887,
       [](TCodeGenHarness& h) {
         // Four products share one listing: two copies of x followed by two cleared results. The
         // constant is recognised on either side.
         Typed(h.Mir.EmitMul(D(h, K::_tkWord, 2), X(h, K::_tkWord, 2), h.Const(1, K::_tkShort, 1)), 1);
         Typed(h.Mir.EmitMul(D(h, K::_tkWord, 2), h.Const(1, K::_tkShort, 1), X(h, K::_tkWord, 2)), 1);
         Typed(h.Mir.EmitMul(D(h, K::_tkWord, 2), X(h, K::_tkWord, 2), h.Const(0, K::_tkShort, 1)), 1);
         Typed(h.Mir.EmitMul(D(h, K::_tkWord, 2), h.Const(0, K::_tkShort, 1), X(h, K::_tkWord, 2)), 1);
       },
       "MOVF 0x20, W\nMOVWF 0x70\nMOVF 0x21, W\nMOVWF 0x71\nMOVF 0x20, W\nMOVWF 0x70\nMOVF 0x21, W\nMOVWF "
       "0x71\n"
       "CLRF 0x70\nCLRF 0x71\nCLRF 0x70\nCLRF 0x71\n"},
      {"x div 1, 0 div x", P16F1825,
       [](TCodeGenHarness& h) {
         Typed(h.Mir.EmitDiv(D(h, K::_tkByte, 1), X(h, K::_tkByte, 1), h.Const(1, K::_tkShort, 1)), 0);
         // A zero dividend clears the result without looking at x, so the outcome is 0 even if x
         // is 0.
         Typed(h.Mir.EmitDiv(D(h, K::_tkByte, 1), h.Const(0, K::_tkShort, 1), X(h, K::_tkByte, 1)), 0);
       },
       "MOVF 0x20, W\nMOVWF 0x70\nCLRF 0x70\n"},
      {"x div x: the type's one", P18F4520,
       [](TCodeGenHarness& h) {
         // The quotient is written as a constant of the result's full width, so the upper byte is
         // cleared as well. The operand is not read.
         Typed(h.Mir.EmitDiv(D(h, K::_tkInteger, 2), X(h, K::_tkInteger, 2), X(h, K::_tkInteger, 2)), 4);
       },
       "MOVLW 0x1\nMOVWF 0x0\nCLRF 0x1\n"},
      {"x div x of reals: 1.0", P16F887,
       [](TCodeGenHarness& h) {
         // The expected bytes form 0x7F000000, whereas an IEEE single holds 1.0 as 0x3F800000, so
         // they cannot be copied from a float of the host.
         Typed(h.Mir.EmitDiv(D(h, K::_tkReal, 4), X(h, K::_tkReal, 4), X(h, K::_tkReal, 4)), 7);
       },
       "CLRF 0x70\nCLRF 0x71\nCLRF 0x72\nMOVLW 0x7F\nMOVWF 0x73\n"},
      {"x mod x calls the division and takes the remainder", P16F887,
       [](TCodeGenHarness& h) {
         // Equal operands are no shortcut for a remainder. The divisor is staged first, then the
         // dividend, and after the call the remainder is fetched from 0x78 into 0x70.
         Typed(h.Mir.EmitMod(D(h, K::_tkByte, 1), X(h, K::_tkByte, 1), X(h, K::_tkByte, 1)), 0);
       },
       "MOVF 0x20, W\nMOVWF 0x74\nMOVF 0x20, W\nMOVWF 0x70\nCALL _Div_8X8_U\nMOVF 0x78, W\nMOVWF 0x70\n"},
      {"integer product and quotient", P16F1825,
       [](TCodeGenHarness& h) {
         // A signed product can use the unsigned routine because the low 16 bits agree: 0xFFFE * 3
         // is 0x2FFFA, whose low word 0xFFFA is -6.
         Typed(h.Mir.EmitMul(D(h, K::_tkInteger, 2), X(h, K::_tkInteger, 2), Y(h, K::_tkInteger, 2)), 4);
         // A quotient does depend on the sign, so the signed routine is called: 0xFFFA div 2 is
         // 0x7FFD unsigned but 0xFFFD signed. The divisor is staged before the dividend here, the
         // reverse of the product above.
         Typed(h.Mir.EmitDiv(D(h, K::_tkInteger, 2), X(h, K::_tkInteger, 2), Y(h, K::_tkInteger, 2)), 4);
       },
       "MOVF 0x20, W\nMOVWF 0x70\nMOVF 0x21, W\nMOVWF 0x71\nMOVF 0x24, W\nMOVWF 0x74\nMOVF 0x25, W\nMOVWF "
       "0x75\n"
       "CALL _Mul_16X16_U\n"
       "MOVF 0x24, W\nMOVWF 0x74\nMOVF 0x25, W\nMOVWF 0x75\nMOVF 0x20, W\nMOVWF 0x70\nMOVF 0x21, W\nMOVWF "
       "0x71\n"
       "CALL _Div_16x16_S\n"},
      {"a product whose second source is in R0 keeps it there", P16F887,
       [](TCodeGenHarness& h) {
         // Factors may change places, so x simply goes to the other argument and R0 is not moved.
         Typed(h.Mir.EmitMul(D(h, K::_tkShort, 1), X(h, K::_tkShort, 1), h.Globals["R0"]), 3);
       },
       "MOVF 0x20, W\nMOVWF 0x74\nCALL _Mul_8X8_S\n"},
      {"a quotient whose second source is in R0 saves it first", P16F887,
       [](TCodeGenHarness& h) {
         // Dividend and divisor cannot change places. R0 must be copied to 0x74 before x is loaded
         // over it.
         Typed(h.Mir.EmitDiv(D(h, K::_tkShort, 1), X(h, K::_tkShort, 1), h.Globals["R0"]), 3);
       },
       "MOVF 0x70, W\nMOVWF 0x74\nMOVF 0x20, W\nMOVWF 0x70\nCALL _Div_8X8_S\n"},
      {"byte product by a constant, inline", P18F4520,
       [](TCodeGenHarness& h) {
         // MULWF leaves its 16-bit product in 0xFF3 and 0xFF4, so a word destination gets all of
         // it: 200 * 10 is 0x07D0.
         Typed(h.Mir.EmitMul(D(h, K::_tkWord, 2), X(h, K::_tkByte, 1), h.Const(10, K::_tkShort, 1)), 0);
       },
       "MOVLW 0xA\nMULWF 0x20\nMOVF 0xFF3, W\nMOVWF 0x28\nMOVF 0xFF4, W\nMOVWF 0x29\n"},
  };
  ExpectListings(cases);
}

// A constant factor with a short shift-and-add chain is multiplied inline into R0; a longer one,
// or a destination wider than the operation (which takes the whole product), keeps the routine.
// PIC18 multiplies words inline through its hardware multiplier.
TEST(Arithmetic, ProductsInline) {
  const TOpCase cases[] = {
      {"byte x * 13: x stays in W", P16F887,
       [](TCodeGenHarness& h) {
         // The chain follows the bits of 13, binary 1101, from the top: x, 2x, 3x, 6x, 12x, 13x.
         // For x = 5 that is 5, 10, 15, 30, 60, 65. RLF rotates the old carry into bit 0, so a BCF
         // clears that bit after each shift.
         Typed(h.Mir.EmitMul(D(h, K::_tkByte, 1), X(h, K::_tkByte, 1), h.Const(13, K::_tkByte, 1)), 0);
       },
       "MOVF 0x20, W\nMOVWF 0x70\nRLF 0x70, F\nBCF 0x70, 0x0\nADDWF 0x70, F\n"
       "RLF 0x70, F\nBCF 0x70, 0x0\nRLF 0x70, F\nBCF 0x70, 0x0\nADDWF 0x70, F\n"},
      {"word 3 * x", P16F1825,
       [](TCodeGenHarness& h) {
         // LSLF shifts in a zero, so no BCF is needed. W can hold only one byte of x, so both
         // bytes are read again from 0x20 and 0x21 for the addition.
         Typed(h.Mir.EmitMul(D(h, K::_tkWord, 2), h.Const(3, K::_tkByte, 1), X(h, K::_tkWord, 2)), 1);
       },
       "MOVF 0x20, W\nMOVWF 0x70\nMOVF 0x21, W\nMOVWF 0x71\nLSLF 0x70, F\nRLF 0x71, F\n"
       "MOVF 0x20, W\nADDWF 0x70, F\nMOVF 0x21, W\nADDWFC 0x71, F\n"},
      {"integer x * 10 with x in R0: staged in R4", P16F887,
       [](TCodeGenHarness& h) {
         // The shifts overwrite x in R0, so the later addition needs the copy at 0x74. For 10,
         // binary 1010, the steps are 2x, 4x, 5x, 10x; with x = 7 they give 14, 28, 35, 70.
         Typed(h.Mir.EmitMul(D(h, K::_tkInteger, 2), h.Var("t", K::_tkInteger, 2, 0x70),
                             h.Const(10, K::_tkByte, 1)),
               4);
       },
       "MOVF 0x70, W\nMOVWF 0x74\nMOVF 0x71, W\nMOVWF 0x75\nRLF 0x70, F\nRLF 0x71, F\nBCF 0x70, 0x0\nRLF "
       "0x70, F\n"
       "RLF 0x71, F\nBCF 0x70, 0x0\nMOVF 0x74, W\nADDWF 0x70, F\nMOVF 0x75, W\nBTFSC 0x3, 0x0\n"
       "ADDLW 0x1\nADDWF 0x71, F\nRLF 0x70, F\nRLF 0x71, F\nBCF 0x70, 0x0\n"},
      {"dword x * 2", P18F4520,
       [](TCodeGenHarness& h) {
         // BCF changes no flag, so the carry from the first RLCF still reaches the next byte.
         Typed(h.Mir.EmitMul(D(h, K::_tkDword, 4), X(h, K::_tkDword, 4), h.Const(2, K::_tkByte, 1)), 2);
       },
       "MOVF 0x20, W\nMOVWF 0x0\nMOVF 0x21, W\nMOVWF 0x1\nMOVF 0x22, W\nMOVWF 0x2\nMOVF 0x23, W\nMOVWF 0x3\n"
       "RLCF 0x0, F\nBCF 0x0, 0x0\nRLCF 0x1, F\nRLCF 0x2, F\nRLCF 0x3, F\n"},
      {"a long chain keeps the routine", P16F887,
       [](TCodeGenHarness& h) {
         // 0xB7 has six bits set, so the same method would take seven shifts and five additions,
         // against three and two for 13.
         Typed(h.Mir.EmitMul(D(h, K::_tkByte, 1), X(h, K::_tkByte, 1), h.Const(0xB7, K::_tkByte, 1)), 0);
       },
       "MOVF 0x20, W\nMOVWF 0x70\nMOVLW 0xB7\nMOVWF 0x74\nCALL _Mul_8X8_U\n"},
      {"a word destination of a byte product keeps the routine", P16F1825,
       [](TCodeGenHarness& h) {
         // With x = 200 the product is 600, or 0x0258. A chain of byte shifts would keep only
         // 0x58.
         Typed(h.Mir.EmitMul(D(h, K::_tkWord, 2), X(h, K::_tkByte, 1), h.Const(3, K::_tkByte, 1)), 0);
       },
       "MOVF 0x20, W\nMOVWF 0x70\nMOVLW 0x3\nMOVWF 0x74\nCALL _Mul_8X8_U\n"},
      {"PIC18 word x * 300", P18F4520,
       [](TCodeGenHarness& h) {
         // 300 is 0x012C, split into 0x2C and 0x01. For x = 0x0102 the cross products give 0x2C +
         // 0x02 = 0x2E, and the low product 0x0058 completes 0x2E58, the low word of 77400. The
         // product of the two upper bytes lies above 16 bits and is left out.
         Typed(h.Mir.EmitMul(D(h, K::_tkWord, 2), X(h, K::_tkWord, 2), h.Const(300, K::_tkWord, 2)), 1);
       },
       "MOVF 0x21, W\nMULLW 0x2C\nMOVF 0xFF3, W\nMOVWF 0x1\nMOVF 0x20, W\nMULLW 0x1\n"
       "MOVF 0xFF3, W\nADDWF 0x1, F\nMOVF 0x20, W\nMULLW 0x2C\nMOVF 0xFF3, W\nMOVWF 0x0\n"
       "MOVF 0xFF4, W\nADDWF 0x1, F\n"},
      {"PIC18 word x * y", P18F4520,
       [](TCodeGenHarness& h) {
         // The low product comes last because its upper half is added to the cross products
         // already summed in 0x1.
         Typed(h.Mir.EmitMul(D(h, K::_tkWord, 2), X(h, K::_tkWord, 2), Y(h, K::_tkWord, 2)), 1);
       },
       "MOVF 0x21, W\nMULWF 0x24\nMOVF 0xFF3, W\nMOVWF 0x1\nMOVF 0x20, W\nMULWF 0x25\n"
       "MOVF 0xFF3, W\nADDWF 0x1, F\nMOVF 0x20, W\nMULWF 0x24\nMOVF 0xFF3, W\nMOVWF 0x0\n"
       "MOVF 0xFF4, W\nADDWF 0x1, F\n"},
      {"PIC18 word x * y with y in R0: the sources exchanged", P18F4520,
       [](TCodeGenHarness& h) {
         // After the exchange, 0x1 is read before its first overwrite and 0x0 is written only
         // after its last use. Unexchanged, the second product would read 0x1 after it had been
         // replaced.
         Typed(h.Mir.EmitMul(D(h, K::_tkWord, 2), X(h, K::_tkWord, 2), h.Var("t", K::_tkWord, 2, 0x0)), 1);
       },
       "MOVF 0x1, W\nMULWF 0x20\nMOVF 0xFF3, W\nMOVWF 0x1\nMOVF 0x0, W\nMULWF 0x21\n"
       "MOVF 0xFF3, W\nADDWF 0x1, F\nMOVF 0x0, W\nMULWF 0x20\nMOVF 0xFF3, W\nMOVWF 0x0\n"
       "MOVF 0xFF4, W\nADDWF 0x1, F\n"},
      {"PIC18 word x * y with y in R1: staged", P18F4520,
       [](TCodeGenHarness& h) {
         // The result would overwrite y's low byte at 0x1 while it is still needed, whichever
         // source comes first. Both are therefore staged, y before x, because loading x into 0x0
         // and 0x1 would destroy y.
         Typed(h.Mir.EmitMul(D(h, K::_tkWord, 2), X(h, K::_tkWord, 2), h.Var("t", K::_tkWord, 2, 0x1)), 1);
       },
       "MOVF 0x1, W\nMOVWF 0x4\nMOVF 0x2, W\nMOVWF 0x5\nMOVF 0x20, W\nMOVWF 0x0\nMOVF 0x21, W\n"
       "MOVWF 0x1\nMOVF 0x1, W\nMULWF 0x4\nMOVF 0xFF3, W\nMOVWF 0x1\nMOVF 0x0, W\nMULWF 0x5\n"
       "MOVF 0xFF3, W\nADDWF 0x1, F\nMOVF 0x0, W\nMULWF 0x4\nMOVF 0xFF3, W\nMOVWF 0x0\n"
       "MOVF 0xFF4, W\nADDWF 0x1, F\n"},
      {"PIC18 a dword destination keeps the routine", P18F4520,
       [](TCodeGenHarness& h) {
         // The inline sequence yields only the low 16 bits: 0x0100 * 0x0100 would give 0 instead
         // of 0x10000.
         Typed(h.Mir.EmitMul(D(h, K::_tkDword, 4), X(h, K::_tkWord, 2), Y(h, K::_tkWord, 2)), 1);
       },
       "MOVF 0x20, W\nMOVWF 0x0\nMOVF 0x21, W\nMOVWF 0x1\nMOVF 0x24, W\nMOVWF 0x4\n"
       "MOVF 0x25, W\nMOVWF 0x5\nCALL _Mul_16X16_U, 0x0\n"},
  };
  ExpectListings(cases);
}

// The integer's type selects the routine. A short has none of its own and is widened for
// int2double: -3 (0xFD) becomes 0xFFFD, with the sign read from the copy already in 0x70. A byte
// goes to byte2double with no upper byte.
TEST(Arithmetic, ConversionsBetweenIntegersAndReals) {
  const TOpCase cases[] = {
      {"short to real: sign-extended into R0 and R1", P16F887,
       [](TCodeGenHarness& h) { h.Mir.EmitTypeCast(D(h, K::_tkReal, 4), X(h, K::_tkShort, 1)); },
       "MOVF 0x20, W\nMOVWF 0x70\nMOVLW 0x0\nBTFSC 0x70, 0x7\nMOVLW 0xFF\nMOVWF 0x71\nCALL _int2double\n"},
      {"byte to real", P18F4520,
       [](TCodeGenHarness& h) { h.Mir.EmitTypeCast(D(h, K::_tkDouble, 4), X(h, K::_tkByte, 1)); },
       "MOVF 0x20, W\nMOVWF 0x0\nCALL _byte2double, 0x0\n"},
      {"real to word, real to dword", P16F1825,
       [](TCodeGenHarness& h) {
         h.Mir.EmitTypeCast(D(h, K::_tkWord, 2), X(h, K::_tkReal, 4));
         // Both conversions take the real in 0x70 to 0x73, so it is loaded again for the second
         // call. The destination's type alone makes the routines differ.
         h.Mir.EmitTypeCast(D(h, K::_tkDword, 4), X(h, K::_tkReal, 4));
       },
       "MOVF 0x20, W\nMOVWF 0x70\nMOVF 0x21, W\nMOVWF 0x71\nMOVF 0x22, W\nMOVWF 0x72\nMOVF 0x23, W\nMOVWF "
       "0x73\n"
       "CALL _double2word\n"
       "MOVF 0x20, W\nMOVWF 0x70\nMOVF 0x21, W\nMOVWF 0x71\nMOVF 0x22, W\nMOVWF 0x72\nMOVF 0x23, W\nMOVWF "
       "0x73\n"
       "CALL _double2longword\n"},
  };
  ExpectListings(cases);
}

}  // namespace
}  // namespace vel::testing
