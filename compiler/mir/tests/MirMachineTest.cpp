/*
 * Calls the emit methods of the intermediate-code machine on hand-made symbols and checks what
 * they append to its item list, as instruction fields or as listing text. Instructions refer to
 * symbols by bare pointer, and the fixture owns the symbols. One emit call may append several
 * instructions, so the tests check the count before they index. A second fixture adds a small
 * source file on disk, from which the dump tests interleave source lines with instructions; there
 * the position callback must be set before emitting, as positions are stamped at that moment.
 */
#include "compiler/mir/MirMachine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "platform/Text.h"

namespace vel {
namespace {

// FSymbols is declared before FMir and so destroyed after it, which keeps the symbols alive as
// long as the instructions that point to them.
class MirMachineTest : public ::testing::Test {
 protected:
  // Size 1 gives a byte and any other size a word. The vector holds owning pointers, so the
  // returned address stays valid when the vector grows.
  TSymbol* Var(const std::string& asmName, int32_t size = 1) {
    auto s = std::make_unique<TSymbol>();
    s->Name = s->AsmName = asmName;
    s->SetKind(TSymbolKind::_skVariable);
    s->SetTypeKind(size == 1 ? TSymbolTypeKind::_tkByte : TSymbolTypeKind::_tkWord);
    s->Size = size;
    FSymbols.push_back(std::move(s));
    return FSymbols.back().get();
  }
  // A "var" parameter whose object is a byte.
  TSymbol* VarParam(const std::string& asmName) {
    // Size 2 belongs to the parameter itself, while the linked type has size 1. A store through
    // the parameter is therefore listed with <1>.
    TSymbol* param = Var(asmName, 2);
    param->ByReference = true;
    param->TypeLink = Var("", 1);
    param->TypeLink->AsmName.clear();
    return param;
  }
  std::vector<std::string> Listing() const {
    std::vector<std::string> lines;
    for (const auto& i : FMir.Items) lines.push_back(InstToMIRText(*i));
    return lines;
  }

  std::vector<std::unique_ptr<TSymbol>> FSymbols;
  TMIRmachinePIC16 FMir;
};

TEST_F(MirMachineTest, BinaryAndUnaryEmittersStoreTheirOperator) {
  using Emit2 = TinstMIR* (TMIRmachine::*)(TSymbol*, TSymbol*, TSymbol*);
  using Emit1 = TinstMIR* (TMIRmachine::*)(TSymbol*, TSymbol*);
  // The emitters are held as pointers to members of the base machine and called on the PIC16 one,
  // so a single loop checks operators that share a signature.
  struct TCase2 {
    Emit2 Emit;
    TMirOperator Op;
  };
  const TCase2 binary[] = {
      {&TMIRmachine::EmitLe, TMirOperator::_moLe},   {&TMIRmachine::EmitGe, TMirOperator::_moGe},
      {&TMIRmachine::EmitNe, TMirOperator::_moNe},   {&TMIRmachine::EmitEq, TMirOperator::_moEq},
      {&TMIRmachine::EmitLt, TMirOperator::_moLt},   {&TMIRmachine::EmitGt, TMirOperator::_moGt},
      {&TMIRmachine::EmitSub, TMirOperator::_moSub}, {&TMIRmachine::EmitAdd, TMirOperator::_moAdd},
      {&TMIRmachine::EmitShl, TMirOperator::_moShl}, {&TMIRmachine::EmitShr, TMirOperator::_moShr},
      {&TMIRmachine::EmitMod, TMirOperator::_moMod}, {&TMIRmachine::EmitDiv, TMirOperator::_moDiv},
      {&TMIRmachine::EmitMul, TMirOperator::_moMul}, {&TMIRmachine::EmitAnd, TMirOperator::_moAnd},
      {&TMIRmachine::EmitOr, TMirOperator::_moOr},   {&TMIRmachine::EmitXor, TMirOperator::_moXor},
  };
  struct TCase1 {
    Emit1 Emit;
    TMirOperator Op;
  };
  const TCase1 unary[] = {
      {&TMIRmachine::EmitCopy, TMirOperator::_moCopy},
      {&TMIRmachine::EmitTypeCast, TMirOperator::_moCast},
      {&TMIRmachine::EmitCheck, TMirOperator::_moCheck},
      {&TMIRmachine::EmitAddressOf, TMirOperator::_moAddr},
      {&TMIRmachine::EmitBitNot, TMirOperator::_moBitNot},
      {&TMIRmachine::EmitNot, TMirOperator::_moNot},
      {&TMIRmachine::EmitSetBit, TMirOperator::_moSetBit},
      {&TMIRmachine::EmitOp28, TMirOperator::_moOp28},
  };
  TSymbol *d = Var("_d"), *a = Var("_a"), *b = Var("_b");
  for (const TCase2& c : binary) {
    SCOPED_TRACE(static_cast<int>(c.Op));
    TinstMIR* i = (FMir.*c.Emit)(d, a, b);
    EXPECT_EQ(i->Kind, TMirInstKind::_mkOperation);
    EXPECT_EQ(i->Op, c.Op);
    EXPECT_EQ(i->Src2, b);
  }
  for (const TCase1& c : unary) {
    SCOPED_TRACE(static_cast<int>(c.Op));
    TinstMIR* i = (FMir.*c.Emit)(d, a);
    EXPECT_EQ(i->Op, c.Op);
    EXPECT_EQ(i->Src1, a);
    EXPECT_EQ(i->Src2, nullptr);
  }
  // 16 binary and 8 unary emitters, one instruction apiece: with no operand passed by reference,
  // nothing extra is emitted.
  EXPECT_EQ(FMir.Count(), 24);
}

TEST_F(MirMachineTest, CallWithVoidDestinationHasNoDestination) {
  TSymbol* result = Var("_r");
  // A void result leaves the call without a destination, so its text starts at CALL. The indirect
  // call below has a byte result and keeps its destination.
  result->SetTypeKind(TSymbolTypeKind::_tkVoid);
  TSymbol* f = Var("_f");
  TinstMIR* call = FMir.EmitCall(result, f, "f");
  EXPECT_EQ(call->Dest, nullptr);
  EXPECT_EQ(InstToMIRText(*call), "\tCALL _f   (midx: 0)");
  TinstMIR* indirect = FMir.EmitCallIndirect(Var("_x"), f, "f", 42);
  EXPECT_EQ(indirect->Value, 42);
  EXPECT_NE(indirect->Dest, nullptr);
}

TEST_F(MirMachineTest, MultiInstructionEmitters) {
  // One call appends two instructions, the boundary coming before the initialization.
  FMir.EmitInitialize(Var("_v"));
  ASSERT_EQ(FMir.Count(), 2);
  EXPECT_EQ(FMir[0].Kind, TMirInstKind::_mkBoundary);
  EXPECT_EQ(FMir[1].Kind, TMirInstKind::_mkInitialize);

  TAsmOpnd given{.Value = 3, .Form = 4, .Flags = 1};
  // The third operand does not fit in the first instruction and goes to a second one with Midx 5.
  // There it is the First operand (Value 3); Second keeps Form 0, not the 4 of the given operand.
  FMir.EmitAsmEx(16, given, given, given, 1);
  ASSERT_EQ(FMir.Count(), 4);
  EXPECT_EQ(FMir[2].Midx, 1);
  EXPECT_EQ(FMir[2].Value, 16);
  EXPECT_EQ(FMir[3].Kind, TMirInstKind::_mkAsm);
  EXPECT_EQ(FMir[3].Midx, 5);
  EXPECT_EQ(FMir[3].AsmOpnds->First.Value, 3);
  EXPECT_EQ(FMir[3].AsmOpnds->Second.Form, 0);

  struct TCase {
    const char* Name;
    std::array<bool, 5> Given;
    int Count;
  };
  // Count follows from pairing: operands one and two share the first instruction, three and four
  // the second, and five takes another. A pair with nothing given is skipped, so the fifth without
  // the third needs 1 + 1 = 2 instructions, while all five need 3.
  const TCase cases[] = {
      {"two operands", {true, true, false, false, false}, 1},
      {"third operand", {true, true, true, false, false}, 2},
      {"fourth alone", {true, false, false, true, false}, 2},
      {"fifth operand", {true, true, true, true, true}, 3},
      {"fifth without third", {true, true, false, false, true}, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::array<TAsmOpnd, 5> ops{};
    // The lowest bit of Flags tells that an operand is given. The other bit is set in both values,
    // so a test for nonzero flags would count absent operands as well.
    for (size_t k = 0; k < 5; ++k) ops[k].Flags = c.Given[k] ? 0x101 : 0x100;
    int before = FMir.Count();
    FMir.EmitAsmList(7, ops, 0);
    EXPECT_EQ(FMir.Count() - before, c.Count);
    // Starts one past the first new instruction, as Midx 5 marks just the continuations.
    for (int k = before + 1; k < FMir.Count(); ++k) EXPECT_EQ(FMir[k].Midx, 5);
  }
}

TEST_F(MirMachineTest, JumpsAndLabels) {
  TSymbol* c = Var("_c");
  FMir.EmitJumpIfFalse(c, 3);
  FMir.EmitJumpIfTrue(c, 4);
  // With no second operand and the operator _moNot, a compare jump lists exactly as
  // EmitJumpIfFalse does, apart from the target.
  FMir.EmitCompareJump(c, nullptr, TMirOperator::_moNot, 5);
  FMir.EmitLabel(5);
  FMir.EmitGoto(6);
  FMir.EmitReturn(c);
  FMir.EmitLogicalEnd();
  EXPECT_EQ(Listing(), (std::vector<std::string>{
                           "\tif (!_c) then goto 3   (midx: 0)",
                           "\tif (_c) then goto 4   (midx: 0)",
                           "\tif (!_c) then goto 5   (midx: 0)",
                           "5:   (midx: 0)",
                           "\tgoto\t6   (midx: 0)",
                           "\treturn   (midx: 0)",
                           "tmi: LogicalEnd   (midx: 0)",
                       }));
  // The logical end carries the copy operator, which its listing text does not show, so the field
  // is checked directly.
  EXPECT_EQ(FMir[6].Op, TMirOperator::_moCopy);
}

TEST_F(MirMachineTest, AssignmentToVarParameterStoresThroughIt) {
  TSymbol* p = VarParam("f_p");
  // The destination is replaced by a symbol for the object behind the parameter: [f_p] with the
  // object's size 1, not the parameter's 2. A store needs no temporary, hence one instruction.
  FMir.EmitCopy(p, Var("_a"));
  ASSERT_EQ(FMir.Count(), 1);
  EXPECT_EQ(Listing()[0], "\t[f_p] <1> <- _a   (midx: 0)");
  EXPECT_EQ(FMir[0].Dest->ScopeClass, TScopeClass::_scpGlobal);
  EXPECT_FALSE(FMir[0].Dest->ByReference);
}

TEST_F(MirMachineTest, ReadingVarParameterDereferencesIntoTemporaryFirst) {
  TSymbol* p = VarParam("f_p");
  TSymbol* a = Var("_a");
  // Becomes TMI1 := *f_p, then _a := TMI1 + _a. The symbol for the pointed-to object takes its
  // number first (TMI0), so the loaded value is TMI1.
  FMir.EmitAdd(a, p, a);
  ASSERT_EQ(FMir.Count(), 2);
  EXPECT_EQ(FMir[0].Op, TMirOperator::_moDeref);
  EXPECT_EQ(FMir[0].Src1, p);
  EXPECT_EQ(FMir[0].Dest->Name, "TMI1");
  EXPECT_EQ(FMir[0].PtrSym->Name, "TMI0");
  EXPECT_EQ(FMir[0].PtrSym->PointerBase, p);
  EXPECT_EQ(FMir[1].Src1, FMir[0].Dest);
  EXPECT_EQ(FMir[1].Dest, a);
  // The flag must be clear once the emit returns, or later emits would leave their by-reference
  // operands unsplit.
  EXPECT_FALSE(FMir.NoSplit);
}

TEST_F(MirMachineTest, NoSplitLeavesByReferenceOperands) {
  TSymbol* p = VarParam("f_p");
  // With the flag set, the same kind of operand that is rewritten in the two tests above stays as
  // passed, on both sides, and no temporary number is used up.
  FMir.NoSplit = true;
  FMir.EmitCopy(p, p);
  ASSERT_EQ(FMir.Count(), 1);
  EXPECT_EQ(FMir[0].Dest, p);
  EXPECT_EQ(FMir[0].Src1, p);
  EXPECT_EQ(FMir.TempCount, 0);
}

TEST_F(MirMachineTest, DereferenceMovesPointerBaseToTheRewrittenTemporary) {
  TSymbol* p = VarParam("f_p");
  TSymbol* object = Var("");
  object->PointerBase = p;
  // The pointer is itself a by-reference parameter, so an instruction goes ahead of the
  // dereference. The object's PointerBase must then follow to the pointer operand really used;
  // left at p, it would disagree with Src1.
  FMir.EmitDereference(Var("_d"), object);
  ASSERT_EQ(FMir.Count(), 2);
  EXPECT_EQ(FMir[1].PtrSym, object);
  EXPECT_EQ(object->PointerBase, FMir[1].Src1);
  EXPECT_NE(object->PointerBase, p);
}

TEST_F(MirMachineTest, StampsSourcePositionFromTheCallback) {
  std::string file = "main.vrsc";
  int32_t line = 7;
  // The callback reads the two locals by reference, so assigning to them moves the position for
  // the next emit.
  FMir.OnSourcePos = [&](std::string& f, int32_t& l) { f = file, l = line; };
  FMir.EmitGoto(1);
  file = "lib.vrsc", line = 3;
  FMir.EmitGoto(2);
  // File names are matched without regard to case: MAIN.VRSC reuses index 0 and the list stays at
  // two files.
  file = "MAIN.VRSC", line = 9;
  FMir.EmitGoto(3);
  EXPECT_EQ(FMir.SourceFiles.Count(), 2);
  EXPECT_EQ(FMir[0].FileIndex, 0);
  EXPECT_EQ(FMir[1].FileIndex, 1);
  EXPECT_EQ(FMir[2].FileIndex, 0);
  EXPECT_EQ(FMir[2].Line, 9);
}

TEST_F(MirMachineTest, ResetRestartsLabelsAndTemporaries) {
  // A label and a temporary are taken before the reset, so the numbers below prove a restart:
  // labels begin at 1, temporaries at 0.
  FMir.NewLabel();
  FMir.NewTemp();
  FMir.EmitGoto(1);
  FMir.SourceFiles.Add("x");
  FMir.Reset();
  EXPECT_EQ(FMir.Count(), 0);
  EXPECT_EQ(FMir.SourceFiles.Count(), 0);
  EXPECT_EQ(FMir.NewLabel(), 1);
  TSymbol* t = FMir.NewTemp();
  EXPECT_EQ(t->Name, "TMI0");
  EXPECT_EQ(t->AsmName, "TMI0");
  EXPECT_EQ(t->ScopeClass, TScopeClass::_scpTemporary);
}

TEST_F(MirMachineTest, PointerSizesByFamily) {
  TSymbol* routineType = Var("");
  routineType->FuncPart = std::make_unique<TFuncContent>();
  TSymbol* codeData = Var("");
  codeData->MemorySpace = TMemorySpace::_msCode;
  TSymbol* ramData = Var("");
  ramData->MemorySpace = TMemorySpace::_msData;
  // Size 2 is set on the pointer symbol for all three targets, yet the expected answers range from
  // 1 to 4: they depend on the target and the machine, not on this field.
  auto pointerTo = [&](TSymbol* target) {
    TSymbol* p = Var("", 2);
    p->SetTypeKind(TSymbolTypeKind::_tkPointer);
    p->IsPointer = true;
    p->TypeLink = target;
    return p;
  };
  TSymbol* toRoutine = pointerTo(routineType);
  TSymbol* toCode = pointerTo(codeData);
  TSymbol* toData = pointerTo(ramData);

  TMIRmachinePIC18 p18;
  TMIRmachinePIC16_Enh enh;
  struct TCase {
    const TMIRmachine* Machine;
    std::array<int, 3> Sizes;
  };
  // Sizes are in the order routine, program memory, data memory. The enhanced PIC16 needs 2 bytes
  // for data, where the plain one needs 1.
  const TCase cases[] = {{&FMir, {3, 2, 1}}, {&p18, {4, 3, 2}}, {&enh, {4, 2, 2}}};
  for (const TCase& c : cases) {
    EXPECT_EQ(c.Machine->PointerSizeOf(toRoutine), c.Sizes[0]);
    EXPECT_EQ(c.Machine->PointerSizeOf(toCode), c.Sizes[1]);
    EXPECT_EQ(c.Machine->PointerSizeOf(toData), c.Sizes[2]);
  }
}

class MirDumpTest : public MirMachineTest {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from sharing, or removing, one
    // another's directory.
    FDir = std::filesystem::temp_directory_path() / ("mirdump" + std::to_string(::getpid()));
    std::filesystem::create_directories(FDir);
    WriteFileBytes((FDir / "unit.vrsc").string(), "program p;\r\n  x := 1;  \r\nend.\r\n");
    FProject.SearchPaths.Add(FDir.string() + "/");
    FMir.ProjectInfo = &FProject;
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }

  std::filesystem::path FDir;
  TProjectInfo FProject;
};

TEST_F(MirDumpTest, ListsRoutineWithSourceLines) {
  std::string file = "unit.vrsc";
  int32_t line = 1;
  FMir.OnSourcePos = [&](std::string& f, int32_t& l) { f = file, l = line; };
  TSymbol* routine = Var("_main");
  TSymbol* x = Var("_x");
  // The position is taken at each emit, so line is changed between calls to place the instructions
  // that follow.
  FMir.EmitRoutineBegin(routine);
  line = 2;
  FMir.EmitCopy(x, x);
  FMir.EmitCopy(x, x);
  line = 9;  // beyond the file: the rest of the block is left out
  FMir.EmitLabel(1);
  FMir.EmitCopy(x, x);
  line = 3;
  FMir.EmitLabel(2);
  FMir.EmitRoutineEnd(routine);
  FMir.Optimizer.reset();  // listed as emitted

  const std::string dumpFile = (FDir / "out.mir").string();
  ASSERT_TRUE(FMir.SaveDump(dumpFile));
  std::string text;
  ASSERT_TRUE(ReadFileBytes(dumpFile, text));
  EXPECT_EQ(text,
            "_main:\r\n  begin   (midx: 0)\r\n"
            "//unit.vrsc,1 :: \t\tprogram p;\r\n"
            "_main:\r\n  begin   (midx: 0)\r\n"
            "//unit.vrsc,2 :: \t\tx := 1;\r\n"
            "\t_x <1> <- _x   (midx: 0)\r\n"
            "\t_x <1> <- _x   (midx: 0)\r\n"
            "//unit.vrsc,9 :: \t\tunresolved line\r\n"
            "//unit.vrsc,3 :: \t\tend.\r\n"
            "2:   (midx: 0)\r\n"
            "  end\r\n   (midx: 0)\r\n");
  // Saving empties the collected lines, so a later dump would not repeat them.
  EXPECT_EQ(FMir.DumpLines.Count(), 0);
}

TEST_F(MirDumpTest, MissingSourceListsEmptyLines) {
  FMir.OnSourcePos = [](std::string& f, int32_t& l) { f = "gone.vrsc", l = 4; };
  TSymbol* routine = Var("_r");
  FMir.EmitRoutineBegin(routine);
  FMir.EmitGoto(1);
  FMir.EmitRoutineEnd(routine);
  // Optimize fills the routine list that DumpRoutine takes its argument from.
  FMir.Optimize();
  ASSERT_EQ(FMir.Optimizer->Routines.size(), 1u);
  FMir.DumpRoutine(*FMir.Optimizer->Routines[0]);
  // The five are the opening, the source heading, the opening again, the goto and the end. With
  // the whole file missing, the heading has empty text but the goto is still listed, unlike a line
  // number past the end of a file that exists.
  ASSERT_EQ(FMir.DumpLines.Count(), 5);
  EXPECT_EQ(FMir.DumpLines[1], "//gone.vrsc,4 :: \t\t");
  EXPECT_EQ(FMir.DumpLines[3], "\tgoto\t1   (midx: 0)");
}

}  // namespace
}  // namespace vel
