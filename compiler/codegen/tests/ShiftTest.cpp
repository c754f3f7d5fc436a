// Shifts by constant and variable counts, as record listings.
#include <gtest/gtest.h>

#include "compiler/codegen/tests/CodeGenFixture.h"

namespace vel::testing {
namespace {

// d := s shift c, s at 0x20, d at 0x24 (or s itself), a variable count at 0x28.
struct TShiftCase {
  const char* Name;
  TDevice Device;
  bool Left;
  K SourceKind;
  int32_t SourceSize;
  K DestKind;
  int32_t DestSize;
  int64_t Count;  // -1000: the variable count
  // Goes to Midx, the type in which the operation is done: 0 byte, 1 word, 2 dword, 3 short, 4
  // integer, 5 longint. It may differ from the types of both operands.
  int32_t Index;
  const char* Listing;
};

// Lies outside the counts that the table uses, so it cannot be mistaken for a constant count.
constexpr int64_t VariableCount = -1000;

// The error text is put in front of the code, so a reported error fails the comparison and shows
// up in its message.
std::string ShiftListing(const TShiftCase& c) {
  TCodeGenHarness h(c.Device);
  TSymbol* s = h.Var("s", c.SourceKind, c.SourceSize, 0x20);
  TSymbol* d = h.Var("d", c.DestKind, c.DestSize, 0x24);
  TSymbol* count =
      c.Count == VariableCount ? h.Var("c", K::_tkByte, 1, 0x28) : h.Const(c.Count, K::_tkByte, 1);
  TinstMIR* shift = c.Left ? h.Mir.EmitShl(d, s, count) : h.Mir.EmitShr(d, s, count);
  // Has to be set before Generate, which chooses the code by it. The same byte shl 8 into a word
  // is a loop with index 0 and two byte moves with index 1.
  shift->Midx = c.Index;
  h.Generate();
  return h.ErrorText() + h.Body();
}

// RLF and RRF rotate through the carry, so a left shift starts at the lowest byte and a right
// shift at the highest, passing the bit on from byte to byte. The stray carry that enters at the
// start is removed with BCF; a signed right shift then copies bit 6, the old sign, back into bit
// 7. LSLF and ASRF on the enhanced PIC16 fill that bit themselves and need no repair.
TEST(Shifts, ConstantAndVariableCounts) {
  // The loops keep the count in W and test the zero flag at the top, so a count of 0 shifts
  // nothing. MOVLW leaves that flag alone, hence the IORLW 0x0 after a constant count, while the
  // MOVF that loads a variable count already sets it. ADDLW 0xFF subtracts one and sets the flag
  // for the next pass.
  const TShiftCase cases[] = {
      {"byte shl 2", P16F887, true, K::_tkByte, 1, K::_tkByte, 1, 2, 0,
       "MOVF 0x20, W\nMOVWF 0x24\nRLF 0x24, F\nBCF 0x24, 0x0\nRLF 0x24, F\nBCF 0x24, 0x0\n"},
      {"byte shl 1 into a word", P18F4520, true, K::_tkByte, 1, K::_tkWord, 2, 1, 0,
       "MOVF 0x20, W\nMOVWF 0x24\nCLRF 0x25\nRLCF 0x24, F\nRLCF 0x25, F\nBCF 0x24, 0x0\n"},
      {"byte shl 1 in a dword operation: the bytes above the carry stay clear", P18F4520, true, K::_tkByte, 1,
       K::_tkDword, 4, 1, 2,
       "MOVF 0x20, W\nMOVWF 0x24\nCLRF 0x25\nCLRF 0x26\nCLRF 0x27\nRLCF 0x24, F\nBCF 0x24, 0x0\nRLCF 0x25, "
       "F\n"},
      {"short shl 1 in a longint operation: every byte shifts", P16F887, true, K::_tkShort, 1, K::_tkLongint,
       4, 1, 5,
       "MOVF 0x20, W\nMOVWF 0x24\nMOVLW 0x0\nBTFSC 0x24, 0x7\nMOVLW 0xFF\nMOVWF 0x25\nMOVWF 0x26\nMOVWF "
       "0x27\n"
       "RLF 0x24, F\nRLF 0x25, F\nRLF 0x26, F\nRLF 0x27, F\nBCF 0x24, 0x0\n"},
      {"word shl 1", P16F1825, true, K::_tkWord, 2, K::_tkWord, 2, 1, 1,
       "MOVF 0x20, W\nMOVWF 0x24\nMOVF 0x21, W\nMOVWF 0x25\nLSLF 0x24, F\nRLF 0x25, F\n"},
      {"byte shl 8 into a byte: the constant 0", P16F887, true, K::_tkByte, 1, K::_tkByte, 1, 8, 0,
       "CLRF 0x24\n"},
      {"byte shl 8 into a word: the loop", P16F887, true, K::_tkByte, 1, K::_tkWord, 2, 8, 0,
       "MOVF 0x20, W\nMOVWF 0x24\nCLRF 0x25\nMOVLW 0x8\nIORLW 0x0\nL__main1:\nBTFSC 0x3, 0x2\nGOTO L__main2\n"
       "RLF 0x24, F\nRLF 0x25, F\nBCF 0x24, 0x0\nADDLW 0xFF\nGOTO L__main1\nL__main2:\n"},
      {"byte variable shl 8 in a word operation", P16F887, true, K::_tkByte, 1, K::_tkWord, 2, 8, 1,
       "MOVF 0x20, W\nMOVWF 0x25\nCLRF 0x24\n"},
      {"short shl 16 into a longint: the sign above", P16F887, true, K::_tkShort, 1, K::_tkLongint, 4, 16, 2,
       "MOVLW 0x0\nBTFSC 0x20, 0x7\nMOVLW 0xFF\nMOVWF 0x27\nMOVF 0x20, W\nMOVWF 0x26\nCLRF 0x24\nCLRF "
       "0x25\n"},
      {"word shr 8", P16F887, false, K::_tkWord, 2, K::_tkWord, 2, 8, 1,
       "MOVF 0x21, W\nMOVWF 0x24\nCLRF 0x25\n"},
      {"integer shr 8", P16F887, false, K::_tkInteger, 2, K::_tkInteger, 2, 8, 4,
       "MOVF 0x21, W\nMOVWF 0x24\nMOVLW 0x0\nBTFSC 0x21, 0x7\nMOVLW 0xFF\nMOVWF 0x25\n"},
      {"integer shr 1: arithmetic", P16F887, false, K::_tkInteger, 2, K::_tkInteger, 2, 1, 4,
       "MOVF 0x20, W\nMOVWF 0x24\nMOVF 0x21, W\nMOVWF 0x25\nRRF 0x25, F\nRRF 0x24, F\nBCF 0x25, 0x7\n"
       "BTFSC 0x25, 0x6\nBSF 0x25, 0x7\n"},
      {"integer shr 1: arithmetic", P16F1825, false, K::_tkInteger, 2, K::_tkInteger, 2, 1, 4,
       "MOVF 0x20, W\nMOVWF 0x24\nMOVF 0x21, W\nMOVWF 0x25\nASRF 0x25, F\nRRF 0x24, F\n"},
      {"longint shr 40: the sign everywhere", P16F887, false, K::_tkLongint, 4, K::_tkLongint, 4, 40, 5,
       "MOVLW 0x0\nBTFSC 0x23, 0x7\nMOVLW 0xFF\nMOVWF 0x24\nMOVWF 0x25\nMOVWF 0x26\nMOVWF 0x27\n"},
      {"dword shr 16", P18F4520, false, K::_tkDword, 4, K::_tkDword, 4, 16, 2,
       "MOVF 0x22, W\nMOVWF 0x24\nMOVF 0x23, W\nMOVWF 0x25\nCLRF 0x26\nCLRF 0x27\n"},
      {"byte shr by a variable", P16F887, false, K::_tkByte, 1, K::_tkByte, 1, VariableCount, 0,
       "MOVF 0x20, W\nMOVWF 0x24\nMOVF 0x28, W\nL__main1:\nBTFSC 0x3, 0x2\nGOTO L__main2\nRRF 0x24, F\n"
       "BCF 0x24, 0x7\nADDLW 0xFF\nGOTO L__main1\nL__main2:\n"},
      {"word shl 6: the loop", P18F4520, true, K::_tkWord, 2, K::_tkWord, 2, 6, 1,
       "MOVF 0x20, W\nMOVWF 0x24\nMOVF 0x21, W\nMOVWF 0x25\nMOVLW 0x6\nIORLW 0x0\nL__main1:\n"
       "BZ L__main2\nRLCF 0x24, F\nBCF 0x24, 0x0\nRLCF 0x25, F\nADDLW 0xFF\nGOTO L__main1\nL__main2:\n"},
      {"short shr by a variable", P16F1825, false, K::_tkShort, 1, K::_tkShort, 1, VariableCount, 3,
       "MOVF 0x20, W\nMOVWF 0x24\nMOVF 0x28, W\nL__main1:\nBTFSC 0x3, 0x2\nGOTO L__main2\nASRF 0x24, F\n"
       "ADDLW 0xFF\nGOTO L__main1\nL__main2:\n"},
  };
  for (const TShiftCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device.Name) + ": " + c.Name);
    EXPECT_EQ(ShiftListing(c), c.Listing);
  }
}

TEST(Shifts, ZeroCountCopiesAndDropsTheSelfCopy) {
  TCodeGenHarness h(P16F887);
  TSymbol* d = h.Var("d", K::_tkByte, 1, 0x24);
  h.Mir.EmitShl(d, h.Var("s", K::_tkByte, 1, 0x20), h.Const(0, K::_tkByte, 1))->Midx = 0;
  // Adds nothing to the expected text: a copy of a symbol to itself produces no instructions.
  h.Mir.EmitCopy(d, d);
  h.Generate();
  EXPECT_EQ(h.ErrorText() + h.Body(), "MOVF 0x20, W\nMOVWF 0x24\n");
}

// A signed division by two made into a shift rounds a negative odd value toward zero.
TEST(Shifts, SignedHalvingIsCorrected) {
  TCodeGenHarness h(P16F887);
  TSymbol* x = h.Var("x", K::_tkInteger, 2, 0x20);
  TSymbol* one = h.Const(1, K::_tkShort, 1);
  // The mark on the count is what asks for the correction. The unmarked integer shr 1 in the table
  // above ends after the sign repair.
  one->Marker = SignedHalvingShiftMark;
  h.Mir.EmitShr(x, x, one)->Midx = 4;
  h.Generate();
  EXPECT_EQ(h.ErrorText() + h.Body(),
            "RRF 0x21, F\nRRF 0x20, F\nBCF 0x21, 0x7\nBTFSC 0x21, 0x6\nBSF 0x21, 0x7\nBTFSS 0x21, 0x7\n"
            "GOTO L__main1\nBTFSS 0x3, 0x0\nGOTO L__main1\nINCF 0x20, F\nBTFSC 0x3, 0x2\nINCF 0x21, F\n"
            "L__main1:\n");
}

}  // namespace
}  // namespace vel::testing
