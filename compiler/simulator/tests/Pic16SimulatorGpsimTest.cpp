// Lock-step comparison with gpsim: the same gpasm program runs in both simulators and W,
// STATUS, PC, the cycle count and the RAM must agree after every instruction.
#include <gtest/gtest.h>

#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/tests/GpsimCompared.h"
#include "compiler/simulator/tests/GpsimHarness.h"
#include "compiler/simulator/tests/OperandForms.h"
#include "compiler/simulator/tests/SimulatorFixture.h"

namespace vel {
namespace {

using testing::TSimulatorSession;

// Replays a gpasm program against a recording from gpsim. Loading the body yields the hex file,
// which gpsim then runs for the whole step count, leaving one recorded state per step; only then
// does the simulator step through the same program, checked against each state in turn, so the
// first difference ends the comparison at the instruction that caused it. Each test supplies a
// body and a step count, and each run has its own session, so no RAM or flags carry over between
// programs.
void RunPic16LockStep(std::string_view body, int steps) {
  TSimulatorSession s;
  s.Load(body);
  const testing::TGpsimFamilyRun gpsim = testing::RunGpsim(s.Program.HexFile, steps);
  // Checked before the loop, which indexes States by step.
  ASSERT_EQ(gpsim.Error, "");
  for (int i = 0; i < steps; ++i) {
    // Taken before Step moves PC, so the trace names the instruction just run and not the next
    // one.
    const int64_t pc = s.Sim->PC;
    s.Sim->Step();
    const testing::TGpsimFamilyState& g = gpsim.States[static_cast<std::size_t>(i)];
    SCOPED_TRACE("step " + std::to_string(i + 1) + ", instruction at word " + std::to_string(pc) +
                 ", source line " + std::to_string(s.Program.Lines[static_cast<int32_t>(pc)]));
    ASSERT_TRUE(s.Errors.empty()) << s.Errors[0];
    ASSERT_EQ(s.Sim->PC, g.PC);
    ASSERT_EQ(s.Sim->GetW(), g.W);
    ASSERT_EQ(s.Sim->ReadRam(TPic16Simulator::kStatus), g.Status);
    ASSERT_EQ(s.Sim->CycleTotal, g.Cycles);
    // Four banks of 0x80 addresses each.
    for (int32_t a = 0; a < 0x200; ++a) {
      const int bits = testing::Pic16ComparedBits(a), value = g.Ram[static_cast<std::size_t>(a)];
      // A zero mask leaves the address out, as does a negative recorded value; otherwise only the
      // masked bits must match.
      if (bits != 0 && value >= 0) {
        ASSERT_EQ(s.Sim->Ram.ReadByte(a) & bits, value & bits) << "RAM 0x" << std::hex << a;
      }
    }
  }
}

// Both outcomes of a skip are covered: 0x25 starts at 2, so the first DECFSZ leaves 1 and falls
// through, and the second reaches 0 and skips the NOP. The closing goto $ uses up the steps left
// over.
TEST(Pic16SimulatorGpsim, ArithmeticAndFlags) {
  RunPic16LockStep(R"(
 movlw 0xF0
 movwf 0x20
 movlw 0x20
 addwf 0x20,F
 movlw 0x08
 movwf 0x21
 addwf 0x21,W
 addlw 0xF0
 movlw 0x05
 movwf 0x22
 subwf 0x22,F
 movlw 0x06
 subwf 0x22,W
 sublw 0x03
 sublw 0x20
 movlw 0x11
 sublw 0x10
 movlw 0x10
 sublw 0x11
 movlw 0x0F
 addlw 0x01
 addlw 0x7F
 addlw 0x80
 movlw 0x0F
 andlw 0xF0
 iorlw 0x00
 iorwf 0x20,W
 xorlw 0xFF
 xorwf 0x21,F
 andwf 0x22,F
 comf 0x22,F
 incf 0x22,F
 decf 0x22,F
 decf 0x23,F
 movf 0x23,W
 movf 0x24,F
 clrf 0x21
 clrw
 bsf STATUS,C
 rlf 0x20,F
 rlf 0x20,F
 rrf 0x20,F
 rrf 0x23,W
 bcf STATUS,C
 rlf 0x23,F
 swapf 0x20,F
 swapf 0x20,W
 movlw 0x02
 movwf 0x25
 decfsz 0x25,F
 decfsz 0x25,F
 nop
 movlw 0xFE
 movwf 0x26
 incfsz 0x26,F
 incfsz 0x26,F
 nop
 btfsc 0x26,0
 btfss 0x26,0
 nop
 bsf 0x27,7
 btfss 0x27,7
 incf 0x27,F
 bcf 0x27,7
 btfsc 0x27,7
 incf 0x27,F
 movlw 0x9A
 movwf 0x28
 movlw 0x66
 addwf 0x28,F
 subwf 0x28,F
 goto $
)",
                   80);
}

// The first fill puts 0x11 to 0x88 at 0xA0-0xA7, and the later sum wraps to 0x64 (0x264) in 0x72.
// With IRP set, FSR 0x10 means 0x110. Setting RP0 through INDF must switch banks for direct access
// too, so the next write to 0x20 lands at 0xA0.
TEST(Pic16SimulatorGpsim, IndirectAddressingAcrossBanks) {
  RunPic16LockStep(R"(
 movlw 0xA0
 movwf FSR
 movlw 8
 movwf 0x70
 movlw 0x11
fill1 movwf INDF
 addlw 0x11
 incf FSR,F
 decfsz 0x70,F
 goto fill1
 bsf STATUS,IRP
 movlw 0x10
 movwf FSR
 movlw 4
 movwf 0x71
fill2 movf FSR,W
 movwf INDF
 incf FSR,F
 decfsz 0x71,F
 goto fill2
 movlw 0x90
 movwf FSR
 movlw 0x5A
 movwf INDF
 comf INDF,F
 swapf INDF,W
 bcf STATUS,IRP
 movlw 0xA0
 movwf FSR
 clrf 0x72
 movlw 8
 movwf 0x73
sum movf INDF,W
 addwf 0x72,F
 incf FSR,F
 decfsz 0x73,F
 goto sum
 clrf FSR
 movlw 0x33
 movwf INDF
 movf INDF,W
 movlw 0x03
 movwf FSR
 bsf INDF,RP0
 movlw 0x44
 movwf 0x20
 bcf STATUS,RP0
 movlw 0x8A
 movwf FSR
 movlw 0x00
 movwf INDF
 bsf STATUS,RP1
 movlw 0x66
 movwf 0x20
 bsf STATUS,RP0
 movwf 0x21
 movwf 0x75
 bcf STATUS,RP1
 movf 0x75,W
 movwf 0x22
 clrf STATUS
 goto $
)",
                   150);
}

// PCL already points past the ADDWF when W is added, so W = 2 returns 0x12 and W = 0 returns 0x10.
// PCLATH must be set before the call to 0x800 and cleared afterwards, or the later calls and
// computed jumps would leave page 0.
TEST(Pic16SimulatorGpsim, CallsReturnsAndComputedGotos) {
  RunPic16LockStep(R"(
 clrf 0x20
 call sub1
 movwf 0x21
 movlw 2
 call table
 movwf 0x22
 movlw 0
 call table
 movwf 0x23
 movlw high far
 movwf PCLATH
 call far
 clrf PCLATH
 movwf 0x24
 movlw high jt
 movwf PCLATH
 movlw low jt
 movwf PCL
 nop
jt incf 0x25,F
 movlw 1
 call jump
 movlw 2
 call jump
 movlw 0
 call jump
 call n1
 movwf 0x2B
 goto $
sub1 incf 0x20,F
 retlw 0x42
table addwf PCL,F
 retlw 0x10
 retlw 0x11
 retlw 0x12
jump addwf PCL,F
 goto j0
 goto j1
 goto j2
j0 incf 0x26,F
 return
j1 incf 0x27,F
 return
j2 incf 0x28,F
 return
n1 call n2
 incf 0x29,F
 return
n2 call n3
 incf 0x29,F
 return
n3 incf 0x29,F
 retlw 7
 org 0x800
far incf 0x2A,F
 movlw 0x99
 return
)",
                   90);
}

// Interrupts enabled again by RETFIE (no source pending), the watchdog and power-down bits of
// CLRWDT and SLEEP, computed jumps with PCLATH's unimplemented bits set, and a return below the
// stack's bottom, which finds an entry never written and restarts at 0. The chip stops at the
// SLEEP, so it comes last.
TEST(Pic16SimulatorGpsim, InterruptReturnPowerBitsPclathAndStackBottom) {
  // The step count is exact: step 39 is the SLEEP. Calls c1 to c7 fill seven of the eight stack
  // entries, so the extra RETURN finds the eighth unwritten; one more call level would fill it.
  // Bit 0 of 0x27, set just before that RETURN, sends the second pass from 0 to finish.
  RunPic16LockStep(R"(
 goto start
 org 4
isr incf 0x20,F
 retfie
start btfsc 0x27,0
 goto finish
 bsf INTCON,6
 call isr
 clrwdt
 movlw 0xE0 | high far
 movwf PCLATH
 movf PCLATH,W
 movwf 0x22
 movlw low far
 movwf PCL
back clrf PCLATH
 call c1
 bsf 0x27,0
 return
finish sleep
c1 call c2
 return
c2 call c3
 return
c3 call c4
 return
c4 call c5
 return
c5 call c6
 return
c6 call c7
 return
c7 incf 0x24,F
 return
 org 0x700
far incf 0x26,F
 movlw 0xE0 | high back
 movwf PCLATH
 goto back
 end
)",
                   39);
}

// Every register instruction with its result in W and in the register, on common RAM (a register
// the decoder fixes) and on bank 0.
TEST(Pic16SimulatorGpsim, EveryOperandForm) {
  for (const testing::TFormRegister& r :
       {testing::TFormRegister{"0x70", ""}, testing::TFormRegister{"0x20", ""}}) {
    SCOPED_TRACE(r.Name);
    const testing::TFormProgram p = testing::OperandFormsProgram(
        {"addwf", "andwf", "comf", "decf", "decfsz", "incf", "incfsz", "iorwf", "movf", "rlf", "rrf", "subwf",
         "swapf", "xorwf"},
        {"clrf R", "movwf R", "bcf R,3", "bsf R,1", "btfsc R,2", "btfss R,2"}, r);
    // A failed ASSERT leaves only the helper, so the second register is still tried after the
    // first fails.
    RunPic16LockStep(p.Body, p.Steps);
  }
}

}  // namespace
}  // namespace vel
