// RAM allocation: overlay of frames by call depth, threads, reentrancy, heap, fixed addresses,
// bits and initial values.
#include <gtest/gtest.h>

#include <map>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/linker/tests/LinkFixture.h"

namespace vel {
namespace {

using ::testing::ElementsAre;
using testing::Instr;
using testing::TUnitBuilder;

class RamAllocation : public testing::TLinkFixture {
 protected:
  void SetUp() override { UseDevice("P16F877A"); }

  // The addresses a symbol's bytes occupy.
  static std::pair<int32_t, int32_t> Span(const TSymbol* s) { return {s->Address, s->Address + s->Size - 1}; }
  static bool Overlap(const TSymbol* a, const TSymbol* b) {
    return a->Address <= Span(b).second && b->Address <= Span(a).second;
  }
};

// Routines of one depth share their frames; a callee's frame lies above its caller's.
TEST_F(RamAllocation, FramesOfEqualDepthOverlayAndCalleesLieAbove) {
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  TSymbol* a = unit.Routine("A");
  TSymbol* b = unit.Routine("B");
  TSymbol* c = unit.Routine("C");
  unit.Call(main, a);
  unit.Call(main, b);
  unit.Call(a, c);
  unit.Local(main, "m", 3);
  unit.Local(a, "x", 4);
  unit.Param(a, "p", 1);
  unit.Local(b, "y", 4);
  unit.Local(c, "z", 2);
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  std::map<std::string, const TSymbol*> frame;
  for (const TSymbol* routine : FLinker.Threads()[0]) {
    for (const TSymbol* s : *routine->FuncPart->Locals) frame[s->Name] = s;
    for (const TSymbol* s : *routine->FuncPart->Params) frame[s->Name] = s;
  }
  for (const char* name : {"m", "x", "p", "y", "z"}) ASSERT_GE(frame[name]->Address, 0x20) << name;
  EXPECT_FALSE(Overlap(frame["x"], frame["p"]));
  EXPECT_TRUE(Overlap(frame["x"], frame["y"]) || Overlap(frame["p"], frame["y"]));
  const int32_t depthOneEnd =
      std::max({Span(frame["x"]).second, Span(frame["p"]).second, Span(frame["y"]).second});
  EXPECT_GT(frame["z"]->Address, depthOneEnd);
  for (const char* name : {"x", "p", "y", "z"}) EXPECT_FALSE(Overlap(frame["m"], frame[name])) << name;
}

TEST_F(RamAllocation, InterruptFramesNeverShareRamWithMain) {
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  TSymbol* isr = unit.Interrupt("interrupt", 4, 0);
  unit.Local(main, "m", 4);
  unit.Local(isr, "i", 4);
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  const TSymbol* m = (*FLinker.Threads()[0][0]->FuncPart->Locals)[0];
  const TSymbol* i = (*FLinker.Threads()[1][0]->FuncPart->Locals)[0];
  EXPECT_FALSE(Overlap(m, i));
}

TEST_F(RamAllocation, InterruptRoutinesOfOneLevelShareTheirRam) {
  UseDevice("P18F4520");
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  TSymbol* low1 = unit.Interrupt("low1", 8, 0);
  TSymbol* low2 = unit.Interrupt("low2", 0x18, 0);
  unit.LowPrioritySaves();
  unit.Local(main, "m", 2);
  unit.Local(low1, "a", 4);
  unit.Local(low2, "b", 2);
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  ASSERT_EQ(FLinker.Threads().size(), 3u);
  const TSymbol* m = (*FLinker.Threads()[0][0]->FuncPart->Locals)[0];
  const TSymbol* a = (*FLinker.Threads()[1][0]->FuncPart->Locals)[0];
  const TSymbol* b = (*FLinker.Threads()[2][0]->FuncPart->Locals)[0];
  EXPECT_TRUE(Overlap(a, b));
  EXPECT_FALSE(Overlap(m, a));
  EXPECT_FALSE(Overlap(m, b));
}

TEST_F(RamAllocation, RoutineOfTwoPrioritiesMustKeepNoRamOfItsOwn) {
  struct TCase {
    const char* Name;
    bool Param;
    bool Local;
    bool CheckOff;
    bool Error;
  };
  constexpr TCase cases[] = {{"bare", false, false, false, false},
                             {"param", true, false, false, true},
                             {"local", false, true, false, true},
                             {"check off", true, true, true, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FUnits.clear();
    TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* shared = unit.Routine("Shared");
    if (c.Param) unit.Param(shared, "v", 1);
    if (c.Local) unit.Local(shared, "t", 1);
    unit.Call(unit.Routine("main"), shared);
    unit.Call(unit.Interrupt("interrupt", 4, 0), shared);
    if (c.CheckOff) unit.GeneralInfo(11, 0);
    Link();
    if (c.Error)
      EXPECT_THAT(Errors(),
                  ElementsAre("65 Reentrancy is not allowed: function 'Shared' called from two threads"));
    else
      EXPECT_TRUE(Errors().empty()) << Errors().front();
  }
}

TEST_F(RamAllocation, WithoutHeapTheHeapConstantsAreDefinedEmpty) {
  Unit("main.vrsc").Routine("main");
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  ASSERT_NE(Global("_HEAP_SIZE"), nullptr);
  ASSERT_NE(Global("_HEAP_START"), nullptr);
  EXPECT_EQ(Global("_HEAP_SIZE")->Value, 0);
  EXPECT_EQ(Global("_HEAP_START")->Value, -1);
  EXPECT_EQ(Global("?Heap_Array"), nullptr);
}

TEST_F(RamAllocation, HeapSizeOfTheCodeWinsOverTheProject) {
  UseDevice("P18F4520");
  FMcu->HeapSize = 100;
  TUnitBuilder& unit = Unit("main.vrsc");
  unit.Routine("main");
  unit.NumericConstant("HEAP_SIZE", "_HEAP_SIZE", 200);
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  EXPECT_THAT(Messages, ::testing::Contains("4 Different Heap size specified in project setting and code, "
                                            "value from code used HEAP_SIZE = 200"));
  const TSymbol* heap = Variable("?Heap_Array");
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->Size, 200);
  EXPECT_GE(heap->Address, 0);
  EXPECT_EQ(Global("_HEAP_START")->Value, heap->Address);
}

// PIC16 data pointers have eight bits: the heap goes first, into the RAM they reach.
TEST_F(RamAllocation, Pic16HeapLiesInTheFirstBanks) {
  FMcu->HeapSize = 48;
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  for (const char* name : {"g1", "g2", "g3"}) unit.Uses(main, unit.Global(name, 70));
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  const TSymbol* heap = Variable("?Heap_Array");
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->Address, 0x20);
  EXPECT_EQ(Global("_HEAP_START")->Value, 0x20);
  EXPECT_GT(Global("_g1")->Address, 0x20);
}

// Enhanced PIC16 pointers reach a bank's bytes by their banked address, and a block larger than a
// bank's 80 general-purpose bytes only in linear memory: HEAP_START is the address they hold.
TEST_F(RamAllocation, EnhancedHeapLargerThanABankStartsAtItsLinearAddress) {
  struct TCase {
    int32_t Size;
    int64_t Start;  // of a heap at the first free byte, 0x20
  };
  for (const TCase c : {TCase{60, 0x20}, TCase{120, 0x2000}}) {
    SCOPED_TRACE(c.Size);
    FUnits.clear();
    UseDevice("P16F1825");
    FMcu->HeapSize = c.Size;
    Unit("main.vrsc").Routine("main");
    Link();
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    const TSymbol* heap = Variable("?Heap_Array");
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->Address, 0x20);
    EXPECT_EQ(Global("_HEAP_START")->Value, c.Start);
  }
}

// PIC16 data pointers have eight bits and IRP is 0 but where generated code selects it: a
// variable whose address the code takes goes below 0x100 before the globals reached only
// directly, and one that finds no room there is an error. An assembler block may set IRP itself,
// and so may generated code that marks every address of the variable it takes in the routine:
// such a variable goes anywhere, and the IRP writes the code marks stay above 0xFF only.
TEST_F(RamAllocation, Pic16VariablesReachedThroughFsrLieBelow0x100) {
  struct TCase {
    const char* Name;
    int Indirect;                     // how many of the three 80-byte arrays are indexed
    TCodeRecordKind Kind;             // of the instructions that take their addresses
    bool Marked;                      // every address taken is reached with IRP selected
    std::vector<std::string> Errors;  // empty: each indexed array ends below 0x100
  };
  const TCase cases[] = {
      {"one indexed array", 1, TCodeRecordKind::_crInstruction, false, {}},
      {"two indexed arrays", 2, TCodeRecordKind::_crInstruction, false, {}},
      {"three indexed arrays",
       3,
       TCodeRecordKind::_crInstruction,
       false,
       {"4 'c' is reached indirectly and must lie below address 0x100"}},
      {"assembler block", 3, TCodeRecordKind::_crAsmInstruction, false, {}},
      {"three indexed arrays selecting IRP", 3, TCodeRecordKind::_crInstruction, true, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FUnits.clear();
    UseDevice("P16F877A");
    TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* main = unit.Routine("main");
    for (const char* name : {"d1", "d2"}) unit.Uses(main, unit.Global(name, 40));
    std::vector<TSymbol*> arrays;
    for (const char* name : {"a", "b", "c"}) {
      arrays.push_back(unit.Global(name, 80));
      unit.Uses(main, arrays.back());
    }
    TCodeStruct mark{.Opcode = 0, .RecordKind = TCodeRecordKind::_crIndirectBank};
    mark.SetKinds(TOperandKind::_okAddrLow);
    const TCodeStruct setIrp = Instr(Opc(TP16Op::BSF), TOperandKind::_okAbsolute, 3, TOperandKind::_okLiteral, 7);
    for (int i = 0; i < c.Indirect; ++i) {
      TSymbol* array = arrays[static_cast<std::size_t>(i)];
      TCodeStruct load = Instr(Opc(TP16Op::MOVLW), TOperandKind::_okAddrLow, 0);
      load.RecordKind = c.Kind;
      unit.Code(main, load, array);
      if (!c.Marked) continue;
      unit.Code(main, mark, array);
      unit.Code(main, setIrp);
    }
    if (c.Marked) {
      mark.Opcode = 1;
      for (int i = 0; i < c.Indirect; ++i) unit.Code(main, mark, arrays[static_cast<std::size_t>(i)]);
    }
    unit.Code(main, Instr(Opc(TP16Op::GOTO), TOperandKind::_okRelative, 0));
    Link();
    EXPECT_EQ(Errors(), c.Errors);
    if (c.Marked) {
      int kept = 0, above = 0;
      for (const char* name : {"_a", "_b", "_c"}) above += Global(name)->Address >= 0x100 ? 1 : 0;
      for (const TCodeStruct* record : *Global("_main")->FuncPart->Code) {
        EXPECT_NE(record->RecordKind, TCodeRecordKind::_crIndirectBank);
        if (record->RecordKind == TCodeRecordKind::_crInstruction && record->Opcode == Opc(TP16Op::BSF)) ++kept;
      }
      EXPECT_GE(above, 1);
      EXPECT_EQ(kept, above);
      continue;
    }
    if (!c.Errors.empty() || c.Kind != TCodeRecordKind::_crInstruction) continue;
    for (int i = 0; i < c.Indirect; ++i)
      EXPECT_LE(arrays[static_cast<std::size_t>(i)]->Address + 80, 0x100)
          << arrays[static_cast<std::size_t>(i)]->Name;
  }
}

// PIC18 code builds an element's address from the array's high byte and an 8-bit sum, so an array
// of less than 256 bytes never crosses a 256-byte block; a larger one goes where it fits.
TEST_F(RamAllocation, Pic18ArraysOfABankStayInOne) {
  UseDevice("P18F4520");
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  const std::pair<const char*, int32_t> arrays[] = {
      {"pad", 200}, {"items", 100}, {"most", 255}, {"bank", 256}, {"big", 300}};
  for (const auto& [name, size] : arrays) {
    TSymbol* array = unit.Global(name, size);
    array->SetTypeKind(TSymbolTypeKind::_tkArray);
    unit.Uses(main, array);
  }
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  for (const auto& [name, size] : arrays) {
    SCOPED_TRACE(name);
    const TSymbol* array = Global(std::string("_") + name);
    ASSERT_TRUE(array);
    ASSERT_GE(array->Address, 0);
    if (size <= 256) {
      EXPECT_EQ(array->Address / 256, Span(array).second / 256);
    }
  }
}

// PIC18: a low-priority handler saves W, STATUS and BSR before it may select a bank, so their
// save variables lie in the access bank even when other globals fill it first.
TEST_F(RamAllocation, Pic18LowPrioritySavesLieInTheAccessBank) {
  struct TCase {
    const char* Name;
    int32_t BsrSaveAddress;  // -1: allocated; -2: not declared
    std::vector<std::string> Errors;
  };
  const TCase cases[] = {
      {"allocated first", -1, {}},
      {"placed in banked RAM", 0x100, {"4 ___Low_saveBSR must be allocated in access bank"}},
      {"not declared",
       -2,
       {"24 Undeclared identifier '___Low_saveWREG' in expression",
        "24 Undeclared identifier '___Low_saveSTATUS' in expression",
        "24 Undeclared identifier '___Low_saveBSR' in expression"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FUnits.clear();
    UseDevice("P18F4520");
    TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* main = unit.Routine("main");
    TSymbol* low = unit.Interrupt("interrupt_low", 0x18, 0);
    unit.Uses(main, unit.Global("pad", 200));
    if (c.BsrSaveAddress != -2) {
      for (const char* name : {"__Low_saveWREG", "__Low_saveSTATUS"}) unit.Uses(low, unit.Global(name, 1));
      unit.Uses(low, unit.Global("__Low_saveBSR", 1, c.BsrSaveAddress));
    }
    Link();
    EXPECT_EQ(Errors(), c.Errors);
    if (!c.Errors.empty()) continue;
    for (const char* name : {"___Low_saveWREG", "___Low_saveSTATUS", "___Low_saveBSR"}) {
      EXPECT_GE(Global(name)->Address, 0) << name;
      EXPECT_LT(Global(name)->Address, 0x80) << name;
    }
  }
}

TEST_F(RamAllocation, HeapSizeZeroInTheCodeIsAnError) {
  TUnitBuilder& unit = Unit("main.vrsc");
  unit.Routine("main");
  unit.NumericConstant("HEAP_SIZE", "_HEAP_SIZE", 0);
  Link();
  EXPECT_THAT(Errors(), ElementsAre("4 Heap size can not be 0"));
}

TEST_F(RamAllocation, VariablesThatCannotBePlacedAreReported) {
  struct TCase {
    int32_t Size;
    int32_t Address;
    const char* Error;
  };
  constexpr TCase cases[] = {{1, 0x1F0, "63 Bad absolute address 'big'"},  // past the last RAM range
                             {120, -1, "62 Not enough RAM 'big'"}};        // larger than any bank
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Error);
    FUnits.clear();
    TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* main = unit.Routine("main");
    TSymbol* big = unit.Global("big", c.Size, c.Address);
    unit.Uses(main, big);
    Link();
    EXPECT_THAT(Errors(), ElementsAre(c.Error));
  }
}

TEST_F(RamAllocation, BitVariablesShareAByte) {
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  unit.Uses(main, unit.Global("f1", 0));
  unit.Uses(main, unit.Global("f2", 0));
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  const TSymbol* f1 = Global("_f1");
  const TSymbol* f2 = Global("_f2");
  EXPECT_GE(f1->Address, 0x20);
  EXPECT_EQ(f1->Address, f2->Address);
  EXPECT_NE(f1->BitNumber, f2->BitNumber);
}

// A few initialised bytes of the main unit are set by instructions at the start of main's body.
TEST_F(RamAllocation, FewInitialValuesOfTheMainUnitAreSetByInstructions) {
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  unit.Uses(main, unit.Initialised("table", {7, 0, 9}));
  Link();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  EXPECT_TRUE(FLinker.UsesInitByInstructions());
  const int32_t address = Global("_table")->Address;
  ASSERT_GE(address, 0x20);
  std::vector<std::string> code;
  for (const TCodeStruct* r : *FLinker.Threads()[0][0]->FuncPart->Code) {
    if (r->RecordKind == TCodeRecordKind::_crBodyStart) break;
    const bool init =
        r->Opcode == Opc(TP16Op::MOVLW) || r->Opcode == Opc(TP16Op::MOVWF) || r->Opcode == Opc(TP16Op::CLRF);
    if (r->RecordKind == TCodeRecordKind::_crInstruction && init)  // bank selects aside
      code.push_back(IntToStr(r->Opcode) + " " +
                     IntToStr(r->Value1 - (r->Opcode == Opc(TP16Op::MOVLW) ? 0 : address)));
  }
  const std::string movlw = IntToStr(Opc(TP16Op::MOVLW)) + " ";
  const std::string movwf = IntToStr(Opc(TP16Op::MOVWF)) + " ";
  const std::string clrf = IntToStr(Opc(TP16Op::CLRF)) + " ";
  EXPECT_THAT(code, ElementsAre(movlw + "7", movwf + "0", clrf + "1", movlw + "9", movwf + "2"));
}

TEST_F(RamAllocation, InitialValuesOfAnotherUnitAreCopiedAsBlocks) {
  TUnitBuilder& lib = Unit("lib.vrsc");
  lib.Initialised("table", {1});
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  unit.Uses(main, unit.Extern("table", TSymbolTypeKind::_tkByte));
  Link();
  // Without the block copy of the run-time library the copy cannot be made.
  EXPECT_THAT(Errors(), ElementsAre("58 System routine is not found for initialization of: 'table'"));
  EXPECT_FALSE(FLinker.UsesInitByInstructions());
}

}  // namespace
}  // namespace vel
