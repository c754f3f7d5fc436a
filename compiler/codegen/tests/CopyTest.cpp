// Copies of every size and kind, address-of, dereference and bit setting, as record listings.
#include <gtest/gtest.h>

#include "compiler/codegen/tests/CodeGenFixture.h"

namespace vel::testing {
namespace {

// d := s for variables at 0x20 (source) and 0x24 (destination) of the given kinds.
std::string CopyListing(const TDevice& device, K destKind, int32_t destSize,
                        TSymbol* (*source)(TCodeGenHarness&)) {
  // Errors come before the listing in the result, so a reported error breaks the comparison and
  // its text appears in the failure.
  TCodeGenHarness h(device);
  h.Mir.EmitCopy(h.Var("d", destKind, destSize, 0x24), source(h));
  h.Generate();
  return h.ErrorText() + h.Body();
}

// The sources are functions, not symbols, because a symbol is made through a harness and
// CopyListing creates a new one for each case. The variables sit at 0x20, clear of the destination
// at 0x24.
TSymbol* ShortVar(TCodeGenHarness& h) {
  return h.Var("s", K::_tkShort, 1, 0x20);
}
TSymbol* ByteVar(TCodeGenHarness& h) {
  return h.Var("s", K::_tkByte, 1, 0x20);
}
TSymbol* IntegerVar(TCodeGenHarness& h) {
  return h.Var("s", K::_tkInteger, 2, 0x20);
}
TSymbol* DWordVar(TCodeGenHarness& h) {
  return h.Var("s", K::_tkDword, 4, 0x20);
}
TSymbol* MinusTwo(TCodeGenHarness& h) {
  return h.Const(-2, K::_tkShort, 1);
}
TSymbol* Zero(TCodeGenHarness& h) {
  return h.Const(0, K::_tkShort, 1);
}
// From the low byte up this is 00 03 03 00: a zero at both ends and a repeated value in the
// middle, which exercises clearing and the reuse of W in one constant.
TSymbol* ZerosAndRepeats(TCodeGenHarness& h) {
  return h.Const(0x00030300, K::_tkLongint, 4);
}

TEST(Copies, WideningAndNarrowing) {
  // Kind and Size are set separately, so a destination can be smaller than its kind suggests, as
  // in the dword that has only three bytes.
  struct TCase {
    const char* Name;
    TDevice Device;
    K Kind;
    int32_t Size;
    TSymbol* (*Source)(TCodeGenHarness&);
    const char* Listing;
  };
  // Sign filling loads W with 0, then BTFSC skips the load of 0xFF when the sign bit is clear, so
  // W ends as 00 or FF and serves every remaining byte. PIC16 tests the sign in the destination
  // byte just written, PIC18 in the source. For -2 into a longint, PIC16 loads FF once and stores
  // it three times, while PIC18 uses SETF, which needs no W.
  const TCase cases[] = {
      {"short into integer", P16F887, K::_tkInteger, 2, ShortVar,
       "MOVF 0x20, W\nMOVWF 0x24\nMOVLW 0x0\nBTFSC 0x24, 0x7\nMOVLW 0xFF\nMOVWF 0x25\n"},
      {"byte into integer", P16F887, K::_tkInteger, 2, ByteVar, "MOVF 0x20, W\nMOVWF 0x24\nCLRF 0x25\n"},
      {"short into integer", P18F4520, K::_tkInteger, 2, ShortVar,
       "MOVF 0x20, W\nMOVWF 0x24\nMOVLW 0x0\nBTFSC 0x20, 0x7\nMOVLW 0xFF\nMOVWF 0x25\n"},
      {"byte into integer", P18F4520, K::_tkInteger, 2, ByteVar, "MOVF 0x20, W\nMOVWF 0x24\nCLRF 0x25\n"},
      {"integer into longint", P16F887, K::_tkLongint, 4, IntegerVar,
       "MOVF 0x20, W\nMOVWF 0x24\nMOVF 0x21, W\nMOVWF 0x25\nMOVLW 0x0\nBTFSC 0x25, 0x7\nMOVLW 0xFF\n"
       "MOVWF 0x26\nMOVWF 0x27\n"},
      {"-2 into longint", P16F887, K::_tkLongint, 4, MinusTwo,
       "MOVLW 0xFE\nMOVWF 0x24\nMOVLW 0xFF\nMOVWF 0x25\nMOVWF 0x26\nMOVWF 0x27\n"},
      {"-2 into longint", P18F4520, K::_tkLongint, 4, MinusTwo,
       "MOVLW 0xFE\nMOVWF 0x24\nSETF 0x25\nSETF 0x26\nSETF 0x27\n"},
      {"dword into three bytes", P16F887, K::_tkDword, 3, DWordVar,
       "MOVF 0x20, W\nMOVWF 0x24\nMOVF 0x21, W\nMOVWF 0x25\nMOVF 0x22, W\nMOVWF 0x26\n"},
      {"dword into three bytes", P18F4520, K::_tkDword, 3, DWordVar,
       "MOVF 0x20, W\nMOVWF 0x24\nMOVF 0x21, W\nMOVWF 0x25\nMOVF 0x22, W\nMOVWF 0x26\n"},
      {"dword into a byte", P16F1825, K::_tkByte, 1, DWordVar, "MOVF 0x20, W\nMOVWF 0x24\n"},
      {"0 into longint", P16F887, K::_tkLongint, 4, Zero, "CLRF 0x24\nCLRF 0x25\nCLRF 0x26\nCLRF 0x27\n"},
      {"0 into longint", P16F1825, K::_tkLongint, 4, Zero, "CLRF 0x24\nCLRF 0x25\nCLRF 0x26\nCLRF 0x27\n"},
      {"0 into longint", P18F4520, K::_tkLongint, 4, Zero, "CLRF 0x24\nCLRF 0x25\nCLRF 0x26\nCLRF 0x27\n"},
      {"zero bytes cleared, a repeated byte stored from W", P16F887, K::_tkLongint, 4, ZerosAndRepeats,
       "CLRF 0x24\nMOVLW 0x3\nMOVWF 0x25\nMOVWF 0x26\nCLRF 0x27\n"},
      {"zero bytes cleared, a repeated byte stored from W", P16F1825, K::_tkLongint, 4, ZerosAndRepeats,
       "CLRF 0x24\nMOVLW 0x3\nMOVWF 0x25\nMOVWF 0x26\nCLRF 0x27\n"},
      {"zero bytes cleared, a repeated byte stored from W", P18F4520, K::_tkLongint, 4, ZerosAndRepeats,
       "CLRF 0x24\nMOVLW 0x3\nMOVWF 0x25\nMOVWF 0x26\nCLRF 0x27\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device.Name) + " " + c.Name);
    EXPECT_EQ(CopyListing(c.Device, c.Kind, c.Size, c.Source), c.Listing);
  }
}

TEST(Copies, OntoItself) {
  // A byte widened in place writes only its new byte, cleared.
  TCodeGenHarness h(P16F887);
  TSymbol* b = h.Var("b", K::_tkByte, 1, 0x30);
  // Both variables share 0x30, so the low byte is already in place and 0x31 is the only byte to
  // write. The copy of b onto itself that follows must add nothing to the listing.
  TSymbol* w = h.Var("w", K::_tkWord, 2, 0x30);
  h.Mir.EmitCopy(w, b);
  h.Mir.EmitCopy(b, b);
  h.Generate();
  EXPECT_EQ(h.Body(), "CLRF 0x31\n");
  // PIC18 leaves out a byte copied onto itself only when the destination has a name.
  for (const char* name : {"named", ""}) {
    SCOPED_TRACE(name);
    TCodeGenHarness p18(P18F4520);
    TSymbol* v = p18.Var("v", K::_tkByte, 1, 0x30);
    v->AsmName = name;
    p18.Mir.EmitCopy(v, v);
    p18.Generate();
    EXPECT_EQ(p18.Body(), *name ? "" : "MOVF 0x30, W\nMOVWF 0x30\n");
  }
}

// A pointer temporary without a type kind (a field's address) takes every byte of the address:
// a byte copy left the high byte of the pointer register as it was.
TEST(Copies, TypelessPointerDestinationsTakeTheWholeAddress) {
  const TFamilyListing cases[] = {
      {P16F1825, "MOVF 0x20, W\nMOVWF 0x24\nMOVF 0x21, W\nMOVWF 0x25\n"},
      {P18F4520, "MOVF 0x20, W\nMOVWF 0x24\nMOVF 0x21, W\nMOVWF 0x25\n"},
  };
  for (const TFamilyListing& c : cases) {
    SCOPED_TRACE(c.Device.Name);
    TCodeGenHarness h(c.Device);
    // With no type kind, the copy can't take its width from the type; the pointer mark and the
    // size of 2 describe the destination. Both address bytes, 0x20 and 0x21, have to arrive.
    TSymbol* pointer = h.Var("p", K::_tkNone, 2, 0x24);
    pointer->IsPointer = true;
    h.Mir.EmitCopy(pointer, h.Var("q", K::_tkPointer, 2, 0x20));
    h.Generate();
    EXPECT_EQ(h.ErrorText() + h.Body(), c.Listing);
  }
}

TEST(Copies, EnhancedPostIncrementedDestinations) {
  TCodeGenHarness h(P16F1825);
  TSymbol* dest = h.Through(h.Globals["FSR1L"], K::_tkLongint, 4);
  // This mark turns stores through FSR1 into MOVWI FSR1++. The register moves with every store, so
  // destination bytes must be written once each and in ascending order, including the fill bytes;
  // skipping one would shift all that follow.
  dest->EffectiveSize = PostIncrementCopyMark;
  h.Mir.EmitCopy(dest, h.Const(0, K::_tkShort, 1));
  // The word supplies two bytes and zeros the other two, so this copy also moves FSR1 on by four.
  // The same destination symbol is used again, now meaning the next four bytes.
  h.Mir.EmitCopy(dest, h.Var("w", K::_tkWord, 2, 0x20));
  TSymbol* byteDest = h.Through(h.Globals["FSR1L"], K::_tkByte, 1);
  byteDest->EffectiveSize = PostIncrementCopyMark;
  // The source pointer is loaded into FSR0 (0x4 and 0x5), which leaves FSR1 to the destination.
  // The source is read with post-increment as well.
  h.Mir.EmitCopy(byteDest, h.Through(h.Var("p", K::_tkPointer, 2, 0x30), K::_tkByte, 1));
  h.Generate();
  EXPECT_EQ(h.Body(),
            "MOVLW 0x0\nMOVWI FSR1++\nMOVWI FSR1++\nMOVWI FSR1++\nMOVWI FSR1++\n"
            "MOVF 0x20, W\nMOVWI FSR1++\nMOVF 0x21, W\nMOVWI FSR1++\nMOVLW 0x0\nMOVWI FSR1++\nMOVWI FSR1++\n"
            "MOVF 0x30, W\nMOVWF 0x4\nMOVF 0x31, W\nMOVWF 0x5\nMOVIW FSR0++\nMOVWI FSR1++\n");
}

// A shift count copied into a temporary just before the shift may be replaced by the constant
// itself. The test expects this for a count of 3 but not for 5, where the count stays in the
// temporary.
TEST(Copies, ConstantCountsFoldIntoTheNextShift) {
  for (const int64_t count : {3, 5}) {
    SCOPED_TRACE(count);
    TCodeGenHarness h(P16F887);
    TSymbol* t = h.Var("T", K::_tkByte, 1, 0x30);
    TSymbol* c = h.Const(count, K::_tkByte, 1);
    TSymbol* x = h.Var("x", K::_tkByte, 1, 0x20);
    h.Mir.EmitCopy(t, c);
    // The instruction is kept so that its operand can be examined after Generate has run.
    TinstMIR* shift = h.Mir.EmitShl(x, x, t);
    h.Generate();
    // This compares symbol identity, not value: the operand must be the constant symbol itself or
    // the temporary itself.
    EXPECT_EQ(shift->Src2, count == 3 ? c : t);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // listing begins with the store of 5. The shift code after it isn't compared.
    EXPECT_EQ(h.Body().rfind("MOVLW 0x5\nMOVWF 0x30\n", 0) == 0, count == 5);
  }
}

TEST(Copies, OutOfAndIntoBits) {
  // The temporary is cleared and then incremented in place, so it briefly holds 0. PORTC gets its
  // value built in W and stored once, so no intermediate value reaches it. For the store into the
  // bit, BTFSC skips the first GOTO when bit 0 of the source is clear; BCF and BSF lie on separate
  // paths, so the port bit is written once with its final value.
  const TFamilyListing cases[] = {
      {P16F887,
       "CLRF 0x40\nBTFSC 0x6, 0x3\nINCF 0x40, F\nCLRF 0x41\n"
       "MOVLW 0x0\nBTFSC 0x6, 0x3\nMOVLW 0x1\nMOVWF 0x7\n"
       "BTFSC 0x20, 0x0\nGOTO L__main1\nBCF 0x6, 0x3\nGOTO L__main2\nL__main1:\nBSF 0x6, 0x3\nL__main2:\n"},
      {P18F4520,
       "CLRF 0x40\nBTFSC 0xF81, 0x3\nINCF 0x40, F\nCLRF 0x41\n"
       "MOVLW 0x0\nBTFSC 0xF81, 0x3\nMOVLW 0x1\nMOVWF 0xF82\n"
       "BTFSC 0x20, 0x0\nGOTO L__main1\nBCF 0xF81, 0x3\nGOTO L__main2\nL__main1:\nBSF 0xF81, "
       "0x3\nL__main2:\n"},
  };
  for (const TFamilyListing& c : cases) {
    SCOPED_TRACE(c.Device.Name);
    TCodeGenHarness h(c.Device);
    TSymbol* bit = h.Sbit("RB3", h.Globals["PORTB"], 3);
    TSymbol* temp = h.Var("TMI1", K::_tkWord, 2, 0x40);
    // The scope class selects the in-place sequence and has to be set before the code is
    // generated.
    temp->ScopeClass = TScopeClass::_scpTemporary;
    h.Mir.EmitCopy(temp, bit);
    h.Mir.EmitCopy(h.Globals["PORTC"], bit);
    h.Mir.EmitCopy(bit, h.Var("v", K::_tkByte, 1, 0x20));
    h.Generate();
    EXPECT_EQ(h.ErrorText(), "");
    EXPECT_EQ(h.Body(), c.Listing);
  }
}

TEST(Copies, AddressOfARoutineHoldsItsFirstParameter) {
  TCodeGenHarness h(P18F4520);
  TSymbol* withParameter = h.Routine("f");
  // The parameter has no address yet, so the listing names it symbolically as low(f_a) and
  // high(f_a).
  withParameter->FuncPart->Params->push_back(h.Var("f_a", K::_tkByte, 1));
  TSymbol* without = h.Routine("g");
  // Four bytes hold two addresses: the routine's in the lower half and its first parameter's in
  // the upper half. A routine without parameters must still write the upper half, as zeros, or the
  // second assignment would leave f_a's address from the first.
  TSymbol* pointer = h.Var("ptr", K::_tkPointer, 4, 0x20);
  h.Mir.EmitAddressOf(pointer, withParameter);
  h.Mir.EmitAddressOf(pointer, without);
  h.Generate();
  EXPECT_EQ(h.Body(),
            "MOVLW low(_f)\nMOVWF 0x20\nMOVLW high(_f)\nMOVWF 0x21\nMOVLW low(f_a)\nMOVWF 0x22\n"
            "MOVLW high(f_a)\nMOVWF 0x23\n"
            "MOVLW low(_g)\nMOVWF 0x20\nMOVLW high(_g)\nMOVWF 0x21\nMOVLW 0x0\nMOVWF 0x22\nMOVLW 0x0\nMOVWF "
            "0x23\n");
}

// The enhanced core reaches program memory through FSR from 0x8000 on: the address of a constant
// placed at a fixed address carries that flag there, as the linker gives it to one it places.
TEST(Copies, AddressOfAPlacedConstantCarriesTheProgramMemoryFlag) {
  const TFamilyListing cases[] = {
      {P16F887,
       "MOVLW 0x0\nMOVWF 0x20\nMOVLW 0x3\nMOVWF 0x21\nMOVLW 0x40\nMOVWF 0x20\nMOVLW 0x1\nMOVWF 0x21\n"},
      {P16F1825,
       "MOVLW 0x0\nMOVWF 0x20\nMOVLW 0x83\nMOVWF 0x21\nMOVLW 0x40\nMOVWF 0x20\nMOVLW 0x1\nMOVWF 0x21\n"},
      {P18F4520,
       "MOVLW 0x0\nMOVWF 0x20\nMOVLW 0x3\nMOVWF 0x21\nMOVLW 0x40\nMOVWF 0x20\nMOVLW 0x1\nMOVWF 0x21\n"},
  };
  for (const TFamilyListing& c : cases) {
    SCOPED_TRACE(c.Device.Name);
    TCodeGenHarness h(c.Device);
    TSymbol* table = h.Var("Table", K::_tkArray, 4, 0x300);
    // Being a constant is what places the table in program memory. On the enhanced core its
    // address 0x300 gains 0x8000, so the high byte 0x03 becomes 0x83; the variable at 0x140 keeps
    // its high byte 0x01 in all three families.
    table->Kind = TSymbolKind::_skConstant;
    TSymbol* pointer = h.Var("ptr", K::_tkPointer, 2, 0x20);
    h.Mir.EmitAddressOf(pointer, table);
    h.Mir.EmitAddressOf(pointer, h.Var("buffer", K::_tkArray, 4, 0x140));
    h.Generate();
    EXPECT_EQ(h.ErrorText(), "");
    EXPECT_EQ(h.Body(), c.Listing);
  }
}

TEST(Copies, DereferencesOfProgramMemory) {
  struct TCase {
    TDevice Device;
    int32_t DestSize, ObjectSize;
    const char* Listing;
  };
  // The smaller of the two sizes decides how many bytes are read: 2, 1 and 3. PIC16 calls the
  // routine once per byte and steps the address in between. INCF sets the zero flag but not carry,
  // so a low byte that wraps to 0 raises the high byte: 0x12FF becomes 0x1300. On PIC18, TBLRD*+
  // advances the table pointer itself.
  const TCase cases[] = {
      {P16F887, 2, 2,
       "MOVF 0x30, W\nMOVWF 0x60\nMOVF 0x31, W\nMOVWF 0x61\nCALL _____DoICP\nMOVWF 0x24\nINCF 0x60, F\n"
       "BTFSC 0x3, 0x2\nINCF 0x61, F\nCALL _____DoICP\nMOVWF 0x25\n"},
      {P16F887, 1, 2, "MOVF 0x30, W\nMOVWF 0x60\nMOVF 0x31, W\nMOVWF 0x61\nCALL _____DoICP\nMOVWF 0x24\n"},
      {P18F4520, 3, 4,
       "MOVF 0x30, W\nMOVWF 0xFF6\nMOVF 0x31, W\nMOVWF 0xFF7\nMOVF 0x32, W\nMOVWF 0xFF8\nTBLRD*+\n"
       "MOVFF 0xFF5, 0x24\nTBLRD*+\nMOVFF 0xFF5, 0x25\nTBLRD*+\nMOVFF 0xFF5, 0x26\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device.Name) + " into " + std::to_string(c.DestSize));
    TCodeGenHarness h(c.Device);
    // The generated code passes the address in this word, at 0x60 and 0x61, and finds both it and
    // the routine by their declared names. The routine's label in the listing carries one more
    // leading underscore than its name.
    h.Declare("__DoICPAddr", h.Var("__DoICPAddr", K::_tkWord, 2, 0x60));
    TSymbol* read = h.Routine("____DoICP");
    h.Declare("____DoICP", read);
    // PIC18 program addresses are wider than 16 bits, so the pointer has three bytes and loads all
    // three table pointer registers.
    TSymbol* p = h.PointerToConst(c.Device.Family == TPicFamily::PIC18 ? 3 : 2, 0x30);
    h.Mir.EmitDereference(h.Var("d", K::_tkDword, c.DestSize, 0x24), h.Through(p, K::_tkDword, c.ObjectSize));
    h.Generate();
    EXPECT_EQ(h.ErrorText(), "");
    EXPECT_EQ(h.Body(), c.Listing);
    // The flag is expected on PIC16 too, where the read goes through a routine call and not
    // through table reads.
    EXPECT_TRUE(h.Main->FuncPart->UsesTablePointer);
  }
}

TEST(Copies, DereferencesOfDataMemory) {
  // PIC16 and the enhanced core read through INDF and step the register between the bytes, but not
  // after the last. PIC18 reads through POSTINC0 (0xFEE), which steps with every read, so the
  // register ends one past the object.
  const TFamilyListing cases[] = {
      {P16F887, "MOVF 0x30, W\nMOVWF 0x4\nMOVF 0x0, W\nMOVWF 0x24\nINCF 0x4, F\nMOVF 0x0, W\nMOVWF 0x25\n"},
      {P16F1825,
       "MOVF 0x30, W\nMOVWF 0x4\nMOVF 0x31, W\nMOVWF 0x5\nMOVF 0x0, W\nMOVWF 0x24\nADDFSR FSR0, 1\n"
       "MOVF 0x0, W\nMOVWF 0x25\n"},
      {P18F4520,
       "MOVFF 0x30, 0xFE9\nMOVFF 0x31, 0xFEA\nMOVF 0xFEE, W\nMOVWF 0x24\nMOVF 0xFEE, W\nMOVWF 0x25\n"},
  };
  for (const TFamilyListing& c : cases) {
    SCOPED_TRACE(c.Device.Name);
    TCodeGenHarness h(c.Device);
    TSymbol* p = h.Var("p", K::_tkPointer, c.Device.Family == TPicFamily::PIC16 ? 1 : 2, 0x30);
    h.Mir.EmitDereference(h.Var("d", K::_tkWord, 2, 0x24), h.Through(p, K::_tkWord, 2));
    h.Generate();
    EXPECT_EQ(h.Body(), c.Listing);
    // The routine's record of the FSRs it uses must name FSR0 here, which all three listings load.
    EXPECT_EQ(h.Main->FuncPart->FsrMask, 1);
  }
  // A PIC18 pointer already in FSR2 is read through POSTINC2.
  TCodeGenHarness h(P18F4520);
  // The pointer is the register itself, so no load is emitted and the read at 0xFDE is the whole
  // access. It leaves FSR2 one further on.
  h.Mir.EmitDereference(h.Var("d", K::_tkByte, 1, 0x24), h.Through(h.Globals["FSR2L"], K::_tkByte, 1));
  h.Generate();
  EXPECT_EQ(h.Body(), "MOVF 0xFDE, W\nMOVWF 0x24\n");
}

}  // namespace
}  // namespace vel::testing
