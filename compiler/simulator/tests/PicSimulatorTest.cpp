/*
 * Drives the PIC simulator through a session fixture and checks what its stepping and running
 * commands leave in the program counter, current line, RAM, cycle count and error list. A test
 * loads either assembler text or hand-made instruction records, moves to a start point, then
 * issues commands on the shared simulator object, so each command begins where the previous one
 * stopped. A command result of 1 means its instruction quota ran out and it can be called again,
 * while 0 means it has ended. The delay loop tests compare two sessions: one passes the loop in a
 * single step, the other executes each instruction.
 */
#include "compiler/simulator/PicSimulator.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/tests/SimulatorFixture.h"
#include "platform/Text.h"

namespace vel {
namespace {

using testing::MakeP16Record;
using testing::TSimulatorSession;

// Converts a line number counted from the first line of a program text into the number the
// session's simulator reports. Tests that load records choose their own line numbers and compare
// them unconverted.
int32_t Line(int32_t bodyLine) {
  return TSimulatorSession::BodyLine(bodyLine);
}

TEST(PicSimulator, StepIntoReturnsEveryQuotaUntilTheLineIsLeft) {
  std::vector<TDebugCodeStruct> records;
  for (int i = 0; i < 2000; ++i) records.push_back(MakeP16Record(0x0000, 1, i == 0 ? 256 : 0));
  records.push_back(MakeP16Record(0x0000, 2, 256));
  records.push_back(MakeP16Record(0x2800 | 2001, 3, 256));
  TSimulatorSession s;
  s.Load(records);
  s.At(0);
  EXPECT_EQ(s.Sim->StepInto(), 1);
  EXPECT_EQ(s.Sim->PC, 801);
  EXPECT_EQ(s.Sim->StepInto(), 1);
  EXPECT_EQ(s.Sim->PC, 1602);
  EXPECT_EQ(s.Sim->StepInto(), 0);
  EXPECT_EQ(s.Sim->PC, 2000);
  EXPECT_EQ(s.Sim->CurrentLine, 2);
}

TEST(PicSimulator, StepIntoInDisassemblyModeRunsOneInstruction) {
  TSimulatorSession s;
  s.Load(" nop\n nop\n");
  // In this mode the step ends after one instruction, not on reaching another source line.
  s.Sim->DisassemblyMode = true;
  s.Sim->SetPC(0);
  EXPECT_EQ(s.Sim->StepInto(), 0);
  EXPECT_EQ(s.Sim->PC, 1);
}

// Each line assembles to one instruction, so line n sits at address n - 1: the call is at 2, sub
// at 4 and its return at 5. One round executes six instructions, in address order 0, 1, 2, 4, 5,
// 3, and increments 0x21 once.
constexpr std::string_view kLoop =
    "loop clrf 0x20\n"   // 1
    " incf 0x20,F\n"     // 2
    " call sub\n"        // 3
    " goto loop\n"       // 4
    "sub incf 0x21,F\n"  // 5
    " return\n";         // 6

TEST(PicSimulator, RunStopsAtABreakpointOnlyAfterLeavingTheStartLine) {
  TSimulatorSession s;
  s.Load(kLoop);
  const TBreakPointList breakpoints = {{.Line = Line(1), .FileName = "PROG.ASM"}};
  s.Sim->SetBreakpointList(&breakpoints);
  // The run starts on the marked line itself. If the mark counted at once, Run would end without
  // executing anything and 0x21 would stay 0.
  s.At(0);
  EXPECT_EQ(s.Sim->Run(), 0);
  EXPECT_EQ(s.Sim->PC, 0);
  EXPECT_EQ(s.Sim->ReadRam(0x21), 1) << "the loop ran once around";
  EXPECT_TRUE(s.Sim->FreshCommand);
}

// Each command stops at its own marks, whatever command ran before it.
TEST(PicSimulator, CommandsInTurnStopEachAtItsOwnMarks) {
  TSimulatorSession s;
  s.Load(kLoop);
  TBreakPointList breakpoints = {{.Line = Line(5), .FileName = "PROG.ASM"}};
  s.Sim->SetBreakpointList(&breakpoints);
  s.At(0);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(s.Sim->Run(), 0);
    EXPECT_EQ(s.Sim->PC, 4);
    EXPECT_EQ(s.Sim->StepInto(), 0);
    EXPECT_EQ(s.Sim->PC, 5);
    EXPECT_EQ(s.Sim->ReadRam(0x21), round);
    EXPECT_EQ(s.Sim->RunToCursor("prog.asm", Line(3)), 0);
    EXPECT_EQ(s.Sim->PC, 2);
  }
  // The simulator was given a pointer to this list, so emptying it takes effect without another
  // SetBreakpointList.
  breakpoints.clear();
  EXPECT_EQ(s.Sim->Run(), 1);
  // The quota of Run is 401 instructions, which is 66 rounds of six plus five more. Those five
  // include the 67th increment, and the two earlier rounds of the test bring the total to 69.
  EXPECT_EQ(s.Sim->ReadRam(0x21), 69)
      << "401 instructions from the call, the second of each round an increment";
}

TEST(PicSimulator, RunToCursorOnTheCurrentLineGoesRoundTheLoop) {
  TSimulatorSession s;
  s.Load(kLoop);
  s.Steps(1);
  ASSERT_EQ(s.Sim->CurrentLine, Line(2));
  EXPECT_EQ(s.Sim->RunToCursor("/some/folder/prog.asm", Line(2)), 0);
  EXPECT_EQ(s.Sim->PC, 1);
  EXPECT_EQ(s.Sim->ReadRam(0x21), 1);
}

TEST(PicSimulator, StepOverPassesTheCallAndStepOutLeavesTheRoutine) {
  TSimulatorSession s;
  s.Load(kLoop);
  s.Steps(2);
  ASSERT_EQ(s.Sim->CurrentLine, Line(3));
  EXPECT_EQ(s.Sim->StepOver(), 0);
  EXPECT_EQ(s.Sim->CurrentLine, Line(4));
  EXPECT_EQ(s.Sim->ReadRam(0x21), 1);
  s.Steps(3);  // goto, clrf, incf: on the call again
  s.Sim->StepInto();
  ASSERT_EQ(s.Sim->CurrentLine, Line(5));
  EXPECT_EQ(s.Sim->StepOut(), 0);
  EXPECT_EQ(s.Sim->CurrentLine, Line(4));
  EXPECT_EQ(s.Sim->GetCallDepth(), 0);
}

// The call, the 2000 NOPs, the RETURN and the MOVWF make 2003 instructions, more than one quota.
// The second StepOver therefore has to continue the pending step with its original line and call
// depth, instead of starting a new one from where the first paused.
TEST(PicSimulator, StepOverOfALongCallFinishesTheLineItStartedOn) {
  // Line 1: CALL sub, MOVWF 0x20; line 2: GOTO self; sub: 2000 instructions on line 10, RETURN.
  std::vector<TDebugCodeStruct> records = {MakeP16Record(0x2003, 1, 256), MakeP16Record(0x00A0, 1, 0),
                                           MakeP16Record(0x2802, 2, 256)};
  for (int i = 0; i < 2000; ++i) records.push_back(MakeP16Record(0x0000, 10, i == 0 ? 256 : 0));
  records.push_back(MakeP16Record(0x0008, 11, 256));
  TSimulatorSession s;
  s.Load(records);
  s.At(0);
  EXPECT_EQ(s.Sim->StepOver(), 1);
  EXPECT_EQ(s.Sim->StepOver(), 0);
  EXPECT_EQ(s.Sim->PC, 2) << "the rest of line 1 after the call is part of the step";
  EXPECT_EQ(s.Sim->CurrentLine, 2);
}

TEST(PicSimulator, AddressBreakpointStopsRunAndSwitchesToDisassembly) {
  TSimulatorSession s;
  s.Load(kLoop);
  // Type 1 selects a breakpoint by address, so line and file name are left blank. The line
  // breakpoints in the other tests rely on the default Type and Enabled.
  const TBreakPointList breakpoints = {{.Line = 0, .FileName = "", .Address = 4, .Enabled = true, .Type = 1}};
  s.Sim->SetBreakpointList(&breakpoints);
  EXPECT_EQ(s.Sim->Run(), 0);
  EXPECT_EQ(s.Sim->PC, 4);
  EXPECT_TRUE(s.Sim->DisassemblyMode);
}

// The marks follow the list between two calls of a command: added, disabled, replaced.
TEST(PicSimulator, RunFollowsChangesOfTheBreakpointList) {
  TSimulatorSession s;
  s.Load(kLoop);
  TBreakPointList breakpoints;
  s.Sim->SetBreakpointList(&breakpoints);
  EXPECT_EQ(s.Sim->Run(), 1) << "nothing stops the loop";
  // The list is changed in place after a Run has already used it, so marks kept from that Run
  // would miss the new entry.
  breakpoints.push_back({.Line = Line(5), .FileName = "prog.asm"});
  EXPECT_EQ(s.Sim->Run(), 0);
  EXPECT_EQ(s.Sim->PC, 4);
  breakpoints[0].Enabled = false;
  EXPECT_EQ(s.Sim->Run(), 1);
  const TBreakPointList other = {{.Line = 0, .FileName = "", .Address = 1, .Enabled = true, .Type = 1}};
  s.Sim->SetBreakpointList(&other);
  EXPECT_EQ(s.Sim->Run(), 0);
  EXPECT_EQ(s.Sim->PC, 1);
  EXPECT_TRUE(s.Sim->DisassemblyMode);
}

TEST(PicSimulator, LineBreakpointSwitchesDisassemblyOff) {
  TSimulatorSession s;
  s.Load(kLoop);
  const TBreakPointList breakpoints = {{.Line = Line(5), .FileName = "prog.asm"}};
  s.Sim->SetBreakpointList(&breakpoints);
  s.Sim->DisassemblyMode = true;
  s.Steps(3);
  EXPECT_TRUE(s.Sim->IsBreakpointHit());
  EXPECT_FALSE(s.Sim->DisassemblyMode);
  // SyncDisplayMode must reach the same result by itself when a session is active and the PC
  // already rests on a line breakpoint.
  s.Sim->DisassemblyMode = true;
  s.Sim->SessionActive = true;
  s.Sim->SyncDisplayMode();
  EXPECT_FALSE(s.Sim->DisassemblyMode);
}

TEST(PicSimulator, PcOutOfScopeStopsTheRun) {
  TSimulatorSession s;
  s.Load(" nop\n goto 0x123\n");
  EXPECT_EQ(s.Sim->Run(), 0);
  EXPECT_FALSE(s.Sim->Running);
  ASSERT_EQ(s.Errors.size(), 1u);
  EXPECT_EQ(s.Errors[0], "Simulator Error: PC out of scope [0x000123]");
}

// Past the last instruction, by a skip over it, a jump, a call or a return: the run stops where
// it left the program, within one Run.
TEST(PicSimulator, RunLeavingTheProgramAnyWayStopsOutOfScope) {
  // Each case gives a program, the PC where it must stop and the six hex digits of the message. In
  // the second, clrf STATUS sets Z, so btfss skips the NOP at 3 and lands on 4, one past the end.
  // In the last, the call at 3 pushes 4 as its return address and the return at 2 jumps there.
  testing::ExpectRunsStopOutOfScope<TSimulatorSession>(
      {{" nop\n nop\n nop\n", 3, "000003"},
       {" nop\n clrf STATUS\n btfss STATUS,Z\n nop\n", 4, "000004"},
       {" nop\n nop\n goto 0x345\n", 0x345, "000345"},
       {" nop\n call 0x7FF\n", 0x7FF, "0007FF"},
       {" nop\n goto 3\n return\n call 2\n", 4, "000004"}});
}

TEST(PicSimulator, KindWithoutHandlerStopsTheRunInsteadOfLooping) {
  std::vector<TDebugCodeStruct> records = {MakeP16Record(0x0000, 1, 256), MakeP16Record(0x0000, 2, 256)};
  // Overwrites the decoded kind while the record's instruction word stays a NOP. PC must remain at
  // 1, on the instruction that could not be executed.
  records[1].Opcode = 40;
  TSimulatorSession s;
  s.Load(records);
  EXPECT_EQ(s.Sim->Run(), 0);
  EXPECT_FALSE(s.Sim->Running);
  EXPECT_EQ(s.Sim->PC, 1);
  ASSERT_EQ(s.Errors.size(), 1u);
  EXPECT_EQ(s.Errors[0], "Simulator Error: no handler for instruction kind 40");
}

TEST(PicSimulator, ResetSkipsStartupJumpsAndRunsToTheFirstLine) {
  std::vector<TDebugCodeStruct> records = {
      MakeP16Record(0x2803, 10, 0),                                  // goto 3: start-up
      MakeP16Record(0x0000, 20, 256),                                // first line of the program
      MakeP16Record(0x2801, 21, 256), MakeP16Record(0x1683, 11, 0),  // start-up continues without a line
      MakeP16Record(0x1283, 11, 0),   MakeP16Record(0x2801, 11, 0)};
  TSimulatorSession s;
  s.Load(records);
  s.Sim->Running = false;
  // Reset executes addresses 0, 3, 4 and 5 and stops at 1, the first address with a program line.
  // The cycles spent on the way are not counted, and Running is still false afterwards.
  EXPECT_EQ(s.Sim->Reset(), 0);
  EXPECT_EQ(s.Sim->PC, 1);
  EXPECT_EQ(s.Sim->CurrentLine, 20);
  EXPECT_EQ(s.Sim->CycleTotal, 0);
  EXPECT_FALSE(s.Sim->Running);
  EXPECT_TRUE(s.Sim->SessionActive);
}

// Delay loops of the R13..R10 counters, loaded in the order R10, R11, R12, R13.
struct TDelayCase {
  const char* Name;
  std::vector<int> Init;  // R13, R12, ...
  // A pass that jumps back costs 3 cycles (DECFSZ 1, GOTO 2) and the final skipping pass costs 2,
  // so one level with count n takes 3n - 1: 14 for 5, and 767 for 0, which counts as 256.
  int64_t Cycles;
};

// Builds the loads, then one DECFSZ and GOTO pair per level. Every GOTO returns to d1, so an inner
// counter that has reached 0 starts its next round from 0 and runs 256 passes. The closing NOP
// gives the loop an address to exit to.
std::string DelayProgram(const std::vector<int>& init) {
  std::string code;
  for (int k = static_cast<int>(init.size()) - 1; k >= 0; --k)
    code += " movlw ." + std::to_string(init[static_cast<std::size_t>(k)]) + "\n movwf R" +
            std::to_string(13 - k) + "\n";
  code += "d1 decfsz R13,F\n goto d1\n";
  for (std::size_t k = 1; k < init.size(); ++k)
    code += " decfsz R" + std::to_string(13 - k) + ",F\n goto d1\n";
  return "R13 equ 0x7D\nR12 equ 0x7C\nR11 equ 0x7B\nR10 equ 0x7A\n" + code + " nop\n";
}

// Registers R10 to R13 at 0x7A to 0x7D, the addresses DelayProgram assigns with equ. Symbols owns
// the objects, and Variables holds plain pointers to them, so an entry must not outlive its
// symbol.
void AddCounterWatches(TPicSimulator& sim) {
  for (int n = 10; n <= 13; ++n) {
    sim.Symbols.push_back(std::make_unique<TSymbol>());
    TSymbol* s = sim.Symbols.back().get();
    s->AsmName = Joined("R", std::to_string(n));
    s->Kind = TSymbolKind::_skVariable;
    s->TypeKind = TSymbolTypeKind::_tkByte;
    s->Address = 0x70 + n;
    sim.Variables.push_back(s);
  }
}

TEST(PicSimulator, DelayLoopIsPassedInOneStepAsIfExecuted) {
  const TDelayCase cases[] = {
      {"one level, 0 counts 256", {0}, 767},
      {"one level", {5}, 14},
      {"two levels", {3, 2}, 3 * 2 + 770 * 1 + 4},
      {"three levels", {1, 1, 2}, 197122 + 6},
  };
  for (const TDelayCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string program = DelayProgram(c.Init);
    // Each counter takes two load instructions and two loop instructions, so this number is the
    // address of d1 and also the length of the loop.
    const int loads = 2 * static_cast<int>(c.Init.size());
    TSimulatorSession fast;
    AddCounterWatches(*fast.Sim);
    fast.Load(program);
    fast.Steps(loads);
    const int64_t before = fast.Sim->CycleTotal;
    const int64_t loopStart = fast.Sim->PC;
    fast.Sim->Step();
    EXPECT_EQ(fast.Sim->CycleTotal - before, c.Cycles);
    EXPECT_EQ(fast.Sim->PC, loopStart + loads);

    // Executed instruction by instruction, the loop ends at the same place, time and counters.
    TSimulatorSession slow;
    AddCounterWatches(*slow.Sim);
    slow.Load(program);
    // Disassembly mode keeps Step from passing the loop at once. The Running test in the loop
    // below ends the wait if the simulator stops before reaching the address.
    slow.Sim->DisassemblyMode = true;
    while (slow.Sim->PC != fast.Sim->PC && slow.Sim->Running) slow.Sim->Step();
    EXPECT_EQ(slow.Sim->CycleTotal, fast.Sim->CycleTotal);
    for (int32_t a = 0x7A; a <= 0x7D; ++a) EXPECT_EQ(fast.Sim->ReadRam(a), slow.Sim->ReadRam(a)) << a;
  }
}

// Stepped into instruction by instruction for a while, the loop then passes in one step with
// the cycles its counters have left.
TEST(PicSimulator, DelayLoopEnteredPartWayChargesTheCyclesItHasLeft) {
  struct TCase {
    std::vector<int> Init;  // R13, R12, ...
    int Stepped;            // instructions run one by one first
  };
  // With {5} and 4 steps, two passes have run and R13 holds 3, so 3 * 3 - 1 = 8 cycles are left to
  // charge.
  const TCase cases[] = {{{5}, 4}, {{3, 2}, 7}, {{0, 2}, 600}, {{2, 1, 2}, 1000}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Stepped);
    const std::string program = DelayProgram(c.Init);
    const int loads = 2 * static_cast<int>(c.Init.size());
    std::array<TSimulatorSession, 2> sessions;
    for (TSimulatorSession& s : sessions) {
      AddCounterWatches(*s.Sim);
      s.Load(program);
      // Both sessions reach the same state instruction by instruction; only the first then leaves
      // this mode.
      s.Sim->DisassemblyMode = true;
      s.Steps(loads + c.Stepped);
      while (s.Sim->PC != loads) s.Sim->Step();  // back at the innermost DECFSZ
    }
    TSimulatorSession& fast = sessions[0];
    TSimulatorSession& slow = sessions[1];
    ASSERT_NE(fast.Sim->ReadRam(0x7D), c.Init[0]) << "the counter has moved on";
    fast.Sim->DisassemblyMode = false;
    fast.Sim->Step();
    EXPECT_EQ(fast.Sim->PC, 2 * loads) << "past the loop in one step";
    while (slow.Sim->PC != fast.Sim->PC && slow.Sim->Running) slow.Sim->Step();
    EXPECT_EQ(fast.Sim->CycleTotal, slow.Sim->CycleTotal);
    for (int32_t a = 0x7A; a <= 0x7D; ++a) EXPECT_EQ(fast.Sim->ReadRam(a), slow.Sim->ReadRam(a)) << a;
  }
}

// Timer 0 counts the cycles of a delay loop passed in one step as if it had run; with an
// interrupt enabled the loop runs instruction by instruction, so that the interrupt comes in time.
TEST(PicSimulator, DelayLoopKeepsTimer0CountingAndYieldsToInterrupts) {
  for (const bool interrupts : {false, true}) {
    SCOPED_TRACE(interrupts ? "interrupts enabled" : "interrupts off");
    // OPTION_REG := 0x80 (timer 0 on the instruction clock, 1:2), then INTCON := GIE | T0IE.
    const std::string setup = std::string(" bsf STATUS,5\n movlw 0x80\n movwf 0x01\n bcf STATUS,5\n") +
                              (interrupts ? " movlw 0xA0\n movwf 0x0B\n" : " nop\n nop\n");
    std::string program = DelayProgram({0, 2});
    // The setup goes after the equ lines and before the first counter load. Both variants are six
    // instructions long, so the loop has the same address with and without interrupts.
    program.insert(program.find(" movlw"), setup);
    std::array<TSimulatorSession, 2> sessions;
    for (TSimulatorSession& session : sessions) {
      AddCounterWatches(*session.Sim);
      session.Load(program);
      session.Steps(6 + 4);
    }
    TSimulatorSession& fast = sessions[0];
    TSimulatorSession& slow = sessions[1];
    const int64_t loopStart = fast.Sim->PC;
    fast.Sim->Step();
    if (interrupts) {
      EXPECT_EQ(fast.Sim->PC, loopStart + 1) << "one DECFSZ, not the whole loop";
      continue;
    }
    ASSERT_EQ(fast.Sim->PC, loopStart + 4);
    slow.Sim->DisassemblyMode = true;
    while (slow.Sim->PC != fast.Sim->PC && slow.Sim->Running) slow.Sim->Step();
    EXPECT_EQ(fast.Sim->CycleTotal, slow.Sim->CycleTotal);
    EXPECT_EQ(fast.Sim->ReadRam(0x01), slow.Sim->ReadRam(0x01)) << "TMR0";
    EXPECT_EQ(fast.Sim->ReadRam(0x0B), slow.Sim->ReadRam(0x0B)) << "INTCON with TMR0IF";
    // The loop takes 767 + 3 + 767 + 2 = 1539 cycles, about 769 counts at 1:2, so the 8-bit timer
    // must overflow. Without this check, two sessions that both missed the flag would still agree.
    EXPECT_NE(fast.Sim->ReadRam(0x0B) & 0x04, 0);
  }
}

TEST(PicSimulator, DelayLoopWithoutCounterLoadRunsNormally) {
  TSimulatorSession s;
  AddCounterWatches(*s.Sim);
  // Two NOPs stand where the counter load would be, and the value 3 is written straight into RAM.
  // The third step must then execute a single DECFSZ.
  s.Load("R13 equ 0x7D\n nop\n nop\nd1 decfsz R13,F\n goto d1\n nop\n");
  s.Sim->WriteRam(0x7D, 3);
  s.Steps(3);
  EXPECT_EQ(s.Sim->PC, 3) << "DECFSZ executed once";
  EXPECT_EQ(s.Sim->ReadRam(0x7D), 2);
}

TEST(PicSimulator, LoadDebugInfoReadsADebugFileWrittenFromAGpasmProgram) {
  const testing::TGpasmProgram program =
      testing::AssembleP16(DelayProgram({0}) + " org 0x100\n goto 0\n end\n", "delay");
  ASSERT_EQ(program.Error, "");
  const TVLBFile file = testing::MakeDebugFile(program.Records, program.UnitName, {{"R13", 0x7D}});
  const std::string path = testing::TestWorkDir() + "Delay.DBG";
  ASSERT_EQ(file.SaveDebugFile(path), 0);

  TSimulatorSession s;
  // The file was saved as Delay.DBG, so this also requires a lookup that ignores case.
  s.Sim->LoadDebugInfo(testing::TestWorkDir() + "delay.dbg");
  EXPECT_EQ(s.Sim->McuName, "P16F877A");
  EXPECT_EQ(s.Sim->UnitNames, std::vector<std::string>{"delay.asm"});
  EXPECT_EQ(s.Sim->GetVariableAddress("R13"), 0x7D);
  // The map is indexed by byte address, two per instruction word: the GOTO at word 0x100 is entry
  // 0x200, and the unused word before it leaves a null entry at 0x1FE.
  EXPECT_EQ(s.Sim->AddressMap.size(), 0x202u);
  EXPECT_EQ(s.Sim->AddressMap[0x1FE], nullptr);
  ASSERT_NE(s.Sim->AddressMap[0x200], nullptr);
  EXPECT_EQ(s.Sim->AddressMap[0x200]->Opcode, Opc(TP16Op::GOTO));

  // Reset has already executed the MOVLW at address 0 when it stops, which is why one step is
  // enough to reach the loop.
  s.Sim->Reset();
  s.Sim->Running = true;
  s.Steps(1);  // MOVWF R13, then the loop in one step
  const int64_t before = s.Sim->CycleTotal;
  s.Sim->Step();
  EXPECT_EQ(s.Sim->CycleTotal - before, 767);
  EXPECT_EQ(s.Sim->ReadRam(0x7D), 0);

  s.Sim->LoadDebugInfo(testing::TestWorkDir() + "missing.dbg");
  EXPECT_EQ(s.Sim->McuName, "P16F877A") << "a missing file changes nothing";
  EXPECT_NE(s.Sim->FindWatch("R13"), nullptr);
}

// A PIC18 CALL k,FAST: the fields counted from the first word's lowest bit.
TEST(PicSimulator, OpcodeFieldsComeFromTheLittleEndianBytes) {
  TDebugCodeStruct record;
  record.Count = 4;
  record.Bytes = {0x34, 0xED, 0x12, 0xF0};  // 0xED34, 0xF012
  struct TCase {
    int Shift, Width, Field;
  };
  // The four bytes form 0xF012ED34. Shift 9 with width 7 takes 0xED >> 1 = 0x76, a full 32-bit
  // field comes back as a signed number, and a field beyond the record's bytes reads 0.
  constexpr TCase cases[] = {{0, 8, 0x34},    {8, 1, 1},           {9, 7, 0x76},
                             {16, 12, 0x012}, {0, 32, -0xFED12CC}, {32, 4, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Shift) + "/" + std::to_string(c.Width));
    EXPECT_EQ(TPicSimulator::GetOpcodeField(record, c.Shift, c.Width), c.Field);
  }
}

}  // namespace
}  // namespace vel
