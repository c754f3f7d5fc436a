// Routine entry and exit, interrupt context, returns, calls with their signatures and the jumps
// that need no comparison.
#include <gtest/gtest.h>

#include "compiler/codegen/tests/CodeGenFixture.h"

namespace vel::testing {
namespace {

// A routine with the given vector address (or -1) and body, generated on its own.
TSymbol* EmitRoutine(TCodeGenHarness& h, const std::string& name, int64_t vector, int32_t returns = 0) {
  // The routine is only described in h.Mir here; code comes out later, when the test calls
  // Generate. Fields of FuncPart may therefore still be changed between the two calls.
  TSymbol* r = h.Routine(name);
  r->FuncPart->VectorAddress = vector;
  h.Mir.EmitRoutineBegin(r);
  for (int32_t i = 0; i < returns; ++i) {
    h.Mir.EmitReturn(nullptr);
    // The fresh label keeps the routine end from following the return directly, so the return has
    // to be written as a jump. It is made before any routine sets the label prefix, which is why
    // the listings show it as L_0.
    h.Mir.EmitLabel(h.Gen->NewLabel());
  }
  h.Mir.EmitRoutineEnd(r);
  return r;
}

// The PIC16 interrupt entry looks these two up by name and reports each one it does not find.
// Their addresses 0x60 and 0x61 are the ones seen in the listings below.
void DeclarePic16SaveVariables(TCodeGenHarness& h) {
  h.Declare("__saveSTATUS", h.Var("__saveSTATUS", K::_tkByte, 1, 0x60));
  h.Declare("__savePCLATH", h.Var("__savePCLATH", K::_tkByte, 1, 0x61));
}

// The name is matched without regard to case, so MAIN gets the endless loop GOTO $. Vector 4 takes
// precedence over the name: main placed there returns with RETFIE.
TEST(RoutineFrame, MainEndsInAnEndlessLoopUnlessItIsAnInterrupt) {
  struct TCase {
    const char* Name;
    int64_t Vector;
    const char* Listing;
  };
  const TCase cases[] = {
      {"MAIN", -1, "_MAIN:\nL_end_MAIN:\nGOTO $\n"},
      {"work", -1, "_work:\nL_end_work:\nRETURN\n"},
      {"main", 4, "_main:\nL_end_main:\nL__main1:\nRETFIE\n"},
      // A vector address that is no interrupt vector ends like any routine.
      {"placed", 0x10, "_placed:\nL_end_placed:\nRETURN\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCodeGenHarness h(P16F887);
    // With saving left on, the case at vector 4 would ask for the save variables, which this test
    // does not declare.
    h.Gen->FNoContextSaving = true;
    EmitRoutine(h, c.Name, c.Vector);
    h.Generate(false);
    EXPECT_EQ(h.Listing(), c.Listing);
  }
}

// The order of the sequence matters. W is stored first because everything after it goes through W.
// STATUS is read with SWAPF since MOVF would change the zero flag, and is cleared before the next
// store so that bank 0 is selected. On the way out W is restored last by two swaps, which leave
// the flags just put back alone: a saved 0x3A becomes 0xA3 in memory and arrives in W as 0x3A
// again.
TEST(RoutineFrame, Pic16InterruptSavesTheContext) {
  struct TCase {
    const char* Name;
    bool Icd, NoSaving;
    int32_t ContextSave;
    const char* Listing;
  };
  // The return jumps to L__isr2, the label in front of the restore code, so an early return cannot
  // skip the restore. The debugger case differs from this listing only in the cell that holds W,
  // 0x7E in place of 0x7F.
  const char* saved =
      "_isr:\nMOVWF 0x7F\nSWAPF 0x3, W\nCLRF 0x3\nMOVWF 0x60\nMOVF 0xA, W\nMOVWF 0x61\nCLRF 0xA\nGOTO "
      "L__isr2\n"
      "L_0:\nL_end_isr:\nL__isr2:\nMOVF 0x61, W\nMOVWF 0xA\nSWAPF 0x60, W\nMOVWF 0x3\nSWAPF 0x7F, F\n"
      "SWAPF 0x7F, W\nRETFIE\n";
  const TCase cases[] = {
      {"saved", false, false, 0, saved},
      {"in-circuit debugger", true, false, 0,
       "_isr:\nMOVWF 0x7E\nSWAPF 0x3, W\nCLRF 0x3\nMOVWF 0x60\nMOVF 0xA, W\nMOVWF 0x61\nCLRF 0xA\nGOTO "
       "L__isr2\n"
       "L_0:\nL_end_isr:\nL__isr2:\nMOVF 0x61, W\nMOVWF 0xA\nSWAPF 0x60, W\nMOVWF 0x3\nSWAPF 0x7E, F\n"
       "SWAPF 0x7E, W\nRETFIE\n"},
      {"context saving disabled", false, true, 0,
       "_isr:\nGOTO L__isr2\nL_0:\nL_end_isr:\nL__isr2:\nRETFIE\n"},
      {"ics 3", false, false, 3, "_isr:\nGOTO L__isr2\nL_0:\nL_end_isr:\nL__isr2:\nRETFIE\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCodeGenHarness h(P16F887);
    h.Mcu->SetIcdBuild(c.Icd);
    h.Gen->FNoContextSaving = c.NoSaving;
    DeclarePic16SaveVariables(h);
    TSymbol* isr = EmitRoutine(h, "isr", 4, 1);
    // Setting this after EmitRoutine still works because the generator reads it during Generate.
    // The value 3 gives the same code as FNoContextSaving.
    isr->FuncPart->ContextSave = c.ContextSave;
    h.Generate(false);
    EXPECT_EQ(h.ErrorText(), "");
    EXPECT_EQ(h.Listing(), c.Listing);
  }
}

// Software saving appears only for the PIC18 vector 0x18. Enhanced PIC16 parts save the context in
// hardware, and RETFIE 0x1 restores W, STATUS and BSR from the PIC18 shadow registers. A high
// priority interrupt can overwrite those registers while a low priority routine runs, so the low
// one keeps its own copies. It restores BSR before STATUS because MOVF changes flags, and W last
// with SWAPF, which does not.
TEST(RoutineFrame, InterruptsOfTheOtherFamilies) {
  struct TCase {
    TDevice Device;
    int64_t Vector;
    int32_t Level;
    const char* Listing;
  };
  const TCase cases[] = {
      {P16F1825, 4, 0, "_isr:\nGOTO L__isr2\nL_0:\nL_end_isr:\nL__isr2:\nRETFIE\n"},
      {P18F4520, 8, 1, "_isr:\nGOTO L__isr2\nL_0:\nL_end_isr:\nL__isr2:\nRETFIE 0x1\n"},
      {P18F4520, 0x18, 0,
       "_isr:\nMOVWF 0x60\nMOVF 0xFD8, W\nMOVWF 0x61\nMOVF 0xFE0, W\nMOVWF 0x62\nGOTO L__isr2\nL_0:\n"
       "L_end_isr:\nL__isr2:\nMOVF 0x62, W\nMOVWF 0xFE0\nMOVF 0x61, W\nMOVWF 0xFD8\nSWAPF 0x60, F\n"
       "SWAPF 0x60, W\nRETFIE 0x0\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device.Name) + " level " + std::to_string(c.Level));
    TCodeGenHarness h(c.Device);
    // All three are declared for every case, but only the listing for vector 0x18 refers to 0x60
    // to 0x62.
    h.Declare("__Low_saveWREG", h.Var("__Low_saveWREG", K::_tkByte, 1, 0x60));
    h.Declare("__Low_saveSTATUS", h.Var("__Low_saveSTATUS", K::_tkByte, 1, 0x61));
    h.Declare("__Low_saveBSR", h.Var("__Low_saveBSR", K::_tkByte, 1, 0x62));
    TSymbol* isr = EmitRoutine(h, "isr", c.Vector, 1);
    isr->FuncPart->InterruptLevel = c.Level;
    h.Generate(false);
    EXPECT_EQ(h.ErrorText(), "");
    EXPECT_EQ(h.Listing(), c.Listing);
  }
}

// Both names are expected, in the order of their use: the generator goes on after the first
// missing symbol instead of stopping there.
TEST(RoutineFrame, MissingSaveVariableIsReportedByName) {
  TCodeGenHarness h(P16F887);
  EmitRoutine(h, "isr", 4);
  h.Generate(false);
  EXPECT_EQ(h.ErrorText(),
            "no run-time symbol \"__saveSTATUS\" declared\nno run-time symbol \"__savePCLATH\" declared\n");
}

// The pointer registers and working registers a routine's code used reach its details record.
TEST(RoutineFrame, DetailsRecordTakesTheRegistersUsed) {
  TCodeGenHarness h(P16F887);
  TSymbol* p = h.Var("p", K::_tkPointer, 1, 0x30);
  TSymbol* q = h.Var("q", K::_tkPointer, 1, 0x31);
  // This PIC16 has a single FSR, so a copy from one pointer to another must load it twice and keep
  // the byte elsewhere in between. That makes the statement use both a pointer register and a
  // working register.
  h.Mir.EmitCopy(h.Through(q, K::_tkByte, 1), h.Through(p, K::_tkByte, 1));
  h.Generate();
  // The details record is expected next to last in the symbol list. The kind is asserted first, so
  // a change in the record order fails there and not on meaningless flags.
  const TSymbolVLBStruct& details = *h.Gen->FCode->Symbols[h.Gen->FCode->Symbols.size() - 2];
  ASSERT_EQ(details.RecordKind, TVlbSymKind::RoutineDetails);
  EXPECT_EQ(details.Flags, 2u);      // FSR
  EXPECT_EQ(details.Value, 0x2000);  // R13
}

// A call leaves one header record, whose Value2 is the number of signature bytes, followed by
// records that hold the bytes. Here there are four: one for the result, one for each of the two
// parameters and one for the data space. The bytes fill Opcode, then OperandKinds, then FileIndex
// from its low byte up.
TEST(RoutineFrame, CallsAndTheirSignatures) {
  const std::pair<TDevice, const char*> cases[] = {{P16F887, "CALL _f\n"}, {P18F4520, "CALL _f, 0x0\n"}};
  for (const auto& [device, listing] : cases) {
    SCOPED_TRACE(device.Name);
    TCodeGenHarness h(device);
    TSymbol* f = h.Routine("f");
    TSymbol* a = h.Var("a", K::_tkWord, 2);
    a->MemorySpace = TMemorySpace::_msRx;
    a->ByReference = true;
    f->FuncPart->Params->push_back(a);
    f->FuncPart->Params->push_back(h.Var("b", K::_tkShort, 1));
    h.Mir.EmitCall(nullptr, f, "f");
    h.Generate();
    EXPECT_EQ(h.Body(), listing);
    EXPECT_EQ(h.Main->FuncPart->Calls->size(), 1u);
    const auto& codes = h.Gen->FCode->Codes;
    // The scan stops at the first signature record, which is the header. The assertion after it
    // makes sure that a record follows before header + 1 is read.
    size_t header = 0;
    while (header < codes.size() && codes[header]->RecordKind != TCodeRecordKind::_crSignature) ++header;
    ASSERT_LT(header + 1, codes.size());
    EXPECT_EQ(codes[header]->Value2, 4);
    // Void result 16, a word by reference in working registers 1 + 150, a short 3, data space 3.
    EXPECT_EQ(codes[header + 1]->RecordKind, TCodeRecordKind::_crSignature);
    EXPECT_EQ(codes[header + 1]->Opcode, 16);
    EXPECT_EQ(codes[header + 1]->OperandKinds, 151);
    EXPECT_EQ(codes[header + 1]->FileIndex, 3 | 3 << 8);
  }
}

// The signature of many has 1 + 17 + 1 = 19 bytes, one more than a record holds, so the data space
// 3 moves alone into a second record. With two records for none and three for many the unit has
// five.
TEST(RoutineFrame, SignatureRecordsHoldEighteenBytesEach) {
  TCodeGenHarness h(P16F887);
  TSymbol* none = h.Routine("none");
  TSymbol* many = h.Routine("many");
  for (int32_t i = 0; i < 17; ++i) many->FuncPart->Params->push_back(h.Var("p", K::_tkByte, 1));
  h.Mir.EmitCall(nullptr, none, "none");
  h.Mir.EmitCall(nullptr, many, "many");
  h.Generate();
  std::vector<const TCodeStruct*> signature;
  for (const auto& c : h.Gen->FCode->Codes)
    if (c->RecordKind == TCodeRecordKind::_crSignature) signature.push_back(c.get());
  ASSERT_EQ(signature.size(), 5u);
  EXPECT_EQ(signature[0]->Value2, 2);
  EXPECT_EQ(signature[1]->Opcode, 16);
  EXPECT_EQ(signature[1]->OperandKinds, 3);
  EXPECT_EQ(signature[2]->Value2, 19);
  EXPECT_EQ(signature[3]->Value2, 0);  // bytes 15..18 of the first record: parameters 14 to 17
  EXPECT_EQ(signature[4]->Opcode, 3);
  EXPECT_EQ(signature[4]->OperandKinds, 0);
}

// The address in Action is copied to a fixed pair of bytes and a helper routine is called in its
// place. Only the P16F887 listing writes to the declared __DoICPAddr at 0x60; the others use 0x70
// and 0x0 although the symbol is declared for them too. The recorded callee is the helper, since
// the real target is known only at run time.
TEST(RoutineFrame, CallsThroughAProcedureVariable) {
  const std::pair<TDevice, const char*> cases[] = {
      {P16F887, "MOVF 0x30, W\nMOVWF 0x60\nMOVF 0x31, W\nMOVWF 0x61\nCALL _____DoIFC\n"},
      {P16F1825, "MOVF 0x30, W\nMOVWF 0x70\nMOVF 0x31, W\nMOVWF 0x71\nCALL _____DoIFC\n"},
      {P18F4520, "MOVF 0x30, W\nMOVWF 0x0\nMOVF 0x31, W\nMOVWF 0x1\nCALL _____DoIFC, 0x0\n"},
  };
  for (const auto& [device, listing] : cases) {
    SCOPED_TRACE(device.Name);
    TCodeGenHarness h(device);
    h.Declare("__DoICPAddr", h.Var("__DoICPAddr", K::_tkWord, 2, 0x60));
    TSymbol* jump = h.Routine("____DoIFC");
    h.Declare("____DoIFC", jump);
    TSymbol* action = h.Var("Action", K::_tkPointer, 2, 0x30);
    h.Mir.EmitCall(nullptr, action, "Action");
    h.Generate();
    EXPECT_EQ(h.ErrorText(), "");
    EXPECT_EQ(h.Body(), listing);
    EXPECT_EQ(h.Calls, std::vector<std::string>{"_____DoIFC"});
  }
}

// The position of the mask's bit gives both operands of the test: bit 31 is byte 3, bit 7, so
// 0x23, 0x7, and bit 20 is byte 2, bit 4, so 0x22, 0x4. The and form jumps when the bit is set and
// uses BTFSC; the xor form jumps when it is clear and uses BTFSS.
TEST(RoutineFrame, JumpsOnOneBit) {
  TCodeGenHarness h(P16F887);
  h.Start();
  TSymbol* x = h.Var("x", K::_tkLongint, 4, 0x20);
  TinstMIR jump;
  jump.Kind = TMirInstKind::_mkCondGoto;
  jump.Target = h.Gen->NewLabel();
  jump.Src1 = x;
  for (const auto& [op, mask] :
       {std::pair{TMirOperator::_moAnd, int64_t{1} << 31}, std::pair{TMirOperator::_moXor, int64_t{1}},
        std::pair{TMirOperator::_moAnd, int64_t{1} << 20}}) {
    jump.Op = op;
    jump.Src2 = h.Gen->NewConstSymbol(mask);
    h.Gen->EmitBitTestJump(jump);
  }
  EXPECT_EQ(h.Body(), "BTFSC 0x23, 0x7\nGOTO L_0\nBTFSS 0x20, 0x0\nGOTO L_0\nBTFSC 0x22, 0x4\nGOTO L_0\n");
}

// The first test splits on a, and each half then tests b. For equality with both bits clear, the
// jump to L_1 is skipped and BTFSS falls into GOTO L_0. Inequality needs one jump less, because
// its second half can run on into L_2.
TEST(RoutineFrame, JumpsOnTwoBits) {
  const std::pair<TMirOperator, const char*> cases[] = {
      {TMirOperator::_moEq,
       "BTFSC 0x20, 0x1\nGOTO L_1\nBTFSS 0x21, 0x2\nGOTO L_0\nGOTO L_2\nL_1:\nBTFSS 0x21, 0x2\nGOTO L_2\n"
       "GOTO L_0\nL_2:\n"},
      {TMirOperator::_moNe,
       "BTFSC 0x20, 0x1\nGOTO L_1\nBTFSS 0x21, 0x2\nGOTO L_2\nGOTO L_0\nL_1:\nBTFSS 0x21, 0x2\nGOTO L_0\n"
       "L_2:\n"},
  };
  for (const auto& [op, listing] : cases) {
    TCodeGenHarness h(P16F887);
    h.Start();
    TinstMIR jump;
    jump.Kind = TMirInstKind::_mkCondGoto;
    // The target must be the first label made to be L_0; the generator takes L_1 and L_2 for
    // itself afterwards.
    jump.Target = h.Gen->NewLabel();
    jump.Op = op;
    jump.Src1 = h.Sbit("a", h.Var("A", K::_tkByte, 1, 0x20), 1);
    jump.Src2 = h.Sbit("b", h.Var("B", K::_tkByte, 1, 0x21), 2);
    h.Gen->EmitBitCompareJump(jump);
    EXPECT_EQ(h.Body(), listing);
  }
}

// An and or or with a constant on one byte in place may have become bit instructions, which leave
// the zero flag as it was.
TEST(RoutineFrame, InPlaceBitOperations) {
  for (const TDevice& device : {P16F887, P18F4520}) {
    SCOPED_TRACE(device.Name);
    TCodeGenHarness h(device);
    TSymbol* v = h.Var("v", K::_tkByte, 1, 0x20);
    TSymbol* w = h.Var("w", K::_tkByte, 1, 0x21);
    TSymbol* mask = h.Const(4, K::_tkByte, 1);
    struct TCase {
      TMirOperator Op;
      TSymbol *Dest, *Src1, *Src2;
      bool InPlace;
    };
    // Only an operation whose destination is also its first source and whose second source is a
    // constant counts as in place. Xor counts on PIC18 alone, which has the bit toggle instruction
    // BTG.
    const TCase cases[] = {
        {TMirOperator::_moAnd, v, v, mask, true},
        {TMirOperator::_moOr, v, v, mask, true},
        {TMirOperator::_moXor, v, v, mask, device.Family == TPicFamily::PIC18},
        {TMirOperator::_moOr, w, v, mask, false},
        {TMirOperator::_moOr, v, v, w, false},
    };
    for (const TCase& c : cases) {
      TinstMIR previous;
      previous.Kind = TMirInstKind::_mkOperation;
      previous.Op = c.Op;
      previous.Dest = c.Dest;
      previous.Src1 = c.Src1;
      previous.Src2 = c.Src2;
      EXPECT_EQ(h.Gen->IsInPlaceBitOp(previous), c.InPlace) << static_cast<int>(c.Op);
    }
  }
}

}  // namespace
}  // namespace vel::testing
