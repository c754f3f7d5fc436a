// Operand roles, ranges and instruction classes of the inline assembler.
#include "compiler/pic/PicAsmRules.h"

#include <algorithm>
#include <array>

namespace vel {

namespace {

using R = TOperandRole;
using F = TOperandForm;

// One row per operand form. Count tells how many entries of Roles are real; the rest keep the
// value 0, which is R::File and must not be read as an operand.
struct TFormRoles {
  TOperandForm Form = F::None;
  uint8_t Count = 0;
  std::array<TOperandRole, 3> Roles{};
};

// clang-format off
constexpr std::array<TFormRoles, 26> FormRoles{{
    {.Form = F::None, .Count = 0, .Roles = {}},
    {.Form = F::FileDest, .Count = 2, .Roles = {R::File, R::Destination}},
    {.Form = F::File, .Count = 1, .Roles = {R::File}},
    {.Form = F::Bit, .Count = 2, .Roles = {R::File, R::BitNumber}},
    {.Form = F::Literal8, .Count = 1, .Roles = {R::Literal8}},
    {.Form = F::Address11, .Count = 1, .Roles = {R::CodeAddress}},
    {.Form = F::Literal5, .Count = 1, .Roles = {R::Literal5}},
    {.Form = F::Literal7, .Count = 1, .Roles = {R::Literal7}},
    {.Form = F::Relative9, .Count = 1, .Roles = {R::CodeAddress}},
    {.Form = F::Tris, .Count = 1, .Roles = {R::TrisPort}},
    {.Form = F::FsrLiteral6, .Count = 2, .Roles = {R::FsrNumber, R::Signed6}},
    {.Form = F::FsrMode, .Count = 2, .Roles = {R::FsrNumber, R::IncrementMode}},
    {.Form = F::FsrIndexed, .Count = 2, .Roles = {R::Signed6, R::FsrNumber}},
    {.Form = F::FileDestAccess, .Count = 3, .Roles = {R::File, R::Destination, R::Access}},
    {.Form = F::FileAccess, .Count = 2, .Roles = {R::File, R::Access}},
    {.Form = F::BitAccess, .Count = 3, .Roles = {R::File, R::BitNumber, R::Access}},
    {.Form = F::FileFile, .Count = 2, .Roles = {R::File12, R::File12}},
    {.Form = F::Relative8, .Count = 1, .Roles = {R::CodeAddress}},
    {.Form = F::Relative11, .Count = 1, .Roles = {R::CodeAddress}},
    {.Form = F::Call20, .Count = 2, .Roles = {R::CodeAddress, R::Fast}},
    {.Form = F::Goto20, .Count = 1, .Roles = {R::CodeAddress}},
    {.Form = F::Fast, .Count = 1, .Roles = {R::Fast}},
    {.Form = F::Lfsr, .Count = 2, .Roles = {R::FsrNumber, R::FsrLiteral}},
    {.Form = F::Literal6, .Count = 1, .Roles = {R::Literal6}},
    {.Form = F::FileFileLong, .Count = 2, .Roles = {R::File14, R::File14}},
    {.Form = F::Data16, .Count = 1, .Roles = {R::Data16}},
}};
// clang-format on

consteval bool FormRowsFollowEnum() {
  // OperandRoles uses the form's value as the row index, so a swapped row would give an
  // instruction the operands of another form. A row left out of the initialiser is caught as well,
  // because the filler row at the end has form None.
  for (std::size_t i = 0; i < FormRoles.size(); ++i)
    if (static_cast<std::size_t>(FormRoles[i].Form) != i) return false;
  return true;
}
static_assert(FormRowsFollowEnum(), "FormRoles must list every TOperandForm in order");

// Both ends are inclusive.
struct TValueRange {
  int64_t Low = 0;
  int64_t High = 0;
};

// The byte is widened for the comparison, so the -1 of an unknown instruction matches nothing.
bool Contains(std::span<const uint8_t> set, int32_t index) {
  return std::find(set.begin(), set.end(), index) != set.end();
}

// These sets hold instruction indexes, which mean something only within their own family's table;
// Pick must therefore select the set by the same family that produced the index.
constexpr uint8_t P16Jumps[] = {Opc(TP16Op::GOTO)};
constexpr uint8_t P16EnhJumps[] = {Opc(TP16EnhOp::BRA), Opc(TP16EnhOp::GOTO)};
constexpr uint8_t P18Jumps[] = {Opc(TP18Op::BC),   Opc(TP18Op::BN),  Opc(TP18Op::BNC), Opc(TP18Op::BNN),
                                Opc(TP18Op::BNOV), Opc(TP18Op::BNZ), Opc(TP18Op::BOV), Opc(TP18Op::BRA),
                                Opc(TP18Op::BZ),   Opc(TP18Op::GOTO)};
constexpr uint8_t P16Calls[] = {Opc(TP16Op::CALL)};
constexpr uint8_t P16EnhCalls[] = {Opc(TP16EnhOp::CALL)};
constexpr uint8_t P18Calls[] = {Opc(TP18Op::CALL), Opc(TP18Op::RCALL)};

// A value outside the enum yields an empty set, for which Contains answers false.
std::span<const uint8_t> Pick(TPicFamily family, std::span<const uint8_t> p16, std::span<const uint8_t> enh,
                              std::span<const uint8_t> p18) {
  switch (family) {
    case TPicFamily::PIC16:
      return p16;
    case TPicFamily::PIC16_Enh:
      return enh;
    case TPicFamily::PIC18:
      return p18;
  }
  return {};
}

}  // namespace

// The span points into the constant table, so it may be kept. Its size is the operand count of the
// form: BitAccess gives file, bit number and access, size 3.
std::span<const TOperandRole> OperandRoles(TOperandForm form) {
  const TFormRoles& row = FormRoles[static_cast<std::size_t>(form)];
  return std::span<const TOperandRole>(row.Roles.data(), row.Count);
}

// The comparison is exact, so the caller converts to upper case first. The result is the row's Op,
// which CompileLine uses as an index into the same table; the two must agree for each row.
int32_t FindMnemonic(TPicFamily family, std::string_view mnemonic) {
  if (mnemonic.empty()) return -1;
  for (const TInstrDef& row : InstructionTable(family))
    if (row.Mnemonic == mnemonic) return row.Op;
  return -1;
}

bool IsJumpInstruction(TPicFamily family, int32_t index) {
  return Contains(Pick(family, P16Jumps, P16EnhJumps, P18Jumps), index);
}

bool IsCallInstruction(TPicFamily family, int32_t index) {
  return Contains(Pick(family, P16Calls, P16EnhCalls, P18Calls), index);
}

bool IsMovlw(TPicFamily family, int32_t index) {
  switch (family) {
    case TPicFamily::PIC16:
      return index == Opc(TP16Op::MOVLW);
    case TPicFamily::PIC16_Enh:
      return index == Opc(TP16EnhOp::MOVLW);
    case TPicFamily::PIC18:
      return index == Opc(TP18Op::MOVLW);
  }
  return false;
}

// The enhanced PIC16 BRA is in P16EnhJumps but does not count here, nor do the conditional
// branches of PIC18. AddCallEdge relies on this to decide which jumps can add an edge to the call
// graph.
bool IsRoutineJump(TPicFamily family, int32_t index) {
  switch (family) {
    case TPicFamily::PIC16:
      return index == Opc(TP16Op::GOTO);
    case TPicFamily::PIC16_Enh:
      return index == Opc(TP16EnhOp::GOTO);
    case TPicFamily::PIC18:
      return index == Opc(TP18Op::GOTO) || index == Opc(TP18Op::BRA);
  }
  return false;
}

// A range test on table positions: it is right only while the instructions concerned fill the
// start of each table, up to BTFSS or BTG. Moving rows or adding some in front changes the answer;
// -1 is excluded by the lower bound.
bool MarksWorkingRegisters(TPicFamily family, int32_t index) {
  switch (family) {
    case TPicFamily::PIC16:
      return index >= 0 && index <= Opc(TP16Op::BTFSS);
    case TPicFamily::PIC16_Enh:
      return index >= 0 && index <= Opc(TP16EnhOp::BTFSS);
    case TPicFamily::PIC18:
      return index >= 0 && index <= Opc(TP18Op::BTG);
  }
  return false;
}

// Relies on the table instructions being numbered without a gap from TBLRD to TBLWT_PREINC.
bool IsTableAccess(TPicFamily family, int32_t index) {
  return family == TPicFamily::PIC18 && index >= Opc(TP18Op::TBLRD) && index <= Opc(TP18Op::TBLWT_PREINC);
}

// For a FileDestAccess instruction both the destination and the access bit may be missing, so the
// file register alone is enough. Operands that are left out get their text from
// DefaultOperandText.
bool IsOptionalOperand(TPicFamily family, int32_t index, int32_t position) {
  if (family != TPicFamily::PIC18) return false;
  const TInstrDef* row = FindInstruction(family, index);
  if (!row) return false;
  switch (row->Form) {
    case F::FileDestAccess:
      return position >= 1;
    case F::BitAccess:
      return position == 2;
    case F::FileAccess:
    case F::Call20:
      return position == 1;
    case F::Fast:
      return position == 0;
    default:
      return false;
  }
}

// Compiler-made lines (record kind 0) address the access bank; assembly blocks the selected bank.
std::string_view DefaultOperandText(TPicFamily family, int32_t index, int32_t position, int32_t recordKind) {
  const TInstrDef* row = FindInstruction(family, index);
  if (!row || row->Form == F::Call20 || row->Form == F::Fast) return "0";
  // A missing destination becomes "1", the file, for both record kinds. A missing access bit is
  // the last operand and becomes "0" for kind 0 but "1" for the others. So a kind 0 line with only
  // a file register reads as file,1,0 and an assembly block line as file,1,1.
  const bool last = position + 1 == static_cast<int32_t>(OperandRoles(row->Form).size());
  if (recordKind == 0 && (position == 2 || last)) return "0";
  return "1";
}

TOperandLimits OperandLimits(TPicFamily family, int64_t ramTop) {
  switch (family) {
    case TPicFamily::PIC16:
      return {.FileTop = 0x1FF, .BankTop = 3, .CodeTop = 0x1FFF, .EvenCode = false};
    case TPicFamily::PIC16_Enh:
      return {.FileTop = 0x1FFF, .BankTop = 63, .CodeTop = 0x7FFF, .EvenCode = false};
    case TPicFamily::PIC18:
      break;
  }
  // RAM that ends above 0xFFF needs 14-bit addresses and 6-bit bank numbers. An unknown top of 0
  // selects the smaller limits.
  const bool large = ramTop > 0xFFF;
  return {
      .FileTop = large ? 0x3FFF : 0xFFF, .BankTop = large ? 63 : 15, .CodeTop = 0x1FFFFF, .EvenCode = true};
}

// Checks the number against the field without changing it. For Literal8, 255 and -128 pass while
// 256 and -129 fail.
bool FitsOperand(TOperandRole role, int64_t value, TPicFamily family, const TOperandLimits& limits) {
  TValueRange range;
  switch (role) {
    case R::File:
      range = {0, limits.FileTop};
      break;
    case R::Destination:
    case R::Access:
    case R::Fast:
      range = {0, 1};
      break;
    case R::BitNumber:
      range = {0, 7};
      break;
    case R::Literal8:
      range = {-128, 255};
      break;
    case R::Literal5:
      range = {0, 31};
      break;
    case R::Literal6:
      range = {0, limits.BankTop};
      break;
    case R::Literal7:
      range = {0, 127};
      break;
    case R::CodeAddress:
      // PIC18 code addresses count bytes, and an odd one lies in the middle of an instruction
      // word: 0x1000 passes, 0x1001 does not.
      if (limits.EvenCode && (value & 1) != 0) return false;
      range = {0, limits.CodeTop};
      break;
    case R::FsrNumber:
      range = {0, family == TPicFamily::PIC18 ? 2 : 1};
      break;
    case R::Signed6:
      range = {-32, 31};
      break;
    case R::IncrementMode:
      range = {0, 3};
      break;
    case R::FsrLiteral:
    case R::File12:
      // Above 4 KB of RAM the linker writes MOVFFL and the long LFSR literal.
      range = {0, limits.FileTop};
      break;
    case R::File14:
      range = {0, 0x3FFF};
      break;
    case R::TrisPort:
      range = {5, 7};
      break;
    case R::Data16:
      range = {-32768, 0xFFFF};
      break;
  }
  return value >= range.Low && value <= range.High;
}

// Small numbers are taken as the FSR number itself before addresses are tried. On PIC18 only the
// low 12 bits of an address count, so 0xFE1 and 0x3FE1 both give 1. Only the low-byte registers
// are recognised: 5 on PIC16 gives -1.
int32_t FsrNumberOfValue(TPicFamily family, int64_t value) {
  if (family == TPicFamily::PIC18) {
    if (value >= 0 && value <= 2) return static_cast<int32_t>(value);
    switch (value & 0xFFF) {
      case 0xFE9:
        return 0;
      case 0xFE1:
        return 1;
      case 0xFD9:
        return 2;
      default:
        return -1;
    }
  }
  switch (value) {
    case 0:
    case 4:
      return 0;
    case 1:
    case 6:
      return 1;
    default:
      return -1;
  }
}

}  // namespace vel
