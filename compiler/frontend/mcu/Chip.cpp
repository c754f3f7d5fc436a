// Core-register models of the three PIC families.
#include "compiler/frontend/mcu/Chip.h"

#include <array>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/symbols/Symbol.h"

namespace vel {

namespace {

// Inclusive range test on table positions, so it answers a question about instructions only while
// the enum keeps the members from first to last together. A negative opcode lies in no range.
template <typename TOp>
bool Between(int32_t opcode, TOp first, TOp last) {
  return opcode >= Opc(first) && opcode <= Opc(last);
}

template <typename TOp>
bool Is(int32_t opcode, TOp op) {
  return opcode == Opc(op);
}

// These views point at string literals, so FRegisters can keep them without copying the text.
constexpr std::array<std::string_view, 6> P16Registers{"STATUS", "FSR", "PCL", "PCLATH", "INDF", "INTCON"};
constexpr std::array<std::string_view, 11> P16EnhRegisters{
    "STATUS", "PCL", "PCLATH", "INDF0", "INDF1", "INTCON", "BSR", "FSR0L", "FSR0H", "FSR1L", "FSR1H"};
constexpr std::array<std::string_view, 14> P18Registers{"PRODL",   "PRODH",   "BSR",     "STATUS", "TABLAT",
                                                        "TBLPTRL", "TBLPTRH", "TBLPTRU", "FSR0L",  "FSR0H",
                                                        "FSR1L",   "FSR1H",   "FSR2L",   "FSR2H"};

}  // namespace

// The stored symbol may itself be null, so a null result means either a name that is not in the
// family's list or a lookup that found nothing.
TSymbol* TAbstractChip::Register(std::string_view name) const {
  for (const auto& [registerName, symbol] : FRegisters) {
    if (registerName == name) return symbol;
  }
  return nullptr;
}

// Without a lookup nothing is resolved.
void TAbstractChip::Resolve(std::span<const std::string_view> names) {
  // Returning before the clear leaves the symbols of an earlier call, and StatusReg, as they were.
  if (!FindRegister) return;
  FRegisters.clear();
  for (std::string_view name : names) FRegisters.emplace_back(name, FindRegister(name));
  // Register searches FRegisters, so this must follow the loop; all three family lists contain
  // STATUS.
  StatusReg = Register("STATUS");
}

// ---- PIC16 ----

void TP16Chip::ResolveRegisters() {
  Resolve(P16Registers);
}

bool TP16Chip::IsReturn(int32_t opcode) const {
  return Between(opcode, TP16Op::RETFIE, TP16Op::RETURN);
}

// Two gaps split the range: CLRW (3) and NOP (12) sit among the file instructions but have no f
// field.
bool TP16Chip::HasFileOperand(int32_t opcode) const {
  return Between(opcode, TP16Op::ADDWF, TP16Op::CLRF) || Between(opcode, TP16Op::COMF, TP16Op::MOVWF) ||
         Between(opcode, TP16Op::RLF, TP16Op::BTFSS);
}

bool TP16Chip::IsCall(int32_t opcode) const {
  return Is(opcode, TP16Op::CALL);
}

bool TP16Chip::IsJump(int32_t opcode) const {
  return Is(opcode, TP16Op::GOTO);
}

bool TP16Chip::IsUnbankedAddress(int64_t address) const {
  for (const auto& [name, symbol] : FRegisters) {
    // A core register that was not found has a null symbol and is passed over. Before
    // ResolveRegisters the list is empty and the answer is false.
    if (symbol && symbol->Address == address) return true;
  }
  return false;
}

// ---- enhanced PIC16 ----

void TP16_EnhChip::ResolveRegisters() {
  Resolve(P16EnhRegisters);
}

bool TP16_EnhChip::IsReturn(int32_t opcode) const {
  return Between(opcode, TP16EnhOp::RETFIE, TP16EnhOp::RETURN);
}

bool TP16_EnhChip::HasFileOperand(int32_t opcode) const {
  return Between(opcode, TP16EnhOp::ADDWF, TP16EnhOp::CLRF) ||
         Between(opcode, TP16EnhOp::COMF, TP16EnhOp::BTFSS);
}

bool TP16_EnhChip::IsCall(int32_t opcode) const {
  return Between(opcode, TP16EnhOp::CALL, TP16EnhOp::CALLW);
}

bool TP16_EnhChip::IsJump(int32_t opcode) const {
  return Between(opcode, TP16EnhOp::BRA, TP16EnhOp::BRW) || Is(opcode, TP16EnhOp::GOTO);
}

bool TP16_EnhChip::IsUnbankedAddress(int64_t address) const {
  if (address < 0) return false;
  // Offset within a 128-byte bank: 0x8B gives 11 and is unbanked, 0xA0 gives 32 and is not, 0xF0
  // gives 112 and is.
  const int64_t offset = address & 127;
  return offset < 12 || offset >= 112;
}

// ---- PIC18 ----

void TP18Chip::ResolveRegisters() {
  Resolve(P18Registers);
}

bool TP18Chip::IsReturn(int32_t opcode) const {
  // Covers 54 to 57, so RESET counts as a return along with RETFIE, RETLW and RETURN.
  return Between(opcode, TP18Op::RESET, TP18Op::RETURN);
}

bool TP18Chip::HasFileOperand(int32_t opcode) const {
  // The gap between the ranges is MOVFF (16), which names two registers by 12-bit addresses
  // instead of one by f and an access bit.
  return Between(opcode, TP18Op::ADDWF, TP18Op::MOVF) || Between(opcode, TP18Op::MOVWF, TP18Op::BTG);
}

bool TP18Chip::IsCall(int32_t opcode) const {
  return Is(opcode, TP18Op::CALL) || Is(opcode, TP18Op::RCALL);
}

bool TP18Chip::IsJump(int32_t opcode) const {
  return Between(opcode, TP18Op::BC, TP18Op::BZ) || Is(opcode, TP18Op::GOTO);
}

bool TP18Chip::IsUnbankedAddress(int64_t) const {
  return false;
}

}  // namespace vel
