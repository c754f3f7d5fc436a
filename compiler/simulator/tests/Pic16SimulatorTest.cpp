#include "compiler/simulator/Pic16Simulator.h"

#include <gtest/gtest.h>

#include "compiler/simulator/tests/SimulatorFixture.h"

namespace vel {
namespace {

using testing::TSimulatorSession;
using Sim16 = TPic16Simulator;

uint8_t Status(TSimulatorSession& s) {
  return s.Sim->ReadRam(Sim16::kStatus);
}

TEST(Pic16Simulator, ArithmeticAndLogicSetResultAndFlags) {
  struct TCase {
    const char* Code;  // runs with W and 0x20 preset; the result is read from `ResultAt`
    int W, F;
    int32_t ResultAt;
    int Result, C, DC, Z;  // -1: flag must keep its preset value (all flags preset to 0)
  };
  constexpr int32_t kW = Sim16::kW;
  const TCase cases[] = {
      {"addwf 0x20,W", 0xF0, 0x20, kW, 0x10, 1, 0, 0},
      {"addwf 0x20,F", 0x08, 0x08, 0x20, 0x10, 0, 1, 0},
      {"addwf 0x20,F", 0x80, 0x80, 0x20, 0x00, 1, 0, 1},
      {"addlw 0x01", 0xFF, 0, kW, 0x00, 1, 1, 1},
      {"subwf 0x20,F", 5, 5, 0x20, 0x00, 1, 1, 1},
      {"subwf 0x20,W", 6, 5, kW, 0xFF, 0, 0, 0},
      {"subwf 0x20,W", 0x01, 0x10, kW, 0x0F, 1, 0, 0},
      {"sublw 3", 5, 0, kW, 0xFE, 0, 0, 0},
      {"sublw 0x20", 0x10, 0, kW, 0x10, 1, 1, 0},
      {"andwf 0x20,W", 0xF0, 0x0F, kW, 0x00, -1, -1, 1},
      {"iorlw 0", 0, 0, kW, 0x00, -1, -1, 1},
      {"xorwf 0x20,F", 0x5A, 0x5A, 0x20, 0x00, -1, -1, 1},
      {"xorlw 0xFF", 0x0F, 0, kW, 0xF0, -1, -1, 0},
      {"incf 0x20,F", 0, 0xFF, 0x20, 0x00, -1, -1, 1},
      {"decf 0x20,W", 0, 0x00, kW, 0xFF, -1, -1, 0},
      {"comf 0x20,F", 0, 0xFF, 0x20, 0x00, -1, -1, 1},
      {"movf 0x20,F", 0x33, 0x00, 0x20, 0x00, -1, -1, 1},
      {"clrf 0x20", 0, 0x77, 0x20, 0x00, -1, -1, 1},
      {"clrw", 0x77, 0, kW, 0x00, -1, -1, 1},
      {"swapf 0x20,W", 0, 0x12, kW, 0x21, -1, -1, -1},
      {"rrf 0x20,F", 0, 0x01, 0x20, 0x00, 1, -1, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code);
    TSimulatorSession s;
    s.Load(" clrf STATUS\n movlw ." + std::to_string(c.F) + "\n movwf 0x20\n movlw ." + std::to_string(c.W) +
           "\n " + c.Code + "\n");
    s.Steps(3);
    s.Sim->WriteRam(Sim16::kStatus, 0);
    s.Steps(2);
    EXPECT_EQ(s.Sim->ReadRam(c.ResultAt), c.Result);
    const uint8_t st = Status(s);
    EXPECT_EQ(st & 1, c.C < 0 ? 0 : c.C) << "C";
    EXPECT_EQ((st >> 1) & 1, c.DC < 0 ? 0 : c.DC) << "DC";
    EXPECT_EQ((st >> 2) & 1, c.Z < 0 ? 0 : c.Z) << "Z";
  }
}

TEST(Pic16Simulator, RotateLeftTakesCarryInAndLeavesZero) {
  TSimulatorSession s;
  s.Load(" movlw 0x80\n movwf 0x20\n bsf STATUS,C\n rlf 0x20,F\n");
  s.Steps(4);
  EXPECT_EQ(s.Sim->ReadRam(0x20), 0x01);
  EXPECT_TRUE(s.Sim->GetStatusBit(Sim16::kC));
  EXPECT_FALSE(s.Sim->GetStatusBit(Sim16::kZ));
}

TEST(Pic16Simulator, BitTestsSkipWithTheirCycles) {
  TSimulatorSession s;
  s.Load(" btfsc 0x20,3\n nop\n nop\n bsf 0x20,3\n btfsc 0x20,3\n nop\n");
  s.Sim->Step();
  EXPECT_EQ(s.Sim->PC, 2);
  EXPECT_EQ(s.Sim->CycleTotal, 2);
  s.Sim->SetPC(3);
  s.Steps(2);
  EXPECT_EQ(s.Sim->PC, 5);
  EXPECT_EQ(s.Sim->LastCycles, 1);
}

TEST(Pic16Simulator, BankSelectionAndCoreRegisterMirrors) {
  TSimulatorSession s;
  s.Load(" bsf STATUS,RP0\n movlw 0x55\n movwf 0x20\n movlw 0x80\n movwf 0x03\n movlw 0x42\n movwf 0x70\n");
  s.Steps(5);
  EXPECT_EQ(s.Sim->ReadRam(0xA0), 0x55);
  EXPECT_EQ(s.Sim->ReadRam(0x20), 0x00);
  EXPECT_EQ(s.Sim->ReadRam(Sim16::kStatus), 0x98) << "MOVWF 0x03 in bank 1 writes STATUS (not TO, PD)";
  EXPECT_EQ(s.Sim->ReadRam(0x83), 0x98);
  s.Steps(2);  // bank 0 again: 0x70 is shared by all banks of this device
  for (int32_t a : {0x70, 0xF0, 0x170, 0x1F0}) EXPECT_EQ(s.Sim->ReadRam(a), 0x42) << a;
}

TEST(Pic16Simulator, IndirectAccessThroughFsrAndIrp) {
  TSimulatorSession s;
  s.Load(
      " movlw 0x10\n movwf FSR\n bsf STATUS,IRP\n movlw 0x99\n movwf INDF\n"
      " clrf FSR\n movwf INDF\n movf INDF,W\n");
  s.Steps(5);
  EXPECT_EQ(s.Sim->ReadRam(0x110), 0x99);
  s.Steps(3);
  EXPECT_EQ(s.Sim->GetW(), 0x00) << "INDF through FSR 0 reads 0";
  EXPECT_EQ(s.Sim->ReadRam(0x100), 0x00) << "and ignores writes";
}

TEST(Pic16Simulator, CallUsesPclathPageAndPushesNextAddress) {
  TSimulatorSession s;
  s.Load(" movlw 0x18\n movwf PCLATH\n call 0x123\n org 0x1923\n return\n");
  s.Steps(3);
  EXPECT_EQ(s.Sim->PC, 0x1923);
  EXPECT_EQ(s.Sim->GetCallDepth(), 1);
  s.Sim->Step();
  EXPECT_EQ(s.Sim->PC, 3);
  EXPECT_EQ(s.Sim->CycleTotal, 1 + 1 + 2 + 2);
}

TEST(Pic16Simulator, WriteOfPclJumpsThroughPclath) {
  TSimulatorSession s;
  s.Load(" movlw 1\n movwf PCLATH\n movlw 5\n movwf PCL\n org 0x105\n nop\n");
  s.Steps(4);
  EXPECT_EQ(s.Sim->PC, 0x105);
  EXPECT_EQ(s.Sim->LastCycles, 2);
  EXPECT_EQ(s.Sim->CurrentLine, TSimulatorSession::BodyLine(6));
}

TEST(Pic16Simulator, StackKeepsEightEntriesAndWrapsLikeTheChip) {
  std::string body;
  for (int i = 0; i < 9; ++i) body += " call $+1\n";
  TSimulatorSession s;
  s.Load(body);
  s.Steps(9);
  EXPECT_EQ(s.Sim->GetCallDepth(), 8);
  std::vector<int64_t> popped;
  for (int i = 0; i < 9; ++i) {
    s.Sim->PopReturnAddress();
    popped.push_back(s.Sim->PC);
  }
  // The ninth call overwrote the oldest entry; the ninth return takes the entry the pointer
  // has come round to again, the ninth call's.
  EXPECT_EQ(popped, (std::vector<int64_t>{9, 8, 7, 6, 5, 4, 3, 2, 9}));
  EXPECT_EQ(s.Sim->GetCallDepth(), 0);
}

TEST(Pic16Simulator, RetfieEnablesInterrupts) {
  TSimulatorSession s;
  s.Load(" call 2\n nop\n retfie\n");
  s.Steps(2);
  EXPECT_EQ(s.Sim->PC, 1);
  EXPECT_EQ(s.Sim->ReadRam(Sim16::kIntcon) & 0x80, 0x80);
}

// TO and PD: set at power-on and by CLRWDT, SLEEP clears PD; no write changes them.
TEST(Pic16Simulator, PowerBitsFollowPowerEventsOnly) {
  TSimulatorSession s;
  EXPECT_EQ(Status(s), Sim16::kPowerOnStatus);
  s.Load(" clrf STATUS\n sleep\n movlw 0xFF\n movwf STATUS\n clrwdt\n");
  s.Steps(1);
  EXPECT_EQ(Status(s), 0x1C) << "CLRF sets Z and keeps TO and PD";
  s.Steps(1);
  EXPECT_EQ(Status(s) & 0x18, 0x10) << "SLEEP";
  EXPECT_EQ(s.Sim->PC, 2);
  EXPECT_EQ(s.Sim->LastCycles, 1);
  s.Steps(2);
  EXPECT_EQ(Status(s), 0xF7) << "a write leaves PD clear";
  s.Steps(1);
  EXPECT_EQ(Status(s) & 0x18, 0x18) << "CLRWDT";
  s.Sim->Reset();
  EXPECT_EQ(Status(s) & 0x18, 0x18) << "a reset powers on again";
}

TEST(Pic16Simulator, ReadProgramByteGivesWordsAndErasedCells) {
  TSimulatorSession s;
  s.Load(" retlw 0x5A\n org 3\n nop\n");
  EXPECT_EQ(s.Sim->ReadProgramByte(0), 0x5A);
  EXPECT_EQ(s.Sim->ReadProgramByte(1), 0x34) << "high byte of RETLW 0x5A";
  EXPECT_EQ(s.Sim->ReadProgramByte(2), 0xFF);
  EXPECT_EQ(s.Sim->ReadProgramByte(3), 0x3F);
  EXPECT_EQ(s.Sim->ReadProgramByte(0x1000), 0xFF);
  EXPECT_EQ(s.Sim->ReadProgramByte(-1), 0x3F);
}

// Timers and interrupts started, stopped and requested by every kind of write (direct, bit,
// through INDF), each after a stretch with both timers stopped, behave alike whether the
// instructions run in long runs or one step at a time.
TEST(Pic16Simulator, TimerAndInterruptWritesActAlikeInRunsAndSteps) {
  constexpr std::string_view kProgram =
      "TMR0 equ 1\nTMR1L equ 0x0E\nTMR1H equ 0x0F\nT1CON equ 0x10\nPIR1 equ 0x0C\n"
      " goto main\n org 4\n incf 0x70,F\n bcf INTCON,2\n bcf PIR1,0\n retfie\n"
      "quiet movlw 30\n movwf 0x71\nq decfsz 0x71,F\n goto q\n return\n"
      "main movlw 0xF0\n movwf TMR0\n call quiet\n"         // TMR0 written, timer 0 stopped
      " movlw 0x81\n movwf FSR\n clrf INDF\n call quiet\n"  // OPTION_REG: 1:2 on the clock
      " bsf INTCON,5\n bsf INTCON,7\n call quiet\n"         // T0IE, GIE: its overflow enters
      " movlw 0xFF\n movwf INDF\n call quiet\n"             // timer 0 back on the pin
      " bsf INTCON,2\n call quiet\n clrf INTCON\n"          // T0IF by hand
      " movlw 0xFF\n movwf TMR1H\n movlw 0xC0\n movwf TMR1L\n"
      " bsf T1CON,0\n call quiet\n"                            // timer 1 overflows
      " movlw 0x8C\n movwf FSR\n bsf INDF,0\n call quiet\n"    // PIE1.TMR1IE through INDF
      " movlw 0xC0\n movwf INTCON\n call quiet\n"              // GIE, PEIE: it enters
      " bcf T1CON,0\n call quiet\n bsf PIR1,0\n call quiet\n"  // TMR1IF by hand
      " clrf INTCON\n goto main\n";
  TSimulatorSession run, step;
  run.Load(kProgram);
  step.Load(kProgram);
  testing::ExpectRunsMatchSteps(run, step, 8, 0x200);  // four banks
  EXPECT_GE(step.Sim->ReadRam(0x70), 8) << "interrupts entered";
}

}  // namespace
}  // namespace vel
