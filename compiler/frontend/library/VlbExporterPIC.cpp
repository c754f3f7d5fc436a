// Assembly text of a compiled library: one line per label, routine mark, source line and instruction.
#include "compiler/frontend/library/VlbExporterPIC.h"

#include <cstdlib>

#include "compiler/frontend/mcu/DeviceFamily.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

using namespace std::string_view_literals;

namespace {

// Opcode numbers belong to one family's table, so every use of these four tests FFamily for
// PIC16_Enh first.
constexpr int MoviwOp = Opc(TP16EnhOp::MOVIW);
constexpr int MovwiOp = Opc(TP16EnhOp::MOVWI);
constexpr int MoviwIndexedOp = Opc(TP16EnhOp::MOVIW_IDX);
constexpr int MovwiIndexedOp = Opc(TP16EnhOp::MOVWI_IDX);

// Widened to 64 bits so that the sign can also be dropped from the lowest 32-bit value. -3 gives
// "$-3" and 0 gives "$+0".
void AppendDistance(std::string& out, int32_t value) {
  const int64_t v = value;
  out += v < 0 ? "$-"sv : "$+"sv;
  out += std::to_string(std::llabs(v));
}

// 0 and 1 give "FSR0" and "FSR1"; any other value prints as the bare number.
void AppendFsrName(std::string& out, int32_t value) {
  if (value == 0 || value == 1) out += "FSR"sv;
  out += std::to_string(value);
}

}  // namespace

TVlbExporterPIC::TVlbExporterPIC() {
  FReader.SetTargetLists(&FSymbols, &FExterns, &FTypeNames, &FLabels);
}

// The family comes first because the instruction lookup and the operand texts depend on it.
// Sources are loaded after the library, since LoadSources walks the unit names that the load
// leaves in the reader. Register names and sources are rebuilt on each call, so one exporter can
// write several libraries.
bool TVlbExporterPIC::Export(const std::string& libraryPath, bool withSource, const std::string& mcuName) {
  FFamily = DeviceFamily(mcuName);
  FWithSource = withSource;
  // The map holds positions in DataSymbols, which may differ by the next call. Without data
  // symbols it stays empty and register operands print as numbers.
  FRegisterNames.clear();
  if (DataSymbols) {
    // The first entry at an address names it; no symbol is made for this.
    FRegisterNames.reserve(static_cast<std::size_t>(DataSymbols->Count()));
    // Entries without an address report -1 and are left out. emplace keeps a key that is already
    // there: with entries 4 and 9 both at address 32, the map holds 4.
    for (int i = 0; i < DataSymbols->Count(); ++i)
      if (const int32_t address = DataSymbols->Address(i); address >= 0) FRegisterNames.emplace(address, i);
  }
  FReader.LoadAll(libraryPath);
  FSources.clear();
  if (FWithSource) LoadSources();

  std::string text;
  const auto& codes = FReader.Model().Codes;
  text.reserve(codes.size() * 32);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    switch (codes[i]->RecordKind) {
      // These records give no line of their own. An access bit record is still used:
      // AppendInstructionLine looks ahead to it for the third operand of the instruction before
      // it.
      case TCodeRecordKind::_crAccessBit:
      case TCodeRecordKind::_crSignature:
      case TCodeRecordKind::_crRefVariable:
      case TCodeRecordKind::_crRefOther:
      case TCodeRecordKind::_crDeleted:
      case TCodeRecordKind::_crIndirectBank:
        continue;
      case TCodeRecordKind::_crSourcePos:
        if (FWithSource) {
          AppendSourceLine(text, *codes[i]);
          text += "\r\n"sv;
        }
        continue;
      default:
        break;
    }
    const TCodeRecordKind kind = codes[i]->RecordKind;
    // Marks are told by their kind and need no opcode in the table. A routine begin or body start
    // adds no text, so it comes out as a blank line.
    const bool mark = kind == TCodeRecordKind::_crLabel || kind == TCodeRecordKind::_crRoutineBegin ||
                      kind == TCodeRecordKind::_crRoutineEnd || kind == TCodeRecordKind::_crBodyStart;
    // An opcode outside the family's table has no text.
    if (mark || FindInstruction(FFamily, codes[i]->Opcode)) {
      AppendLine(text, i);
      text += "\r\n"sv;
    }
  }
  return WriteFileBytes(ChangeFileExt(libraryPath, ".asm"), text);
}

// Makes one FSources entry per unit, in unit order, so that the unit index of a source position
// record fits both lists. A unit whose file is not found keeps an entry with Read false and no
// lines.
void TVlbExporterPIC::LoadSources() {
  const TStringList& units = FReader.UnitNames;
  FSources.resize(static_cast<std::size_t>(units.Count()));
  for (int u = 0; u < units.Count(); ++u) {
    const std::string& name = units[u];
    std::string path;
    // A file at the recorded name wins; FindSource is asked only when there is none, and may be
    // unset.
    if (FileExists(name)) {
      path = ResolvePathCase(name);
    } else if (FindSource) {
      path = FindSource(name);
    }
    if (!path.empty()) FSources[u].Read = FSources[u].Lines.LoadFromFile(path);
  }
}

// Appends the text without a line end, which Export adds.
void TVlbExporterPIC::AppendLine(std::string& out, std::size_t index) {
  const TCodeStruct& code = *FReader.Model().Codes[index];
  switch (code.RecordKind) {
    case TCodeRecordKind::_crLabel:
      AppendLabel(out, code.Value1);
      out += ':';
      return;
    case TCodeRecordKind::_crRoutineBegin:
    case TCodeRecordKind::_crBodyStart:
      return;
    case TCodeRecordKind::_crRoutineEnd:
      out += "; end of "sv;
      AppendSymbol(out, code.Value1);
      return;
    default:
      AppendInstructionLine(out, index);
  }
}

void TVlbExporterPIC::AppendSourceLine(std::string& out, const TCodeStruct& code) const {
  const TStringList& units = FReader.UnitNames;
  const bool known = code.Value1 >= 0 && code.Value1 < units.Count();
  out += ';';
  if (known) out += units[code.Value1];
  out += ',';
  out += std::to_string(code.Value2);
  out += " :: \t\t"sv;
  if (!known || static_cast<std::size_t>(code.Value1) >= FSources.size()) return;
  const TSource& source = FSources[static_cast<std::size_t>(code.Value1)];
  // A file that was read but is empty adds nothing here. A line past the end of a file with text,
  // or a file that was not read, gives the "unresolved line" text.
  if (code.Value2 >= 1 && code.Value2 <= source.Lines.Count())
    out += TrimmedView(source.Lines[code.Value2 - 1]);
  else if (source.Lines.Count() > 0 || !source.Read)
    out += "unresolved line"sv;
}

// The opcode must be in the family's table, as the lookup result is used without a test; Export
// checks this before it calls AppendLine.
void TVlbExporterPIC::AppendInstructionLine(std::string& out, std::size_t index) {
  const TCodeStruct& code = *FReader.Model().Codes[index];
  const TInstrDef& row = *FindInstruction(FFamily, code.Opcode);
  if (code.OperandKinds == 0) {
    // A format with places but no operands in the record prints its mnemonic alone.
    const std::size_t place = row.Format.find("%s");
    out += place == std::string_view::npos ? row.Format : TrimmedView(row.Format.substr(0, place));
    return;
  }
  // The three strings are members so that their storage is reused. They must be cleared, or an
  // operand this instruction lacks would show the text of an earlier one.
  std::array<std::string, 3>& texts = FOperandTexts;
  for (std::string& text : texts) text.clear();
  AppendFirstOperand(texts[0], code);
  // From 0xF0 up there is no second operand and texts[1] stays empty. The first text is passed
  // along, already filled, because a MOVIW or MOVWI mode is written into it.
  if (code.OperandKinds < 0xF0) AppendSecondOperand(texts[1], code, texts[0]);
  const auto& codes = FReader.Model().Codes;
  // The family test has to come first, since P18OperandFields is indexed by PIC18 opcodes. The
  // third operand sits in the record after the instruction, which the last record does not have.
  if (FFamily == TPicFamily::PIC18 && P18OperandFields[code.Opcode].Width3 != 0 && index + 1 < codes.size() &&
      codes[index + 1]->RecordKind == TCodeRecordKind::_crAccessBit)
    AppendThirdOperand(texts[2], *codes[index + 1]);
  out += '\t';
  AppendInstructionText(out, row.Format, texts);
}

void TVlbExporterPIC::AppendFirstOperand(std::string& out, const TCodeStruct& code) const {
  const int32_t v = code.Value1;
  switch (code.Kind1()) {
    case TOperandKind::_okRelUpper:
      out += "higher_addr("sv;
      AppendDistance(out, v);
      out += ')';
      return;
    case TOperandKind::_okAbsolute:
    case TOperandKind::_okLiteral:
      // The number picks an FSR here, so 0 gives "FSR0" and not the name of the register at
      // address 0.
      if (FFamily == TPicFamily::PIC16_Enh && (code.Opcode == MoviwOp || code.Opcode == MovwiOp))
        return AppendFsrName(out, v);
      // The opcode, not the operand kind, decides whether the number is looked up as a register
      // address.
      return AppendNumberOrRegister(out, v, IsRegisterOperand(FFamily, code.Opcode));
    case TOperandKind::_okRelative:
      return AppendDistance(out, v);
    case TOperandKind::_okRelHigh:
      out += "hi_addr("sv;
      AppendDistance(out, v);
      out += ')';
      return;
    default:
      return AppendAddressOperand(out, code.Kind1(), v, code.Offset1);
  }
}

void TVlbExporterPIC::AppendSecondOperand(std::string& out, const TCodeStruct& code,
                                          std::string& first) const {
  const int32_t v = code.Value2;
  const int32_t offset = code.Offset2;
  switch (code.Kind2()) {
    case TOperandKind::_okAbsolute:
    case TOperandKind::_okLiteral:
      // The mode changes the first operand's text and leaves `out` empty: mode 2 turns "FSR0" into
      // "FSR0++". A mode outside 0 to 3 changes nothing.
      if (FFamily == TPicFamily::PIC16_Enh && (code.Opcode == MoviwOp || code.Opcode == MovwiOp)) {
        // The mode decorates the FSR: ++FSRn, --FSRn, FSRn++, FSRn--.
        if (v == 0)
          first.insert(0, "++");
        else if (v == 1)
          first.insert(0, "--");
        else if (v == 2)
          first += "++"sv;
        else if (v == 3)
          first += "--"sv;
        return;
      }
      if (FFamily == TPicFamily::PIC16_Enh &&
          (code.Opcode == MoviwIndexedOp || code.Opcode == MovwiIndexedOp))
        return AppendFsrName(out, v);
      // MOVFF moves between two file registers, so its second operand is looked up by address as
      // well.
      if (FFamily == TPicFamily::PIC18 && code.Opcode == Opc(TP18Op::MOVFF))
        return AppendNumberOrRegister(out, v, true);
      out += std::to_string(v);
      return;
    case TOperandKind::_okBitPos:
      out += "BitPos("sv;
      AppendSymbolPlusOffset(out, v, offset);
      out += ')';
      return;
    case TOperandKind::_okBitMask:
      out += "BitMask("sv;
      AppendSymbolPlusOffset(out, v, offset);
      out += ')';
      return;
    default:
      return AppendAddressOperand(out, code.Kind2(), v, offset);
  }
}

// The symbol and label forms of an operand; nothing for other kinds.
void TVlbExporterPIC::AppendAddressOperand(std::string& out, TOperandKind kind, int32_t v,
                                           int32_t offset) const {
  switch (kind) {
    case TOperandKind::_okRamSymbol:
    case TOperandKind::_okAddrLow:
      return AppendSymbolPlusOffset(out, v, offset);
    case TOperandKind::_okConstSymbol:
      if (v >= 0) return;
      // A zero offset is left out here, while the RAM symbol forms print "+0".
      return offset == 0 ? AppendSymbol(out, v) : AppendSymbolPlusOffset(out, v, offset);
    case TOperandKind::_okAddrHigh:
      out += "hi_addr("sv;
      AppendSymbolPlusOffset(out, v, offset);
      out += ')';
      return;
    case TOperandKind::_okAddrUpper:
      out += "higher_addr("sv;
      AppendSymbolPlusOffset(out, v, offset);
      out += ')';
      return;
    case TOperandKind::_okLabel:
      return AppendLabel(out, v);
    case TOperandKind::_okLabelHigh:
      out += "hi_addr("sv;
      AppendLabel(out, v);
      out += ')';
      return;
    case TOperandKind::_okLabelUpper:
      out += "higher_addr("sv;
      AppendLabel(out, v);
      out += ')';
      return;
    default:
      return;
  }
}

// Reads the first operand fields of the record that follows the instruction, not of the
// instruction itself.
void TVlbExporterPIC::AppendThirdOperand(std::string& out, const TCodeStruct& extra) const {
  const int32_t v = extra.Value1;
  switch (extra.Kind1()) {
    case TOperandKind::_okConstSymbol:
      // Goes straight to AppendSymbol, because AppendAddressOperand prints no constant symbol with
      // an index of 0 or more.
      return AppendSymbol(out, v);
    case TOperandKind::_okAbsolute:
    case TOperandKind::_okLiteral:
      out += std::to_string(v);
      return;
    case TOperandKind::_okRelative:
      return AppendDistance(out, v);
    case TOperandKind::_okRamSymbol:
    case TOperandKind::_okAddrLow:
    case TOperandKind::_okAddrHigh:
    case TOperandKind::_okAddrUpper:
    case TOperandKind::_okLabel:
      return AppendAddressOperand(out, extra.Kind1(), v, extra.Offset1);
    default:
      return;
  }
}

// A symbol by its index in the library; negative indexes name externs. Unknown indexes add nothing.
void TVlbExporterPIC::AppendSymbol(std::string& out, int32_t index) const {
  const TSymbolList& list = index < 0 ? FReader.Externs : FReader.Symbols;
  // The complement maps -1 to extern 0 and -3 to extern 2, and cannot overflow as a negation
  // could.
  const auto at = static_cast<std::size_t>(index < 0 ? ~index : index);
  if (at < list.size()) out += list[at]->AsmName;
}

// The offset is written even when it is 0 or when the index names no symbol.
void TVlbExporterPIC::AppendSymbolPlusOffset(std::string& out, int32_t index, int32_t offset) const {
  AppendSymbol(out, index);
  out += '+';
  out += std::to_string(offset);
}

// An index outside the label list adds nothing.
void TVlbExporterPIC::AppendLabel(std::string& out, int32_t index) const {
  if (index >= 0 && index < FReader.Labels.Count()) out += FReader.Labels[index];
}

void TVlbExporterPIC::AppendNumberOrRegister(std::string& out, int32_t value, bool registerOperand) const {
  if (registerOperand)
    if (const auto it = FRegisterNames.find(value); it != FRegisterNames.end()) {
      // The map has entries only if DataSymbols was set when Export filled it, so a hit implies
      // the pointer. AsmName does not make a deferred symbol.
      out += DataSymbols->AsmName(it->second);
      return;
    }
  out += std::to_string(value);
}

}  // namespace vel
