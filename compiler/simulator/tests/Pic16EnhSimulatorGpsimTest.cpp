// Lock-step comparison with gpsim: the same gpasm program runs in both simulators and W,
// STATUS, PC, the cycle count and the data memory must agree after every instruction.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/tests/GpsimFamilyHarness.h"
#include "compiler/simulator/tests/OperandForms.h"
#include "compiler/simulator/tests/Pic16EnhSimulatorFixture.h"

namespace vel {
namespace {

using testing::TEnhSession;
using E = TPIC16_Enh_Simulator;

void RunLockStep(std::string_view body, int steps) {
  TEnhSession s;
  s.Load(body);
  const testing::TGpsimFamilyRun gpsim = testing::RunGpsimSteps(s.Program.HexFile, "p16f1825", steps, 0x1000);
  ASSERT_EQ(gpsim.Error, "");
  for (int i = 0; i < steps; ++i) {
    const int64_t pc = s.Sim->PC;
    s.Sim->Step();
    const testing::TGpsimFamilyState& g = gpsim.States[static_cast<std::size_t>(i)];
    SCOPED_TRACE("step " + std::to_string(i + 1) + ", instruction at word " + std::to_string(pc) +
                 ", source line " + std::to_string(s.Program.Lines[static_cast<int32_t>(pc)]));
    ASSERT_TRUE(s.Errors.empty()) << s.Errors[0];
    ASSERT_EQ(s.Sim->PC, g.PC);
    ASSERT_EQ(s.Sim->GetW(), g.W);
    ASSERT_EQ(s.Sim->ReadRam(E::kStatus), g.Status);
    ASSERT_EQ(s.Sim->CycleTotal, g.Cycles);
    for (int32_t a = 0; a < 0x1000; ++a) {
      const int bits = testing::EnhancedComparedBits(a), value = g.Ram[static_cast<std::size_t>(a)];
      if (bits != 0 && value >= 0) {
        ASSERT_EQ(s.Sim->Ram.ReadByte(a) & bits, value & bits) << "RAM 0x" << std::hex << a;
      }
    }
  }
}

TEST(Pic16EnhSimulatorGpsim, ArithmeticShiftsAndBanks) {
  RunLockStep(R"(
 movlw 0xF0
 movwf 0x20
 movlw 0x20
 addwf 0x20,F
 addwfc 0x20,W
 movlw 0x08
 movwf 0x21
 addwf 0x21,W
 addlw 0xF8
 addwfc 0x21,F
 movlw 0x05
 movwf 0x22
 subwf 0x22,F
 movlw 0x06
 subwf 0x22,W
 subwfb 0x22,F
 bsf STATUS,C
 subwfb 0x22,F
 sublw 0x03
 sublw 0x20
 movlw 0x81
 movwf 0x23
 lslf 0x23,F
 lslf 0x23,F
 lsrf 0x23,W
 asrf 0x23,F
 movlw 0x80
 movwf 0x24
 asrf 0x24,F
 rlf 0x24,F
 rrf 0x24,F
 comf 0x24,F
 incf 0x24,F
 decf 0x24,F
 swapf 0x24,W
 iorwf 0x25,F
 xorwf 0x25,F
 andwf 0x24,W
 andlw 0x0F
 iorlw 0x00
 xorlw 0xFF
 movf 0x25,F
 clrf 0x25
 clrw
 movlb 3
 movlw 0x55
 movwf 0x30
 movwf 0x70
 incf 0x30,F
 movlb 0
 movf 0x70,W
 movwf 0x26
 movlb 2
 movwf 0x20
 movlb 0
 movlw 3
 movwf 0x27
 decfsz 0x27,F
 decfsz 0x27,F
 decfsz 0x27,F
 nop
 movlw 0xFE
 movwf 0x28
 incfsz 0x28,F
 incfsz 0x28,F
 nop
 btfsc 0x28,0
 btfss 0x28,0
 nop
 bra $
)",
              75);
}

TEST(Pic16EnhSimulatorGpsim, PointersCallsAndComputedJumps) {
  RunLockStep(R"(
 movlw 0x20
 movwf FSR0H
 clrf FSR0L
 movlw 0x11
 movwi FSR0++
 movwi FSR0++
 addlw 0x11
 movwi ++FSR0
 movwi 5[FSR0]
 movwi -1[FSR0]
 moviw --FSR0
 moviw FSR0--
 addfsr FSR0,.31
 movlw 0x4F
 movwf FSR1L
 movlw 0x20
 movwf FSR1H
 movlw 0x77
 movwi FSR1++
 movwi FSR1++
 addfsr FSR1,-2
 moviw 1[FSR1]
 clrf FSR1H
 movlw 0x45
 movwf FSR1L
 movlw 0x99
 movwf INDF1
 incf INDF1,F
 movf INDF1,W
 movwf 0x71
 movlw 0x80
 movwf FSR0H
 movlw low tbl
 movwf FSR0L
 moviw FSR0++
 movwf 0x72
 moviw FSR0++
 movwf 0x73
 call sub1
 movwf 0x74
 movlw 2
 call table
 movwf 0x75
 movlw high target
 movwf PCLATH
 movlw low target
 callw
 movlp 0
 movlw 1
 brw
 nop
 bra skip
 nop
skip incf 0x76,F
 call n1
 movwf 0x7A
 bra $
sub1 incf 0x77,F
 retlw 0x42
table brw
 retlw 0x10
 retlw 0x11
 retlw 0x12
target incf 0x78,F
 return
n1 call n2
 incf 0x79,F
 return
n2 call n3
 incf 0x79,F
 return
n3 incf 0x79,F
 retlw 7
tbl dw 0x3455, 0x34AA
)",
              90);
}

// Pointers at the core registers: INDF0 and INDF1 reach W, PCLATH, BSR and STATUS (TO and PD
// kept) as a direct access does, and a plain target again after them.
TEST(Pic16EnhSimulatorGpsim, PointersAtCoreRegisters) {
  RunLockStep(R"(
 clrf FSR0H
 clrf FSR1H
 movlw WREG
 movwf FSR0L
 movlw 5
 incf INDF0,F
 addwf INDF0,W
 movlw PCLATH
 movwf FSR0L
 movlw 0x05
 movwf INDF0
 movf PCLATH,W
 movwf 0x70
 clrf INDF0
 movlw BSR
 movwf FSR1L
 movlw 0x03
 movwf INDF1
 movf BSR,W
 movwf 0x71
 clrf BSR
 movlw STATUS
 movwf FSR1L
 movlw 0x07
 movwf INDF1
 movf STATUS,W
 movwf 0x72
 movlw 0x20
 movwf FSR0L
 movlw 0x55
 movwi FSR0++
 movf FSR0L,W
 movwf 0x73
 bra $
)",
              36);
}

// RETFIE restoring the shadows a program set (no interrupt source pending), the watchdog and
// power-down bits of CLRWDT, BSR written directly with more bits than it has, and the stack
// reset of a seventeenth nested call. gpsim holds the chip in its reset, so the overflow comes
// last. (gpsim leaves PC on a SLEEP of this core, the chip moves past it: no SLEEP here.)
TEST(Pic16EnhSimulatorGpsim, InterruptReturnPowerBitsAndStackOverflow) {
  RunLockStep(R"(
 goto start
 org 0x40
isr incf 0x20,F
 retfie
start movlb .31
 movlw 0x03
 movwf STATUS_SHAD
 movlw 0x5A
 movwf WREG_SHAD
 movlw 0x02
 movwf BSR_SHAD
 movlw 0x21
 movwf FSR0L_SHAD
 clrf PCLATH_SHAD
 movlb 0
 bsf INTCON,PEIE
 call isr
 movwf 0x21
 clrwdt
 movlw 0xFF
 movwf BSR
 movf BSR,W
 movlb 0
 movwf 0x22
 call c1
c1 call c2
c2 call c3
c3 call c4
c4 call c5
c5 call c6
c6 call c7
c7 call c8
c8 call c9
c9 call c10
c10 call c11
c11 call c12
c12 call c13
c13 call c14
c14 call c15
c15 call c16
c16 call c17
c17 nop
 end
)",
              40);
}

// A return from the empty stack resets the chip too.
TEST(Pic16EnhSimulatorGpsim, StackUnderflow) {
  RunLockStep(R"(
 goto start
 org 0x10
start btfsc 0x20,0
 goto $
 bsf 0x20,0
 movlp 0x05
 call sub
 return
sub return
 end
)",
              12);
}

// Every register instruction with its result in W and in the register, on common RAM (a register
// the decoder fixes) and on bank 0; in short programs, since gpsim leaves this chip at 0 after 156
// steps.
TEST(Pic16EnhSimulatorGpsim, EveryOperandForm) {
  using TOps = std::vector<std::string_view>;
  const std::pair<TOps, TOps> kParts[] = {
      {{"addwf", "addwfc", "andwf", "asrf", "lslf", "lsrf", "comf", "decf", "incf", "iorwf"}, {}},
      {{"movf", "rlf", "rrf", "subwf", "subwfb", "swapf", "xorwf", "decfsz", "incfsz"}, {}},
      {{}, {"clrf R", "movwf R", "bcf R,3", "bsf R,1", "btfsc R,2", "btfss R,2"}},
  };
  for (const testing::TFormRegister& r :
       {testing::TFormRegister{"0x70", ""}, testing::TFormRegister{"0x20", ""}})
    for (const auto& [withDest, others] : kParts) {
      SCOPED_TRACE(r.Name);
      const testing::TFormProgram p = testing::OperandFormsProgram(withDest, others, r);
      RunLockStep(p.Body, p.Steps);
    }
}

}  // namespace
}  // namespace vel
