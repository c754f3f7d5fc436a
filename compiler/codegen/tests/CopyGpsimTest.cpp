// Generated copies run in gpsim and in the family's simulator: bytes, words, dwords and reals,
// directly and through pointers, widening with and without sign, and bits to bytes and back.
#include <gtest/gtest.h>

#include <map>

#include "compiler/codegen/tests/CodeGenRun.h"

namespace vel::testing {
namespace {

// One row of the expected RAM image. Bytes holds two-digit upper-case hex, lowest address first,
// with single spaces between and none at the end, because the test works out the number of bytes
// from the length of this text. What only labels a failure.
struct TExpectedCopy {
  int32_t Address;
  std::string Bytes;
  const char* What;
};

// Takes the generator's own float conversion and prints its 32 bits low byte first, the order in
// which the program stores them. The text is 11 characters and a terminator, so it fits the
// 16-byte buffer.
std::string RealBytes(long double value) {
  const uint32_t bits = RealToPicFloat(value);
  char text[16];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X", bits & 0xFF, (bits >> 8) & 0xFF,
                (bits >> 16) & 0xFF, bits >> 24);
  return text;
}

// The program's variables lie in bank 0 (the access bank on PIC18).
std::vector<TExpectedCopy> EmitCopies(TCodeGenHarness& h) {
  // Classic PIC16 addresses data through an 8-bit FSR, so one byte is enough there; the enhanced
  // core and PIC18 need two.
  const int32_t pointerSize = h.Device.Family == TPicFamily::PIC16 ? 1 : 2;
  TMIRmachine& m = h.Mir;
  auto var = [&h](const char* name, K kind, int32_t size, int32_t address) {
    return h.Var(name, kind, size, address);
  };
  // Addresses are laid out by hand, so a new variable must not overlap an old one. The first four
  // variables get constants and serve as sources for most later copies; a wrong value here also
  // shows up in the rows that depend on it.
  TSymbol* b1 = var("b1", K::_tkByte, 1, 0x20);
  TSymbol* w1 = var("w1", K::_tkWord, 2, 0x22);
  TSymbol* d1 = var("d1", K::_tkDword, 4, 0x24);
  TSymbol* r1 = var("r1", K::_tkReal, 4, 0x28);
  m.EmitCopy(b1, h.Const(0xA5, K::_tkByte, 1));
  m.EmitCopy(w1, h.Const(0x1234, K::_tkWord, 2));
  m.EmitCopy(d1, h.Const(0x89ABCDEF, K::_tkDword, 4));
  m.EmitCopy(r1, h.RealConst(1.5));
  m.EmitCopy(var("b2", K::_tkByte, 1, 0x2C), b1);
  m.EmitCopy(var("w2", K::_tkWord, 2, 0x2E), w1);
  m.EmitCopy(var("d2", K::_tkDword, 4, 0x30), d1);
  m.EmitCopy(var("r2", K::_tkReal, 4, 0x34), r1);
  // Unsigned sources are filled with zero bytes: 0xA5 becomes A5 00 and 0x1234 becomes 34 12 00
  // 00. Narrowing 0x89ABCDEF to a byte keeps the lowest one, EF.
  m.EmitCopy(var("w3", K::_tkWord, 2, 0x38), b1);
  m.EmitCopy(var("d3", K::_tkDword, 4, 0x3A), w1);
  m.EmitCopy(var("b3", K::_tkByte, 1, 0x3E), d1);
  TSymbol* s1 = var("s1", K::_tkShort, 1, 0x3F);
  // -2 is FE in one byte with its sign bit set, so the two copies below must fill the new bytes
  // with FF, not 00.
  m.EmitCopy(s1, h.Const(-2, K::_tkShort, 1));
  m.EmitCopy(var("l1", K::_tkLongint, 4, 0x40), s1);
  m.EmitCopy(var("i1", K::_tkInteger, 2, 0x44), s1);

  // Through pointers: p := @x; then a read, a write and a copy between two pointers.
  auto pointerTo = [&](const char* name, int32_t address, TSymbol* target) {
    TSymbol* p = var(name, K::_tkPointer, pointerSize, address);
    // The pointer gets its value from generated code at run time, so this copy has to be emitted
    // before the first use of the pointer.
    m.EmitAddressOf(p, target);
    return p;
  };
  // This pointer is read twice, here and in the last pointer copy, so 0x46 and 0x47 must stay
  // untouched in between. The pointers are spaced two bytes apart even where they take only one.
  TSymbol* p = pointerTo("p", 0x46, d1);
  m.EmitDereference(var("d4", K::_tkDword, 4, 0x50), h.Through(p, K::_tkDword, 4));
  TSymbol* w4 = var("w4", K::_tkWord, 2, 0x54);
  // The argument is evaluated before EmitCopy runs, so the code that loads q precedes the store
  // through it. w4 is written nowhere else, so its row passes only if the store reached the
  // target.
  m.EmitCopy(h.Through(pointerTo("q", 0x48, w4), K::_tkWord, 2), w1);
  m.EmitDereference(var("r3", K::_tkReal, 4, 0x56), h.Through(pointerTo("pr", 0x4A, r1), K::_tkReal, 4));
  TSymbol* b4 = var("b4", K::_tkByte, 1, 0x5A);
  TSymbol* pb = pointerTo("pb", 0x4C, b1);
  m.EmitCopy(h.Through(pointerTo("qb", 0x4E, b4), K::_tkByte, 1), h.Through(pb, K::_tkByte, 1));
  // The extension follows the kind given for the object behind the pointer: FE read as a short
  // becomes FE FF FF FF.
  m.EmitCopy(var("l2", K::_tkLongint, 4, 0x5C), h.Through(pointerTo("ps", 0x6A, s1), K::_tkShort, 1));
  TSymbol* d5 = var("d5", K::_tkDword, 4, 0x6C);
  m.EmitCopy(h.Through(pointerTo("pd", 0x68, d5), K::_tkDword, 4), h.Through(p, K::_tkDword, 4));

  // Bits: set from a constant, read into bytes, and stored from bytes (bit 0 counts).
  TSymbol* fl = var("fl", K::_tkByte, 1, 0x60);
  TSymbol* fm = var("fm", K::_tkByte, 1, 0x62);
  // Setting a single bit leaves the other seven as they were, so the byte is cleared first;
  // otherwise the expected 08 would depend on what RAM held at the start.
  m.EmitCopy(fl, h.Const(0, K::_tkShort, 1));
  m.EmitSetBit(h.Sbit("fl.3", fl, 3), h.Const(1, K::_tkShort, 1));
  // The bit arrives as the number 1, not as its mask 0x08.
  m.EmitCopy(var("b5", K::_tkByte, 1, 0x61), h.Sbit("fl.3", fl, 3));
  // Bit 0 starts set so that storing 2 into it has to clear it. The byte then goes 01, 00 (bit 0
  // of 2), 02 (bit 0 of 3), 06 (constant 1), 0E (fl.3 is set) and 0C (fl.0 is clear).
  m.EmitCopy(fm, h.Const(1, K::_tkShort, 1));
  TSymbol* two = var("two", K::_tkByte, 1, 0x63);
  TSymbol* three = var("three", K::_tkByte, 1, 0x64);
  m.EmitCopy(two, h.Const(2, K::_tkShort, 1));
  m.EmitCopy(three, h.Const(3, K::_tkShort, 1));
  m.EmitCopy(h.Sbit("fm.0", fm, 0), two);
  m.EmitCopy(h.Sbit("fm.1", fm, 1), three);
  m.EmitCopy(h.Sbit("fm.2", fm, 2), h.Const(1, K::_tkShort, 1));
  m.EmitCopy(var("b6", K::_tkByte, 1, 0x65), h.Sbit("fm.0", fm, 0));
  m.EmitCopy(h.Sbit("fm.3", fm, 3), h.Sbit("fl.3", fl, 3));
  m.EmitCopy(h.Sbit("fm.1", fm, 1), h.Sbit("fl.0", fl, 0));
  TSymbol* t = var("TMI7", K::_tkWord, 2, 0x66);
  // The scope class makes this a temporary, which is filled from a bit by a different sequence
  // than an ordinary variable. Both bytes are checked, since the high one has to be cleared too.
  t->ScopeClass = TScopeClass::_scpTemporary;
  m.EmitCopy(t, h.Sbit("fl.3", fl, 3));
  const std::string real = RealBytes(1.5);
  // RAM is compared once, after the program has ended, so a row states the final value at its
  // address and not a value passed through on the way.
  return {
      {0x20, "A5", "byte constant"},
      {0x22, "34 12", "word constant"},
      {0x24, "EF CD AB 89", "dword constant"},
      {0x28, real, "real constant"},
      {0x2C, "A5", "byte"},
      {0x2E, "34 12", "word"},
      {0x30, "EF CD AB 89", "dword"},
      {0x34, real, "real"},
      {0x38, "A5 00", "byte into word"},
      {0x3A, "34 12 00 00", "word into dword"},
      {0x3E, "EF", "dword into byte"},
      {0x40, "FE FF FF FF", "short -2 into longint"},
      {0x44, "FE FF", "short -2 into integer"},
      {0x50, "EF CD AB 89", "dword through a pointer"},
      {0x54, "34 12", "word into a pointer's target"},
      {0x56, real, "real through a pointer"},
      {0x5A, "A5", "byte between two pointers"},
      {0x5C, "FE FF FF FF", "short through a pointer into longint"},
      {0x6C, "EF CD AB 89", "dword between two pointers"},
      {0x60, "08", "bit set"},
      {0x61, "01", "set bit into byte"},
      {0x62, "0C", "bytes 2, 3 and 1 into bits 0, 1 and 2; a set and a clear bit into bits 3 and 1"},
      {0x65, "00", "clear bit into byte"},
      {0x66, "01 00", "set bit into a word temporary"},
  };
}

// Generation errors are checked before the run, and the run's own error before its bytes. A failed
// ASSERT leaves the test and skips the remaining devices, while a failed EXPECT lets the other
// rows be reported.
TEST(CopyGpsim, CopiesLeaveTheirValuesInRam) {
  for (const TDevice& device : AllDevices) {
    SCOPED_TRACE(device.Name);
    TCodeGenHarness h(device);
    const std::vector<TExpectedCopy> expected = EmitCopies(h);
    h.Generate();
    ASSERT_EQ(h.ErrorText(), "");
    const TProgramRun run = RunGenerated(h, 1500);
    ASSERT_EQ(run.Error, "");
    for (const TExpectedCopy& e : expected) {
      SCOPED_TRACE(e.What);
      // A byte takes two digits and a space, except that the last has no space: "34 12" has 5
      // characters and gives 2, "EF CD AB 89" has 11 and gives 4.
      const int32_t count = static_cast<int32_t>((e.Bytes.size() + 1) / 3);
      EXPECT_EQ(Bytes(run, e.Address, count), e.Bytes);
    }
  }
}

// A value read through a pointer into program memory, from a table of RETLW instructions. PIC16
// reads it through the run-time routine, here a stand-in that jumps into the table; the enhanced
// PIC16 through FSR0 with the program-memory flag in the address's high byte, giving the low byte
// of each instruction word; PIC18 reads the instruction bytes with table reads.
TEST(CopyGpsim, ReadsFromProgramMemory) {
  struct TCase {
    TDevice Device;
    int32_t PointerSize, ObjectSize;
    const char* Bytes;
  };
  // PIC18 sees both bytes of an instruction word, low byte first, so RETLW 0x34 and RETLW 0x12
  // read as 34 0C 12 0C. The other two get one byte per instruction, and the upper half of d must
  // be zero.
  const TCase cases[] = {
      {P16F887, 2, 2, "34 12 00 00"},
      {P16F1825, 2, 2, "34 12 00 00"},
      {P18F4520, 3, 4, "34 0C 12 0C"},  // RETLW k is the word 0x0Ckk
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device.Name);
    TCodeGenHarness h(c.Device);
    TMIRmachine& m = h.Mir;
    TSymbol* main = h.Routine("main");
    TSymbol* table = h.Routine("table");
    TSymbol* p = h.PointerToConst(c.PointerSize, 0x30);
    TSymbol* d = h.Var("d", K::_tkDword, 4, 0x24);
    m.EmitRoutineBegin(main);
    m.EmitCopy(d, h.Const(0, K::_tkDword, 4));
    m.EmitAddressOf(p, table);
    // The pointer lies at 0x30 and 0x31, so bit 7 of 0x31 is bit 15 of the address: 0x0012 would
    // become 0x8012. This has to follow the address copy, which writes the whole byte.
    if (c.Device.Family == TPicFamily::PIC16_Enh)
      h.Asm(h.Gen->Op(TMn::BSF), TCodeGenHarness::FileOp(0x31), TCodeGenHarness::LiteralOp(7));
    m.EmitDereference(d, h.Through(p, K::_tkDword, c.ObjectSize));
    m.EmitRoutineEnd(main);
    // Indexed by the family's enum value, so the order here must match that of TPicFamily.
    constexpr uint8_t retlwOf[] = {Opc(TP16Op::RETLW), Opc(TP16EnhOp::RETLW), Opc(TP18Op::RETLW)};
    const uint8_t retlw = retlwOf[static_cast<size_t>(c.Device.Family)];
    m.EmitRoutineBegin(table);
    h.Asm(retlw, TCodeGenHarness::LiteralOp(0x34));
    h.Asm(retlw, TCodeGenHarness::LiteralOp(0x12));
    m.EmitRoutineEnd(table);
    if (c.Device.Family == TPicFamily::PIC16) {
      TSymbol* address = h.Var("__DoICPAddr", K::_tkWord, 2, 0x40);
      h.Declare("__DoICPAddr", address);
      TSymbol* read = h.Routine("____DoICP");
      h.Declare("____DoICP", read);
      m.EmitRoutineBegin(read);
      h.Asm(h.Gen->Op(TMn::MOVF), TCodeGenHarness::FileOp(0x41), TCodeGenHarness::LiteralOp(0));
      // PCLATH must be loaded before PCL, because writing PCL takes the upper bits of the program
      // counter from it.
      h.AsmOnFile(TMn::MOVWF, h.Globals.at("PCLATH"));
      h.AsmOnFile(TMn::MOVF, address, 0);
      // This write is the jump into the table. The RETLW reached there returns straight to the
      // caller of this routine with its byte in W, so nothing after this line runs.
      h.AsmOnFile(TMn::MOVWF, h.Globals.at("PCL"));
      m.EmitRoutineEnd(read);
    }
    h.Generate(false);
    ASSERT_EQ(h.ErrorText(), "");
    const TProgramRun run = RunGenerated(h, 200);
    ASSERT_EQ(run.Error, "");
    EXPECT_EQ(Bytes(run, 0x24, 4), c.Bytes) << h.Program();
  }
}

// Initialised variables one by one: simple ones from their value, a record element after
// element with an untyped gap cleared.
TEST(CopyGpsim, InitialisedVariablesTakeTheirValues) {
  for (const TDevice& device : AllDevices) {
    SCOPED_TRACE(device.Name);
    TCodeGenHarness h(device);
    auto initialised = [&h](TSymbol* v, std::initializer_list<TSymbol*> values) {
      v->MemorySpace = TMemorySpace::_msData;
      v->InitValues = std::make_unique<TSymbolList>(values);
      h.Mir.EmitInitialize(v);
    };
    // These two bytes are the record's gap, at 0x25 and 0x26. Filling them with FF beforehand
    // means the expected 00 00 can come only from the initialisation.
    h.Mir.EmitCopy(h.Var("gapBytes", K::_tkWord, 2, 0x25), h.Const(0xFFFF, K::_tkWord, 2));
    TSymbol* gap = h.Const(0, K::_tkNone, 2);
    initialised(h.Var("b", K::_tkByte, 1, 0x20), {h.Const(0x55, K::_tkByte, 1)});
    initialised(h.Var("w", K::_tkWord, 2, 0x21), {h.Const(0x1234, K::_tkWord, 2)});
    initialised(
        h.Var("rec", K::_tkRecord, 7, 0x23),
        {h.Const(0x1234, K::_tkWord, 2), gap, h.Const(-2, K::_tkShort, 1), h.Const(0xABCD, K::_tkWord, 2)});
    h.Generate();
    ASSERT_EQ(h.ErrorText(), "");
    const TProgramRun run = RunGenerated(h, 200);
    ASSERT_EQ(run.Error, "");
    // The ten bytes are b (55), w (34 12) and the record: word 34 12, gap 00 00, short FE, word CD
    // AB. The element sizes 2, 2, 1 and 2 add up to the record's 7.
    EXPECT_EQ(Bytes(run, 0x20, 10), "55 34 12 34 12 00 00 FE CD AB") << h.Program();
  }
}

}  // namespace
}  // namespace vel::testing
