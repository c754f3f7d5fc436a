// Lock-step comparison with gpsim: the same gpasm program runs in both simulators and WREG,
// STATUS, PC, the cycle count and the data memory must agree after every instruction.
#include <gtest/gtest.h>

#include "compiler/simulator/Pic18Simulator.h"
#include "compiler/simulator/tests/GpsimCompared.h"
#include "compiler/simulator/tests/GpsimFamilyHarness.h"
#include "compiler/simulator/tests/OperandForms.h"
#include "compiler/simulator/tests/Pic18SimulatorFixture.h"

namespace vel {
namespace {

using testing::TPic18Session;
using S = TPic18Simulator;

// gpsim sets OV on some additions that cannot overflow (0x88 + 0, 0xFF + 1): the programs
// leave such sums out.
void RunPic18LockStep(std::string_view body, int steps, const std::string& processor = "p18f4520") {
  TPic18Session s;
  s.Load(body, processor);
  const testing::TGpsimFamilyRun gpsim = testing::RunGpsimSteps(s.Program.HexFile, processor, steps, 0x1000);
  ASSERT_EQ(gpsim.Error, "");
  int64_t tableReads = 0;
  for (int i = 0; i < steps; ++i) {
    const int64_t pc = s.Sim->PC;
    const TDebugCodeStruct* record = s.Sim->GetRecordAt(pc);
    if (record != nullptr && record->Opcode >= Opc(TP18Op::TBLRD) &&
        record->Opcode <= Opc(TP18Op::TBLRD_PREINC))
      ++tableReads;
    s.Sim->Step();
    const testing::TGpsimFamilyState& g = gpsim.States[static_cast<std::size_t>(i)];
    SCOPED_TRACE("step " + std::to_string(i + 1) + ", instruction at byte " + std::to_string(pc) +
                 ", source line " + std::to_string(s.Program.Lines[static_cast<int32_t>(pc / 2)]));
    ASSERT_TRUE(s.Errors.empty()) << s.Errors[0];
    ASSERT_EQ(s.Sim->PC, g.PC);
    ASSERT_EQ(s.Sim->GetWREG(), g.W);
    ASSERT_EQ(s.Sim->ReadRamForInstruction(S::kStatus) & 0x1F, g.Status & 0x1F);
    // gpsim counts one cycle for a table read, which takes two on the chip.
    ASSERT_EQ(s.Sim->CycleTotal, g.Cycles + tableReads);
    for (int32_t a = 0; a < 0x1000; ++a) {
      const int bits = testing::Pic18ComparedBits(a), value = g.Ram[static_cast<std::size_t>(a)];
      if (bits != 0 && value >= 0) {
        ASSERT_EQ(s.Sim->ReadRamForInstruction(a) & bits, value & bits) << "RAM 0x" << std::hex << a;
      }
    }
  }
}

TEST(Pic18SimulatorGpsim, ArithmeticFlagsAndDecimalAdjust) {
  RunPic18LockStep(R"(
 movlw 0x7F
 movwf 0x20,A
 movlw 0x01
 addwf 0x20,F,A
 movlw 0x80
 addwf 0x20,W,A
 addwfc 0x20,F,A
 movlw 0x0F
 addlw 0x01
 addlw 0xF0
 movlw 0x01
 movwf 0x21,A
 movlw 0x80
 subwf 0x21,F,A
 subwf 0x21,W,A
 subwfb 0x21,F,A
 bsf STATUS,C,A
 subwfb 0x21,F,A
 subfwb 0x21,W,A
 bcf STATUS,C,A
 subfwb 0x21,F,A
 sublw 0x10
 sublw 0x80
 movlw 0x08
 sublw 0x08
 negf 0x21,A
 clrf 0x22,A
 negf 0x22,A
 incf 0x22,F,A
 decf 0x22,F,A
 decf 0x22,F,A
 comf 0x22,W,A
 rlcf 0x21,F,A
 rlcf 0x21,F,A
 rrcf 0x21,F,A
 rlncf 0x21,W,A
 rrncf 0x21,F,A
 swapf 0x21,F,A
 movlw 0x3C
 andwf 0x21,W,A
 iorwf 0x22,F,A
 xorwf 0x21,F,A
 andlw 0x00
 iorlw 0x81
 xorlw 0x81
 movf 0x21,F,A
 movf 0x23,W,A
 setf 0x23,A
 btg 0x23,3,A
 movlw 0x1F
 mulwf 0x23,A
 mullw 0xFE
 movlw 0x15
 addlw 0x27
 daw
 movwf 0x24,A
 movlw 0x99
 addlw 0x99
 daw
 movwf 0x25,A
 movlw 0x38
 addlw 0x29
 daw
 movlw 0x50
 addlw 0x50
 daw
 bra $
)",
                   70);
}

TEST(Pic18SimulatorGpsim, IndirectAccessBanksAndMoves) {
  RunPic18LockStep(R"(
 lfsr 0, 0x100
 movlw 8
 movwf 0x10,A
 movlw 0x11
fl movwf POSTINC0,A
 addlw 0x11
 decfsz 0x10,F,A
 bra fl
 lfsr 1, 0x108
 clrf 0x11,A
sum movf POSTDEC1,W,A
 xorwf 0x11,F,A
 movlw 0x01
 cpfslt FSR1L,A
 bra sum
 lfsr 2, 0x180
 movlw 3
 movwf PLUSW2,A
 movlw -2
 movff PLUSW2, 0x12
 movwf PREINC2,A
 movf INDF2,W,A
 incf PREINC2,F,A
 movlb 2
 movlw 0x66
 movwf 0x40,B
 movff 0x240, 0x13
 movf 0x40,W,B
 movlb 1
 addwf 0x00,W,B
 movwf 0x41,B
 movff 0x141, 0x242
 lfsr 0, 0x242
 comf INDF0,F,A
 movff INDF0, 0x14
 movlw 0x7E
 movwf 0x7F,A
 movf 0x7F,W,A
 movff WREG, 0x15
 movff 0x15, PRODL
 movff PRODL, 0x16
 clrf BSR,A
 tstfsz 0x16,A
 incf 0x17,F,A
 tstfsz 0x18,A
 incf 0x18,F,A
 dcfsnz 0x16,F,A
 incf 0x19,F,A
 infsnz 0x1A,F,A
 incf 0x1A,F,A
 movlw 0x05
 movwf 0x1B,A
 cpfsgt 0x1B,A
 incf 0x1B,F,A
 cpfseq 0x1B,A
 incf 0x1C,F,A
 btfss 0x1B,1,A
 incf 0x1D,F,A
 btfsc 0x1B,1,A
 incf 0x1D,F,A
 bra $
)",
                   160);
}

TEST(Pic18SimulatorGpsim, CallsStackTablesAndBranches) {
  RunPic18LockStep(R"(
 bra start
 org 0x40
start clrf 0x20,A
 call sub1
 movwf 0x21,A
 rcall sub2
 movlw 2
 call table
 movwf 0x22,A
 movlw high tbl
 movwf TBLPTRH,A
 movlw low tbl
 movwf TBLPTRL,A
 clrf TBLPTRU,A
 tblrd*+
 movff TABLAT, 0x23
 tblrd*+
 movff TABLAT, 0x24
 tblrd+*
 movff TABLAT, 0x25
 tblrd*-
 tblrd*
 movff TABLAT, 0x26
 push
 movlw low after
 movwf TOSL,A
 movlw high after
 movwf TOSH,A
 clrf TOSU,A
 return
 nop
after incf 0x27,F,A
 push
 pop
 movff STKPTR, 0x28
 call deep
 movlw 3
 movwf 0x29,A
loop decf 0x29,F,A
 bnz loop
 bz next
 nop
next movlw 0x7F
 addlw 1
 bov ov
 nop
ov bn neg
 nop
neg bnc nc
 nop
nc bnn nn
 clrf 0x2A,A
nn bnov nov
 nop
nov bc cset
 incf 0x2A,F,A
cset movlw 0x80
 addlw 0x80
 bc done
 nop
done bra $
sub1 incf 0x20,F,A
 retlw 0x42
sub2 incf 0x20,F,A
 return
table rlncf WREG,W,A
 addwf PCL,F,A
 retlw 0x10
 retlw 0x11
 retlw 0x12
deep rcall deep2
 incf 0x2B,F,A
 return
deep2 rcall deep3
 incf 0x2B,F,A
 return
deep3 incf 0x2B,F,A
 movff STKPTR, 0x2C
 movff TOSL, 0x2D
 return
tbl db 0x12, 0x34, 0x56, 0x78
)",
                   110, "p18f4620");
}

// Pointers wrap at 12 bits; FSRnH and PCLATU keep only the bits they have; RETFIE FAST restores
// WREG, STATUS and BSR saved by CALL FAST (no interrupt source pending); CLRWDT. (gpsim keeps
// five bits of BSR where the data sheet has four: no direct BSR write here.)
TEST(Pic18SimulatorGpsim, PointerWidthsMaskedRegistersAndFastReturn) {
  RunPic18LockStep(R"(
 lfsr 0, 0xFFF
 movlw 0x5A
 movwf POSTINC0,A
 movf FSR0H,W,A
 movwf 0x20,A
 lfsr 1, 0xFFF
 movf PREINC1,W,A
 movff FSR1L, 0x21
 lfsr 2, 0xFFE
 movlw 3
 movf PLUSW2,W,A
 setf FSR2H,A
 movff FSR2H, 0x22
 setf PCLATU,A
 movff PCLATU, 0x24
 clrf PCLATU,A
 clrwdt
 movlw 0x11
 movlb 1
 call isr, FAST
 movwf 0x25,A
 movff BSR, 0x26
 bra $
isr movlw 0x99
 movlb 3
 bsf STATUS,N,A
 retfie FAST
)",
                   29);
}

// Pointers at the core registers: an indirect access reaches WREG, STATUS, BSR, an FSR and
// PCLATH as a direct one does, and a plain target again after them.
TEST(Pic18SimulatorGpsim, PointersAtCoreRegisters) {
  RunPic18LockStep(R"(
 lfsr 0, WREG
 movlw 5
 incf INDF0,F,A
 addwf INDF0,W,A
 lfsr 1, STATUS
 movlw 0x1A
 movwf INDF1,A
 movf INDF1,W,A
 movwf 0x20,A
 lfsr 2, BSR
 movlw 0x03
 movwf INDF2,A
 movf BSR,W,A
 movwf 0x21,A
 clrf BSR,A
 lfsr 1, FSR0L
 movlw 0x30
 movwf POSTINC1,A
 clrf INDF1,A
 movlw 0x44
 movwf INDF0,A
 addwf INDF0,F,A
 lfsr 2, PCLATH
 movlw 0x01
 movwf INDF2,A
 movf INDF2,W,A
 movwf 0x22,A
 bra $
)",
                   30);
}

// Every register instruction with its result in WREG and in the register, in the access bank (a
// register the decoder fixes) and through BSR.
TEST(Pic18SimulatorGpsim, EveryOperandForm) {
  for (const testing::TFormRegister& r :
       {testing::TFormRegister{"0x20", ",A"}, testing::TFormRegister{"0x20", ",BANKED"}}) {
    SCOPED_TRACE(r.Access);
    const testing::TFormProgram p = testing::OperandFormsProgram(
        {"addwf", "addwfc", "andwf",  "comf",  "decf",   "decfsz", "dcfsnz",
         "incf",  "incfsz", "infsnz", "iorwf", "movf",   "rlcf",   "rlncf",
         "rrcf",  "rrncf",  "subfwb", "subwf", "subwfb", "swapf",  "xorwf"},
        {"clrf R", "cpfseq R", "cpfsgt R", "cpfslt R", "movwf R", "mulwf R", "negf R", "setf R", "tstfsz R",
         "bcf R,3", "bsf R,1", "btfsc R,2", "btfss R,2", "btg R,4"},
        r);
    RunPic18LockStep(" movlb 1\n" + p.Body, p.Steps + 1);
  }
}

}  // namespace
}  // namespace vel
