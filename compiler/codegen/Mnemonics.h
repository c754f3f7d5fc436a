// The instructions that the shared emitters write, named once for the three families, and each
// family's opcode (its instruction-table index) for them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "compiler/frontend/mcu/InstructionTables.h"

namespace vel {

// RLF and RRF are the PIC18 RLCF and RRCF (rotate through carry in every family).
enum class TMn : uint8_t {
  // Enumerator values are the row numbers of the tables below, so a new instruction needs a row at
  // the same position in all three. The entries up to XORWF work on a file register.
  ADDWF,
  // Adds the carry as well, for the upper bytes of a sum. The P16 table has no opcode for it.
  ADDWFC,
  ANDWF,
  // Sets Z as a side effect and leaves W unchanged.
  CLRF,
  COMF,
  DECF,
  // Skips the next instruction when the result is zero, without changing the flags.
  DECFSZ,
  // Sets Z when 255 wraps to 0, which is how CorrectSignedHalving knows to increment the next
  // byte.
  INCF,
  INCFSZ,
  IORWF,
  // Sets Z from the value moved, so ShiftLoop can test a count just by reading it.
  MOVF,
  // Changes neither W nor the flags, so one load of W can fill several bytes.
  MOVWF,
  // Bit 7 goes out to the carry and the old carry comes in at bit 0, so a multi-byte left shift
  // runs from the lowest byte up.
  RLF,
  // The reverse of RLF: bit 0 goes out to the carry, so a multi-byte right shift starts at the top
  // byte.
  RRF,
  // Computes file register minus W, not the reverse; a set carry means there was no borrow.
  SUBWF,
  // Like SUBWF but also takes the borrow from the byte below; the P16 table lacks it.
  SUBWFB,
  SWAPF,
  XORWF,
  // The four bit instructions starting here take a bit number as second operand, where ADDWF and
  // its like take a destination.
  BCF,
  BSF,
  // Skips the next instruction when the bit is clear; BTFSS skips when it is set.
  BTFSC,
  BTFSS,
  // Adding 255 lowers W by one and sets Z at zero, which drives the counting loop in ShiftLoop.
  ADDLW,
  ANDLW,
  // With literal 0 it leaves W as it is but sets Z from it, which MOVLW does not do.
  IORLW,
  MOVLW,
  // Computes literal minus W: literal 10 with W = 3 gives 7.
  SUBLW,
  XORLW,
  CALL,
  GOTO,
  // Returns from an interrupt and enables interrupts again, unlike RETURN.
  RETFIE,
  RETURN,
  NOP,
  // Not an instruction: its value, 33, is the number of rows in each table, so it must stay last.
  Count
};

// Shares the byte with real opcodes, so 255 cannot also serve as an instruction-table index. Check
// for it before using an opcode.
inline constexpr uint8_t NoOpcode = 0xFF;  // the family has no such instruction

struct TMnemonicRow {
  // Repeats the row's own position so that RowsFollowMnemonics can check the order at compile
  // time.
  TMn Mn;
  // An index into the family's instruction table, not the machine code of the instruction.
  uint8_t Opcode;
};

using TMnemonicTable = std::array<TMnemonicRow, static_cast<std::size_t>(TMn::Count)>;

// clang-format off
inline constexpr TMnemonicTable P16Mnemonics{{
    {.Mn = TMn::ADDWF, .Opcode = Opc(TP16Op::ADDWF)},   {.Mn = TMn::ADDWFC, .Opcode = NoOpcode},
    {.Mn = TMn::ANDWF, .Opcode = Opc(TP16Op::ANDWF)},   {.Mn = TMn::CLRF, .Opcode = Opc(TP16Op::CLRF)},
    {.Mn = TMn::COMF, .Opcode = Opc(TP16Op::COMF)},     {.Mn = TMn::DECF, .Opcode = Opc(TP16Op::DECF)},
    {.Mn = TMn::DECFSZ, .Opcode = Opc(TP16Op::DECFSZ)}, {.Mn = TMn::INCF, .Opcode = Opc(TP16Op::INCF)},
    {.Mn = TMn::INCFSZ, .Opcode = Opc(TP16Op::INCFSZ)}, {.Mn = TMn::IORWF, .Opcode = Opc(TP16Op::IORWF)},
    {.Mn = TMn::MOVF, .Opcode = Opc(TP16Op::MOVF)},     {.Mn = TMn::MOVWF, .Opcode = Opc(TP16Op::MOVWF)},
    {.Mn = TMn::RLF, .Opcode = Opc(TP16Op::RLF)},       {.Mn = TMn::RRF, .Opcode = Opc(TP16Op::RRF)},
    {.Mn = TMn::SUBWF, .Opcode = Opc(TP16Op::SUBWF)},   {.Mn = TMn::SUBWFB, .Opcode = NoOpcode},
    {.Mn = TMn::SWAPF, .Opcode = Opc(TP16Op::SWAPF)},   {.Mn = TMn::XORWF, .Opcode = Opc(TP16Op::XORWF)},
    {.Mn = TMn::BCF, .Opcode = Opc(TP16Op::BCF)},       {.Mn = TMn::BSF, .Opcode = Opc(TP16Op::BSF)},
    {.Mn = TMn::BTFSC, .Opcode = Opc(TP16Op::BTFSC)},   {.Mn = TMn::BTFSS, .Opcode = Opc(TP16Op::BTFSS)},
    {.Mn = TMn::ADDLW, .Opcode = Opc(TP16Op::ADDLW)},   {.Mn = TMn::ANDLW, .Opcode = Opc(TP16Op::ANDLW)},
    {.Mn = TMn::IORLW, .Opcode = Opc(TP16Op::IORLW)},   {.Mn = TMn::MOVLW, .Opcode = Opc(TP16Op::MOVLW)},
    {.Mn = TMn::SUBLW, .Opcode = Opc(TP16Op::SUBLW)},   {.Mn = TMn::XORLW, .Opcode = Opc(TP16Op::XORLW)},
    {.Mn = TMn::CALL, .Opcode = Opc(TP16Op::CALL)},     {.Mn = TMn::GOTO, .Opcode = Opc(TP16Op::GOTO)},
    {.Mn = TMn::RETFIE, .Opcode = Opc(TP16Op::RETFIE)}, {.Mn = TMn::RETURN, .Opcode = Opc(TP16Op::RETURN)},
    {.Mn = TMn::NOP, .Opcode = Opc(TP16Op::NOP)},
}};

// Unlike the P16 table, ADDWFC and SUBWFB have real opcodes here, so no row holds NoOpcode.
inline constexpr TMnemonicTable P16EnhMnemonics{{
    {.Mn = TMn::ADDWF, .Opcode = Opc(TP16EnhOp::ADDWF)},   {.Mn = TMn::ADDWFC, .Opcode = Opc(TP16EnhOp::ADDWFC)},
    {.Mn = TMn::ANDWF, .Opcode = Opc(TP16EnhOp::ANDWF)},   {.Mn = TMn::CLRF, .Opcode = Opc(TP16EnhOp::CLRF)},
    {.Mn = TMn::COMF, .Opcode = Opc(TP16EnhOp::COMF)},     {.Mn = TMn::DECF, .Opcode = Opc(TP16EnhOp::DECF)},
    {.Mn = TMn::DECFSZ, .Opcode = Opc(TP16EnhOp::DECFSZ)}, {.Mn = TMn::INCF, .Opcode = Opc(TP16EnhOp::INCF)},
    {.Mn = TMn::INCFSZ, .Opcode = Opc(TP16EnhOp::INCFSZ)}, {.Mn = TMn::IORWF, .Opcode = Opc(TP16EnhOp::IORWF)},
    {.Mn = TMn::MOVF, .Opcode = Opc(TP16EnhOp::MOVF)},     {.Mn = TMn::MOVWF, .Opcode = Opc(TP16EnhOp::MOVWF)},
    {.Mn = TMn::RLF, .Opcode = Opc(TP16EnhOp::RLF)},       {.Mn = TMn::RRF, .Opcode = Opc(TP16EnhOp::RRF)},
    {.Mn = TMn::SUBWF, .Opcode = Opc(TP16EnhOp::SUBWF)},   {.Mn = TMn::SUBWFB, .Opcode = Opc(TP16EnhOp::SUBWFB)},
    {.Mn = TMn::SWAPF, .Opcode = Opc(TP16EnhOp::SWAPF)},   {.Mn = TMn::XORWF, .Opcode = Opc(TP16EnhOp::XORWF)},
    {.Mn = TMn::BCF, .Opcode = Opc(TP16EnhOp::BCF)},       {.Mn = TMn::BSF, .Opcode = Opc(TP16EnhOp::BSF)},
    {.Mn = TMn::BTFSC, .Opcode = Opc(TP16EnhOp::BTFSC)},   {.Mn = TMn::BTFSS, .Opcode = Opc(TP16EnhOp::BTFSS)},
    {.Mn = TMn::ADDLW, .Opcode = Opc(TP16EnhOp::ADDLW)},   {.Mn = TMn::ANDLW, .Opcode = Opc(TP16EnhOp::ANDLW)},
    {.Mn = TMn::IORLW, .Opcode = Opc(TP16EnhOp::IORLW)},   {.Mn = TMn::MOVLW, .Opcode = Opc(TP16EnhOp::MOVLW)},
    {.Mn = TMn::SUBLW, .Opcode = Opc(TP16EnhOp::SUBLW)},   {.Mn = TMn::XORLW, .Opcode = Opc(TP16EnhOp::XORLW)},
    {.Mn = TMn::CALL, .Opcode = Opc(TP16EnhOp::CALL)},     {.Mn = TMn::GOTO, .Opcode = Opc(TP16EnhOp::GOTO)},
    {.Mn = TMn::RETFIE, .Opcode = Opc(TP16EnhOp::RETFIE)}, {.Mn = TMn::RETURN, .Opcode = Opc(TP16EnhOp::RETURN)},
    {.Mn = TMn::NOP, .Opcode = Opc(TP16EnhOp::NOP)},
}};

// The rows for RLF and RRF are the two whose names differ from the family's own, because PIC18
// also has rotates that bypass the carry.
inline constexpr TMnemonicTable P18Mnemonics{{
    {.Mn = TMn::ADDWF, .Opcode = Opc(TP18Op::ADDWF)},   {.Mn = TMn::ADDWFC, .Opcode = Opc(TP18Op::ADDWFC)},
    {.Mn = TMn::ANDWF, .Opcode = Opc(TP18Op::ANDWF)},   {.Mn = TMn::CLRF, .Opcode = Opc(TP18Op::CLRF)},
    {.Mn = TMn::COMF, .Opcode = Opc(TP18Op::COMF)},     {.Mn = TMn::DECF, .Opcode = Opc(TP18Op::DECF)},
    {.Mn = TMn::DECFSZ, .Opcode = Opc(TP18Op::DECFSZ)}, {.Mn = TMn::INCF, .Opcode = Opc(TP18Op::INCF)},
    {.Mn = TMn::INCFSZ, .Opcode = Opc(TP18Op::INCFSZ)}, {.Mn = TMn::IORWF, .Opcode = Opc(TP18Op::IORWF)},
    {.Mn = TMn::MOVF, .Opcode = Opc(TP18Op::MOVF)},     {.Mn = TMn::MOVWF, .Opcode = Opc(TP18Op::MOVWF)},
    {.Mn = TMn::RLF, .Opcode = Opc(TP18Op::RLCF)},      {.Mn = TMn::RRF, .Opcode = Opc(TP18Op::RRCF)},
    {.Mn = TMn::SUBWF, .Opcode = Opc(TP18Op::SUBWF)},   {.Mn = TMn::SUBWFB, .Opcode = Opc(TP18Op::SUBWFB)},
    {.Mn = TMn::SWAPF, .Opcode = Opc(TP18Op::SWAPF)},   {.Mn = TMn::XORWF, .Opcode = Opc(TP18Op::XORWF)},
    {.Mn = TMn::BCF, .Opcode = Opc(TP18Op::BCF)},       {.Mn = TMn::BSF, .Opcode = Opc(TP18Op::BSF)},
    {.Mn = TMn::BTFSC, .Opcode = Opc(TP18Op::BTFSC)},   {.Mn = TMn::BTFSS, .Opcode = Opc(TP18Op::BTFSS)},
    {.Mn = TMn::ADDLW, .Opcode = Opc(TP18Op::ADDLW)},   {.Mn = TMn::ANDLW, .Opcode = Opc(TP18Op::ANDLW)},
    {.Mn = TMn::IORLW, .Opcode = Opc(TP18Op::IORLW)},   {.Mn = TMn::MOVLW, .Opcode = Opc(TP18Op::MOVLW)},
    {.Mn = TMn::SUBLW, .Opcode = Opc(TP18Op::SUBLW)},   {.Mn = TMn::XORLW, .Opcode = Opc(TP18Op::XORLW)},
    {.Mn = TMn::CALL, .Opcode = Opc(TP18Op::CALL)},     {.Mn = TMn::GOTO, .Opcode = Opc(TP18Op::GOTO)},
    {.Mn = TMn::RETFIE, .Opcode = Opc(TP18Op::RETFIE)}, {.Mn = TMn::RETURN, .Opcode = Opc(TP18Op::RETURN)},
    {.Mn = TMn::NOP, .Opcode = Opc(TP18Op::NOP)},
}};
// clang-format on

consteval bool RowsFollowMnemonics(const TMnemonicTable& table) {
  // Two exchanged rows fail at the first of them. A row left out at the end is zero-filled, reads
  // as ADDWF and fails too. The opcodes themselves are not compared.
  for (std::size_t i = 0; i < table.size(); ++i)
    if (static_cast<std::size_t>(table[i].Mn) != i) return false;
  return true;
}
// A misplaced row stops the build here, before a lookup by position could pick another
// instruction's opcode.
static_assert(RowsFollowMnemonics(P16Mnemonics), "P16Mnemonics must follow TMn");
static_assert(RowsFollowMnemonics(P16EnhMnemonics), "P16EnhMnemonics must follow TMn");
static_assert(RowsFollowMnemonics(P18Mnemonics), "P18Mnemonics must follow TMn");

}  // namespace vel
