// What the inline assembler knows of each family's instructions beyond the shared instruction
// tables: the role and range of each operand, optional operands and their defaults, jumps, calls
// and the instructions whose register operands count as used.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "compiler/frontend/mcu/InstructionTables.h"

namespace vel {

// What an operand position of an instruction holds.
enum class TOperandRole : uint8_t {
  File = 0,            // a data-memory address
  Destination = 1,     // d: 0 W, 1 file
  BitNumber = 2,       // b: 0..7
  Access = 3,          // a: 0 access bank, 1 banked
  Literal8 = 4,        // k: a byte, signed or not
  Literal5 = 5,        // enhanced PIC16 MOVLB
  Literal6 = 6,        // PIC18 MOVLB
  Literal7 = 7,        // MOVLP
  CodeAddress = 8,     // a jump or call target
  FsrNumber = 9,       // FSR0, FSR1 (FSR2 on PIC18)
  Signed6 = 10,        // ADDFSR and indexed MOVIW/MOVWI offsets
  IncrementMode = 11,  // 0 ++FSRn, 1 --FSRn, 2 FSRn++, 3 FSRn--
  Fast = 12,           // s: the fast register stack bit
  FsrLiteral = 13,     // LFSR's address
  File12 = 14,         // MOVFF
  File14 = 15,         // MOVFFL
  TrisPort = 16,       // TRIS 5..7
  Data16 = 17,         // a whole program word
};

// Roles of the operands of an instruction form, in the order of the assembly text.
std::span<const TOperandRole> OperandRoles(TOperandForm form);

// Index of a mnemonic (upper case) in the family's table; its first row when it occurs twice;
// -1 when unknown.
int32_t FindMnemonic(TPicFamily family, std::string_view mnemonic);

// Instructions whose first operand is a code label.
bool IsJumpInstruction(TPicFamily family, int32_t index);
// Instructions whose operand names a routine or, when it names nothing known, a code label.
bool IsCallInstruction(TPicFamily family, int32_t index);
bool IsMovlw(TPicFamily family, int32_t index);
// GOTO, and PIC18 BRA: a jump that may leave for another routine.
bool IsRoutineJump(TPicFamily family, int32_t index);
// Instructions whose first operand is a file register that counts as used when it is a working
// register (PIC18 MOVFF: both operands).
bool MarksWorkingRegisters(TPicFamily family, int32_t index);
bool IsTableAccess(TPicFamily family, int32_t index);

// PIC18 operand defaults: whether the position may be left out, and its text then.
bool IsOptionalOperand(TPicFamily family, int32_t index, int32_t position);
std::string_view DefaultOperandText(TPicFamily family, int32_t index, int32_t position, int32_t recordKind);

// Bounds that depend on the device.
struct TOperandLimits {
  int32_t FileTop = 0;    // highest data-memory address
  int32_t BankTop = 0;    // highest PIC18 bank number
  int32_t CodeTop = 0;    // highest program address (bytes on PIC18, words otherwise)
  bool EvenCode = false;  // program addresses are byte addresses of whole words
};

// `ramTop` is the device's highest RAM address, 0 when unknown.
TOperandLimits OperandLimits(TPicFamily family, int64_t ramTop);

// Whether a number fits the operand's field; an FSR number must be normalised first.
bool FitsOperand(TOperandRole role, int64_t value, TPicFamily family, const TOperandLimits& limits);

// The FSR an operand value names: its number, or the address of its register (PIC16: FSR0 at 4,
// FSR1 at 6; PIC18: FSR0L, FSR1L, FSR2L); -1 when it names none.
int32_t FsrNumberOfValue(TPicFamily family, int64_t value);

}  // namespace vel
