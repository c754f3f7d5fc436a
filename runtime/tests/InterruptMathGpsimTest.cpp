// A PIC18 program whose main loop divides while a high-priority interrupt divides and a
// low-priority one multiplies reals: main's results stay right.
#include <gtest/gtest.h>

#include <string>

#include "runtime/tests/RuntimeProgram.h"

namespace vel {
namespace {

// Counters at 0x60..0x63: high-priority interrupts, low-priority interrupts, wrong bytes of
// main's results, rounds of main's loop. Timer 0 (1:32) raises the high priority, timer 2
// (1:4, period 256, 1:16) the low one; main checks 0x07412B15 div 0x203 = 0x39B2C, rest 0x191.
constexpr const char* Program = R"(program Isr;

var
  highCount: byte; absolute 0x60;
  lowCount: byte; absolute 0x61;
  errors: byte; absolute 0x62;
  rounds: byte; absolute 0x63;

procedure interrupt;
begin
  asm
    BCF INTCON, TMR0IF, 0
    MOVLW 200
    MOVWF R0, 0
    MOVLW 100
    MOVWF R1, 0
    CLRF R2, 0
    CLRF R3, 0
    MOVLW 7
    MOVWF R4, 0
    CLRF R5, 0
    CLRF R6, 0
    CLRF R7, 0
    CALL _Div_32x32_U, 0
    INCF _highCount, F
  end;
end;

procedure interrupt_low;
begin
  asm
    BCF PIR1, TMR2IF, 0
    CLRF R0, 0
    CLRF R1, 0
    MOVLW $40
    MOVWF R2, 0
    MOVLW 128
    MOVWF R3, 0
    CLRF R4, 0
    CLRF R5, 0
    MOVLW $60
    MOVWF R6, 0
    MOVLW 129
    MOVWF R7, 0
    CALL _Mul_32x32_FP, 0
    INCF _lowCount, F
  end;
end;

begin
  asm
    BSF RCON, IPEN, 0
    MOVLW $C4
    MOVWF T0CON, 0
    BSF INTCON2, TMR0IP, 0
    BSF INTCON, TMR0IE, 0
    MOVLW 255
    MOVWF PR2, 0
    MOVLW $7D
    MOVWF T2CON, 0
    BCF IPR1, TMR2IP, 0
    BSF PIE1, TMR2IE, 0
    BSF INTCON, GIEL, 0
    BSF INTCON, GIEH, 0
  rt_again:
    MOVLW $15
    MOVWF R0, 0
    MOVLW $2B
    MOVWF R1, 0
    MOVLW $41
    MOVWF R2, 0
    MOVLW $07
    MOVWF R3, 0
    MOVLW $03
    MOVWF R4, 0
    MOVLW $02
    MOVWF R5, 0
    CLRF R6, 0
    CLRF R7, 0
    CALL _Div_32x32_S, 0
    MOVLW $2C
    XORWF R0, W, 0
    BTFSS STATUS, Z, 0
    INCF _errors, F
    MOVLW $9B
    XORWF R1, W, 0
    BTFSS STATUS, Z, 0
    INCF _errors, F
    MOVLW $03
    XORWF R2, W, 0
    BTFSS STATUS, Z, 0
    INCF _errors, F
    MOVF R3, W, 0
    BTFSS STATUS, Z, 0
    INCF _errors, F
    MOVLW $91
    XORWF R8, W, 0
    BTFSS STATUS, Z, 0
    INCF _errors, F
    INCF _rounds, F
    BRA rt_again
  end;
end.
)";

class InterruptMathGpsim : public ::testing::TestWithParam<const char*> {};

TEST_P(InterruptMathGpsim, MainKeepsItsResultsAcrossBothPriorities) {
  const testing::TProgramRun run = testing::RunProgram(GetParam(), Program, 300000, 0x64);
  ASSERT_EQ(run.Error, "");
  EXPECT_GT(run.Ram[0x60], 10);
  EXPECT_GT(run.Ram[0x61], 5);
  EXPECT_EQ(run.Ram[0x62], 0);
  EXPECT_GT(run.Ram[0x63], 50);
}

INSTANTIATE_TEST_SUITE_P(Devices, InterruptMathGpsim, ::testing::Values("P18F4520", "P18F4620"));

}  // namespace
}  // namespace vel
