/*
 * Runs short gpasm programs on the enhanced PIC16 simulator and checks registers, flags, PC and
 * cycle counts against values worked out by hand. Each test builds a TEnhSession, loads a program,
 * executes a counted number of instructions and reads the state back. Step counts and expected PCs
 * follow from the position of each instruction, so inserting one into a program shifts both. PC
 * counts words, while ReadProgramByte takes byte addresses, two to a word.
 */
#include "compiler/simulator/Pic16EnhSimulator.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/simulator/tests/Pic16EnhSimulatorFixture.h"

namespace vel {
namespace {

using testing::TEnhSession;
using E = TPIC16_Enh_Simulator;

TEST(Pic16EnhSimulator, ArithmeticSetsResultAndFlags) {
  struct TCase {
    const char* Code;  // runs with W and 0x20 preset, STATUS cleared (or C set by `Carry`)
    int W, F;
    bool Carry;
    // An address, so one ReadRam checks either destination: WREG for ",W" and literal forms, 0x20
    // for ",F".
    int32_t ResultAt;
    int Result, C, DC, Z;
  };
  constexpr int32_t kW = E::kWreg;
  // After a subtraction C and DC set mean no borrow: 0x10 - 0x01 = 0x0F gives C 1, but the low
  // digit borrows, so DC 0. SUBWFB also takes off the inverted carry: 5 - 5 - 1 = 0xFF with C
  // clear. Instructions that leave DC alone expect the 0 written beforehand.
  const TCase cases[] = {
      {"addwf 0x20,W", 0xF0, 0x20, false, kW, 0x10, 1, 0, 0},
      {"addwf 0x20,F", 0x08, 0x08, false, 0x20, 0x10, 0, 1, 0},
      {"addwfc 0x20,W", 0xFF, 0x00, true, kW, 0x00, 1, 1, 1},
      {"subwf 0x20,F", 5, 5, false, 0x20, 0x00, 1, 1, 1},
      {"subwf 0x20,W", 0x01, 0x10, false, kW, 0x0F, 1, 0, 0},
      {"subwfb 0x20,W", 0x05, 0x05, false, kW, 0xFF, 0, 0, 0},
      {"sublw 3", 5, 0, false, kW, 0xFE, 0, 0, 0},
      {"lslf 0x20,F", 0, 0x80, false, 0x20, 0x00, 1, 0, 1},
      {"lsrf 0x20,W", 0, 0x81, false, kW, 0x40, 1, 0, 0},
      {"asrf 0x20,F", 0, 0x81, false, 0x20, 0xC0, 1, 0, 0},
      {"rlf 0x20,F", 0, 0x80, true, 0x20, 0x01, 1, 0, 0},
      {"incf 0x20,F", 0, 0xFF, false, 0x20, 0x00, 0, 0, 1},
      {"comf 0x20,W", 0, 0xFF, false, kW, 0x00, 0, 0, 1},
      {"clrw", 0x77, 0, false, kW, 0x00, 0, 0, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code);
    TEnhSession s;
    s.Load(" movlw ." + std::to_string(c.F) + "\n movwf 0x20\n movlw ." + std::to_string(c.W) + "\n " +
           c.Code + "\n nop\n");
    // The three presets: MOVLW, MOVWF 0x20, MOVLW. The instruction under test is next.
    s.Steps(3);
    // Sets C and clears DC and Z together, so a flag found set afterwards comes from the tested
    // instruction or from the preset carry.
    s.Sim->WriteRam(E::kStatus, c.Carry ? 1 : 0);
    s.Sim->Step();
    EXPECT_EQ(s.Sim->ReadRam(c.ResultAt), c.Result);
    const uint8_t st = s.Sim->ReadRam(E::kStatus);
    EXPECT_EQ(st & 1, c.C) << "C";
    EXPECT_EQ((st >> 1) & 1, c.DC) << "DC";
    EXPECT_EQ((st >> 2) & 1, c.Z) << "Z";
  }
}

// Past the last instruction, by a branch, a jump, a call or a return: the run stops where it left
// the program, within one Run.
TEST(Pic16EnhSimulator, RunLeavingTheProgramAnyWayStopsOutOfScope) {
  // Each row holds a program, the word where it must stop and that address as six hex digits. In
  // the last row GOTO 3 reaches the CALL at word 3, which pushes 4; the RETURN at word 2 then
  // leads to 4, just past the end.
  testing::ExpectRunsStopOutOfScope<TEnhSession>({{" nop\n nop\n nop\n", 3, "000003"},
                                                  {" nop\n bra 0x40\n", 0x40, "000040"},
                                                  {" nop\n nop\n goto 0x345\n", 0x345, "000345"},
                                                  {" nop\n call 0x7FF\n", 0x7FF, "0007FF"},
                                                  {" nop\n goto 3\n return\n call 2\n", 4, "000004"}});
}

TEST(Pic16EnhSimulator, DelayLoopsArePassedInOneStep) {
  struct TCase {
    const char* Code;
    bool ListingMode;
    int64_t PC, Cycles;  // after the step at the DECFSZ
  };
  // A counter of 0 goes round 256 times: 255 passes of 3 cycles (DECFSZ 1, GOTO 2) and a last
  // DECFSZ that skips in 2 make 767. Nested counters of 1 take two skips, 4 cycles. The last two
  // rows expect a plain DECFSZ, 1 cycle and on to the GOTO: one has no load of R13 before the
  // loop, the other runs in listing mode.
  const TCase cases[] = {
      {" movlw 0\n movwf R13\nd1 decfsz R13,F\n goto d1\n nop\n", false, 4, 767},
      {" movlw 1\n movwf R12\n movlw 1\n movwf R13\nd1 decfsz R13,F\n goto d1\n decfsz R12,F\n goto d1\n "
       "nop\n",
       false, 8, 4},
      {" movlw 1\n movlb 0\n movwf R13\nd1 decfsz R13,F\n goto d1\n nop\n", false, 5, 2},
      {" nop\n nop\nd1 decfsz R13,F\n goto d1\n nop\n", false, 3, 1},
      {" movlw 0\n movwf R13\nd1 decfsz R13,F\n goto d1\n nop\n", true, 3, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code);
    TEnhSession s;
    // The symbols repeat the addresses of the equ lines below; both counters lie in common RAM, so
    // the selected bank does not matter.
    s.AddVariable("R13", 0x7D);
    s.AddVariable("R12", 0x7C);
    s.Load("R13 equ 0x7D\nR12 equ 0x7C\n" + std::string(c.Code));
    // Instructions before the first DECFSZ: all words less DECFSZ, GOTO and NOP, or less two such
    // pairs and NOP when R12 is used. The first program has 5 words, so 2 are stepped.
    const int loads = static_cast<int>(s.Program.Lines.size()) -
                      (std::string(c.Code).find("R12") != std::string::npos ? 5 : 3);
    s.Steps(loads);
    s.Sim->DisassemblyMode = c.ListingMode;
    // The loads have already been counted, so only the difference belongs to the loop.
    const int64_t cycles = s.Sim->CycleTotal;
    s.Sim->Step();
    EXPECT_EQ(s.Sim->PC, c.PC);
    EXPECT_EQ(s.Sim->CycleTotal - cycles, c.Cycles);
  }
}

// With the configuration's stack reset (STVREN) set, as erased configuration bits leave it, a
// push onto the full stack and a pop from the empty one reset the chip.
TEST(Pic16EnhSimulator, StackOverflowAndUnderflowResetTheChip) {
  std::string body = " movlp 0\n movlb 2\n";
  // Each call targets the next word, so the stack deepens without any return.
  for (int i = 0; i < 17; ++i) body += " call $+1\n";
  TEnhSession s;
  s.Load(body + " return\n");
  // MOVLP, MOVLB and sixteen calls, which fill the stack.
  s.Steps(18);
  // STKPTR is the index of the top entry, so 15 means all sixteen are in use. The sixteenth call
  // sits at word 17 and pushed 18.
  EXPECT_EQ(s.Sim->ReadRam(E::kStkptr), 15);
  EXPECT_EQ(s.Sim->ReadRam(E::kTosL), 18);
  s.Sim->Step();  // the seventeenth call
  EXPECT_EQ(s.Sim->PC, 0) << "no jump: the chip restarts";
  EXPECT_EQ(s.Sim->ReadRam(E::kStkptr), E::kStackEmpty);
  EXPECT_EQ(s.Sim->ReadRam(E::kPcon) & E::kStkovf, E::kStkovf);
  // MOVLB 2 had made it 2, so 0 shows that the reset reached the core registers.
  EXPECT_EQ(s.Sim->ReadRam(E::kBsr), 0);

  TEnhSession u;
  u.Load(" nop\n return\n");
  // A nonzero value for the reset to clear.
  u.Sim->WriteRam(E::kPclath, 0x05);
  u.Steps(2);
  EXPECT_EQ(u.Sim->PC, 0);
  EXPECT_EQ(u.Sim->ReadRam(E::kPcon) & E::kStkunf, E::kStkunf);
  EXPECT_EQ(u.Sim->ReadRam(E::kPclath), 0);
  EXPECT_EQ(u.Sim->ReadRam(E::kStkptr), E::kStackEmpty);
}

// STKPTR has five bits; a program may set it past the sixteen entries, and the next call
// overflows.
TEST(Pic16EnhSimulator, StackPointerPastTheStackOverflowsOnTheNextCall) {
  struct TCase {
    int Written, Kept;
    int64_t PC;  // after the call
  };
  // Only the low five bits stay: 0xEF becomes 15, a full stack, and 0xFF becomes 31, the empty
  // mark. From empty the call at word 3 succeeds and goes to 4; from the others it resets the chip
  // to 0.
  constexpr TCase cases[] = {{16, 16, 0}, {30, 30, 0}, {0xEF, 15, 0}, {0xFF, E::kStackEmpty, 4}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Written);
    TEnhSession s;
    // STKPTR is in bank 31, hence the MOVLB.
    s.Load(" movlb .31\n movlw ." + std::to_string(c.Written) + "\n movwf STKPTR\n call $+1\n nop\n");
    s.Steps(3);
    EXPECT_EQ(s.Sim->ReadRam(E::kStkptr), c.Kept);
    s.Sim->Step();
    EXPECT_EQ(s.Sim->PC, c.PC);
  }
}

TEST(Pic16EnhSimulator, IndirectAccessReachesLinearAndProgramMemory) {
  TEnhSession s;
  s.Load(
      " movlw 0x20\n movwf FSR0H\n movlw 0xFF\n movwf FSR0L\n moviw ++FSR0\n"
      " movlw 0x20\n movwf FSR1H\n clrf FSR1L\n addfsr FSR1,-1\n"
      " movlw 0x80\n movwf FSR0H\n movlw 5\n movwf FSR0L\n movf INDF0,W\n"
      " clrf FSR1H\n clrf FSR1L\n movwf INDF1\n movf INDF1,W\n"
      " movlw 0x20\n movwf FSR0H\n clrf FSR0L\n movlw 0x42\n movwi 3[FSR0]\n");
  // Linear memory joins the 80 bytes at 0x20-0x6F of each bank: 0x100 = 3 * 80 + 16, so bank 3,
  // offset 0x20 + 16.
  s.Sim->WriteRam(0x1B0, 0x99);  // linear 0x2100 is bank 3, offset 0x30
  // The pre-increment takes FSR0 from 0x20FF to 0x2100, so the carry must reach FSR0H before the
  // read.
  s.Steps(5);
  EXPECT_EQ(s.Sim->GetW(), 0x99);
  EXPECT_EQ(s.Sim->ReadRam(E::kFsr0L), 0x00);
  EXPECT_EQ(s.Sim->ReadRam(E::kFsr0H), 0x21);
  s.Steps(4);
  EXPECT_EQ(s.Sim->ReadRam(E::kFsr1H) * 256 + s.Sim->ReadRam(E::kFsr1L), 0x1FFF);
  EXPECT_EQ(s.Sim->ReadRam(0x186), 0xFF) << "the FSR1L copies of the other banks follow";
  // FSR0 becomes 0x8005; bit 15 selects program memory, and the rest is the word address.
  s.Steps(5);
  EXPECT_EQ(s.Sim->GetW(), 0x20) << "low byte of the word at 5, MOVLW 0x20";
  EXPECT_EQ(s.Sim->LastCycles, 2) << "a program memory read takes a second cycle";
  // FSR1 = 0 points at INDF0 itself. W still holds 0x20 before the read, so the 0 comes from it.
  s.Steps(4);
  EXPECT_TRUE(s.Errors.empty());
  EXPECT_EQ(s.Sim->GetW(), 0) << "a pointer at INDF0 reads 0";
  s.Steps(5);
  EXPECT_EQ(s.Sim->ReadRam(0x23), 0x42) << "3[FSR0] with FSR0 = 0x2000";
}

// MOVF INDFn,W sets Z by the value read; BTFSS and BTFSC of STATUS test the flags as the last
// instruction left them.
TEST(Pic16EnhSimulator, BitTestsOfStatusFollowMovfThroughIndf) {
  TEnhSession s;
  s.Load(
      " movlw 0x20\n movwf FSR1L\n clrf FSR1H\n clrf INDF1\n movlw 5\n movf INDF1,W\n"
      " btfss STATUS,Z\n incf 0x21,F\n btfsc STATUS,Z\n incf 0x22,F\n bra $\n");
  // Six instructions up to MOVF, then BTFSS, which skips word 7, BTFSC, which does not skip, and
  // INCF 0x22. The skip costs a second cycle, so nine steps take 10 cycles.
  s.Steps(9);
  EXPECT_TRUE(s.Errors.empty());
  EXPECT_EQ(s.Sim->GetW(), 0);
  EXPECT_EQ(s.Sim->ReadRam(0x21), 0x00) << "skipped";
  EXPECT_EQ(s.Sim->ReadRam(0x22), 0x01);
  EXPECT_EQ(s.Sim->CycleTotal, 10);
  EXPECT_EQ(s.Sim->PC, 10);
}

TEST(Pic16EnhSimulator, CoreRegisterWritesReachEveryBank) {
  TEnhSession s;
  s.Load(" movlb 5\n movlw 0x01\n movwf STATUS\n movwf 0x70\n movlw 0x81\n movwf PCLATH\n");
  s.Steps(6);
  EXPECT_EQ(s.Sim->ReadRam(0x0A), 0x01) << "PCLATH has seven bits";
  for (int32_t bank : {0, 5, 17, 31}) {
    // The 0x01 written sets C, while TO and PD (0x18) keep their power-on state.
    EXPECT_EQ(s.Sim->ReadRam(bank * 128 + 3), 0x19) << bank;
    // ReadRam goes through the simulator's register access; Ram.ReadByte looks at the stored
    // bytes, so both views are checked.
    EXPECT_EQ(s.Sim->Ram.ReadByte(bank * 128 + 3), 0x19) << "the image holds every bank's copy";
    EXPECT_TRUE(s.Sim->IsRamChanged(bank * 128 + 0x70)) << bank;
    EXPECT_EQ(s.Sim->ReadRam(bank * 128 + 8), 5) << bank;
    EXPECT_EQ(s.Sim->ReadRam(bank * 128 + 0x70), 0x01) << bank;
    EXPECT_EQ(s.Sim->Ram.ReadByte(bank * 128 + 0x0A), 0x01) << "image, PCLATH";
    EXPECT_EQ(s.Sim->Ram.ReadByte(bank * 128 + 0x09), 0x81) << "image, WREG";
    EXPECT_EQ(s.Sim->Ram.ReadByte(bank * 128 + 0x70), 0x01) << "image, common RAM";
  }
}

// TO and PD: set at power-on and by CLRWDT, SLEEP clears PD and moves on; no write changes them.
TEST(Pic16EnhSimulator, PowerBitsFollowPowerEventsOnly) {
  TEnhSession s;
  EXPECT_EQ(s.Sim->ReadRam(E::kStatus), E::kPowerOnStatus);
  s.Load(" sleep\n clrf STATUS\n clrwdt\n");
  s.Steps(1);
  // TO alone: SLEEP cleared PD.
  EXPECT_EQ(s.Sim->ReadRam(E::kStatus), 0x10);
  EXPECT_EQ(s.Sim->PC, 1);
  EXPECT_EQ(s.Sim->CycleTotal, 1);
  s.Steps(2);
  // CLRF STATUS leaves Z set (0x04) and cannot touch TO and PD; CLRWDT then sets both, 0x18 more.
  EXPECT_EQ(s.Sim->ReadRam(E::kStatus), 0x1C);
  EXPECT_EQ(s.Sim->ReadRam(31 * 128 + E::kStatus), 0x1C) << "in every bank";
}

TEST(Pic16EnhSimulator, TrisOfAMissingPortStopsTheRun) {
  TEnhSession s;
  s.Load(" movlw 0x0F\n tris 6\n nop\n nop\n");
  // TRIS 4 shares its word with CLRWDT: no assembler writes it, a damaged record may hold it.
  std::vector<TDebugCodeStruct> records = s.Program.Records;
  // Low byte first: word 0x0064. The Opcode below, not the word, names the instruction as TRIS.
  records[2].Bytes = {0x64, 0x00, 0, 0};
  records[2].Opcode = Opc(TP16EnhOp::TRIS);
  s.Sim->LoadDebugModel(testing::MakeDebugFile(records), {"prog.asm"});
  EXPECT_EQ(s.Sim->Run(), 0);
  EXPECT_EQ(s.Errors, std::vector<std::string>{"Simulator Error: 14"});
  // One past the bad TRIS at word 2; the valid TRIS 6 before it has already written its register,
  // as the next check shows.
  EXPECT_EQ(s.Sim->PC, 3);
  EXPECT_EQ(s.Sim->ReadRam(E::kTrisA + 1), 0x0F);
}

TEST(Pic16EnhSimulator, KindWithoutHandlerStopsTheRun) {
  TEnhSession s;
  s.Load(" nop\n nop\n");
  // AddressMap is indexed by byte address, so entry 2 is the second NOP, at word 1.
  TDebugCodeStruct bad = *s.Sim->AddressMap[2];
  bad.Opcode = 200;
  s.Sim->LoadDebugModel(testing::MakeDebugFile({*s.Sim->AddressMap[0], bad}), {"prog.asm"});
  // Set beforehand so that the last check shows the failed run cleared it.
  s.Sim->Running = true;
  EXPECT_EQ(s.Sim->Run(), 0);
  ASSERT_EQ(s.Errors.size(), 1u);
  EXPECT_FALSE(s.Sim->Running);
}

TEST(Pic16EnhSimulator, ProgramMemoryGivesBothBytesOfAWord) {
  TEnhSession s;
  s.Load(" retlw 0x5A\n org 3\n nop\n");
  // RETLW 0x5A is the word 0x345A, low byte at the even address. Word 1 is never written and reads
  // as erased, 0x3FFF in 14 bits.
  EXPECT_EQ(s.Sim->ReadProgramByte(0), 0x5A);
  EXPECT_EQ(s.Sim->ReadProgramByte(1), 0x34);
  EXPECT_EQ(s.Sim->ReadProgramByte(2), 0xFF);
  EXPECT_EQ(s.Sim->ReadProgramByte(3), 0x3F);
  EXPECT_EQ(s.Sim->ReadProgramByte(0x1000), 0xFF);
}

TEST(Pic16EnhSimulator, RetfieRestoresTheShadows) {
  TEnhSession s;
  s.Load(" call isr\n nop\nisr movlw 0x33\n retfie\n");
  // No interrupt happens here: the call supplies the return address and these writes stand in for
  // the saved context. W must end as 0x77, not the 0x33 loaded in the routine.
  s.Sim->WriteRam(E::kStatusShad + 1, 0x77);  // WREG_SHAD
  s.Sim->WriteRam(E::kStatusShad + 3, 0x00);  // PCLATH_SHAD
  s.Steps(3);
  EXPECT_EQ(s.Sim->PC, 1);
  EXPECT_EQ(s.Sim->GetW(), 0x77);
}

TEST(Pic16EnhSimulator, StepOverAndStepOutFollowTheStackPointer) {
  TEnhSession s;
  s.Load(" call sub\n nop\n bra $\nsub nop\n call sub2\n return\nsub2 nop\n return\n");
  s.Sim->Step();  // into sub
  // Depth is the index of the top entry: 0 with one return address, -1 when empty.
  EXPECT_EQ(s.Sim->GetCallDepth(), 0);
  EXPECT_EQ(s.Sim->StepOver(), 0);
  EXPECT_EQ(s.Sim->PC, 4);
  EXPECT_EQ(s.Sim->StepOver(), 0);
  EXPECT_EQ(s.Sim->PC, 5) << "over the nested call";
  // Runs the RETURN at word 5 and stops after the first call, at word 1.
  EXPECT_EQ(s.Sim->StepOut(), 0);
  EXPECT_EQ(s.Sim->PC, 1);
  EXPECT_EQ(s.Sim->GetCallDepth(), -1);
}

TEST(Pic16EnhSimulator, ResetPassesTheStartupJumpsAndEmptiesTheStack) {
  TEnhSession s;
  s.Load(" movlp 0\n goto start\n org 0x10\nstart nop\n nop\n");
  s.Sim->Reset();
  // MOVLP and GOTO have been executed by Reset, yet the cycle count still starts at 0.
  EXPECT_EQ(s.Sim->PC, 0x10);
  EXPECT_EQ(s.Sim->CycleTotal, 0);
  EXPECT_EQ(s.Sim->GetStackDepth(), -1);
}

// Timers and interrupts started, stopped and requested by every kind of write (direct, bit,
// through INDF0, MOVWI), each after a stretch with both timers stopped, behave alike in long runs
// and one step at a time.
TEST(Pic16EnhSimulator, TimerAndInterruptWritesActAlikeInRunsAndSteps) {
  // The routine at word 4 counts its entries in 0x70 and clears both flags, since a flag left set
  // would enter it again after RETFIE. A call to quiet takes 95 cycles without interrupts (2 + 2 +
  // 29 * 3 + 2 + 2), enough for timer 1, started at 0xFFC0, to overflow after 64 counts inside it.
  // Registers of bank 1 are reached through FSR0 and FSR1, so BSR stays 0.
  constexpr std::string_view kProgram =
      " goto main\n org 4\n incf 0x70,F\n bcf INTCON,TMR0IF\n bcf PIR1,TMR1IF\n retfie\n"
      "quiet movlw 30\n movwf 0x71\nq decfsz 0x71,F\n goto q\n return\n"
      "main movlw 0xF0\n movwf TMR0\n call quiet\n"                         // TMR0 written, stopped
      " movlw 0x95\n movwf FSR0L\n clrf FSR0H\n clrf INDF0\n call quiet\n"  // OPTION_REG: 1:2
      " bsf INTCON,TMR0IE\n bsf INTCON,GIE\n call quiet\n"                  // its overflow enters
      " movlw 0xFF\n movwf INDF0\n call quiet\n"                            // timer 0 on the pin
      " bsf INTCON,TMR0IF\n call quiet\n clrf INTCON\n"                     // TMR0IF by hand
      " movlw 0xFF\n movwf TMR1H\n movlw 0xC0\n movwf TMR1L\n bsf T1CON,TMR1ON\n call quiet\n"
      " movlw 0x91\n movwf FSR1L\n clrf FSR1H\n movlw 0x01\n movwi 0[FSR1]\n call quiet\n"  // PIE1
      " movlw 0xC0\n movwf INTCON\n call quiet\n"  // GIE, PEIE: it enters
      " bcf T1CON,TMR1ON\n call quiet\n bsf PIR1,TMR1IF\n call quiet\n"
      " clrf INTCON\n goto main\n";
  // Two sessions with the same program, so that neither way of running affects the other's state.
  TEnhSession run, step;
  run.Load(kProgram);
  step.Load(kProgram);
  testing::ExpectRunsMatchSteps(run, step, 8, 0x1000);  // 32 banks
  // Guards against a comparison that agrees only because no interrupt was ever taken.
  EXPECT_GE(step.Sim->ReadRam(0x70), 8) << "interrupts entered";
}

}  // namespace
}  // namespace vel
