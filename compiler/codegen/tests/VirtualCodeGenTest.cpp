/*
 * Checks the code generators through the records they write: their kinds, order and values, and
 * the symbol records patched along the way. A typical test calls Use to create the generator for
 * one family, builds MIR in FMir, passes the items to GenerateRoutine and reads back FCode, the
 * labels and the collected errors. Use must come first, because Routine and the record helpers
 * reach into the generator. The label list belongs to the fixture and is shared with the
 * generator, so label numbers depend on what was added before.
 */
#include "compiler/codegen/VirtualCodeGen.h"

#include <gtest/gtest.h>

#include <map>

#include "compiler/frontend/library/LabelList.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/mir/MirMachine.h"

namespace vel {
namespace {

using K = TCodeRecordKind;

class CodeGenTest : public ::testing::Test {
 protected:
  // Replaces the generator together with its code, but leaves the fixture's labels, MIR and
  // symbols as they are. A test that calls it twice has to clear those itself.
  void Use(TPicFamily family) {
    FGen = CreateCodeGen(family);
    FGen->FLabels = &FLabels;
    FGen->FCode->Name = "unit.vlb";
    FGen->FFindGlobal = [this](const std::string& name) -> TSymbol* {
      auto it = FGlobals.find(name);
      return it == FGlobals.end() ? nullptr : it->second;
    };
    // The handler collects errors instead of stopping, so a test can count them. Each text ends in
    // the line of the instruction, as in "@12"; the number passed before the line is dropped.
    FGen->FOnInternalError = [this](const std::string& text, int32_t, int32_t line) {
      FErrors.push_back(text + " @" + std::to_string(line));
    };
  }
  TSymbol* Sym(const std::string& asmName, TSymbolKind kind = TSymbolKind::_skVariable) {
    // Each symbol is allocated on its own, so the pointers handed out stay valid when the vector
    // grows.
    FSymbols.push_back(std::make_unique<TSymbol>());
    TSymbol* s = FSymbols.back().get();
    s->Name = s->AsmName = asmName;
    s->SetKind(kind);
    // Makes the symbol one of the unit's own. Tests turn it into a foreign symbol by overwriting
    // the name with other.vrsc, which decides whether a reference record is written.
    s->DeclFile = "unit.vrsc";
    return s;
  }
  // A routine whose code-range record (the first record of its result type) the library writer
  // has already added at `rangeRecord`.
  TSymbol* Routine(const std::string& name, int32_t libIndex) {
    TSymbol* r = Sym("_" + name, TSymbolKind::_skFunction);
    r->Name = name;
    r->FuncPart = std::make_unique<TFuncContent>();
    r->LibIndex = libIndex;
    TSymbolVLBStruct record;
    record.RecordKind = TVlbSymKind::Routine;
    FGen->FCode->AddSymbol(record);
    record.RecordKind = TVlbSymKind::Type;
    // Until the routine is generated both work values hold the index of the code-range record;
    // generation replaces them with the first and last code record of the routine.
    r->WorkValue1 = r->WorkValue2 = FGen->FCode->AddSymbol(record);
    return r;
  }
  std::vector<K> Kinds() const {
    std::vector<K> kinds;
    for (const auto& c : FGen->FCode->Codes) kinds.push_back(c->RecordKind);
    return kinds;
  }
  const TCodeStruct& Code(size_t i) const { return *FGen->FCode->Codes[i]; }

  std::vector<std::unique_ptr<TSymbol>> FSymbols;
  std::map<std::string, TSymbol*> FGlobals;
  std::vector<std::string> FErrors;
  TLabelList FLabels;
  TMIRmachinePIC16 FMir;
  // Declared last and so destroyed first, while the labels it points to and the globals its
  // callbacks use still exist.
  std::unique_ptr<TVirtualCodeGen> FGen;
};

TEST_F(CodeGenTest, RoutineFrameRecordsAndSymbolRecordPatches) {
  Use(TPicFamily::PIC16);
  TSymbol* local = Sym("_counter");
  TSymbol* constant = Sym("_limit", TSymbolKind::_skConstant);
  constant->LibIndex = 4;
  local->LibIndex = 3;
  TSymbol* foreign = Sym("_fixed");
  foreign->DeclFile = "other.vrsc";
  foreign->Address = 0x20;  // placed, and from another unit: no record
  TSymbol* routine = Routine("Work", 7);
  // Kept aside now because GenerateRoutine overwrites WorkValue1, and the patched record is looked
  // up by this index below.
  const int32_t rangeRecord = routine->WorkValue1;
  *routine->FuncPart->UsedSymbols = {local, foreign, constant};

  std::string file = "unit.vrsc";
  int32_t line = 10;
  // Called as instructions are made, so each takes the value that line has at that moment: 10 for
  // the begin, 11 for the return.
  FMir.OnSourcePos = [&](std::string& f, int32_t& l) { f = file, l = line; };
  FMir.EmitRoutineBegin(routine);
  line = 11;
  FMir.EmitReturn(nullptr);
  FMir.EmitRoutineEnd(routine);
  FGen->GenerateRoutine(FMir.Items);

  EXPECT_TRUE(FErrors.empty()) << FErrors.front();
  // The used symbols give two reference records, not three, because the placed foreign one is left
  // out. The return adds only its position: the routine ends right after it, so no jump is needed
  // and the single instruction is the final RETURN.
  EXPECT_EQ(Kinds(), (std::vector<K>{K::_crRoutineBegin, K::_crLabel, K::_crRefVariable, K::_crRefOther,
                                     K::_crBodyStart, K::_crSourcePos, K::_crSourcePos, K::_crLabel,
                                     K::_crInstruction, K::_crRoutineEnd}));
  EXPECT_EQ(Code(0).Value1, 7);
  EXPECT_EQ(Code(0).OperandKinds, 1);
  EXPECT_EQ(Code(0).Line, 10);
  EXPECT_EQ(FLabels[Code(1).Value1], "_Work");
  EXPECT_EQ(Code(2).Value1, 3);
  EXPECT_EQ(Code(3).Value1, 4);
  EXPECT_EQ(Code(5).Value2, 10);  // the begin instruction's own position comes after its records
  EXPECT_EQ(Code(6).Value2, 11);
  EXPECT_EQ(FLabels[Code(7).Value1], "L_end_Work");
  EXPECT_EQ(Code(8).Opcode, static_cast<uint8_t>(TP16Op::RETURN));
  EXPECT_EQ(Code(9).Value1, 7);

  EXPECT_EQ(FGen->FCode->Symbols[rangeRecord]->Value, 0);
  // The range includes both ends: records 0 to 9 are the ten listed above, from the routine begin
  // to the routine end.
  EXPECT_EQ(FGen->FCode->Symbols[rangeRecord]->Link, 9);
  EXPECT_EQ(routine->WorkValue1, 0);
  EXPECT_EQ(routine->WorkValue2, 9);
  EXPECT_EQ(FLabels.Prefix, "_Work");
}

// The label after the first return stands between it and the end, so that return becomes a GOTO.
// The second one is followed by the end and writes nothing; the RETURN comes from the routine end
// itself.
TEST_F(CodeGenTest, ReturnsJumpToTheEndLabelUnlessTheRoutineEndsRightAfter) {
  Use(TPicFamily::PIC18);
  TSymbol* routine = Routine("f", 0);
  FMir.EmitRoutineBegin(routine);
  FMir.EmitReturn(nullptr);
  FMir.EmitLabel(FGen->NewLabel());
  FMir.EmitReturn(nullptr);
  FMir.EmitRoutineEnd(routine);
  FGen->GenerateRoutine(FMir.Items);

  std::vector<uint8_t> instructions;
  for (const auto& c : FGen->FCode->Codes)
    if (c->RecordKind == K::_crInstruction) instructions.push_back(c->Opcode);
  EXPECT_EQ(instructions, (std::vector<uint8_t>{Opc(TP18Op::GOTO), Opc(TP18Op::RETURN)}));
  // Record 3 follows the routine begin, its label and the body start. No position records come
  // between, since no source position was set.
  const TCodeStruct& jump = Code(3);
  EXPECT_EQ(jump.Kind1(), TOperandKind::_okLabel);
  EXPECT_EQ(FLabels[jump.Value1], "L_end_f");
  EXPECT_TRUE(FErrors.empty());
}

TEST_F(CodeGenTest, MainEndsInAnEndlessLoop) {
  Use(TPicFamily::PIC16_Enh);
  TSymbol* main = Routine("Main", 0);
  FMir.EmitRoutineBegin(main);
  FMir.EmitRoutineEnd(main);
  FGen->GenerateRoutine(FMir.Items);
  // The last record is the routine end, so the closing instruction is the one before it. A
  // relative operand of 0 means a jump to itself.
  const TCodeStruct& last = Code(FGen->FCode->Codes.size() - 2);
  EXPECT_EQ(last.Opcode, Opc(TP16EnhOp::GOTO));
  EXPECT_EQ(last.Kind1(), TOperandKind::_okRelative);
  EXPECT_EQ(last.Value1, 0);
}

TEST_F(CodeGenTest, SourcePositionRecords) {
  Use(TPicFamily::PIC16);
  TSymbol* routine = Routine("f", 0);
  struct TStep {
    int32_t File, Line;
  };
  // A position is written only when the file or the line changes and the line is not 0. The
  // repeated {0, 5} and the {0, 0} therefore leave nothing, while {1, 5} counts because its file
  // is new.
  const TStep steps[] = {{0, 5}, {0, 5}, {0, 0}, {1, 5}, {1, 6}};
  FMir.EmitRoutineBegin(routine);
  for (const TStep& s : steps) {
    TinstMIR* label = FMir.EmitLabel(FGen->NewLabel());
    label->FileIndex = s.File;
    label->Line = s.Line;
  }
  FMir.EmitRoutineEnd(routine);
  FGen->GenerateRoutine(FMir.Items);
  std::vector<std::pair<int32_t, int32_t>> positions;
  for (const auto& c : FGen->FCode->Codes)
    if (c->RecordKind == K::_crSourcePos) positions.emplace_back(c->Value1, c->Value2);
  EXPECT_EQ(positions, (std::vector<std::pair<int32_t, int32_t>>{{0, 5}, {1, 5}, {1, 6}}));
}

TEST_F(CodeGenTest, KindsWithoutCodeWriteNothing) {
  Use(TPicFamily::PIC16);
  // The list has no routine begin or end, so a record found afterwards could only come from one of
  // these kinds.
  TMirList list;
  for (TMirInstKind kind :
       {TMirInstKind::_mkNone, TMirInstKind::_mkBoundary, TMirInstKind::_mkLogicalEnd, TMirInstKind::_mkPop,
        TMirInstKind::_mkBlockEnd, TMirInstKind::_mkInitDone, TMirInstKind::_mkTrailer}) {
    list.push_back(std::make_unique<TinstMIR>());
    list.back()->Kind = kind;
  }
  FGen->GenerateRoutine(list);
  EXPECT_TRUE(FGen->FCode->Codes.empty());
  EXPECT_TRUE(FErrors.empty());
}

// The message is built from the instruction: Midx gives the type index 1 and Line the 12 at the
// end. Exactly one error is expected, which also shows that the push is accepted without output.
TEST_F(CodeGenTest, OperationWithoutHandlerIsAnInternalError) {
  Use(TPicFamily::PIC18);
  TSymbol* routine = Routine("f", 0);
  TSymbol* x = Sym("_x");
  FMir.EmitRoutineBegin(routine);
  TinstMIR* neg = FMir.NewUnary(x, x);
  neg->Op = TMirOperator::_moNeg;  // the one operator the table leaves empty
  neg->Line = 12;
  neg->Midx = 1;
  TinstMIR* push = FMir.NewUnary(x, x);
  push->Op = TMirOperator::_moPush;  // push has a handler that writes nothing
  FMir.EmitRoutineEnd(routine);
  FGen->GenerateRoutine(FMir.Items);
  ASSERT_EQ(FErrors.size(), 1u);
  EXPECT_EQ(FErrors[0], "no code generation for MIR kind 2, operator 24, type index 1 @12");
}

TEST_F(CodeGenTest, UnsetErrorHandlerStillFailsLoudly) {
  Use(TPicFamily::PIC16);
  // Use has installed a handler, so it must be removed again. Without one the generator throws,
  // and a missing operation cannot pass unnoticed.
  FGen->FOnInternalError = nullptr;
  TSymbol* x = Sym("_x");
  FMir.NewUnary(x, x)->Op = TMirOperator::_moNeg;  // no handler
  EXPECT_THROW(FGen->GenerateRoutine(FMir.Items), std::logic_error);
}

// The forms of the first two operands share one byte, the first in the low half: 1 and 10 give
// 0xA1. The third operand does not fit there and becomes an access bit record of its own. The
// operands are released once they have been written, so AsmOpnds is null afterwards.
TEST_F(CodeGenTest, InlineAssemblyBecomesARecordOfItsKind) {
  Use(TPicFamily::PIC18);
  TSymbol* reg = Sym("_PORTB");
  reg->LibIndex = 9;
  TAsmOpnd file{.Symbol = reg, .Offset = 1, .Form = 1, .Flags = 1};
  TAsmOpnd dest{.Value = 1, .Form = 10, .Flags = 1};
  TinstMIR* instr =
      FMir.EmitAsmEx(Opc(TP18Op::ADDWF), file, dest, TAsmOpnd{.Value = 0, .Form = 10, .Flags = 1}, 1);
  FGen->GenerateRoutine(FMir.Items);
  ASSERT_EQ(FGen->FCode->Codes.size(), 2u);
  EXPECT_EQ(Code(0).RecordKind, K::_crAsmInstruction);
  EXPECT_EQ(Code(0).Opcode, Opc(TP18Op::ADDWF));
  EXPECT_EQ(Code(0).OperandKinds, 0xA1);
  EXPECT_EQ(Code(0).Value1, 9);
  EXPECT_EQ(Code(0).Offset1, 1);
  EXPECT_EQ(Code(0).Value2, 1);
  EXPECT_EQ(Code(1).RecordKind, K::_crAccessBit);
  EXPECT_EQ(instr->AsmOpnds, nullptr);
}

// The references are written even though the routine list is empty. Of the four symbols, own and
// unplaced get a record; a foreign symbol that already has an address needs none.
TEST_F(CodeGenTest, UnitReferencesComeFirst) {
  Use(TPicFamily::PIC18);
  TSymbol* own = Sym("_own");
  own->Address = 0x100;
  own->LibIndex = 1;
  TSymbol* unplaced = Sym("_unplaced");
  unplaced->DeclFile = "other.vrsc";
  unplaced->LibIndex = 2;
  TSymbol* placed = Sym("_placed");
  placed->DeclFile = "other.vrsc";
  placed->Address = 0x30;
  TSymbol* foreignRoutine = Sym("_isr", TSymbolKind::_skFunction);
  foreignRoutine->Address = 8;  // own unit, but a routine at a fixed address on PIC18
  std::vector<TSymbol*> refs{own, unplaced, placed, foreignRoutine};
  FGen->FUnitRefs = &refs;
  TMirList empty;
  FGen->GenerateRoutine(empty);
  EXPECT_EQ(Kinds(), (std::vector<K>{K::_crRefVariable, K::_crRefVariable}));
  EXPECT_EQ(Code(1).Value1, 2);
}

// The number in a new label is the count of labels before it. Five requests leave five entries,
// the repeated name included, so the last one is L__main4.
TEST_F(CodeGenTest, LabelsFollowTheListPrefix) {
  Use(TPicFamily::PIC16);
  FLabels.Prefix = "_main";
  EXPECT_EQ(FLabels[FGen->NewLabel()], "L__main0");
  EXPECT_EQ(FLabels[FGen->LabelByName("again")], "L__main_again");
  EXPECT_EQ(FLabels[FGen->LabelByName("again")], "L__main_again");
  EXPECT_EQ(FLabels[FGen->CurrentLabel()], "L_end__main");
  EXPECT_EQ(FLabels[FGen->NewLabel()], "L__main4");
  EXPECT_EQ(FLabels.Count(), 5);
  int32_t at = FGen->PlaceLabel(3);
  EXPECT_EQ(Code(static_cast<size_t>(at)).RecordKind, K::_crLabel);
  EXPECT_EQ(Code(static_cast<size_t>(at)).Value1, 3);
}

TEST_F(CodeGenTest, FactoryPicksTheFamily) {
  const std::pair<TPicFamily, const char*> cases[] = {
      {TPicFamily::PIC16, "INDF"}, {TPicFamily::PIC16_Enh, "INDF"}, {TPicFamily::PIC18, "POSTINC0"}};
  for (const auto& [family, reg] : cases) {
    auto gen = CreateCodeGen(family);
    EXPECT_EQ(gen->FIndirectRegName, reg);
    EXPECT_EQ(gen->FCode->Version, 6);
  }
}

TEST_F(CodeGenTest, ResetUnitEmptiesTheLibraryModel) {
  for (TPicFamily family : {TPicFamily::PIC16, TPicFamily::PIC18}) {
    SCOPED_TRACE(static_cast<int>(family));
    Use(family);
    // The MIR and the labels outlive the generator that Use replaces, and the PIC16 pass leaves
    // its labels behind. Both are cleared so that the PIC18 pass starts empty.
    FMir.Reset();
    FLabels.Clear();
    TSymbol* routine = Routine("f", 0);
    FMir.EmitRoutineBegin(routine);
    FMir.EmitRoutineEnd(routine);
    FGen->GenerateRoutine(FMir.Items);
    // Makes sure there is something to remove; otherwise the checks after the reset would pass
    // without proving anything.
    ASSERT_FALSE(FGen->FCode->Codes.empty());
    FGen->ResetUnit();
    EXPECT_TRUE(FGen->FCode->Codes.empty());
    EXPECT_TRUE(FGen->FCode->Symbols.empty());
    // Only the PIC18 generator empties the shared label list.
    EXPECT_EQ(FLabels.Count() == 0, family == TPicFamily::PIC18);
  }
}

}  // namespace
}  // namespace vel
