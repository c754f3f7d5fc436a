// Operand preparation: pointer registers for operands reached through a pointer, the storage
// test, views of sources, and initialisation runs.
#include <gtest/gtest.h>

#include "compiler/codegen/tests/CodeGenFixture.h"
#include "platform/Text.h"

namespace vel::testing {
namespace {

// Pointer sizes for data memory: one byte on PIC16, two on the others.
int32_t DataPointerSize(const TDevice& device) {
  return device.Family == TPicFamily::PIC16 ? 1 : 2;
}

TEST(OperandPreparation, IndirectOperandsStepOncePerHigherByte) {
  const TFamilyListing cases[] = {
      {P16F887,
       "MOVF 0x30, W\nMOVWF 0x4\nMOVF 0x0, W\nMOVWF 0x24\nINCF 0x4, F\nMOVF 0x0, W\nMOVWF 0x25\n"
       "INCF 0x4, F\nMOVF 0x0, W\nMOVWF 0x26\n"},
      {P16F1825,
       "MOVF 0x30, W\nMOVWF 0x4\nMOVF 0x31, W\nMOVWF 0x5\nMOVF 0x0, W\nMOVWF 0x24\nADDFSR FSR0, 1\n"
       "MOVF 0x0, W\nMOVWF 0x25\nADDFSR FSR0, 1\nMOVF 0x0, W\nMOVWF 0x26\n"},
      {P18F4520,
       "MOVFF 0x30, 0xFE9\nMOVFF 0x31, 0xFEA\nMOVF 0xFEE, W\nMOVWF 0x24\nMOVF 0xFEE, W\nMOVWF 0x25\n"
       "MOVF 0xFEE, W\nMOVWF 0x26\n"},
  };
  for (const TFamilyListing& c : cases) {
    SCOPED_TRACE(c.Device.Name);
    TCodeGenHarness h(c.Device);
    TSymbol* p = h.Var("p", K::_tkPointer, DataPointerSize(c.Device), 0x30);
    TSymbol* d = h.Var("d", K::_tkDword, 3, 0x24);
    h.Mir.EmitCopy(d, h.Through(p, K::_tkDword, 3));
    h.Generate();
    EXPECT_EQ(h.ErrorText(), "");
    EXPECT_EQ(h.Body(), c.Listing);
    EXPECT_EQ(h.Main->FuncPart->FsrMask, 1);
  }
}

// A byte asked for again, or an earlier one, moves the pointer back; PIC18 reads each byte
// through POSTINCn, so it steps back through POSTDECn.
TEST(OperandPreparation, IndirectBytesAskedForAgainMoveThePointerBack) {
  const TFamilyListing cases[] = {
      {P16F887,
       "MOVF 0x30, W\nMOVWF 0x4\nMOVF 0x0, W\nMOVWF 0x24\nINCF 0x4, F\nMOVF 0x0, W\nMOVWF 0x25\nMOVLW 0x0\n"
       "BTFSC 0x0, 0x7\nMOVLW 0xFF\nMOVWF 0x26\nMOVWF 0x27\n"},
      {P18F4520,
       "MOVFF 0x30, 0xFE9\nMOVFF 0x31, 0xFEA\nMOVF 0xFEE, W\nMOVWF 0x24\nMOVF 0xFEE, W\nMOVWF 0x25\n"
       "MOVLW 0x0\nTSTFSZ 0xFED\nNOP\nBTFSC 0xFEE, 0x7\nMOVLW 0xFF\nMOVWF 0x26\nMOVWF 0x27\n"},
  };
  for (const TFamilyListing& c : cases) {
    SCOPED_TRACE(c.Device.Name);
    TCodeGenHarness h(c.Device);
    TSymbol* p = h.Var("p", K::_tkPointer, DataPointerSize(c.Device), 0x30);
    TSymbol* d = h.Var("d", K::_tkLongint, 4, 0x24);
    TSymbol* source = h.Through(p, K::_tkInteger, 2);
    h.Start();
    h.Gen->ReachThrough(source, p, 0);
    h.Gen->CopyWiden(d, source);
    EXPECT_EQ(h.Body(), c.Listing);
  }
}

TEST(OperandPreparation, PointerAlreadyInItsRegisterIsNotLoaded) {
  for (const TDevice& device : AllDevices) {
    SCOPED_TRACE(device.Name);
    TCodeGenHarness h(device);
    const char* registerName = device.Family == TPicFamily::PIC16 ? "FSR" : "FSR1L";
    TSymbol* dest = h.Through(h.Globals[registerName], K::_tkByte, 1);
    h.Mir.EmitCopy(dest, h.Const(5, K::_tkByte, 1));
    h.Generate();
    EXPECT_EQ(h.Body(), device.Family == TPicFamily::PIC18   ? "MOVLW 0x5\nMOVWF 0xFE6\n"
                        : device.Family == TPicFamily::PIC16 ? "MOVLW 0x5\nMOVWF 0x0\n"
                                                             : "MOVLW 0x5\nMOVWF 0x1\n");
  }
}

TEST(OperandPreparation, Pic18CopyOntoItselfThroughOnePointerLoadsNothing) {
  TCodeGenHarness h(P18F4520);
  TSymbol* p = h.Var("p", K::_tkPointer, 2, 0x30);
  h.Mir.EmitCopy(h.Through(p, K::_tkWord, 2), h.Through(p, K::_tkWord, 2));
  h.Generate();
  EXPECT_EQ(h.Body(), "");
}

// PIC16 reaches every operand through FSR: the source of a copy between two different pointers
// is read into a free working register first, and the routine is told it uses that register.
TEST(OperandPreparation, TwoPointersNeverShareTheRegister) {
  TCodeGenHarness h(P16F887);
  TSymbol* p = h.Var("p", K::_tkPointer, 1, 0x30);
  TSymbol* q = h.Var("q", K::_tkPointer, 1, 0x31);
  h.Mir.EmitCopy(h.Through(q, K::_tkWord, 2), h.Through(p, K::_tkWord, 2));
  h.Generate();
  EXPECT_EQ(h.ErrorText(), "");
  EXPECT_EQ(h.Body(),
            "MOVF 0x30, W\nMOVWF 0x4\nMOVF 0x0, W\nMOVWF 0x7C\nINCF 0x4, F\nMOVF 0x0, W\nMOVWF 0x7D\n"
            "MOVF 0x31, W\nMOVWF 0x4\nMOVF 0x7C, W\nMOVWF 0x0\nMOVF 0x7D, W\nINCF 0x4, F\nMOVWF 0x0\n");
  EXPECT_EQ(h.Main->FuncPart->RxMask, 0x3000u);
}

// The enhanced core reaches both sources through FSR0: the first is read into a working register
// before the second pointer is loaded (shown on a comparison).
TEST(OperandPreparation, EnhancedSourcesNeverShareFsr0) {
  TCodeGenHarness h(P16F1825);
  TSymbol* p = h.Var("p", K::_tkPointer, 2, 0x30);
  TSymbol* q = h.Var("q", K::_tkPointer, 2, 0x32);
  h.Mir.EmitCompareJump(h.Through(p, K::_tkByte, 1), h.Through(q, K::_tkByte, 1), TMirOperator::_moEq,
                        h.Gen->NewLabel());
  h.Generate();
  EXPECT_EQ(h.Body(),
            "MOVF 0x30, W\nMOVWF 0x4\nMOVF 0x31, W\nMOVWF 0x5\nMOVF 0x0, W\nMOVWF 0x7F\n"
            "MOVF 0x32, W\nMOVWF 0x4\nMOVF 0x33, W\nMOVWF 0x5\nMOVF 0x7F, W\nXORWF 0x0, W\nBTFSC 0x3, 0x2\n"
            "GOTO L_0\n");
  EXPECT_EQ(h.Main->FuncPart->RxMask, 0x8000u);
}

TEST(OperandPreparation, MissingRegisterIsReportedByName) {
  TCodeGenHarness h(P16F887);
  h.Globals.erase("FSR");
  TSymbol* p = h.Var("p", K::_tkPointer, 1, 0x30);
  h.Mir.EmitCopy(h.Var("d", K::_tkByte, 1, 0x20), h.Through(p, K::_tkByte, 1));
  h.Mir.EmitCopy(h.Var("e", K::_tkByte, 1, 0x21), h.Through(p, K::_tkByte, 1));
  h.Generate();
  EXPECT_EQ(h.ErrorText(), "no register \"FSR\" in the device definitions\n");
}

TEST(OperandPreparation, SameLocation) {
  TCodeGenHarness h(P16F887);
  TSymbol* byte = h.Var("b", K::_tkByte, 1, 0x20);
  TSymbol* bit0 = h.Var("b.0", K::_tkBit, 0, 0x20);
  TSymbol* bit0Again = h.Var("b.0'", K::_tkBit, 0, 0x20);
  TSymbol* bit1 = h.Var("b.1", K::_tkBit, 0, 0x20);
  bit1->BitNumber = 1;
  TSymbol* r2 = h.Var("R2", K::_tkByte, 1);
  TSymbol* t1 = h.Var("T1", K::_tkWord, 2);
  TSymbol* t2 = h.Var("T2", K::_tkByte, 1);
  t1->LibIndex = t2->LibIndex = r2->LibIndex;  // both bound to the working register R2
  TSymbol* p = h.Var("p", K::_tkPointer, 1, 0x30);
  struct TCase {
    const char* Name;
    TSymbol *A, *B;
    bool Same;
  };
  const TCase cases[] = {
      {"bit and byte", bit0, byte, false},
      {"same bit", bit0, bit0Again, true},
      {"other bit", bit0, bit1, false},
      {"bound to one register", t1, t2, true},
      {"direct and indirect", h.Through(p, K::_tkByte, 1), p, false},
      {"through one pointer", h.Through(p, K::_tkByte, 1), h.Through(p, K::_tkWord, 2), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(h.Gen->SameLocation(c.A, c.B), c.Same);
  }
}

// A source read as another type: here a byte read as a short widens with its sign.
TEST(OperandPreparation, ViewsGiveTheSourceTheirType) {
  TCodeGenHarness h(P16F887);
  TSymbol* shortType = h.Var("short", K::_tkShort, 1);
  TinstMIR* copy = h.Mir.EmitCopy(h.Var("d", K::_tkInteger, 2, 0x22), h.Var("s", K::_tkByte, 1, 0x20));
  copy->Src1Type = shortType;
  h.Generate();
  EXPECT_EQ(h.Body(), "MOVF 0x20, W\nMOVWF 0x22\nMOVLW 0x0\nBTFSC 0x22, 0x7\nMOVLW 0xFF\nMOVWF 0x23\n");
}

// Initialised variables of `count` bytes each, the first at `address`.
void Initialise(TCodeGenHarness& h, int32_t variables, int32_t size, int64_t value = 7) {
  for (int32_t i = 0; i < variables; ++i) {
    TSymbol* v = h.Var(Joined("v", std::to_string(i)), size == 1 ? K::_tkByte : K::_tkWord, size);
    v->MemorySpace = TMemorySpace::_msData;
    v->InitValues = std::make_unique<TSymbolList>(TSymbolList{h.Const(value, K::_tkByte, 1)});
    h.Mir.EmitInitialize(v);
  }
}

TEST(OperandPreparation, InitialisationRunsChooseTheBlockCopyByTheirSize) {
  struct TCase {
    TDevice Device;
    int32_t Bytes;
    int64_t Value;
    bool Block;
  };
  const TCase cases[] = {
      {P16F887, 33, 7, false}, {P16F887, 34, 7, true},   {P16F887, 60, 7, true},
      {P16F887, 61, 7, false}, {P16F1825, 17, 7, false}, {P16F1825, 18, 7, true},
      {P18F4520, 16, 7, true}, {P18F4520, 15, 7, false}, {P18F4520, 16, 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device.Name) + " " + std::to_string(c.Bytes) + " bytes");
    TCodeGenHarness h(c.Device);
    h.Routine("__CC2DW")->AsmName = "___CC2DW";
    h.Declare("__DoICPAddr", h.Var("__DoICPAddr", K::_tkWord, 2, 0x60));
    Initialise(h, c.Bytes, 1, c.Value);
    h.Generate();
    EXPECT_EQ(h.ErrorText(), "");
    EXPECT_EQ(h.Calls == std::vector<std::string>{"___CC2DW"}, c.Block);
    for (const auto& instr : h.Mir.Items) {
      if (instr->Dest && instr->Dest->InitValues) {
        EXPECT_EQ(instr->Kind, TMirInstKind::_mkInitDone);
      }
    }
  }
}

TEST(OperandPreparation, Pic18BlockCopyWeighsZeroBytes) {
  // 16 bytes of which two are zero: 3 * 16 - 2 * 2 = 44, below 46.
  TCodeGenHarness h(P18F4520);
  h.Routine("__CC2DW")->AsmName = "___CC2DW";
  Initialise(h, 14, 1, 7);
  Initialise(h, 2, 1, 0);
  h.Generate();
  EXPECT_TRUE(h.Calls.empty());
}

TEST(OperandPreparation, BlockCopyCountWord) {
  EXPECT_EQ(BlockCopyCount(256), 0x100);
  EXPECT_EQ(BlockCopyCount(300), 0x22C);
  EXPECT_EQ(BlockCopyCount(17), 0x111);
}

TEST(OperandPreparation, InitialisationOneByOneCopiesEachValue) {
  TCodeGenHarness h(P16F887);
  Initialise(h, 2, 1, 7);
  h.Mir.Items[1]->Dest->Address = 0x20;
  h.Mir.Items[3]->Dest->Address = 0x21;
  h.Generate();
  EXPECT_EQ(h.Body(), "MOVLW 0x7\nMOVWF 0x20\nMOVLW 0x7\nMOVWF 0x21\n");
}

// In the working-register space a run holds only variables that follow each other: 40 bytes
// in one run take the block copy, two runs of 20 do not.
TEST(OperandPreparation, WorkingRegisterRunsMustBeContiguous) {
  for (const int32_t gap : {0, 1}) {
    SCOPED_TRACE(gap);
    TCodeGenHarness h(P16F887);
    h.Routine("__CC2DW")->AsmName = "___CC2DW";
    h.Declare("__DoICPAddr", h.Var("__DoICPAddr", K::_tkWord, 2, 0x60));
    Initialise(h, 40, 1, 7);
    for (int32_t i = 0; i < 40; ++i) {
      TSymbol* v = h.Mir.Items[static_cast<size_t>(2 * i + 1)]->Dest;
      v->MemorySpace = TMemorySpace::_msRx;
      v->Address = 0x100 + i + (i >= 20 ? gap : 0);
    }
    h.Generate();
    EXPECT_EQ(h.Calls.size(), gap == 0 ? 1u : 0u);
  }
}

}  // namespace
}  // namespace vel::testing
