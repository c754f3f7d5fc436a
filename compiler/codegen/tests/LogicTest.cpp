// Bitwise and logical operations, the check and the bit-extract idiom, as record listings.
#include <gtest/gtest.h>

#include <span>

#include "compiler/codegen/tests/CodeGenFixture.h"

namespace vel::testing {
namespace {

// x at 0x20, y at 0x24, z at 0x28.
struct TLogicCase {
  const char* Name;
  TDevice Device;
  // A plain function pointer, so a builder is a lambda without captures and reaches its symbols
  // only through the harness it is given.
  void (*Build)(TCodeGenHarness& h);
  // Error text followed by the generated body; the cases here expect instructions alone, so any
  // reported error breaks the match.
  const char* Listing;
};

// Each case gets a fresh harness, so symbols and records never carry over. The trace names the
// device too, because two cases can share a name.
void RunCases(std::span<const TLogicCase> cases) {
  for (const TLogicCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device.Name) + ": " + c.Name);
    TCodeGenHarness h(c.Device);
    c.Build(h);
    h.Generate();
    EXPECT_EQ(h.ErrorText() + h.Body(), c.Listing);
  }
}

// Starts just past a four-byte y (0x24 to 0x27), so even a longint result at 0x28 to 0x2B overlaps
// neither source.
TSymbol* Z(TCodeGenHarness& h, K kind = K::_tkByte, int32_t size = 1) {
  return h.Var("z", kind, size, 0x28);
}

TEST(Logic, SingleBitConstantsInPlace) {
  const TLogicCase cases[] = {
      {"x := x or 8", P16F887,
       [](TCodeGenHarness& h) {
         TSymbol* x = X(h);
         h.Mir.EmitOr(x, x, h.Const(8, K::_tkByte, 1))->Midx = 0;
       },
       "BSF 0x20, 0x3\n"},
      {"x := x and 247 (a byte): the 64-bit complement has many bits", P16F887,
       [](TCodeGenHarness& h) {
         TSymbol* x = X(h);
         // 247 widens to 64 bits with zeros, so its complement has bit 3 and bits 8 to 63 set.
         // That is no single bit, hence the literal sequence.
         h.Mir.EmitAnd(x, x, h.Const(247, K::_tkByte, 1))->Midx = 0;
       },
       "MOVLW 0xF7\nANDWF 0x20, F\n"},
      {"x := x and -9", P16F887,
       [](TCodeGenHarness& h) {
         TSymbol* x = X(h);
         // Sign extension makes the complement of -9 exactly 8, a single bit, so one BCF of bit 3
         // is enough.
         h.Mir.EmitAnd(x, x, h.Const(-9, K::_tkShort, 1))->Midx = 0;
       },
       "BCF 0x20, 0x3\n"},
      {"x := x xor 2: PIC18 toggles", P18F4520,
       [](TCodeGenHarness& h) {
         TSymbol* x = X(h);
         h.Mir.EmitXor(x, x, h.Const(2, K::_tkByte, 1))->Midx = 0;
       },
       "BTG 0x20, 0x1\n"},
      {"x := x xor 2: the general sequence", P16F1825,
       [](TCodeGenHarness& h) {
         TSymbol* x = X(h);
         // This core has no bit-toggle instruction, so the mask goes through W.
         h.Mir.EmitXor(x, x, h.Const(2, K::_tkByte, 1))->Midx = 0;
       },
       "MOVLW 0x2\nXORWF 0x20, F\n"},
      {"w := w or 256", P16F887,
       [](TCodeGenHarness& h) {
         TSymbol* w = X(h, K::_tkWord, 2);
         // 256 is bit 8, which is bit 0 of the second byte: 0x20 + 1 = 0x21.
         h.Mir.EmitOr(w, w, h.Const(256, K::_tkWord, 2))->Midx = 1;
       },
       "BSF 0x21, 0x0\n"},
      {"d := d and not bit 20", P16F887,
       [](TCodeGenHarness& h) {
         TSymbol* d = X(h, K::_tkDword, 4);
         // The shift and complement are done in 64 bits, leaving one clear bit. Bit 20 = 2 * 8 +
         // 4, so bit 4 of 0x20 + 2 = 0x22 is cleared.
         h.Mir.EmitAnd(d, d, h.Const(~(int64_t{1} << 20), K::_tkLongint, 4))->Midx = 2;
       },
       "BCF 0x22, 0x4\n"},
  };
  RunCases(cases);
}

// Through a pointer the PIC18 keeps the general sequence for a bit above 7.
TEST(Logic, Pic18WordThroughPointerOrsByBytes) {
  TCodeGenHarness h(P18F4520);
  TSymbol* w = h.Through(h.Var("p", K::_tkPointer, 2, 0x30), K::_tkWord, 2);
  h.Mir.EmitOr(w, w, h.Const(256, K::_tkWord, 2))->Midx = 1;
  h.Generate();
  // 0xFE6 is POSTINC1. Or-ing 0 into the low byte changes no data, but that access steps the
  // pointer to the high byte, where the 1 belongs.
  EXPECT_EQ(h.ErrorText() + h.Body(),
            "MOVFF 0x30, 0xFE9\nMOVFF 0x31, 0xFEA\nMOVFF 0x30, 0xFE1\nMOVFF 0x31, 0xFE2\nMOVLW 0x0\n"
            "IORWF 0xFE6, F\nMOVLW 0x1\nIORWF 0xFE6, F\n");
}

TEST(Logic, GeneralSequences) {
  const TLogicCase cases[] = {
      {"x := 8 and y: the constant goes second", P16F887,
       [](TCodeGenHarness& h) { h.Mir.EmitAnd(X(h), h.Const(8, K::_tkByte, 1), Y(h))->Midx = 0; },
       "MOVLW 0x8\nANDWF 0x24, W\nMOVWF 0x20\n"},
      {"z := y and z: done in place on z", P16F887,
       [](TCodeGenHarness& h) {
         TSymbol* z = Z(h);
         // The destination is also the second source, so y is loaded into W and the result lands
         // in z without a separate store.
         h.Mir.EmitAnd(z, Y(h), z)->Midx = 0;
       },
       "MOVF 0x24, W\nANDWF 0x28, F\n"},
      {"a byte and kept in a word, signed first source", P16F887,
       [](TCodeGenHarness& h) { h.Mir.EmitAnd(Z(h, K::_tkWord, 2), X(h, K::_tkShort, 1), Y(h))->Midx = 0; },
       "MOVF 0x24, W\nANDWF 0x20, W\nMOVWF 0x28\nMOVLW 0x0\nBTFSC 0x20, 0x7\nMOVLW 0xFF\nMOVWF 0x29\n"
       "MOVLW 0x0\nANDWF 0x29, F\n"},
      {"a byte or with a negative constant kept in a longint", P18F4520,
       [](TCodeGenHarness& h) {
         // Both sources widen with their sign. With x = 1 the low byte is 0xFE or 1 = 0xFF, the
         // second is 0 or 0xFF = 0xFF, and its sign fills the upper two: -1.
         h.Mir.EmitOr(Z(h, K::_tkLongint, 4), h.Const(-2, K::_tkShort, 1), X(h, K::_tkShort, 1))->Midx = 0;
       },
       "MOVLW 0xFE\nIORWF 0x20, W\nMOVWF 0x28\nMOVLW 0x0\nBTFSC 0x20, 0x7\nMOVLW 0xFF\nMOVWF 0x29\n"
       "MOVLW 0xFF\nIORWF 0x29, F\nMOVLW 0x0\nBTFSC 0x29, 0x7\nMOVLW 0xFF\nMOVWF 0x2A\nMOVWF 0x2B\n"},
      {"word xor byte", P16F887,
       [](TCodeGenHarness& h) { h.Mir.EmitXor(Z(h, K::_tkWord, 2), X(h, K::_tkWord, 2), Y(h))->Midx = 1; },
       "MOVF 0x24, W\nXORWF 0x20, W\nMOVWF 0x28\nMOVF 0x21, W\nMOVWF 0x29\nMOVLW 0x0\nXORWF 0x29, F\n"},
      {"dword and word, apart", P16F887,
       [](TCodeGenHarness& h) {
         // The word has no upper bytes, so they count as zero: bytes 2 and 3 of x are copied to z
         // and then anded with 0.
         h.Mir.EmitAnd(Z(h, K::_tkDword, 4), Y(h, K::_tkWord, 2), X(h, K::_tkDword, 4))->Midx = 2;
       },
       "MOVF 0x24, W\nANDWF 0x20, W\nMOVWF 0x28\nMOVF 0x25, W\nANDWF 0x21, W\nMOVWF 0x29\nMOVF 0x22, W\n"
       "MOVWF 0x2A\nMOVF 0x23, W\nMOVWF 0x2B\nMOVLW 0x0\nANDWF 0x2A, F\nANDWF 0x2B, F\n"},
      {"longint or short, in place", P16F887,
       [](TCodeGenHarness& h) {
         TSymbol* x = X(h, K::_tkLongint, 4);
         // The sign byte of y is built once in W and serves all three upper bytes, since IORWF
         // with F leaves W alone.
         h.Mir.EmitOr(x, x, Y(h, K::_tkShort, 1))->Midx = 5;
       },
       "MOVF 0x24, W\nIORWF 0x20, F\nMOVLW 0x0\nBTFSC 0x24, 0x7\nMOVLW 0xFF\nIORWF 0x21, F\nIORWF 0x22, F\n"
       "IORWF 0x23, F\n"},
      {"bitwise not of a word", P16F887,
       [](TCodeGenHarness& h) { h.Mir.EmitBitNot(Z(h, K::_tkWord, 2), X(h, K::_tkWord, 2))->Midx = 1; },
       "COMF 0x20, W\nMOVWF 0x28\nCOMF 0x21, W\nMOVWF 0x29\n"},
      {"bitwise not of an integer in place, widened first", P16F887,
       [](TCodeGenHarness& h) {
         TSymbol* x = X(h, K::_tkInteger, 2);
         // Shares address 0x20 with x, so the source is the low byte of the destination itself.
         TSymbol* low = h.Var("x0", K::_tkShort, 1, 0x20);
         // The sign must be taken before the low byte is complemented, which flips bit 7. For 0x80
         // the high byte becomes 0xFF, then both are complemented to 0x007F, which is 127 = not
         // -128.
         h.Mir.EmitBitNot(x, low)->Midx = 4;
       },
       "MOVLW 0x0\nBTFSC 0x20, 0x7\nMOVLW 0xFF\nMOVWF 0x21\nCOMF 0x20, F\nCOMF 0x21, F\n"},
  };
  RunCases(cases);
}

// True is 0xFF. The bytes are or-ed to set the zero flag, and MOVLW leaves that flag alone, so
// 0xFF can be loaded before the test; a nonzero operand then replaces it with 0. A check stores
// nothing and only leaves the zero flag set or clear.
TEST(Logic, LogicalNotAndCheck) {
  const TLogicCase cases[] = {
      {"b := not x, a word", P16F887,
       [](TCodeGenHarness& h) { h.Mir.EmitNot(Z(h, K::_tkWord, 2), X(h, K::_tkWord, 2))->Midx = 0; },
       "MOVF 0x20, W\nIORWF 0x21, W\nMOVLW 0xFF\nBTFSS 0x3, 0x2\nMOVLW 0x0\nMOVWF 0x28\nMOVWF 0x29\n"},
      {"b := not x, a dword", P16F887,
       [](TCodeGenHarness& h) { h.Mir.EmitNot(Z(h), X(h, K::_tkDword, 4))->Midx = 0; },
       "MOVF 0x20, W\nIORWF 0x21, W\nIORWF 0x22, W\nIORWF 0x23, W\nMOVLW 0xFF\nBTFSS 0x3, 0x2\nMOVLW 0x0\n"
       "MOVWF 0x28\n"},
      {"b := not x, PIC18 stores one byte", P18F4520,
       [](TCodeGenHarness& h) { h.Mir.EmitNot(Z(h, K::_tkWord, 2), X(h))->Midx = 0; },
       "MOVF 0x20, F\nMOVLW 0xFF\nBTFSS 0xFD8, 0x2\nMOVLW 0x0\nMOVWF 0x28\n"},
      {"b := not f.3 into a byte", P16F887,
       [](TCodeGenHarness& h) { h.Mir.EmitNot(Z(h), h.Sbit("f.3", X(h), 3))->Midx = 17; },
       "MOVLW 0xFF\nBTFSC 0x20, 0x3\nMOVLW 0x0\nMOVWF 0x28\n"},
      {"check of a one-byte constant", P16F887,
       [](TCodeGenHarness& h) { h.Mir.EmitCheck(nullptr, h.Const(7, K::_tkByte, 1)); }, "CLRW\nIORLW 0x7\n"},
      {"check of a one-byte constant", P18F4520,
       [](TCodeGenHarness& h) { h.Mir.EmitCheck(nullptr, h.Const(7, K::_tkByte, 1)); },
       "CLRF 0xFE8\nIORLW 0x7\n"},
      {"check of a three-byte pointer", P16F887,
       [](TCodeGenHarness& h) { h.Mir.EmitCheck(nullptr, X(h, K::_tkPointer, 3)); },
       "MOVF 0x20, W\nIORWF 0x21, W\nIORWF 0x22, W\n"},
  };
  RunCases(cases);
}

// r := (p and 16) shr 4, the count in a volatile temporary.
void EmitBitExtract(TCodeGenHarness& h, TSymbol* p, TSymbol* r, int64_t mask, int64_t shift) {
  TSymbol* count = h.Var("TMI1", K::_tkByte, 1, 0x30);
  count->Qualifier = TTypeQualifier::_tqVolatile;
  // The three records must stay adjacent steps of one computation: r takes the masked value, count
  // the shift, and r is then shifted onto itself.
  h.Mir.EmitAnd(r, p, h.Const(mask, K::_tkByte, 1))->Midx = 0;
  h.Mir.EmitCopy(count, h.Const(shift, K::_tkByte, 1))->Midx = 0;
  h.Mir.EmitShr(r, r, count)->Midx = 0;
}

TEST(Logic, BitExtractIdiom) {
  for (const TDevice& device : AllDevices) {
    SCOPED_TRACE(device.Name);
    for (bool inPlace : {false, true}) {
      TCodeGenHarness h(device);
      TSymbol* p = X(h);
      // Mask 16 selects bit 4 and the shift by 4 brings it to bit 0, so r ends as 0 or 1: for p =
      // 0x35, 0x10 shr 4 = 1.
      EmitBitExtract(h, p, inPlace ? p : Y(h), 16, 4);
      h.Generate();
      const std::string r = inPlace ? "0x20" : "0x24";
      // The bit is tested before r is written, so the same sequence also works when r is p. Only
      // the final store address differs.
      EXPECT_EQ(h.ErrorText() + h.Body(), "MOVLW 0x0\nBTFSC 0x20, 0x4\nMOVLW 0x1\nMOVWF " + r + "\n");
    }
  }
  // With the mask 1 the and is translated as it stands.
  TCodeGenHarness h(P16F887);
  // Bit 0 is already in place, so the masked value is the result: 0x35 and 1 = 1.
  EmitBitExtract(h, X(h), Y(h), 1, 0);
  h.Generate();
  EXPECT_EQ(h.Body().substr(0, 36), "MOVLW 0x1\nANDWF 0x20, W\nMOVWF 0x24\n");
}

}  // namespace
}  // namespace vel::testing
