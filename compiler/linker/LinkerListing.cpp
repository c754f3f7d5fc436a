// The listing: the text of each code record, the lines and debug records the HEX step adds per
// instruction and constant, and the symbol tables.
#include <algorithm>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/simulator/DisAssmList.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Output option bits.
constexpr uint32_t ShowOpcodes = 2;
constexpr uint32_t ShowConstants = 4;
constexpr uint32_t ShowAddresses = 8;
constexpr uint32_t SaveListingBit = 0x10;
constexpr uint32_t ShowSymbols = 0x20;
constexpr uint32_t ShowSource = 0x40;

std::string Signed(int64_t value) {
  return (value < 0 ? "$-" : "$+") + IntToStr(value < 0 ? -value : value);
}

void AppendHexBytesLastFirst(std::string& text, std::span<const uint8_t> bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
    text += Digits[*it >> 4];
    text += Digits[*it & 15];
  }
}

std::string HexBytesLastFirst(std::span<const uint8_t> bytes) {
  std::string text;
  AppendHexBytesLastFirst(text, bytes);
  return text;
}

// The instruction's format with each "%s" replaced by the next operand text.
std::string FillOperands(std::string_view format, const std::array<std::string, 3>& texts) {
  std::string out;
  out.reserve(format.size() + texts[0].size() + texts[1].size() + texts[2].size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next < texts.size()) {
      out += texts[next++];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace

std::string TP16P18Linker::SymbolOperandText(int32_t value, int32_t offset) {
  const TSymbol* s = OperandSymbol(value, false);
  const std::string name = s ? s->AsmName : std::string();
  return offset != 0 ? name + "+" + IntToStr(offset) : name;
}

std::string TP16P18Linker::OperandText(const TCodeStruct& record, int operand, bool registerOperand) {
  const TOperandKind kind = operand == 1 ? record.Kind1() : record.Kind2();
  const int32_t value = operand == 1 ? record.Value1 : record.Value2;
  const int32_t offset = operand == 1 ? record.Offset1 : record.Offset2;
  const auto label = [&]() {
    return FStrings.GetBaseOffset() + value < FStrings.Count() && value >= 0 ? FStrings.GetStringAt(value)
                                                                             : std::string();
  };
  switch (kind) {
    case TOperandKind::_okRamSymbol:
    case TOperandKind::_okAddrLow:
      return SymbolOperandText(value, offset);
    case TOperandKind::_okConstSymbol: {
      const TSymbol* s = value < 0 ? OperandSymbol(value, false) : nullptr;
      return s ? IntToStr((static_cast<uint64_t>(s->Value) >> (8 * std::clamp(offset, 0, 7))) & 0xFF) : "";
    }
    case TOperandKind::_okRelUpper:
      return "higher_addr(" + Signed(value) + ")";
    case TOperandKind::_okAbsolute:
    case TOperandKind::_okLiteral:
      if (registerOperand)
        if (const TSymbol* s = FindSymbolAt(TSymbolKind::_skVariable, value)) return s->AsmName;
      return IntToStr(value);
    case TOperandKind::_okAddrHigh:
      return "hi_addr(" + SymbolOperandText(value, offset) + ")";
    case TOperandKind::_okAddrUpper:
      return "higher_addr(" + SymbolOperandText(value, offset) + ")";
    case TOperandKind::_okLabel:
      return label();
    case TOperandKind::_okLabelHigh:
      return "hi_addr(" + label() + ")";
    case TOperandKind::_okRelative:
      return Signed(value);
    case TOperandKind::_okBitPos:
      return "BitPos(" + SymbolOperandText(value, offset) + ")";
    case TOperandKind::_okBitMask: {
      const TSymbol* s = OperandSymbol(value, false);
      return IntToStr(1 << (s ? s->BitNumber & 7 : 0));
    }
    case TOperandKind::_okLabelUpper:
      return "higher_addr(" + label() + ")";
    case TOperandKind::_okRelHigh:
      return "hi_addr(" + Signed(value) + ")";
    default:
      return "";
  }
}

// The enhanced indirect moves print their FSR with its increment mode, or their index.
bool TP16P18Linker::IndirectMoveTexts(const TCodeStruct& record, std::array<std::string, 3>& texts) const {
  if (Family() != 1) return false;
  const uint8_t op = record.Opcode;
  const auto fsr = [](int32_t n) { return n == 0 || n == 1 ? "FSR" + IntToStr(n) : IntToStr(n); };
  if (op == Opc(TP16EnhOp::MOVIW) || op == Opc(TP16EnhOp::MOVWI)) {
    static constexpr std::array<const char*, 4> Before{"++", "--", "", ""};
    static constexpr std::array<const char*, 4> After{"", "", "++", "--"};
    const auto mode = static_cast<std::size_t>(record.Value2 & 3);
    texts = {Before[mode] + fsr(record.Value1) + After[mode], "", ""};
    return true;
  }
  if (op == Opc(TP16EnhOp::MOVIW_IDX) || op == Opc(TP16EnhOp::MOVWI_IDX)) {
    texts = {IntToStr(record.Value1), fsr(record.Value2), ""};
    return true;
  }
  return false;
}

std::string TP16P18Linker::InstructionText(std::size_t index, const std::vector<TCodeStruct*>& code) {
  const TCodeStruct& record = *code[index];
  const auto family = static_cast<TPicFamily>(Family());
  const TInstrDef* def = FindInstruction(family, record.Opcode);
  if (!def) return "";
  if (def->Mnemonic.empty()) return IntToStr(record.Value1);
  std::string format(def->Format);
  std::array<std::string, 3> texts;
  if (IndirectMoveTexts(record, texts)) {
    if (record.Opcode == Opc(TP16EnhOp::MOVIW_IDX) || record.Opcode == Opc(TP16EnhOp::MOVWI_IDX))
      format = format.substr(0, format.find('%')) + "%s[%s]";
    else
      format = format.substr(0, format.find('%')) + "%s";
  } else if (record.OperandKinds != 0) {
    const bool movff = Family() == 2 && record.Opcode == Opc(TP18Op::MOVFF);
    texts[0] = OperandText(record, 1, def->RegisterOperand || movff);
    texts[1] = OperandText(record, 2, movff);
    if (Family() == 2 && index + 1 < code.size() &&
        code[index + 1]->RecordKind == TCodeRecordKind::_crAccessBit)
      texts[2] = OperandText(*code[index + 1], 1, false);
  }
  std::string text(TrimmedView(FillOperands(format, texts)));
  if (!text.empty() && text.back() == ',') text.back() = ' ';
  return text;
}

std::string TP16P18Linker::SourceLineText(const TCodeStruct& record) {
  if (!(FOutputOptions & ShowSource)) return "";
  const int at = FSourceNames.GetBaseOffset() + record.Value1;
  const std::string_view name =
      record.Value1 >= 0 && at < FSourceNames.Count() ? std::string_view(FSourceNames.GetStringAt(record.Value1))
                                                      : std::string_view();
  std::string_view text = "unresolved line";
  if (at >= 0 && static_cast<std::size_t>(at) < FSourceTexts.size()) {
    const TStringList& source = SourceText(at);
    if (record.Value2 >= 1 && record.Value2 <= source.Count())
      text = TrimmedView(source[record.Value2 - 1]);
    else if (source.Count() == 0)
      text = "";
  }
  const std::string line = IntToStr(record.Value2);
  std::string out;
  out.reserve(name.size() + line.size() + text.size() + 8);
  out.append(";").append(name).append(",").append(line).append(" :: \t\t").append(text);
  return out;
}

std::string TP16P18Linker::RecordText(std::size_t index, const std::vector<TCodeStruct*>& code) {
  const TCodeStruct& record = *code[index];
  switch (record.RecordKind) {
    case TCodeRecordKind::_crLabel:
      return (record.Value1 >= 0 && FStrings.GetBaseOffset() + record.Value1 < FStrings.Count()
                  ? FStrings.GetStringAt(record.Value1)
                  : std::string()) +
             ":";
    case TCodeRecordKind::_crRoutineEnd: {
      const TSymbol* routine = record.Value1 >= 0 ? SymbolAt(record.Value1) : nullptr;
      return "; end of " + (routine ? routine->AsmName : std::string());
    }
    case TCodeRecordKind::_crSourcePos:
      return SourceLineText(record);
    case TCodeRecordKind::_crInstruction:
    case TCodeRecordKind::_crAsmInstruction:
      return Joined("\t", InstructionText(index, code));
    default:
      return "";
  }
}

// One listing line per instruction with its address pairs, and its debug records.
void TP16P18Linker::ListInstruction(std::size_t index, const std::vector<TCodeStruct*>& code, int64_t here,
                                    std::span<const uint8_t> bytes) {
  const TCodeStruct& record = *code[index];
  const int64_t unit = Family() == 2 ? 1 : 2;
  // The disassembly map numbers the listing's lines, so an instruction takes its line even when
  // the listing is not saved; its text is made only for a saved listing.
  if (FOutputOptions & SaveListingBit) {
    const std::string text = RecordText(index, code);
    std::string line;
    line.reserve(text.size() + 32);
    if (FOutputOptions & ShowAddresses) line.append("0x").append(IntToHex(here / unit, 4)).append("\t");
    if (FOutputOptions & ShowOpcodes) {
      line += "0x";
      AppendHexBytesLastFirst(line, bytes);
      if (bytes.size() == 2) line += "    ";
    }
    line.append("  ").append(text);
    AddListingLine(std::move(line));
  } else {
    AddListingLine({});
  }
  const int32_t number = FListing.Count() + FUnsavedLines;
  if (Family() == 2)
    for (std::size_t k = 0; k < bytes.size(); ++k)
      FDisAssmList->AddItem(static_cast<int32_t>(here + k), number);
  else
    FDisAssmList->AddItem(static_cast<int32_t>(here / 2), number);
  const auto unitIndex = static_cast<uint16_t>(record.FileIndex + FSourceNames.GetBaseOffset());
  for (std::size_t from = 0; from < bytes.size(); from += 4) {
    TDebugCodeStruct debug;
    debug.Count = static_cast<uint8_t>(std::min<std::size_t>(4, bytes.size() - from));
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), debug.Count, debug.Bytes.begin());
    debug.Opcode = from == 0 ? record.Opcode : TDebugCodeStruct::ContinuationOpcode;
    debug.FileIndex = unitIndex;
    debug.Line = static_cast<uint16_t>(record.Line);
    debug.Flags = from == 0 && FLineStep ? TDebugCodeStruct::BodyStartFlag : 0;
    FDebugFile->AddDebugCode(debug);
  }
  FLineStep = false;
}

void TP16P18Linker::AddDebugAddress(int64_t byteAddress) {
  if (!FDebugFile) return;
  TDebugCodeStruct record;
  record.Count = TDebugCodeStruct::AddressRecord;
  record.FileIndex = static_cast<uint16_t>(byteAddress & 0xFFFF);
  record.Line = static_cast<uint16_t>((byteAddress >> 16) & 0xFFFF);
  FDebugFile->AddDebugCode(record);
}

// The listing text of a record that gives no bytes, or the instruction's line and records.
void TP16P18Linker::ListRecord(std::size_t index, const std::vector<TCodeStruct*>& code, int64_t here,
                               std::span<const uint8_t> bytes) {
  if (code[index]->RecordKind == TCodeRecordKind::_crBodyStart) FLineStep = true;
  if (bytes.empty()) {
    // A label's or a routine end's text is never empty: an unsaved listing only counts its line.
    const TCodeRecordKind kind = code[index]->RecordKind;
    if (!(FOutputOptions & SaveListingBit) &&
        (kind == TCodeRecordKind::_crLabel || kind == TCodeRecordKind::_crRoutineEnd)) {
      AddListingLine({});
      return;
    }
    // Other records have no text, nor has a source position while the source is not shown.
    const bool texted = kind == TCodeRecordKind::_crLabel || kind == TCodeRecordKind::_crRoutineEnd ||
                        kind == TCodeRecordKind::_crInstruction ||
                        kind == TCodeRecordKind::_crAsmInstruction ||
                        (kind == TCodeRecordKind::_crSourcePos && (FOutputOptions & ShowSource));
    if (!texted) return;
    const std::string text = RecordText(index, code);
    if (!text.empty()) AddListingLine(text);
    return;
  }
  ListInstruction(index, code, here, bytes);
}

// Lines of a constant's image in 2-byte pieces, and its debug records.
void TP16P18Linker::ListConstant(const TSymbol& constant, int64_t start, std::span<const uint8_t> bytes) {
  const int64_t unit = Family() == 2 ? 1 : 2;
  const bool lines = (FOutputOptions & ShowConstants) != 0;
  if (lines)
    AddListingLine(";" + constant.DeclFile + "," + IntToStr(constant.DeclLine) + " :: " + constant.AsmName);
  AddDebugAddress(start);
  const int unitIndex = FSourceNames.IndexOf(constant.DeclFile);
  const uint8_t retlw = Family() == 0 ? Opc(TP16Op::RETLW) : Family() == 1 ? Opc(TP16EnhOp::RETLW) : 0;
  for (std::size_t from = 0; from < bytes.size(); from += 2) {
    const std::span<const uint8_t> piece = bytes.subspan(from, std::min<std::size_t>(2, bytes.size() - from));
    if (lines) {
      std::string line = "0x" + HexBytesLastFirst(piece) + " ;" + constant.AsmName + "+" +
                         IntToStr(static_cast<int64_t>(from) / unit);
      if (FOutputOptions & ShowAddresses)
        line = "0x" + IntToHex((start + static_cast<int64_t>(from)) / unit, 4) + "\t" + line;
      AddListingLine(std::move(line));
    }
    TDebugCodeStruct debug;
    debug.Count = static_cast<uint8_t>(piece.size());
    std::copy(piece.begin(), piece.end(), debug.Bytes.begin());
    debug.Opcode = retlw;
    debug.FileIndex = static_cast<uint16_t>(unitIndex);
    debug.Line = static_cast<uint16_t>(constant.DeclLine);
    FDebugFile->AddDebugCode(debug);
  }
  if (lines) AddListingLine("; end of " + constant.AsmName);
}

void TP16P18Linker::AddListingLine(std::string line) {
  if (FOutputOptions & SaveListingBit)
    FListing.Add(std::move(line));
  else
    ++FUnsavedLines;
}

void TP16P18Linker::AddSymbolTable(const char* title, const char* heading, const TSymbolList& symbols) {
  if (symbols.empty()) return;
  FListing.Add(title);
  FListing.Add(heading);
  FListing.Add("//----------------------------------------------");
  for (const TSymbol* s : symbols)
    FListing.Add(Joined("0x", IntToHex(s->Address, 4)) + "  " +
                 Format("%8s", {Joined("[", IntToStr(s->Size)) + "]"}) + "    " + s->AsmName);
}

void TP16P18Linker::WriteListing() {
  if (!FDebugInfo || !(FOutputOptions & SaveListingBit)) return;
  if (FOutputOptions & ShowSymbols) {
    TSymbolList all;
    for (int i = 0; i < FSymbols.Count(); ++i) all.push_back(static_cast<TSymbol*>(FSymbols.Items(i)));
    std::stable_sort(all.begin(), all.end(),
                     [](const TSymbol* a, const TSymbol* b) { return a->Address < b->Address; });
    TSymbolList routines, variables, constants;
    for (TSymbol* s : all) {
      if (s->Address < 0) continue;
      if (s->TypeKind == TSymbolTypeKind::_tkFunction && s->Size > 0) routines.push_back(s);
      const TMemorySpace space = s->MemorySpace;
      if (s->Kind == TSymbolKind::_skVariable &&
          (s->Referenced || s->StorageClass == TStorageClass::_scAuto ||
           (space != TMemorySpace::_msNone && space != TMemorySpace::_msSfr &&
            space != TMemorySpace::_msData)))
        variables.push_back(s);
      if (s->Kind == TSymbolKind::_skConstant) constants.push_back(s);
    }
    FListing.Add("Symbol List:");
    AddSymbolTable("//** Routines locations **", "//ADDRESS    SIZE    PROCEDURE", routines);
    AddSymbolTable("//** Variables locations ** ", "//ADDRESS    SIZE    VARIABLE", variables);
    AddSymbolTable("//** Constants locations ** ", "//ADDRESS    SIZE    CONSTANT", constants);
  }
  if (!FListing.SaveToFile(FProject->LstFileName))
    Error(TLinkMessage::Text, 0, "", "Could not save the listing as " + FProject->LstFileName);
  FListing.Clear();
}

}  // namespace vel
