// Instruction encoding: a code record's operands become numbers, the family's instruction table
// places them in the instruction words.
#include <algorithm>
#include <array>
#include <optional>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/linker/P16P18Linker.h"
#include "platform/IntObject.h"

namespace vel {

namespace {

// Returns the byte that starts at bit shift: for 0x12345, a shift of 8 gives 0x23 and a shift of
// 16 gives 0x01.
int64_t BitsOf(int64_t value, int shift) {
  return (value >> shift) & 0xFF;
}

// The range test relies on the conditional branches lying together between BC and BZ in the opcode
// enumeration. BRA is not covered, so EncodePic18 tests for it separately.
bool IsRelativeBranchP18(uint8_t opcode) {
  return (opcode >= Opc(TP18Op::BC) && opcode <= Opc(TP18Op::BZ)) || opcode == Opc(TP18Op::RCALL);
}

// The number of an operand that stands for itself: 0 for none, the value of an absolute or
// literal operand; the other kinds need the linker's lookups.
std::optional<int64_t> PlainOperand(const TCodeStruct& record, int operand) {
  switch (operand == 1 ? record.Kind1() : record.Kind2()) {
    case TOperandKind::_okNone:
      return 0;
    case TOperandKind::_okAbsolute:
    case TOperandKind::_okLiteral:
      return operand == 1 ? record.Value1 : record.Value2;
    default:
      return std::nullopt;
  }
}

// Appends only the Count words in use, each low byte first, which is the byte order the HEX
// records take.
void PutWords(const TEncodedInstr& encoded, std::vector<uint8_t>& bytes) {
  for (int w = 0; w < encoded.Count; ++w) {
    bytes.push_back(static_cast<uint8_t>(encoded.Words[static_cast<std::size_t>(w)] & 0xFF));
    bytes.push_back(static_cast<uint8_t>(encoded.Words[static_cast<std::size_t>(w)] >> 8));
  }
}

}  // namespace

// An operand whose symbol never got an address would be encoded as a wrong one.
void TP16P18Linker::ReportUnplaced(const TSymbol& symbol) {
  // The set insertion fails for a symbol already reported, so one that many instructions use gives
  // a single error. Extern symbols are left out before they reach the set.
  if (IsExtern(&symbol) || !FUnplacedOperands.insert(&symbol).second) return;
  Error(TLinkMessage::Internal, symbol.DeclLine, symbol.DeclFile, symbol.Name + " has no address");
}

// Cuts value to width bits and ORs it in at shift, so the target bits of word must still be zero.
// A negative value keeps its low two's complement bits. InsertField(0xF000, 0x1234, 10, 0) keeps
// 0x234 and gives 0xF234.
uint16_t TP16P18Linker::InsertField(uint16_t word, int64_t value, int width, int shift) {
  const auto mask = static_cast<uint32_t>((1u << width) - 1);
  return static_cast<uint16_t>(word | ((static_cast<uint32_t>(value) & mask) << shift));
}

// Five bits number banks 0 to 31; with more banks than that, MOVLB needs the six-bit form that
// EncodePic16Enh builds itself.
bool TP16P18Linker::IsWideMovlb(uint8_t opcode) const {
  return opcode == Opc(TP16EnhOp::MOVLB) && Family() == 1 && FMcu->GetBankCount() > 32;
}

// The number an operand stands for. routineStart and here are in program units; label offsets
// are those RoutineSize recorded.
int64_t TP16P18Linker::OperandValue(const TCodeStruct& record, int operand, int64_t routineStart,
                                    int64_t here) {
  if (const std::optional<int64_t> plain = PlainOperand(record, operand)) return *plain;
  const TOperandKind kind = operand == 1 ? record.Kind1() : record.Kind2();
  const int32_t value = operand == 1 ? record.Value1 : record.Value2;
  const int32_t offset = operand == 1 ? record.Offset1 : record.Offset2;
  const auto symbol = [&]() { return OperandSymbol(value, true); };
  // Without a symbol the offset alone is the address. An unplaced symbol is reported, but a number
  // is still returned so that encoding goes on and can report further errors.
  const auto address = [&]() -> int64_t {
    TSymbol* s = symbol();
    if (!s) return offset;
    if (s->Address < 0) ReportUnplaced(*s);
    return int64_t{s->Address} + offset;
  };
  switch (kind) {
    case TOperandKind::_okRamSymbol: {
      TSymbol* s = symbol();
      // A PIC18 RCALL aims at the symbol's call address, the same one WriteRoutine uses as the
      // routine's start, instead of the plain Address field.
      if (s && Family() == 2 && operand == 1 && record.Opcode == Opc(TP18Op::RCALL))
        return int64_t{GetCallAddress(s)} + offset;
      return address();
    }
    case TOperandKind::_okConstSymbol: {
      // Only negative values are looked up as symbols here; others encode as 0.
      if (value >= 0) return 0;
      const TSymbol* s = symbol();
      // The offset picks one byte of the constant, counted from the lowest: value 0x1234 with
      // offset 1 gives 0x12. The clamp keeps the shift at 56 or less, within the 64-bit value.
      return s ? (static_cast<uint64_t>(s->Value) >> (8 * std::clamp(offset, 0, 7))) & 0xFF : 0;
    }
    case TOperandKind::_okRelUpper:
      return operand == 1 ? BitsOf(here + value, 16) : 0;
    case TOperandKind::_okAddrLow:
      return address();
    case TOperandKind::_okAddrHigh:
      return BitsOf(address(), 8);
    case TOperandKind::_okAddrUpper:
      return Family() == 2 ? BitsOf(address(), 16) : 0;
    case TOperandKind::_okLabel:
      // Label offsets must have been recorded for this routine first, which is why WriteRoutine
      // calls RoutineSize before it encodes anything.
      return routineStart + LabelOffset(value);
    case TOperandKind::_okLabelHigh:
      return BitsOf(routineStart + LabelOffset(value), 8);
    case TOperandKind::_okRelative:
      return operand == 1 ? here + value : 0;
    case TOperandKind::_okBitPos:
    case TOperandKind::_okBitMask: {
      const TSymbol* s = symbol();
      // The bit is reduced to its place within a byte: BitNumber 11 becomes position 3, or mask
      // 0x08. A missing symbol counts as bit 0.
      const int32_t bit = s ? s->BitNumber & 7 : 0;
      return kind == TOperandKind::_okBitPos ? bit : 1 << bit;
    }
    case TOperandKind::_okLabelUpper:
      return BitsOf(routineStart + LabelOffset(value), 16);
    case TOperandKind::_okRelHigh:
      return operand == 1 ? BitsOf(here + value, 8) : 0;
    default:
      return 0;
  }
}

// Operands of the PIC16 families with their family rules: enhanced PIC16 linear addresses of
// linear-memory symbols and the program-memory flag of a constant's address.
std::array<int32_t, 3> TP16P18Linker::Pic16Operands(const TCodeStruct& record, int64_t routineStart,
                                                    int64_t here) {
  std::array<int32_t, 3> ops{};
  for (int operand = 1; operand <= 2; ++operand) {
    const TOperandKind kind = operand == 1 ? record.Kind1() : record.Kind2();
    const std::optional<int64_t> plain = PlainOperand(record, operand);
    int64_t v = plain ? *plain : OperandValue(record, operand, routineStart, here);
    const bool addressKind = kind == TOperandKind::_okAddrLow || kind == TOperandKind::_okAddrHigh;
    if (Family() == 1 && addressKind) {
      const TSymbol* s = OperandSymbol(operand == 1 ? record.Value1 : record.Value2, false);
      // The linear address replaces the banked one worked out above, because a pointer to such a
      // symbol steps through its bytes across bank borders only in the linear region.
      if (operand == 1 && s && s->MemorySpace == TMemorySpace::_msLdm && s->Address >= 0) {
        const int64_t linear = BankedToLinearAddress(s->Address);
        v = kind == TOperandKind::_okAddrLow ? linear : BitsOf(linear, 8);
      }
      // Bit 7 of an FSR's high byte selects program memory on the enhanced core, so a constant at
      // 0x0234 gets the high byte 0x82.
      if (kind == TOperandKind::_okAddrHigh && s && IsConstant(s)) v |= 0x80;
    }
    ops[static_cast<std::size_t>(operand - 1)] = static_cast<int32_t>(v);
  }
  return ops;
}

int TP16P18Linker::EncodePic16(const TCodeStruct& record, std::vector<uint8_t>& bytes, int64_t routineStart,
                               int64_t here) {
  // The caller passes byte addresses while PIC16 code counts words, hence the halves.
  const std::array<int32_t, 3> ops = Pic16Operands(record, routineStart / 2, here / 2);
  const bool literalLoad = record.Opcode == Opc(TP16Op::ADDLW) || record.Opcode == Opc(TP16Op::MOVLW);
  // Generated code selects IRP itself or keeps the variable below 0x100.
  if (literalLoad && record.RecordKind == TCodeRecordKind::_crAsmInstruction &&
      record.Kind1() == TOperandKind::_okAddrLow && ops[0] >= 256) {
    TSymbol* s = OperandSymbol(record.Value1, false);
    // OperandValue leaves an _okAddrLow address uncut, so the test against 256 sees the whole
    // address. Each variable enters the list once, however many instructions load it.
    if (s && s->Kind == TSymbolKind::_skVariable &&
        std::find(FIrpWarnings.begin(), FIrpWarnings.end(), s) == FIrpWarnings.end())
      FIrpWarnings.push_back(s);
  }
  const std::size_t before = bytes.size();
  PutWords(EncodeInstruction(TPicFamily::PIC16, record.Opcode, ops), bytes);
  return static_cast<int>(bytes.size() - before);
}

int TP16P18Linker::EncodePic16Enh(const TCodeStruct& record, std::vector<uint8_t>& bytes,
                                  int64_t routineStart, int64_t here) {
  std::array<int32_t, 3> ops = Pic16Operands(record, routineStart / 2, here / 2);
  const std::size_t before = bytes.size();
  if (IsWideMovlb(record.Opcode)) {
    // The bank goes into the low six bits: bank 35 (0x23) gives 0x0163.
    PutWords({.Count = 1, .Words = {InsertField(0x0140, ops[0], 6, 0), 0, 0}}, bytes);
    return static_cast<int>(bytes.size() - before);
  }
  if (record.Opcode == Opc(TP16EnhOp::BRA)) {
    // The distance counts words from the next instruction: a BRA at word 0x100 to 0x110 gets 15,
    // and one to itself gets -1. The field is nine bits signed, hence the limits -256 and 255.
    const int64_t distance = ops[0] - here / 2 - 1;
    if (distance < -256 || distance > 255)
      Error(TLinkMessage::Internal, record.Line, "", "branch out of range");
    ops[0] = static_cast<int32_t>(distance);
  }
  PutWords(EncodeInstruction(TPicFamily::PIC16_Enh, record.Opcode, ops), bytes);
  return static_cast<int>(bytes.size() - before);
}

// PIC18 addresses are bytes: branches count words from the next instruction, CALL and GOTO take
// a word address. Devices with more than 4 KB of RAM need the long MOVFF, LFSR and MOVLB forms.
int TP16P18Linker::EncodePic18(std::size_t index, std::vector<TCodeStruct*>& code, int64_t routineStart,
                               int64_t here, std::vector<uint8_t>& bytes) {
  // The reference is not const because a MOVFF may be turned into its long form below.
  TCodeStruct& record = *code[index];
  const auto value = [&](const TCodeStruct& of, int operand) {
    const std::optional<int64_t> plain = PlainOperand(of, operand);
    return plain ? *plain : OperandValue(of, operand, routineStart, here);
  };
  std::array<int64_t, 3> ops{value(record, 1), value(record, 2), 0};
  // The access bit is a record of its own right behind the instruction; its first operand becomes
  // the third field, which stays 0 without it.
  if (index + 1 < code.size() && code[index + 1]->RecordKind == TCodeRecordKind::_crAccessBit)
    ops[2] = value(*code[index + 1], 1);
  const std::size_t before = bytes.size();
  const auto bigRam = [this]() { return FMcu->GetRamEnd() > 4095; };
  if (IsRelativeBranchP18(record.Opcode) || record.Opcode == Opc(TP18Op::BRA)) {
    // Both addresses are in bytes and the instruction itself takes two: from 0x100 to 0x110 the
    // distance is (16 - 2) / 2 = 7 words.
    const int64_t words = (ops[0] - here - 2) / 2;
    const bool longForm = record.Opcode == Opc(TP18Op::BRA) || record.Opcode == Opc(TP18Op::RCALL);
    // BRA and RCALL have an 11-bit signed field (-1024 to 1023 words), the conditional branches an
    // 8-bit one (-128 to 127).
    const int64_t reach = longForm ? 1024 : 128;
    if (words < -reach || words >= reach)
      Error(TLinkMessage::Internal, record.Line, "", "branch out of range");
    ops[0] = words;
  } else if (record.Opcode == Opc(TP18Op::CALL) || record.Opcode == Opc(TP18Op::GOTO)) {
    // The byte address becomes a word address: 0x1000 is encoded as 0x800.
    ops[0] /= 2;
  } else if (record.Opcode == Opc(TP18Op::MOVFF) && (ops[0] > 4095 || ops[1] > 4095) && bigRam()) {
    // This changes the record itself, so the listing step that WriteRoutine runs after encoding is
    // handed the long opcode too.
    record.Opcode = Opc(TP18Op::MOVFFL);
  } else if (record.Opcode == Opc(TP18Op::LFSR) && ops[1] > 4095 && bigRam()) {
    // 1110 1110 00ff kkkk (k13..k10), 1111 00kk kkkk kkkk (k9..k0)
    const uint16_t first = InsertField(InsertField(0xEE00, ops[0], 2, 4), ops[1] >> 10, 4, 0);
    // LFSR 1, 0x1234 splits into 4 for the first word and 0x234 for the second, giving 0xEE14 and
    // 0xF234.
    const uint16_t second = InsertField(0xF000, ops[1], 10, 0);
    PutWords({.Count = 2, .Words = {first, second, 0}}, bytes);
    return static_cast<int>(bytes.size() - before);
  }
  const std::array<int32_t, 3> fields{static_cast<int32_t>(ops[0]), static_cast<int32_t>(ops[1]),
                                      static_cast<int32_t>(ops[2])};
  PutWords(EncodeInstruction(TPicFamily::PIC18, record.Opcode, fields), bytes);
  // The count covers all words written, and WriteRoutine moves its address on by the same number
  // of bytes, so the relative distances of later records depend on it.
  return static_cast<int>(bytes.size() - before);
}

}  // namespace vel
