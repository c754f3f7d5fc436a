#include "compiler/simulator/Pic18Simulator.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/tests/Pic18SimulatorFixture.h"

namespace vel {
namespace {

using testing::MakeDebugFile;
using testing::MakeP18Record;
using testing::TFamilySession;
using testing::TPic18Session;
using S = TPic18Simulator;

TEST(Pic18Simulator, ArithmeticSetsResultAndFlags) {
  struct TCase {
    const char* Code;  // runs with WREG and 0x20 preset, STATUS cleared (or C set by `Carry`)
    int W, F;
    bool Carry;
    int32_t ResultAt;
    int Result, C, DC, Z, OV, N;
  };
  constexpr int32_t kW = S::kWreg;
  const TCase cases[] = {
      {"addwf 0x20,W,A", 0x7F, 0x01, false, kW, 0x80, 0, 1, 0, 1, 1},
      {"addwf 0x20,F,A", 0x80, 0x80, false, 0x20, 0x00, 1, 0, 1, 1, 0},
      {"addwfc 0x20,W,A", 0x7F, 0x00, true, kW, 0x80, 0, 1, 0, 1, 1},
      {"subwf 0x20,F,A", 0x01, 0x80, false, 0x20, 0x7F, 1, 0, 0, 1, 0},
      {"subwf 0x20,W,A", 0x06, 0x05, false, kW, 0xFF, 0, 0, 0, 0, 1},
      {"subwfb 0x20,W,A", 0x05, 0x05, false, kW, 0xFF, 0, 0, 0, 0, 1},
      {"subwfb 0x20,W,A", 0x05, 0x05, true, kW, 0x00, 1, 1, 1, 0, 0},
      {"subfwb 0x20,W,A", 0x10, 0x01, true, kW, 0x0F, 1, 0, 0, 0, 0},
      {"sublw 0x03", 0x05, 0, false, kW, 0xFE, 0, 0, 0, 0, 1},
      {"negf 0x20,A", 0, 0x01, false, 0x20, 0xFF, 0, 0, 0, 0, 1},
      {"negf 0x20,A", 0, 0x80, false, 0x20, 0x80, 0, 1, 0, 1, 1},
      {"incf 0x20,F,A", 0, 0xFF, false, 0x20, 0x00, 1, 1, 1, 0, 0},
      {"decf 0x20,F,A", 0, 0x00, false, 0x20, 0xFF, 0, 0, 0, 0, 1},
      {"rlcf 0x20,F,A", 0, 0x80, false, 0x20, 0x00, 1, 0, 1, 0, 0},
      {"rrcf 0x20,F,A", 0, 0x01, true, 0x20, 0x80, 1, 0, 0, 0, 1},
      {"rlncf 0x20,W,A", 0, 0x81, false, kW, 0x03, 0, 0, 0, 0, 0},
      {"comf 0x20,W,A", 0, 0xFF, false, kW, 0x00, 0, 0, 1, 0, 0},
      {"iorwf 0x20,W,A", 0x80, 0x01, false, kW, 0x81, 0, 0, 0, 0, 1},
      {"movf 0x20,F,A", 0x33, 0x00, false, 0x20, 0x00, 0, 0, 1, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code);
    TPic18Session s;
    s.Load(" movlw 0x" + std::to_string(0) + "\n movlw ." + std::to_string(c.F) +
           "\n movwf 0x20,A\n movlw ." + std::to_string(c.W) + "\n " + c.Code + "\n");
    s.Steps(4);
    s.Sim->WriteRam(S::kStatus, c.Carry ? 1 : 0);
    s.Sim->Step();
    EXPECT_EQ(s.Sim->ReadRam(c.ResultAt), c.Result);
    const uint8_t st = s.Sfr(S::kStatus);
    EXPECT_EQ(st & 1, c.C) << "C";
    EXPECT_EQ((st >> 1) & 1, c.DC) << "DC";
    EXPECT_EQ((st >> 2) & 1, c.Z) << "Z";
    EXPECT_EQ((st >> 3) & 1, c.OV) << "OV";
    EXPECT_EQ((st >> 4) & 1, c.N) << "N";
  }
}

// The previous image holds what WREG and STATUS were before their last change, after a step and
// after a run of many instructions alike.
TEST(Pic18Simulator, PreviousImageKeepsWregAndStatusBeforeTheirLastChange) {
  TPic18Session s;
  s.Load(" movlw 0x11\n movlw 0x22\n addlw 0x80\n movlw 0x33\n bra $\n");
  s.Steps(2);
  const uint8_t status = s.Sfr(S::kStatus);
  s.Sim->Step();
  EXPECT_EQ(s.Sim->ReadPreviousRam(S::kWreg), 0x22);
  EXPECT_EQ(s.Sim->ReadPreviousRam(S::kStatus), status);
  EXPECT_EQ(s.Sfr(S::kStatus), 0x10) << "N alone";
  s.Sim->Run();
  EXPECT_EQ(s.Sfr(S::kWreg), 0x33);
  EXPECT_EQ(s.Sim->ReadPreviousRam(S::kWreg), 0xA2);
  EXPECT_EQ(s.Sim->ReadPreviousRam(S::kStatus), status);
}

// Past the last instruction, by a skip over it, a branch, a jump, a call or a return: the run
// stops where it left the program (PC in bytes), within one Run.
TEST(Pic18Simulator, RunLeavingTheProgramAnyWayStopsOutOfScope) {
  testing::ExpectRunsStopOutOfScope<TPic18Session>(
      {{" nop\n nop\n nop\n", 6, "000006"},
       {" nop\n bsf STATUS,Z,A\n btfsc STATUS,Z,A\n movff 0x20,0x21\n", 10, "00000A"},
       {" nop\n bra 0x100\n", 0x100, "000100"},
       {" nop\n nop\n goto 0x1234\n", 0x1234, "001234"},
       {" nop\n call 0x2000\n", 0x2000, "002000"},
       {" nop\n bra 6\n return\n rcall 4\n", 8, "000008"}});
}

// BTFSC and BTFSS of STATUS test the flags as the last instruction left them; a skip passes a
// two-word instruction in three cycles.
TEST(Pic18Simulator, BitTestsOfStatusSkipOnTheCurrentFlags) {
  TPic18Session s;
  s.Load(
      " setf 0x20,A\n bsf STATUS,C,A\n btfss STATUS,C,A\n movff 0x20,0x21\n btfsc STATUS,C,A\n"
      " incf 0x22,F,A\n btfss STATUS,Z,A\n incf 0x23,F,A\n bra $\n");
  s.Steps(7);
  EXPECT_EQ(s.Sim->ReadRam(0x21), 0x00) << "MOVFF skipped";
  EXPECT_EQ(s.Sim->ReadRam(0x22), 0x01);
  EXPECT_EQ(s.Sim->ReadRam(0x23), 0x01);
  EXPECT_EQ(s.Sim->CycleTotal, 9);
  EXPECT_EQ(s.Sim->PC, 0x12);
}

TEST(Pic18Simulator, DawAdjustsPackedDecimalSums) {
  struct TCase {
    int A, B, Result, C;
  };
  constexpr TCase cases[] = {{0x15, 0x27, 0x42, 0},
                             {0x99, 0x99, 0x98, 1},
                             {0x50, 0x50, 0x00, 1},
                             {0x09, 0x01, 0x10, 0},
                             {0x45, 0x55, 0x00, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.A) + " + " + std::to_string(c.B));
    TPic18Session s;
    s.Load(" movlw ." + std::to_string(c.A) + "\n addlw ." + std::to_string(c.B) + "\n daw\n nop\n");
    s.Steps(3);
    EXPECT_TRUE(s.Errors.empty());
    EXPECT_EQ(s.Sim->GetWREG(), c.Result);
    EXPECT_EQ(s.Sfr(S::kStatus) & 1, c.C);
    EXPECT_EQ(s.Sim->PC, 6);
  }
}

TEST(Pic18Simulator, SkipsPassOneAndTwoWordInstructions) {
  TPic18Session s;
  s.Load(" movlw 5\n movwf 0x20,A\n cpfseq 0x20,A\n goto 0\n cpfsgt 0x20,A\n nop\n nop\n");
  s.Steps(2);
  const int64_t cycles = s.Sim->CycleTotal;
  s.Sim->Step();
  EXPECT_EQ(s.Sim->PC, 4 + 6) << "equal values skip the GOTO";
  EXPECT_EQ(s.Sim->CycleTotal - cycles, 3);
  s.Sim->Step();
  EXPECT_EQ(s.Sim->PC, 12) << "not greater: no skip";
  EXPECT_EQ(s.Sim->LastCycles, 1);
}

// A skip with no instruction after it fails when it skips: PC stays, no cycle counts.
TEST(Pic18Simulator, ASkipOverNothingFails) {
  TPic18Session s;
  s.Load(" bsf STATUS,Z,A\n btfss STATUS,Z,A\n");
  s.Steps(1);
  const int64_t cycles = s.Sim->CycleTotal;
  s.Sim->Run();
  ASSERT_EQ(s.Errors.size(), 1u);
  EXPECT_EQ(s.Errors[0], "Simulator Error: 2");
  EXPECT_EQ(s.Sim->PC, 2);
  EXPECT_EQ(s.Sim->CycleTotal, cycles);
}

TEST(Pic18Simulator, IndirectRegistersMoveTheirPointers) {
  TPic18Session s;
  s.Load(
      " lfsr 0, 0xFF\n movlw 0x5A\n movwf 0xFF,B\n movf POSTINC0,W,A\n"
      " lfsr 1, 0x30\n movlw 3\n addwf PREINC1,F,A\n"
      " lfsr 2, 0x40\n movlw 0xFE\n movwf PLUSW2,A\n movwf POSTDEC2,A\n");
  s.Steps(4);
  EXPECT_EQ(s.Sim->GetWREG(), 0x5A);
  EXPECT_EQ(s.Sfr(S::kFsr0L), 0x00);
  EXPECT_EQ(s.Sfr(S::kFsr0H), 0x01);
  s.Steps(3);
  EXPECT_EQ(s.Sfr(S::kFsr1L), 0x31) << "read and write of PREINC1 increment once";
  EXPECT_EQ(s.Sim->ReadRam(0x31), 3);
  s.Steps(4);
  EXPECT_EQ(s.Sim->ReadRam(0x3E), 0xFE) << "PLUSW2 adds WREG as a signed offset";
  EXPECT_EQ(s.Sim->ReadRam(0x40), 0xFE);
  EXPECT_EQ(s.Sfr(S::kFsr2L), 0x3F);
}

// With IPEN a low-priority request enters at 0x0018 clearing GIEL only, a high one then
// interrupts the low handler at 0x0008 clearing GIEH, and each RETFIE sets the enable its entry
// cleared; RETFIE FAST brings back WREG, STATUS and BSR from the fast stack.
TEST(Pic18Simulator, InterruptPrioritiesNestAndReturn) {
  TPic18Session s;
  s.Load(
      " goto main\n org 0x08\n bcf INTCON,TMR0IF\n movlw 0x77\n retfie FAST\n"
      " org 0x18\n bsf INTCON,TMR0IE\n bsf INTCON,TMR0IF\n bcf PIR1,TMR1IF\n retfie\n"
      "main:\n bsf RCON,IPEN\n bcf IPR1,TMR1IP\n bsf INTCON2,TMR0IP\n bsf PIE1,TMR1IE\n"
      " bsf PIR1,TMR1IF\n bsf INTCON,GIEL\n movlw 0x11\n bsf INTCON,GIEH\n nop\n");
  s.Steps(9);
  const int64_t resume = s.Sim->PC;
  s.Steps(1);
  EXPECT_EQ(s.Sim->PC, 0x18) << "the low vector, the entry a step of its own";
  EXPECT_EQ(s.Sfr(S::kIntcon) & 0xC0, 0x80);
  EXPECT_EQ(s.Sim->GetStackDepth(), 1);
  s.Steps(3);
  EXPECT_EQ(s.Sim->PC, 0x08) << "the high request interrupts the low handler";
  EXPECT_EQ(s.Sfr(S::kIntcon) & 0xC0, 0x00);
  EXPECT_EQ(s.Sim->GetStackDepth(), 2);
  s.Steps(3);
  EXPECT_EQ(s.Sim->PC, 0x1C);
  EXPECT_EQ(s.Sim->GetWREG(), 0x11) << "RETFIE FAST restores WREG";
  EXPECT_EQ(s.Sfr(S::kIntcon) & 0xC0, 0x80);
  s.Steps(2);
  EXPECT_EQ(s.Sim->PC, resume);
  EXPECT_EQ(s.Sfr(S::kIntcon) & 0xC0, 0xC0);
  EXPECT_EQ(s.Sim->GetStackDepth(), 0);
}

// Timer 0 in 16-bit mode through a 1:4 prescaler and timer 1 through 1:8 count instruction
// cycles from the write that starts them; the 16-bit overflow sets TMR0IF.
TEST(Pic18Simulator, TimersCountInstructionCycles) {
  TPic18Session s;
  s.Load(
      " movlw 0xFF\n movwf TMR0H\n movlw 0xFE\n movwf TMR0L\n movlw 0x81\n movwf T0CON\n"
      " movlw 0x31\n movwf T1CON\n"
      " nop\n nop\n nop\n nop\n nop\n nop\n nop\n nop\n nop\n nop\n");
  s.Steps(6);
  const int64_t start = s.Sim->CycleTotal;
  s.Steps(12);
  const int64_t cycles = s.Sim->CycleTotal - start;  // T0CON's own cycle counts too
  EXPECT_EQ(cycles, 12);
  EXPECT_EQ(s.Sfr(S::kTmr0L), (0xFE + (cycles + 1) / 4) & 0xFF);
  EXPECT_EQ(s.Sfr(0xFD7), 0x00) << "TMR0H wraps with TMR0L";
  EXPECT_NE(s.Sfr(S::kIntcon) & 0x04, 0) << "TMR0IF";
  EXPECT_EQ(s.Sfr(0xFCE), (cycles - 2 + 1) / 8) << "timer 1 from its T1CON write";
}

TEST(Pic18Simulator, PointerAtAnIndirectRegisterReadsZeroAndWritesNothing) {
  TPic18Session s;
  s.Load(" lfsr 0, 0xFEF\n movlw 7\n movwf INDF0,A\n movf INDF0,W,A\n nop\n");
  s.Steps(4);
  EXPECT_TRUE(s.Errors.empty());
  EXPECT_EQ(s.Sim->GetWREG(), 0);
}

TEST(Pic18Simulator, WriteOfPclJumpsThroughPclathAndPclatu) {
  TPic18Session s;
  s.Load(" movlw 0x12\n movwf PCLATH,A\n clrf PCLATU,A\n movlw 0x35\n movwf PCL,A\n org 0x1234\n nop\n");
  s.Steps(5);
  EXPECT_EQ(s.Sim->PC, 0x1234);
  EXPECT_EQ(s.Sim->LastCycles, 2);
  EXPECT_EQ(s.Sim->CurrentLine, 9);
}

// BSR has four bits on this core; PCLATU keeps what is written, but a jump takes PC<20:16> only.
TEST(Pic18Simulator, BsrAndPclatuKeepOnlyTheBitsTheChipHas) {
  TPic18Session s;
  s.Load(
      " setf BSR,A\n movlw 0xE0\n movwf PCLATU,A\n clrf PCLATH,A\n movlw 0x10\n movwf PCL,A\n org 0x10\n "
      "nop\n");
  s.Steps(1);
  EXPECT_EQ(s.Sfr(S::kBsr), 0x0F);
  s.Steps(5);
  EXPECT_EQ(s.Sfr(S::kPclatu), 0xE0);
  EXPECT_EQ(s.Sim->PC, 0x10);
  EXPECT_TRUE(s.Errors.empty());
}

TEST(Pic18Simulator, ReadOfPclByMovfLatchesTheUpperBytes) {
  TPic18Session s;
  s.Load(" goto 0x1230\n org 0x1230\n movf PCL,W,A\n");
  s.Steps(2);
  EXPECT_EQ(s.Sim->GetWREG(), 0x32);
  EXPECT_EQ(s.Sfr(S::kPclath), 0x12);
}

// MOVF INDFn,W reads the target of the FSR named, its high byte included, with Z and N of the
// value; a pointer at PCL latches the upper bytes as the direct read does.
TEST(Pic18Simulator, MovfThroughIndfReadsThePointersTarget) {
  struct TCase {
    const char* Code;
    int Steps, W, Z, N, Pclath;
  };
  const TCase cases[] = {
      {" lfsr 1, 0x1F0\n movlw 0x80\n movwf INDF1,A\n movlw 1\n movf INDF1,W,A\n", 5, 0x80, 0, 1, 0},
      {" lfsr 2, 0x125\n clrf INDF2,A\n movlw 5\n movf INDF2,W,A\n", 4, 0x00, 1, 0, 0},
      {" lfsr 0, 0x125\n lfsr 2, 0x126\n setf INDF0,A\n clrf INDF2,A\n movf INDF0,W,A\n", 5, 0xFF, 0, 1, 0},
      {" goto 0x1230\n org 0x1230\n lfsr 0, PCL\n movf INDF0,W,A\n", 3, 0x36, 0, 0, 0x12},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code);
    TPic18Session s;
    s.Load(std::string(c.Code) + " nop\n");
    s.Steps(c.Steps);
    EXPECT_TRUE(s.Errors.empty());
    EXPECT_EQ(s.Sim->GetWREG(), c.W);
    EXPECT_EQ((s.Sfr(S::kStatus) >> 2) & 1, c.Z) << "Z";
    EXPECT_EQ((s.Sfr(S::kStatus) >> 4) & 1, c.N) << "N";
    EXPECT_EQ(s.Sfr(S::kPclath), c.Pclath);
  }
}

TEST(Pic18Simulator, ThirtyTwoNestedCallsFillTheStack) {
  std::string body;
  for (int i = 0; i < 32; ++i) body += " rcall $+2\n";
  TPic18Session s;
  s.Load(body + " nop\n");
  s.Steps(31);
  EXPECT_EQ(s.Sfr(S::kStkptr), 0x9F);
  EXPECT_EQ(s.Sfr(S::kTosL), 62);
  s.Sim->Step();
  EXPECT_EQ(s.Sfr(S::kStkptr), 0x9F) << "the 32nd push is not stored";
  EXPECT_EQ(s.Sfr(S::kTosL), 62);
  EXPECT_EQ(s.Sim->GetCallDepth(), 31);
  s.Sim->PopReturnAddress(true);
  EXPECT_EQ(s.Sim->PC, 62);
  EXPECT_EQ(s.Sfr(S::kStkptr), 0x9E);
  EXPECT_EQ(s.Sfr(S::kTosL), 60);
}

// STKPTR and TOSU:TOSH:TOSL after each call and return, and the previous image of the four: a
// return to depth 0 leaves TOS as it was.
TEST(Pic18Simulator, CallsAndReturnsShowTheStackTopAndItsPreviousValue) {
  struct TExpected {
    int Stkptr, Tos, PrevStkptr, PrevTos;
  };
  constexpr TExpected kAfterStep[] = {{1, 0x12346, 0, 0},
                                      {2, 0x1234A, 1, 0x12346},
                                      {1, 0x12346, 2, 0x1234A},
                                      {0, 0x12346, 1, 0x1234A}};
  TPic18Session s;
  s.Load(" goto far\n org 0x12344\nfar rcall sub\n nop\nsub rcall sub2\n return\nsub2 return\n", "p18f8722");
  s.Steps(1);
  // TOSU:TOSH:TOSL in the image or in the previous image.
  const auto tos = [&s](bool previous) {
    const auto byte = [&](int32_t a) -> int { return previous ? s.Sim->ReadPreviousRam(a) : s.Sfr(a); };
    return byte(S::kTosU) << 16 | byte(S::kTosH) << 8 | byte(S::kTosL);
  };
  for (std::size_t i = 0; i < std::size(kAfterStep); ++i) {
    SCOPED_TRACE(i);
    s.Sim->Step();
    const TExpected& e = kAfterStep[i];
    EXPECT_EQ(s.Sfr(S::kStkptr), e.Stkptr);
    EXPECT_EQ(tos(false), e.Tos);
    EXPECT_EQ(s.Sim->ReadPreviousRam(S::kStkptr), e.PrevStkptr);
    EXPECT_EQ(tos(true), e.PrevTos);
  }
  EXPECT_EQ(s.Sim->PC, 0x12346) << "back at the NOP after the first call";
}

TEST(Pic18Simulator, ReturnOnAnEmptyStackRestartsAtZeroInTheSameStep) {
  TPic18Session s;
  s.Load(" bra start\n nop\nstart incf 0x20,F,A\n return\n");
  s.Steps(3);
  EXPECT_EQ(s.Sim->PC, 4) << "RETURN went to 0 and ran the BRA there";
  EXPECT_EQ(s.Sfr(S::kStkptr), 0x40) << "underflow";
  EXPECT_TRUE(s.Sim->Running);
}

TEST(Pic18Simulator, FastCallAndReturnRestoreTheShadows) {
  TPic18Session s;
  s.Load(
      " movlw 0x11\n movlb 2\n call sub, FAST\n nop\nsub movlw 0x99\n movlb 5\n bsf STATUS,Z,A\n return "
      "FAST\n");
  s.Steps(7);
  EXPECT_EQ(s.Sim->PC, 8);
  EXPECT_EQ(s.Sim->GetWREG(), 0x11);
  EXPECT_EQ(s.Sfr(S::kBsr), 2);
  EXPECT_EQ(s.Sfr(S::kStatus), 0);
}

TEST(Pic18Simulator, TableReadCarriesIntoTblptru) {
  TPic18Session s;
  s.Load(" clrf TBLPTRU,A\n setf TBLPTRH,A\n setf TBLPTRL,A\n tblrd*+\n org 0xFFFE\n dw 0xA55A\n",
         "p18f4620");
  s.Steps(4);
  EXPECT_EQ(s.Sfr(S::kTablat), 0xA5);
  EXPECT_EQ(s.Sfr(S::kTblptrU), 1);
  EXPECT_EQ(s.Sfr(S::kTblptrH), 0);
  EXPECT_EQ(s.Sfr(S::kTblptrL), 0);
  EXPECT_EQ(s.Sim->LastCycles, 2);
}

TEST(Pic18Simulator, BranchOnItselfTakesTwoCycles) {
  TPic18Session s;
  s.Load(" bcf STATUS,Z,A\n bnz $\n bsf STATUS,Z,A\n bnz $-2\n");
  s.Steps(2);
  EXPECT_EQ(s.Sim->PC, 2);
  EXPECT_EQ(s.Sim->LastCycles, 2);
  s.Sim->SetPC(4);
  s.Steps(2);
  EXPECT_EQ(s.Sim->PC, 8);
  EXPECT_EQ(s.Sim->LastCycles, 1);
}

TEST(Pic18Simulator, FlashWriteIsIgnoredAndTheRunGoesOn) {
  TPic18Session s;
  s.Load(" movlw 0x55\n movwf TABLAT,A\n tblwt*+\n nop\n");
  s.Steps(3);
  EXPECT_EQ(s.Notes, std::vector<std::string>{"Flash write ignored."});
  EXPECT_TRUE(s.Errors.empty());
  EXPECT_TRUE(s.Sim->Running);
  EXPECT_EQ(s.Sim->PC, 6);
  EXPECT_EQ(s.Sfr(S::kTblptrL), 1);
  EXPECT_EQ(s.Sim->ReadProgramByte(0), 0x55) << "program memory unchanged";
}

TEST(Pic18Simulator, SleepStopsTheRunWhereItStands) {
  TPic18Session s;
  s.Load(" nop\n sleep\n nop\n");
  EXPECT_EQ(s.Sim->Run(), 0);
  EXPECT_EQ(s.Errors, std::vector<std::string>{"Simulator Error: 58"});
  EXPECT_EQ(s.Sim->PC, 2);
}

TEST(Pic18Simulator, KindWithoutHandlerStopsTheRun) {
  TPic18Session s;
  s.Load({MakeP18Record({0x0000}, TP18Op::NOP), MakeP18Record({0x0C01}, TP18Op::RETLW2),
          MakeP18Record({0xD7FE}, TP18Op::BRA)});
  EXPECT_EQ(s.Sim->Run(), 0);
  ASSERT_EQ(s.Errors.size(), 1u);
  EXPECT_EQ(s.Errors[0].rfind("Simulator Error: ", 0), 0u);
  EXPECT_FALSE(s.Sim->Running);
  EXPECT_EQ(s.Sim->PC, 2);
}

TEST(Pic18Simulator, DelayLoopIsPassedInOneStep) {
  TPic18Session s;
  s.Load(" movlw 0\n movwf .13,A\nd1 decfsz .13,F,A\n bra d1\n nop\n");
  s.Steps(2);
  s.Sim->Step();
  EXPECT_EQ(s.Sim->PC, 8);
  EXPECT_EQ(s.Sim->CycleTotal, 2 + 767);
  EXPECT_EQ(s.Sim->ReadRam(13), 0);
}

TEST(Pic18Simulator, MovfflCopiesBetweenFourteenBitAddresses) {
  // MOVFFL 0x1234, 0x0567: s13..s10 in the first word, s9..s0 d13 d12 in the second.
  TPic18Session s;
  s.Load({MakeP18Record({0x0064, static_cast<uint16_t>(0xF000 | (0x234 << 2) | 0)}, TP18Op::MOVFFL),
          MakeP18Record({0xF567}, TP18Op::NOP2), MakeP18Record({0x0000}, TP18Op::NOP)});
  s.Sim->WriteRam(0x1234, 0x77);
  s.Sim->Step();
  EXPECT_EQ(s.Sim->PC, 6);
  EXPECT_EQ(s.Sim->ReadRam(0x0567), 0x77);
}

TEST(Pic18Simulator, ReadProgramByteFindsBytesInsideInstructions) {
  TPic18Session s;
  s.Load(" goto 0x1234\n org 0x10\n nop\n");
  EXPECT_EQ(s.Sim->ReadProgramByte(0), 0x1A);
  EXPECT_EQ(s.Sim->ReadProgramByte(1), 0xEF);
  EXPECT_EQ(s.Sim->ReadProgramByte(3), 0xF0);
  EXPECT_EQ(s.Sim->ReadProgramByte(5), -1);
  EXPECT_EQ(s.Sim->ReadProgramByte(-1), -1);
  EXPECT_EQ(s.Sim->ReadProgramByte(0x100), -1);
}

TEST(Pic18Simulator, StepOverAndStepOutFollowTheStackPointer) {
  TPic18Session s;
  s.Load(" rcall sub\n nop\n bra $\nsub nop\n rcall sub2\n return\nsub2 nop\n return\n");
  s.Sim->Step();  // into sub
  EXPECT_EQ(s.Sim->StepOver(), 0);
  EXPECT_EQ(s.Sim->PC, 8);
  EXPECT_EQ(s.Sim->StepOver(), 0);
  EXPECT_EQ(s.Sim->PC, 10) << "over the nested call";
  EXPECT_EQ(s.Sim->GetCallDepth(), 1);
  EXPECT_EQ(s.Sim->StepOut(), 0);
  EXPECT_EQ(s.Sim->PC, 2);
  EXPECT_EQ(s.Sim->GetCallDepth(), 0);
}

TEST(Pic18Simulator, ResetPassesTheStartupGotoAndCountsFromThere) {
  TPic18Session s;
  std::vector<TDebugCodeStruct> records = {
      MakeP18Record({0xEF02, 0xF000}, TP18Op::GOTO, 0), MakeP18Record({0xEF04, 0xF000}, TP18Op::GOTO, 0),
      MakeP18Record({0x0E01}, TP18Op::MOVLW, 5), MakeP18Record({0x0E02}, TP18Op::MOVLW, 6)};
  records[2].Flags = 0;
  s.Load(records);
  s.Sim->Reset();
  EXPECT_EQ(s.Sim->PC, 10) << "both start-up jumps, then on from line 5 (no line start) to line 6";
  EXPECT_EQ(s.Sim->CycleTotal, 2 + 2 + 1);
  EXPECT_FALSE(s.Sim->Running);
}

TEST(Pic18Simulator, ResetEndsInStartUpCodeThatNeverReachesALine) {
  TPic18Session s;
  std::vector<TDebugCodeStruct> records = {MakeP18Record({0xEF02, 0xF000}, TP18Op::GOTO, 0),
                                           MakeP18Record({0x0E01}, TP18Op::MOVLW, 5),
                                           MakeP18Record({0xD7FF}, TP18Op::BRA, 5)};
  records[1].Flags = 0;
  records[2].Flags = 0;
  s.Load(records);
  EXPECT_EQ(s.Sim->Reset(), 0);
  EXPECT_EQ(s.Sim->PC, 6) << "waiting on its own branch";
  EXPECT_FALSE(s.Sim->Running);
}

// Timers and interrupts started, stopped and requested by every kind of write (direct, bit,
// through INDF0 and INDF1, MOVFF), each after a stretch with both timers stopped, the priorities
// switched on through RCON and IPR1, behave alike in long runs and one step at a time.
TEST(Pic18Simulator, TimerAndInterruptWritesActAlikeInRunsAndSteps) {
  constexpr std::string_view kProgram =
      " goto main\n org 0x08\n incf 0x70,F,A\n bcf INTCON,TMR0IF,A\n bcf PIR1,TMR1IF,A\n retfie\n"
      " org 0x18\n incf 0x72,F,A\n bcf PIR1,TMR1IF,A\n retfie\n"
      "quiet movlw 30\n movwf 0x71,A\nq decfsz 0x71,F,A\n bra q\n return\n"
      "main movlw 0xF0\n movwf TMR0L,A\n rcall quiet\n"             // TMR0L written, timer 0 stopped
      " lfsr 0,T0CON\n movlw 0xC0\n movwf INDF0,A\n rcall quiet\n"  // 8 bits, 1:2, through INDF0
      " bsf INTCON,TMR0IE,A\n bsf INTCON,GIE,A\n rcall quiet\n"     // its overflow enters
      " setf INDF0,A\n rcall quiet\n"                               // timer 0 on the pin
      " bsf INTCON,TMR0IF,A\n rcall quiet\n clrf INTCON,A\n"        // TMR0IF by hand
      " setf TMR1H,A\n movlw 0xC0\n movwf TMR1L,A\n bsf T1CON,TMR1ON,A\n rcall quiet\n"
      " bsf RCON,IPEN,A\n bcf IPR1,TMR1IP,A\n"
      " lfsr 1,PIE1\n bsf INDF1,TMR1IE,A\n rcall quiet\n"  // TMR1IE through INDF1
      " movlw 0xC0\n movff WREG,INTCON\n rcall quiet\n"    // GIEH, GIEL: the low vector
      " bcf T1CON,TMR1ON,A\n rcall quiet\n bsf PIR1,TMR1IF,A\n rcall quiet\n"
      " clrf INTCON,A\n bcf RCON,IPEN,A\n bra main\n";
  TPic18Session run, step;
  run.Load(kProgram);
  step.Load(kProgram);
  testing::ExpectRunsMatchSteps(run, step, 8, 0x1000);
  EXPECT_GE(step.Sfr(0x70), 4) << "high-priority entries";
  EXPECT_GE(step.Sfr(0x72), 4) << "low-priority entries";
}

// A device with a vector table (the P18F26K42 kind, core registers at 0x3Fxx): timer 0 of the
// T0CON0/T0CON1 kind counts to the period in TMR0H and its flag, PIR3 bit 7, requests source 31.
// In vector-table mode the interrupt continues at 4 x the word in the source's slot at 8 + 2 x 31,
// GIE cleared until RETFIE; otherwise at the high vector 0x08.
TEST(Pic18Simulator, VectoredTimerInterruptGoesThroughTheTable) {
  const auto at = [](uint32_t address) {
    TDebugCodeStruct r;
    r.Count = TDebugCodeStruct::AddressRecord;
    r.FileIndex = static_cast<uint16_t>(address & 0xFFFF);
    r.Line = static_cast<uint16_t>(address >> 16);
    return r;
  };
  for (const bool table : {true, false}) {
    SCOPED_TRACE(table ? "vector table" : "fixed vectors");
    auto mcu = std::make_unique<TMcuInfoPIC18>();
    mcu->AccessLow.SetRange(0, 0x5F);
    mcu->AccessHigh.SetRange(0x3F60, 0x3FFF);
    for (int n = 0; n < 32; ++n) mcu->MivtVectors.push_back({.Name = std::to_string(n), .Address = n});
    mcu->SetVectorMode(table ? 1 : 0);
    TFamilySession<TPic18Simulator, TMcuInfoPIC18> s(std::move(mcu));
    std::vector<TDebugCodeStruct> code{MakeP18Record({0xD07F}, TP18Op::BRA)};  // BRA 0x100
    code.push_back(at(0x08));
    for (int n = 0; n < 32; ++n)
      code.push_back(MakeP18Record({static_cast<uint16_t>(n == 31 ? 0x0020 : 0)}, TP18Op::DATA));
    code.push_back(at(0x80));  // the handler: counts in 0x20, clears TMR0IF
    code.push_back(MakeP18Record({0x2A20}, TP18Op::INCF));
    code.push_back(MakeP18Record({0x0139}, TP18Op::MOVLB));
    code.push_back(MakeP18Record({0x9FB3}, TP18Op::BCF));
    code.push_back(MakeP18Record({0x0010}, TP18Op::RETFIE));
    code.push_back(at(0x100));  // main: TMR0IE, Fosc/4, period 10, timer on, GIE, then waits
    for (uint16_t w : {0x0139, 0x8FA3, 0x0E40, 0x6EB9, 0x0E09, 0x6EB7, 0x0E80, 0x6EB8, 0x8EF2})
      code.push_back(MakeP18Record({w}, (w & 0xFF00) == 0x0100   ? TP18Op::MOVLB
                                        : (w & 0xF000) == 0x8000 ? TP18Op::BSF
                                        : (w & 0xFF00) == 0x0E00 ? TP18Op::MOVLW
                                                                 : TP18Op::MOVWF));
    code.push_back(MakeP18Record({0x0000}, TP18Op::NOP));
    code.push_back(MakeP18Record({0xD7FF}, TP18Op::BRA));  // BRA $
    s.Start(MakeDebugFile(code, "main.vrsc", {}, "P18F26K42"), {"main.vrsc"});
    s.Sim->Reset();
    ASSERT_EQ(s.Sim->PC, 0x100);
    s.Sim->SfrBase = 0x3000;  // as the BSR variable of a linked program places it
    const int64_t handler = table ? 0x80 : 0x08;
    int steps = 0;
    while (s.Sim->PC != handler && steps < 40) {
      s.Sim->Step();
      ++steps;
    }
    ASSERT_EQ(s.Sim->PC, handler) << "no interrupt within 40 steps";
    EXPECT_EQ(s.Sim->ReadRamForInstruction(0x3FF2) & 0x80, 0) << "GIE cleared on entry";
    if (!table) continue;
    s.Steps(4);
    EXPECT_EQ(s.Sim->ReadRam(0x20), 1);
    EXPECT_EQ(s.Sim->ReadRamForInstruction(0x3FF2) & 0x80, 0x80) << "RETFIE sets GIE again";
    EXPECT_EQ(s.Sim->ReadRamForInstruction(0x39B3) & 0x80, 0) << "the handler cleared TMR0IF";
    for (int i = 0; i < 40; ++i) s.Sim->Step();
    EXPECT_GE(s.Sim->ReadRam(0x20), 3) << "a tick every ten cycles";
  }
}

}  // namespace
}  // namespace vel
