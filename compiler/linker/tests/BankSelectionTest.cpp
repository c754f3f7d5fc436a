// Bank selection, PIC18 access bits and page selection around calls, record by record.
#include <gtest/gtest.h>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/linker/tests/LinkFixture.h"

namespace vel {
namespace {

using ::testing::ElementsAre;
using testing::Instr;
using testing::P16;
using testing::TUnitBuilder;
using K = TOperandKind;

TCodeStruct Store(int32_t address) {
  return P16(TP16Op::MOVWF, K::_okAbsolute, address);
}

class BankSelection : public testing::TLinkFixture {
 protected:
  TUnitBuilder& Pic16Unit(const std::string& source = "main.vrsc") {
    UseDevice("P16F877A");  // four banks
    TUnitBuilder& unit = Unit(source);
    unit.Register("STATUS", 3);
    unit.Register("PCLATH", 10);
    return unit;
  }
  void LinkCleanly() {
    Link();
    ASSERT_TRUE(Errors().empty()) << Errors().front();
  }
};

TEST_F(BankSelection, FirstBankedAccessGetsAFullSelectExceptAtTheInterruptEntry) {
  TUnitBuilder& unit = Pic16Unit();
  TSymbol* main = unit.Routine("main");
  TSymbol* isr = unit.Interrupt("interrupt", 4, 0);
  unit.Code(main, Store(0x20));
  unit.Code(main, P16(TP16Op::GOTO, K::_okRelative, 0));
  unit.Code(isr, Store(0x21));
  unit.Code(isr, P16(TP16Op::RETFIE));
  LinkCleanly();
  EXPECT_THAT(CodeOf("main"), ElementsAre("BCF 3,5", "BCF 3,6", "MOVWF 32", "GOTO 0"));
  EXPECT_THAT(CodeOf("interrupt"), ElementsAre("MOVWF 33", "RETFIE"));
}

// Paths from banks 1 and 2 into a label whose block works in bank 0: the select made for the
// fall-through from bank 1 writes RP0 only, so RP1 is cleared after the label as well.
TEST_F(BankSelection, LabelReachedFromTwoBanksGetsTheMissingBitAfterIt) {
  TUnitBuilder& unit = Pic16Unit();
  TSymbol* main = unit.Routine("main");
  const int32_t join = unit.NewLabel("L_main_join");
  unit.Code(main, Store(0x120));
  unit.Code(main, P16(TP16Op::BTFSC, K::_okAbsolute, 0x120, K::_okAbsolute, 0));
  unit.Code(main, P16(TP16Op::GOTO, K::_okLabel, join));
  unit.Code(main, Store(0xA0));
  unit.PlaceLabel(main, join);
  unit.Code(main, Store(0x20));
  unit.Code(main, P16(TP16Op::GOTO, K::_okRelative, 0));
  LinkCleanly();
  EXPECT_THAT(CodeOf("main"),
              ElementsAre("BCF 3,5", "BSF 3,6", "MOVWF 288", "BTFSC 288,0", "GOTO " + IntToStr(join),
                          "BSF 3,5", "BCF 3,6", "MOVWF 160", "BCF 3,5", "BCF 3,6", "MOVWF 32", "GOTO 0"));
}

TEST_F(BankSelection, CallerContinuesInTheBankItsCalleeReturnsIn) {
  struct TCase {
    const char* Name;
    bool TwoExits;
    const char* Source;
    std::vector<std::string> Main;
  };
  const TCase cases[] = {
      {"one exit bank", false, "main.vrsc", {"CALL s", "MOVWF 161"}},
      {"two exit banks", true, "main.vrsc", {"CALL s", "BSF 3,5", "BCF 3,6", "MOVWF 161"}},
      {"math library returns in bank 0", false, "__Lib_Math.vrsc", {"CALL s", "BSF 3,5", "MOVWF 161"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FUnits.clear();
    TUnitBuilder& unit = Pic16Unit(c.Source);
    TSymbol* main = unit.Routine("main");
    TSymbol* sub = unit.Routine("Sub");
    unit.Call(main, sub);
    unit.Code(main, P16(TP16Op::CALL, K::_okRamSymbol), sub);
    unit.Code(main, Store(0xA1));
    if (c.TwoExits) {
      const int32_t other = unit.NewLabel("L_Sub_other");
      unit.Code(sub, P16(TP16Op::BTFSC, K::_okAbsolute, 3, K::_okAbsolute, 2));
      unit.Code(sub, P16(TP16Op::GOTO, K::_okLabel, other));
      unit.Code(sub, Store(0xA0));
      unit.Code(sub, P16(TP16Op::RETURN));
      unit.PlaceLabel(sub, other);
      unit.Code(sub, Store(0x120));
    } else {
      unit.Code(sub, Store(0xA0));
    }
    unit.Code(sub, P16(TP16Op::RETURN));
    LinkCleanly();
    EXPECT_EQ(CodeOf("main"), c.Main);
  }
}

// The callee's returns are reached through blocks that touch only common RAM (0x70..0x7F), some
// by jumps, some by falling through, from blocks that end in a known bank. The store after the
// call needs a select unless every return leaves one known bank.
TEST_F(BankSelection, ExitBankFollowsPathsThroughBlocksWithoutBankedOperands) {
  struct TCase {
    const char* Name;
    int32_t Tested;     // banked operand of the entry block
    int32_t JoinStore;  // the block that falls into the return label
    bool EntryReturn;   // a first return reached from the entry without any select
    std::vector<std::string> AfterCall;
  };
  const TCase cases[] = {
      {"every path leaves bank 0", 0x20, 0x71, false, {}},
      {"every path leaves bank 1", 0xA0, 0x71, false, {"BCF 3,5"}},
      {"one path leaves bank 1", 0x20, 0xA1, false, {"BCF 3,5", "BCF 3,6"}},
      {"one return leaves the caller's bank", 0x20, 0x71, true, {"BCF 3,5", "BCF 3,6"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FUnits.clear();
    TUnitBuilder& unit = Pic16Unit();
    TSymbol* main = unit.Routine("main");
    TSymbol* sub = unit.Routine("Sub");
    unit.Call(main, sub);
    unit.Code(main, P16(TP16Op::CALL, K::_okRamSymbol), sub);
    unit.Code(main, Store(0x21));
    const int32_t join = unit.NewLabel("L_Sub_join");
    const int32_t done = unit.NewLabel("L_Sub_done");
    if (c.EntryReturn) {
      const int32_t work = unit.NewLabel("L_Sub_work");
      unit.Code(sub, P16(TP16Op::BTFSC, K::_okAbsolute, 3, K::_okAbsolute, 0));
      unit.Code(sub, P16(TP16Op::GOTO, K::_okLabel, work));
      unit.Code(sub, P16(TP16Op::RETURN));
      unit.PlaceLabel(sub, work);
    }
    unit.Code(sub, P16(TP16Op::MOVF, K::_okAbsolute, c.Tested, K::_okLiteral, 0));
    unit.Code(sub, P16(TP16Op::BTFSS, K::_okAbsolute, 3, K::_okAbsolute, 2));
    unit.Code(sub, P16(TP16Op::GOTO, K::_okLabel, join));
    unit.Code(sub, Store(0x70));
    unit.Code(sub, P16(TP16Op::GOTO, K::_okLabel, done));
    unit.PlaceLabel(sub, join);
    unit.Code(sub, Store(c.JoinStore));
    unit.PlaceLabel(sub, done);
    unit.Code(sub, P16(TP16Op::RETURN));
    LinkCleanly();
    std::vector<std::string> expected{"CALL s"};
    expected.insert(expected.end(), c.AfterCall.begin(), c.AfterCall.end());
    expected.push_back("MOVWF 33");
    EXPECT_EQ(CodeOf("main"), expected);
  }
}

// A math routine that touches no banked RAM still selects bank 0 before it returns (its own
// code, not the linker's): the caller selects its bank again after the call.
TEST_F(BankSelection, CallerSelectsItsBankAgainAfterAMathRoutine) {
  for (const std::string source : {"main.vrsc", "__Lib_Math.vrsc"}) {
    SCOPED_TRACE(source);
    const bool math = source != "main.vrsc";
    FUnits.clear();
    TUnitBuilder& unit = Pic16Unit(source);
    TSymbol* main = unit.Routine("main");
    TSymbol* sub = unit.Routine("Sub");
    unit.Call(main, sub);
    unit.Code(main, Store(0xA0));
    unit.Code(main, P16(TP16Op::CALL, K::_okRamSymbol), sub);
    unit.Code(main, Store(0xA1));
    unit.Code(sub, P16(TP16Op::RETURN));
    LinkCleanly();
    std::vector<std::string> expected{"BSF 3,5", "BCF 3,6", "MOVWF 160", "CALL s"};
    if (math) expected.push_back("BSF 3,5");
    expected.push_back("MOVWF 161");
    EXPECT_EQ(CodeOf("main"), expected);
  }
  for (const std::string source : {"main.vrsc", "__Lib_Math.vrsc"}) {
    SCOPED_TRACE("P18F4520 " + source);
    const bool math = source != "main.vrsc";
    FUnits.clear();
    UseDevice("P18F4520");
    TUnitBuilder& unit = Unit(source);
    TSymbol* main = unit.Routine("main");
    TSymbol* sub = unit.Routine("Sub");
    unit.Call(main, sub);
    unit.Code(main, Instr(Opc(TP18Op::CLRF), K::_okAbsolute, 0x150));
    unit.Code(main, Instr(Opc(TP18Op::CALL), K::_okRamSymbol), sub);
    unit.Code(main, Instr(Opc(TP18Op::CLRF), K::_okAbsolute, 0x151));
    unit.Code(sub, Instr(Opc(TP18Op::RETURN), K::_okLiteral, 0));
    LinkCleanly();
    std::vector<std::string> expected{"MOVLB 1", "CLRF 336,1", "RCALL s"};
    if (math) expected.push_back("MOVLB 1");
    expected.push_back("CLRF 337,1");
    EXPECT_EQ(CodeOf("main"), expected);
  }
}

// A skip passes over the one instruction after it: a select placed there would be passed over
// with it and leave the wrong bank selected. It goes before a skip of STATUS; the carry chain
// MOVF e,W; BTFSC STATUS,C; INCFSZ e,W; ADDWF d,F tests the increment's zero flag after the
// select; any other skip jumps around the select and the instruction, and the select is repeated
// after them for the way past.
TEST_F(BankSelection, NoSelectStandsWhereASkipPassesOverIt) {
  struct TCase {
    const char* Name;
    std::vector<TCodeStruct> Code;  // after a store into bank 0
    std::vector<std::string> Linked;
  };
  const auto op = [](TP16Op o, int32_t f, int32_t d) { return P16(o, K::_okAbsolute, f, K::_okLiteral, d); };
  const TCase cases[] = {
      {"carry test of STATUS",
       {op(TP16Op::BTFSC, 3, 0), op(TP16Op::INCF, 0xA1, 1)},
       {"BSF 3,5", "BTFSC 3,0", "INCF 161,1"}},
      {"two skips of STATUS",
       {op(TP16Op::BTFSS, 3, 2), op(TP16Op::BTFSC, 3, 0), op(TP16Op::INCF, 0x121, 1)},
       {"BSF 3,6", "BTFSS 3,2", "BTFSC 3,0", "INCF 289,1"}},
      {"carry into a sum in bank 1",
       {op(TP16Op::MOVF, 0x21, 0), op(TP16Op::BTFSC, 3, 0), op(TP16Op::INCFSZ, 0x21, 0),
        op(TP16Op::ADDWF, 0xA1, 1)},
       {"MOVF 33,0", "BTFSC 3,0", "INCF 33,0", "BSF 3,5", "BTFSS 3,2", "ADDWF 161,1"}},
      {"borrow into a difference in bank 3",
       {op(TP16Op::MOVF, 0x21, 0), op(TP16Op::BTFSS, 3, 0), op(TP16Op::INCFSZ, 0x21, 0),
        op(TP16Op::SUBWF, 0x1A1, 1)},
       {"MOVF 33,0", "BTFSS 3,0", "INCF 33,0", "BSF 3,5", "BSF 3,6", "BTFSS 3,2", "SUBWF 417,1"}},
      {"increment without its carry test",
       {op(TP16Op::MOVF, 0x21, 0), op(TP16Op::INCFSZ, 0x21, 0), op(TP16Op::ADDWF, 0xA1, 1)},
       {"MOVF 33,0", "INCFSZ 33,0", "GOTO 2", "GOTO 3", "BSF 3,5", "ADDWF 161,1", "BSF 3,5"}},
      {"bit test of a variable",
       {op(TP16Op::BTFSC, 0x21, 0), op(TP16Op::INCF, 0xA1, 1)},
       {"BTFSS 33,0", "GOTO 3", "BSF 3,5", "INCF 161,1", "BSF 3,5"}},
      {"bit test behind another skip",
       {op(TP16Op::BTFSS, 0x21, 1), op(TP16Op::BTFSC, 0x21, 0), op(TP16Op::INCF, 0xA1, 1)},
       {"BTFSS 33,1", "BTFSC 33,0", "GOTO 2", "GOTO 3", "BSF 3,5", "INCF 161,1", "BSF 3,5"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FUnits.clear();
    Messages.clear();
    Records.clear();
    TUnitBuilder& unit = Pic16Unit();
    TSymbol* main = unit.Routine("main");
    unit.Code(main, Store(0x20));
    for (const TCodeStruct& record : c.Code) unit.Code(main, record);
    unit.Code(main, P16(TP16Op::GOTO, K::_okRelative, 0));
    LinkCleanly();
    std::vector<std::string> expected{"BCF 3,5", "BCF 3,6", "MOVWF 32"};
    expected.insert(expected.end(), c.Linked.begin(), c.Linked.end());
    expected.push_back("GOTO 0");
    EXPECT_EQ(CodeOf("main"), expected);
  }
}

// A skip of another bank right after a skip: the select between them cannot be repeated after
// the second one, out of its reach, and the link fails rather than pass over it.
TEST_F(BankSelection, SelectBetweenTwoSkipsOfDifferentBanksFailsTheLink) {
  TUnitBuilder& unit = Pic16Unit();
  TSymbol* main = unit.Routine("main");
  unit.Code(main, Store(0x20));
  unit.Code(main, P16(TP16Op::BTFSC, K::_okAbsolute, 0x21, K::_okLiteral, 0));
  unit.Code(main, P16(TP16Op::BTFSC, K::_okAbsolute, 0xA1, K::_okLiteral, 0));
  unit.Code(main, P16(TP16Op::INCF, K::_okAbsolute, 0xA2, K::_okLiteral, 1));
  unit.Code(main, P16(TP16Op::GOTO, K::_okRelative, 0));
  Link();
  ASSERT_FALSE(Errors().empty());
  EXPECT_NE(Errors().front().find("bank select after a skip in main"), std::string::npos) << Errors().front();
}

// PIC18: MOVLB goes before a skip of the access bank.
TEST_F(BankSelection, Pic18SelectsBeforeASkipOfTheAccessBank) {
  UseDevice("P18F4520");
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  unit.Code(main, Instr(Opc(TP18Op::BTFSC), K::_okAbsolute, 0xFD8, K::_okLiteral, 0));
  unit.Code(main, Instr(Opc(TP18Op::INCF), K::_okAbsolute, 0x151, K::_okLiteral, 1));
  unit.Code(main, Instr(Opc(TP18Op::RETURN), K::_okLiteral, 0));
  LinkCleanly();
  EXPECT_THAT(CodeOf("main"), ElementsAre("MOVLB 1", "BTFSC 4056,0", "INCF 337,1", "ACCESS 1", "RETURN 0"));
}

// PIC18: a skip of a banked register jumps around the MOVLB that the instruction after it needs;
// the increment and decrement skips have an inverse, a compare jumps twice.
TEST_F(BankSelection, Pic18JumpsAroundASelectASkipWouldPassOver) {
  struct TCase {
    TP18Op Skip;
    std::vector<std::string> Linked;
  };
  const TCase cases[] = {
      {TP18Op::INCFSZ, {"INFSNZ 336,1", "ACCESS 1", "BRA 6", "MOVLB 2", "CLRF 544,1", "MOVLB 2"}},
      {TP18Op::CPFSEQ, {"CPFSEQ 336,1", "BRA 4", "BRA 6", "MOVLB 2", "CLRF 544,1", "MOVLB 2"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Skip));
    FUnits.clear();
    UseDevice("P18F4520");
    TUnitBuilder& unit = Unit("main.vrsc");
    TSymbol* main = unit.Routine("main");
    const bool compare = c.Skip == TP18Op::CPFSEQ;
    unit.Code(main, compare ? Instr(Opc(c.Skip), K::_okAbsolute, 0x150)
                            : Instr(Opc(c.Skip), K::_okAbsolute, 0x150, K::_okLiteral, 1));
    unit.Code(main, Instr(Opc(TP18Op::CLRF), K::_okAbsolute, 0x220));
    unit.Code(main, Instr(Opc(TP18Op::RETURN), K::_okLiteral, 0));
    LinkCleanly();
    std::vector<std::string> expected{"MOVLB 1"};
    expected.insert(expected.end(), c.Linked.begin(), c.Linked.end());
    expected.push_back("RETURN 0");
    EXPECT_EQ(CodeOf("main"), expected);
  }
}

// PIC18: BTFSC f,b; GOTO over one instruction becomes the inverted skip, unless another skip may
// pass over the test and must still reach the jump.
TEST_F(BankSelection, Pic18SkipBehindASkipKeepsItsJump) {
  struct TCase {
    const char* Name;
    bool Behind;
    std::vector<std::string> Linked;
  };
  const TCase cases[] = {
      {"alone", false, {"BTFSS 4056,2", "CLRF 33", "RETURN 0"}},
      {"behind another skip", true, {"BTFSC 32,0", "BTFSC 4056,2", "BRA L", "CLRF 33", "RETURN 0"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FUnits.clear();
    UseDevice("P18F4520");
    TUnitBuilder& unit = Unit("main.vrsc");
    unit.Register("STATUS", 0xFD8);
    TSymbol* main = unit.Routine("main");
    const int32_t done = unit.NewLabel("L_main_done");
    if (c.Behind) unit.Code(main, Instr(Opc(TP18Op::BTFSC), K::_okAbsolute, 0x20, K::_okLiteral, 0));
    unit.Code(main, Instr(Opc(TP18Op::BTFSC), K::_okAbsolute, 0xFD8, K::_okLiteral, 2));
    unit.Code(main, Instr(Opc(TP18Op::GOTO), K::_okLabel, done));
    unit.Code(main, Instr(Opc(TP18Op::CLRF), K::_okAbsolute, 0x21));
    unit.PlaceLabel(main, done);
    unit.Code(main, Instr(Opc(TP18Op::RETURN), K::_okLiteral, 0));
    LinkCleanly();
    std::vector<std::string> code = CodeOf("main");
    for (std::string& line : code)
      if (line.starts_with("BRA ")) line = "BRA L";
    EXPECT_EQ(code, c.Linked);
  }
}

TEST_F(BankSelection, Pic18MarksTheAccessBitOfEveryFileInstruction) {
  UseDevice("P18F4520");
  TUnitBuilder& unit = Unit("main.vrsc");
  TSymbol* main = unit.Routine("main");
  unit.Code(main, Instr(Opc(TP18Op::ADDWF), K::_okAbsolute, 0x150, K::_okLiteral, 1));
  unit.Code(main, Instr(Opc(TP18Op::CLRF), K::_okAbsolute, 0x151));
  unit.Code(main, Instr(Opc(TP18Op::CLRF), K::_okAbsolute, 0x20));
  unit.Code(main, Instr(Opc(TP18Op::CLRF), K::_okAbsolute, 0xF80));
  unit.Code(main, Instr(Opc(TP18Op::RETURN), K::_okLiteral, 0));
  LinkCleanly();
  EXPECT_THAT(CodeOf("main"), ElementsAre("MOVLB 1", "ADDWF 336,1", "ACCESS 1", "CLRF 337,1", "CLRF 32",
                                          "CLRF 3968", "RETURN 0"));
}

TEST_F(BankSelection, CallIntoAnotherPageSelectsItAndRestoresTheOwnPage) {
  struct TCase {
    const char* Callee;
    int32_t Address;
    std::vector<std::string> Call;
  };
  const TCase cases[] = {
      {"Far", 0x1800, {"BSF 10,3", "BSF 10,4", "CALL s", "BCF 10,3", "BCF 10,4"}},
      {"Near", -1, {"CALL s"}},
      {"____DoIFC", -1, {"CALL s", "BCF 10,3", "BCF 10,4"}},  // it leaves PCLATH changed
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Callee);
    FUnits.clear();
    TUnitBuilder& unit = Pic16Unit();
    TSymbol* main = unit.Routine("main");
    TSymbol* callee = unit.Routine(c.Callee);
    callee->Address = c.Address;
    unit.Call(main, callee);
    unit.Code(main, P16(TP16Op::CALL, K::_okRamSymbol), callee);
    unit.Code(callee, P16(TP16Op::RETURN));
    LinkCleanly();
    EXPECT_EQ(CodeOf("main"), c.Call);
  }
}

// A skip that passes over a call or a far jump must not pass over its page select alone: the
// select goes ahead of the skips (after the bank select of their operand), the page is set back
// after the call, and after a jump only where a skip may pass over it.
TEST_F(BankSelection, PageSelectsStayOutOfTheReachOfSkips) {
  struct TCase {
    const char* Name;
    std::vector<TP16Op> Skips;
    TP16Op Transfer;
    std::vector<std::string> Linked;
  };
  const TCase cases[] = {
      {"skipped call",
       {TP16Op::BTFSC},
       TP16Op::CALL,
       {"BCF 3,5", "BCF 3,6", "BSF 10,3", "BSF 10,4", "BTFSC 32,0", "CALL s", "BCF 10,3", "BCF 10,4"}},
      {"call after two skips",
       {TP16Op::BTFSS, TP16Op::BTFSC},
       TP16Op::CALL,
       {"BCF 3,5", "BCF 3,6", "BSF 10,3", "BSF 10,4", "BTFSS 32,0", "BTFSC 32,0", "CALL s", "BCF 10,3",
        "BCF 10,4"}},
      {"far jump", {}, TP16Op::GOTO, {"BSF 10,3", "BSF 10,4", "GOTO s"}},
      {"skipped far jump",
       {TP16Op::BTFSS},
       TP16Op::GOTO,
       {"BCF 3,5", "BCF 3,6", "BSF 10,3", "BSF 10,4", "BTFSS 32,0", "GOTO s", "BCF 10,3", "BCF 10,4"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FUnits.clear();
    TUnitBuilder& unit = Pic16Unit();
    TSymbol* main = unit.Routine("main");
    TSymbol* far = unit.Routine("Far");
    far->Address = 0x1800;
    unit.Call(main, far);
    for (const TP16Op skip : c.Skips) unit.Code(main, P16(skip, K::_okAbsolute, 0x20, K::_okLiteral, 0));
    unit.Code(main, P16(c.Transfer, K::_okRamSymbol), far);
    unit.Code(far, P16(TP16Op::RETURN));
    LinkCleanly();
    EXPECT_EQ(CodeOf("main"), c.Linked);
  }
}

// A call that a skip may pass over leaves either the callee's exit bank or the bank before it.
TEST_F(BankSelection, SkippedCallLeavesTheBankUnknown) {
  TUnitBuilder& unit = Pic16Unit();
  TSymbol* main = unit.Routine("main");
  TSymbol* sub = unit.Routine("Sub");
  unit.Call(main, sub);
  unit.Code(main, Store(0x20));
  unit.Code(main, P16(TP16Op::BTFSC, K::_okAbsolute, 3, K::_okLiteral, 2));
  unit.Code(main, P16(TP16Op::CALL, K::_okRamSymbol), sub);
  unit.Code(main, Store(0xA1));
  unit.Code(main, P16(TP16Op::GOTO, K::_okRelative, 0));
  unit.Code(sub, Store(0xA0));
  unit.Code(sub, P16(TP16Op::RETURN));
  LinkCleanly();
  EXPECT_THAT(CodeOf("main"), ElementsAre("BCF 3,5", "BCF 3,6", "MOVWF 32", "BTFSC 3,2", "CALL s", "BSF 3,5",
                                          "BCF 3,6", "MOVWF 161", "GOTO 0"));
}

}  // namespace
}  // namespace vel
