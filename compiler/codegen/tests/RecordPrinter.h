// Test tool: prints a unit's code records as gpasm source, so that a generated sequence can be
// assembled and run before anything links it. Symbols with a fixed address print as numbers,
// the others by name; labels by their names in the string table.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "platform/StringList.h"

namespace vel::testing {

// The symbol that a record index names (nullptr when unknown).
using TSymbolByIndex = std::function<const TSymbol*(int32_t recordIndex)>;

struct TRecordPrinter {
  TPicFamily Family = TPicFamily::PIC16;
  const TStringList* Labels = nullptr;  // the unit's label names
  TSymbolByIndex FindByIndex;
  std::string Entry;  // when set, the program starts with a jump to this label

  // One instruction record as assembly text ("MOVF 0x20, W", "GOTO L__main0").
  std::string Instruction(const TCodeStruct& record) const;
  // The instructions and labels of every record, one line each; other records are left out.
  std::string Listing(const TVLBFile& code) const;
  // A program for gpasm: register names it needs, ORG 0, the jump to Entry, the listing indented
  // with an ORG before each routine at a vector or fixed address, END.
  std::string Program(const TVLBFile& code) const;

 private:
  std::string Lines(const TVLBFile& code, bool forAssembler) const;
  // The ORG line of a routine that begins at a vector or fixed address, else "".
  std::string Origin(const TCodeStruct& begin) const;
  std::string Operand(const TCodeStruct& record, int operand) const;
  std::string FileOperand(const TCodeStruct& record, int operand) const;
};

namespace detail {

inline std::string Hex(int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, value < 0 ? "-0x%llX" : "0x%llX",
                static_cast<unsigned long long>(value < 0 ? -value : value));
  return text;
}

inline std::string WithOffset(const std::string& name, int32_t offset) {
  return offset == 0 ? name : name + "+" + std::to_string(offset);
}

}  // namespace detail

inline std::string TRecordPrinter::Operand(const TCodeStruct& record, int operand) const {
  const TOperandKind kind = operand == 1 ? record.Kind1() : record.Kind2();
  const int32_t value = operand == 1 ? record.Value1 : record.Value2;
  const int32_t offset = operand == 1 ? record.Offset1 : record.Offset2;
  const TSymbol* symbol = FindByIndex ? FindByIndex(value) : nullptr;
  const std::string name = symbol ? symbol->AsmName : "#" + std::to_string(value);
  const bool placed = symbol && symbol->Address >= 0;
  switch (kind) {
    case TOperandKind::_okAbsolute:
    case TOperandKind::_okLiteral:
      return detail::Hex(value);
    case TOperandKind::_okRamSymbol:
      if (symbol && symbol->Kind == TSymbolKind::_skFunction) return symbol->AsmName;
      return placed ? detail::Hex(int64_t{symbol->Address} + offset) : detail::WithOffset(name, offset);
    case TOperandKind::_okConstSymbol:
      return "const(" + detail::WithOffset(name, offset) + ")";
    case TOperandKind::_okAddrLow:
    case TOperandKind::_okAddrHigh:
    case TOperandKind::_okAddrUpper: {
      const int shift = kind == TOperandKind::_okAddrLow ? 0 : (kind == TOperandKind::_okAddrHigh ? 8 : 16);
      if (placed) return detail::Hex(((int64_t{symbol->Address} + offset) >> shift) & 0xFF);
      const char* part = shift == 0 ? "low" : (shift == 8 ? "high" : "upper");
      return std::string(part) + "(" + detail::WithOffset(name, offset) + ")";
    }
    case TOperandKind::_okLabel:
      return Labels && value >= 0 && value < Labels->Count() ? (*Labels)[value]
                                                             : "L#" + std::to_string(value);
    case TOperandKind::_okRelative:
      return value == 0 ? "$" : "$+" + std::to_string(value);
    case TOperandKind::_okBitPos:
      return symbol ? std::to_string(symbol->BitNumber & 7) : "bit(" + name + ")";
    default:
      return "?" + std::to_string(static_cast<int>(kind));
  }
}

// A data address; PIC16 instructions hold its low seven bits (the test programs stay in bank 0).
inline std::string TRecordPrinter::FileOperand(const TCodeStruct& record, int operand) const {
  std::string text = Operand(record, operand);
  const TOperandKind kind = operand == 1 ? record.Kind1() : record.Kind2();
  const int32_t value = operand == 1 ? record.Value1 : record.Value2;
  if (Family != TPicFamily::PIC18 && kind == TOperandKind::_okAbsolute) text = detail::Hex(value & 0x7F);
  return text;
}

inline std::string TRecordPrinter::Instruction(const TCodeStruct& record) const {
  const TInstrDef* row = FindInstruction(Family, record.Opcode);
  if (!row) return "?opcode " + std::to_string(record.Opcode);
  std::string text(row->Mnemonic);
  auto destination = [&]() { return record.Value2 == 0 ? std::string("W") : std::string("F"); };
  switch (row->Form) {
    case TOperandForm::FileDest:
    case TOperandForm::FileDestAccess:
      return text + " " + FileOperand(record, 1) + ", " + destination();
    case TOperandForm::File:
    case TOperandForm::FileAccess:
      return text + " " + FileOperand(record, 1);
    case TOperandForm::Bit:
    case TOperandForm::BitAccess:
      return text + " " + FileOperand(record, 1) + ", " + Operand(record, 2);
    case TOperandForm::FileFile:
      return text + " " + FileOperand(record, 1) + ", " + FileOperand(record, 2);
    case TOperandForm::FsrLiteral6:
      return text + " FSR" + std::to_string(record.Value1) + ", " + std::to_string(record.Value2);
    case TOperandForm::FsrMode: {
      const std::string fsr = "FSR" + std::to_string(record.Value1);
      constexpr const char* modes[] = {"++%s", "--%s", "%s++", "%s--"};
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, modes[record.Value2 & 3], fsr.c_str());
      return text + " " + buffer;
    }
    case TOperandForm::Call20:
      return text + " " + Operand(record, 1) + ", " +
             (record.Kind2() == TOperandKind::_okNone ? "0" : Operand(record, 2));
    case TOperandForm::Fast:
      return text + " " + (record.Kind1() == TOperandKind::_okNone ? "0" : Operand(record, 1));
    case TOperandForm::None:
      return text;
    default:
      return text + " " + Operand(record, 1);
  }
}

inline std::string TRecordPrinter::Origin(const TCodeStruct& begin) const {
  const TSymbol* routine = FindByIndex ? FindByIndex(begin.Value1) : nullptr;
  if (!routine) return "";
  const int64_t vector = routine->FuncPart ? routine->FuncPart->VectorAddress : -1;
  const int64_t address = vector >= 0 ? vector : routine->Address;
  return address >= 0 ? " ORG " + detail::Hex(address) + "\n" : "";
}

inline std::string TRecordPrinter::Lines(const TVLBFile& code, bool forAssembler) const {
  const std::string indent = forAssembler ? " " : "";
  std::string text;
  for (const auto& record : code.Codes) {
    if (record->RecordKind == TCodeRecordKind::_crLabel) {
      const int32_t label = record->Value1;
      text += (Labels && label >= 0 && label < Labels->Count() ? (*Labels)[label]
                                                               : "L#" + std::to_string(label)) +
              ":\n";
    } else if (record->RecordKind == TCodeRecordKind::_crInstruction ||
               record->RecordKind == TCodeRecordKind::_crAsmInstruction) {
      text += indent + Instruction(*record) + "\n";
    } else if (forAssembler && record->RecordKind == TCodeRecordKind::_crRoutineBegin) {
      text += Origin(*record);
    }
  }
  return text;
}

inline std::string TRecordPrinter::Listing(const TVLBFile& code) const {
  return Lines(code, false);
}

inline std::string TRecordPrinter::Program(const TVLBFile& code) const {
  std::string text = " errorlevel -302, -1301\nW EQU 0\nF EQU 1\n";
  if (Family == TPicFamily::PIC16_Enh) text += "FSR0 EQU 4\nFSR1 EQU 6\n";
  text += " ORG 0\n";
  if (!Entry.empty()) text += " GOTO " + Entry + "\n";
  return text + Lines(code, true) + " END\n";
}

}  // namespace vel::testing
