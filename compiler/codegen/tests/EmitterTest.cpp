// Code records and operand access: constant symbols, operand bytes, bit operands, fill bytes,
// widening copies, bit stores, run-time calls and the staging of their operands.
#include <gtest/gtest.h>

#include "compiler/codegen/tests/CodeGenFixture.h"

namespace vel::testing {
namespace {

TEST(Emitters, ConstantSymbolsTakeTheSmallestTypeOfTheirValue) {
  struct TCase {
    int64_t Value;
    K Kind;
    int32_t Size;
  };
  // The values sit on both sides of each limit. At a given size the signed type is tried before
  // the unsigned one, so 127 is a short and 128 a byte, 32767 an integer and 32768 a word.
  // Negative values have only the signed types to go to: -129 no longer fits a short and becomes
  // an integer.
  const TCase cases[] = {
      {0, K::_tkShort, 1},
      {1, K::_tkShort, 1},
      {127, K::_tkShort, 1},
      {128, K::_tkByte, 1},
      {255, K::_tkByte, 1},
      {256, K::_tkInteger, 2},
      {32767, K::_tkInteger, 2},
      {32768, K::_tkWord, 2},
      {65535, K::_tkWord, 2},
      {65536, K::_tkLongint, 4},
      {2147483647, K::_tkLongint, 4},
      {2147483648LL, K::_tkDword, 4},
      {4294967295LL, K::_tkDword, 4},
      {-1, K::_tkShort, 1},
      {-128, K::_tkShort, 1},
      {-129, K::_tkInteger, 2},
      {-32768, K::_tkInteger, 2},
      {-32769, K::_tkLongint, 4},
  };
  TCodeGenHarness h(P16F887);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    const TSymbol* s = h.Gen->NewConstSymbol(c.Value);
    EXPECT_EQ(s->Kind, TSymbolKind::_skLiteralConstant);
    EXPECT_EQ(s->TypeKind, c.Kind);
    EXPECT_EQ(s->Size, c.Size);
    EXPECT_EQ(s->Value, c.Value);
  }
  // From 2^32 on the value is kept but the type is left as it was.
  const TSymbol* huge = h.Gen->NewConstSymbol(int64_t{1} << 32);
  // The symbol still exists and carries its value, so code that relies on the type kind has to
  // expect none for such constants.
  EXPECT_EQ(huge->TypeKind, K::_tkNone);
  EXPECT_EQ(huge->Value, int64_t{1} << 32);
}

TEST(Emitters, OperandBytesOfConstantsAndVariables) {
  TCodeGenHarness h(P16F887);
  TSymbol* root = h.Var("rec", K::_tkRecord, 8, 0x20);
  // A field has no address of its own; it is reached through its owner and its offset within it.
  // The two records differ only in whether the root has an address.
  TSymbol* field = h.Var("rec.f", K::_tkWord, 2);
  field->Owner = root;
  field->MemberOffset = 1;
  TSymbol* unplacedRoot = h.Var("urec", K::_tkRecord, 8);
  TSymbol* unplacedField = h.Var("urec.f", K::_tkWord, 2);
  unplacedField->Owner = unplacedRoot;
  unplacedField->MemberOffset = 1;
  // An extern constant's value isn't known while code is generated, so its operand must refer to
  // the symbol and not to the 0 stored here.
  TSymbol* extern_ = h.Const(0, K::_tkWord, 2);
  extern_->StorageClass = TStorageClass::_scExtern;
  extern_->SetKind(TSymbolKind::_skConstant);
  struct TCase {
    const char* Name;
    TSymbol* Symbol;
    int32_t Byte;
    TOperandKind Kind;
    int32_t Value;
    int32_t Offset;
  };
  // Fill bytes follow the sign of the type: byte 1 of the short -1 is 255, byte 1 of the byte 200
  // is 0. Byte 2 of the field at offset 1 is 0x20 + 1 + 2 = 0x23 once the record is placed;
  // without an address it stays relative to the root symbol, with offset 1 + 2 = 3.
  const TCase cases[] = {
      {"-1 widened", h.Const(-1, K::_tkShort, 1), 1, TOperandKind::_okLiteral, 255, 0},
      {"200 widened", h.Const(200, K::_tkByte, 1), 1, TOperandKind::_okLiteral, 0, 0},
      {"0x1234 high", h.Const(0x1234, K::_tkWord, 2), 1, TOperandKind::_okLiteral, 0x12, 0},
      {"placed field", field, 2, TOperandKind::_okAbsolute, 0x23, 0},
      {"unplaced field", unplacedField, 2, TOperandKind::_okRamSymbol, unplacedRoot->LibIndex, 3},
      {"extern constant", extern_, 1, TOperandKind::_okConstSymbol, extern_->LibIndex, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TOperandDesc d = h.Gen->MakeOperand(c.Symbol, c.Byte);
    EXPECT_EQ(d.Kind, c.Kind);
    // The expected number is the symbol's index when the operand refers to a symbol and the plain
    // value otherwise, so one column serves both forms.
    EXPECT_EQ(d.Symbol ? d.Symbol->LibIndex : d.Value, c.Value);
    EXPECT_EQ(d.Offset, c.Offset);
  }
}

TEST(Emitters, BitNumbersOfSbitsAndBitVariables) {
  // The bit number of an sbit is known and comes out as 5 in all families; only the operand kind
  // differs, a literal on PIC18 and an absolute on the other two.
  const std::pair<TDevice, TOperandKind> cases[] = {{P16F887, TOperandKind::_okAbsolute},
                                                    {P16F1825, TOperandKind::_okAbsolute},
                                                    {P18F4520, TOperandKind::_okLiteral}};
  for (const auto& [device, kind] : cases) {
    SCOPED_TRACE(device.Name);
    TCodeGenHarness h(device);
    TSymbol* port = h.Var("PORTB", K::_tkByte, 1, 6);
    const TOperandDesc sbit = h.Gen->BitPosOperand(h.Sbit("RB5", port, 5));
    EXPECT_EQ(sbit.Kind, kind);
    EXPECT_EQ(sbit.Value, 5);
    // A bit variable has no byte or bit assigned yet, so its operand keeps the symbol for the
    // position to be filled in later.
    TSymbol* flag = h.Var("flag", K::_tkBit, 0);
    const TOperandDesc bit = h.Gen->BitPosOperand(flag);
    EXPECT_EQ(bit.Kind, TOperandKind::_okBitPos);
    EXPECT_EQ(bit.Symbol, flag);
  }
}

TEST(Emitters, ConstantOperandsBecomeLiteralInstructions) {
  TCodeGenHarness h(P16F887);
  // Start opens the output so that the generator's emitters can be called directly; no Generate
  // follows, and the listing holds just what these calls wrote.
  h.Start();
  TSymbol* unknown = h.Const(0, K::_tkByte, 1);
  unknown->SetKind(TSymbolKind::_skConstant);
  unknown->StorageClass = TStorageClass::_scExtern;
  TSymbol* v = h.Var("v", K::_tkByte, 1, 0x20);
  // A constant turns the file instruction into its literal counterpart: MOVF becomes MOVLW and
  // SUBWF becomes SUBLW, even for the extern constant, whose byte is printed as const(0). The
  // variable keeps the file form.
  const std::pair<TMn, TSymbol*> cases[] = {{TMn::MOVF, h.Const(7, K::_tkByte, 1)},
                                            {TMn::SUBWF, unknown},
                                            {TMn::ADDWF, v},
                                            {TMn::COMF, h.Const(1, K::_tkByte, 1)}};
  for (const auto& [op, s] : cases)
    h.Gen->EmitFileOrLiteral(op, h.Gen->MakeOperand(s, 0), IsConstant(s), h.Gen->W());
  // An instruction without a literal form keeps its opcode and takes the single operand.
  EXPECT_EQ(h.Body(), "MOVLW 0x7\nSUBLW const(0)\nADDWF 0x20, W\nCOMF 0x1, W\n");
}

TEST(Emitters, WideningCopies) {
  TCodeGenHarness h(P16F887);
  h.Start();
  TSymbol* s = h.Var("s", K::_tkShort, 1, 0x20);
  TSymbol* d = h.Var("d", K::_tkLongint, 4, 0x24);
  // Called directly, CopyWiden tests the sign in the source at 0x20, whereas the MIR copy on PIC16
  // tests the byte it has just stored. The filled W then serves three bytes.
  h.Gen->CopyWiden(d, s);
  EXPECT_EQ(h.Body(),
            "MOVF 0x20, W\nMOVWF 0x24\nMOVLW 0x0\nBTFSC 0x20, 0x7\nMOVLW 0xFF\nMOVWF 0x25\nMOVWF 0x26\n"
            "MOVWF 0x27\n");
  // In place only the new bytes are written: an unsigned value's are cleared, a signed value's
  // take its sign.
  TCodeGenHarness same(P16F887);
  // A new harness starts an empty listing, so the copy above doesn't appear in this comparison.
  same.Start();
  TSymbol* b = same.Var("b", K::_tkByte, 1, 0x30);
  TSymbol* w = same.Var("w", K::_tkWord, 2, 0x30);
  same.Gen->CopyWiden(w, b);
  EXPECT_EQ(same.Body(), "CLRF 0x31\n");
  TCodeGenHarness signedSame(P16F887);
  signedSame.Start();
  TSymbol* sb = signedSame.Var("sb", K::_tkShort, 1, 0x30);
  TSymbol* sw = signedSame.Var("sw", K::_tkInteger, 2, 0x30);
  // The value is already at 0x30, so nothing is loaded; the sign is tested there and only 0x31 is
  // written.
  signedSame.Gen->CopyWiden(sw, sb);
  EXPECT_EQ(signedSame.Body(), "MOVLW 0x0\nBTFSC 0x30, 0x7\nMOVLW 0xFF\nMOVWF 0x31\n");
}

TEST(Emitters, StoreBitTakesBitZeroOfTheSource) {
  for (const TDevice& device : {P16F887, P18F4520}) {
    SCOPED_TRACE(device.Name);
    TCodeGenHarness h(device);
    TSymbol* port = h.Var("PORTB", K::_tkByte, 1, 6);
    TSymbol* bit = h.Sbit("RB1", port, 1);
    TSymbol* v = h.Var("v", K::_tkByte, 1, 0x20);
    // 6 and 7 are both non-zero and differ only in bit 0, so this constant must clear the bit and
    // the next one set it. Constants need a single instruction; the variable needs a test and two
    // branches.
    h.Mir.EmitSetBit(bit, h.Const(6, K::_tkByte, 1));
    h.Mir.EmitSetBit(bit, h.Const(7, K::_tkByte, 1));
    h.Mir.EmitCopy(bit, v);
    h.Generate(false);
    EXPECT_EQ(h.ErrorText(), "");
    EXPECT_EQ(h.Body(),
              "BCF 0x6, 0x1\nBSF 0x6, 0x1\nBTFSC 0x20, 0x0\nGOTO L_0\nBCF 0x6, 0x1\nGOTO L_1\nL_0:\n"
              "BSF 0x6, 0x1\nL_1:\n");
  }
}

TEST(Emitters, ZeroFlagBooleans) {
  // A true result is 0xFF and a false one 0. MOVLW leaves the status flags alone, so W can be
  // loaded before the zero flag is tested: with Z set, BTFSS skips the load of 0 and W stays 0xFF.
  // For the inverse, PIC18 starts from 0 and the classic core from 0xFF, with the same outcome.
  const TFamilyListing cases[] = {
      {P16F887,
       "MOVLW 0xFF\nBTFSS 0x3, 0x2\nMOVLW 0x0\nMOVLW 0xFF\nBTFSC 0x3, 0x2\nMOVLW 0x0\n"
       "BTFSC 0x3, 0x2\nGOTO L_0\nBTFSS 0x3, 0x2\nGOTO L_0\n"},
      {P18F4520,
       "MOVLW 0xFF\nBTFSS 0xFD8, 0x2\nMOVLW 0x0\nMOVLW 0x0\nBTFSS 0xFD8, 0x2\nMOVLW 0xFF\n"
       "BTFSC 0xFD8, 0x2\nGOTO L_0\nBTFSS 0xFD8, 0x2\nGOTO L_0\n"},
  };
  for (const TFamilyListing& c : cases) {
    SCOPED_TRACE(c.Device.Name);
    TCodeGenHarness h(c.Device);
    h.Start();
    TinstMIR operation;
    // The instruction's kind selects the form of the result: an operation leaves a boolean in W,
    // while a conditional jump tests the flag and goes to its target.
    operation.Kind = TMirInstKind::_mkOperation;
    TinstMIR jump;
    jump.Kind = TMirInstKind::_mkCondGoto;
    // The jump form needs a target label before the emitters are called; both jumps below share
    // it.
    jump.Target = h.Gen->NewLabel();
    h.Gen->EmitZeroFlagResult(operation);
    h.Gen->EmitNotZeroFlagResult(operation);
    h.Gen->EmitZeroFlagResult(jump);
    h.Gen->EmitNotZeroFlagResult(jump);
    EXPECT_EQ(h.Body(), c.Listing);
  }
}

TEST(Emitters, RunTimeRoutineCalls) {
  const TFamilyListing cases[] = {{P16F887, "CALL _Mul_8X8_U\n"}, {P18F4520, "CALL _Mul_8X8_U, 0x0\n"}};
  for (const TFamilyListing& c : cases) {
    SCOPED_TRACE(c.Device.Name);
    TCodeGenHarness h(c.Device);
    // Only the multiplication is declared. The division requested below must therefore yield error
    // 303 with the routine's name, and the listing must still hold a single CALL.
    h.Routine("Mul_8X8_U");
    h.Start();
    h.Gen->CallRuntime(TRuntime::Mul8x8U);
    h.Gen->CallRuntime(TRuntime::Div8x8U);  // not declared: reported, no CALL
    EXPECT_EQ(h.Body(), c.Listing);
    EXPECT_EQ(h.ErrorText(), "303 _Div_8X8_U\n");
  }
}

// Source 1 to R0, source 2 to R4; neither copy overwrites the other source before it is read.
TEST(Emitters, StagingForRunTimeRoutines) {
  // One and Two are keys into the harness's globals, so a case can name a register, a variable or
  // one of the bound temporaries added below.
  struct TCase {
    const char* Name;
    const char* One;
    const char* Two;
    bool Swappable;
    const char* Listing;
  };
  // The order of the two copies depends on which source is in danger. With the first in R4, R0 is
  // filled before R4 is overwritten; with the second in R0, R4 goes first. If both are crossed,
  // three XORs exchange them without a third register: for R0 = 0x0F and R4 = 0x35, W becomes
  // 0x3A, R0 becomes 0x35 and R4 becomes 0x0F. A swappable operation leaves a source that is
  // already in the other's register and loads just the remaining one.
  const TCase cases[] = {
      {"first in R4", "R4", "v", false, "MOVF 0x74, W\nMOVWF 0x70\nMOVF 0x20, W\nMOVWF 0x74\n"},
      {"first outside", "v", "w", false, "MOVF 0x21, W\nMOVWF 0x74\nMOVF 0x20, W\nMOVWF 0x70\n"},
      {"second in R0", "R5", "R0", false, "MOVF 0x70, W\nMOVWF 0x74\nMOVF 0x75, W\nMOVWF 0x70\n"},
      {"exchanged", "R4", "R0", false, "MOVF 0x70, W\nXORWF 0x74, W\nXORWF 0x70, F\nXORWF 0x74, F\n"},
      {"swappable, second in R0", "v", "R0", true, "MOVF 0x20, W\nMOVWF 0x74\n"},
      {"swappable, first in R4", "R4", "v", true, "MOVF 0x20, W\nMOVWF 0x70\n"},
      // Temporaries the allocator bound to R4 and R0 by name, without addresses.
      {"bound, exchanged", "t4", "t0", false, "MOVF 0x70, W\nXORWF 0x74, W\nXORWF 0x70, F\nXORWF 0x74, F\n"},
      {"bound, swappable, second in R0", "v", "t0", true, "MOVF 0x20, W\nMOVWF 0x74\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCodeGenHarness h(P16F887);
    h.Globals["v"] = h.Var("v", K::_tkByte, 1, 0x20);
    h.Globals["w"] = h.Var("w", K::_tkByte, 1, 0x21);
    for (const char* reg : {"R0", "R4"}) {
      TSymbol* bound = h.Var(reg, K::_tkByte, 1);
      // Sharing the register's index is what binds the temporary to it. The symbol has no address,
      // so a check for overlap that compared addresses alone would miss it.
      bound->LibIndex = h.Globals[reg]->LibIndex;
      // Skipping the R gives the keys t0 and t4 used in the cases.
      h.Globals[std::string("t") + (reg + 1)] = bound;
    }
    h.Start();
    TinstMIR instr;
    instr.Src1 = h.Globals[c.One];
    instr.Src2 = h.Globals[c.Two];
    // Exchanged operands are acceptable only where their order doesn't affect the result, so the
    // swappable form has to be chosen by the caller.
    if (c.Swappable)
      h.Gen->StageOperandsSwappable(1, instr);
    else
      h.Gen->StageOperands(1, instr);
    EXPECT_EQ(h.ErrorText(), "");
    EXPECT_EQ(h.Body(), c.Listing);
  }
}

}  // namespace
}  // namespace vel::testing
