// The listing: the text of each code record, the lines and debug records the HEX step adds per
// instruction and constant, and the symbol tables.
#include <algorithm>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/simulator/DisAssmList.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

using namespace std::string_view_literals;

namespace {

// Output option bits.
constexpr uint32_t ShowOpcodes = 2;
// Gives each constant its own lines in the listing; ListConstant adds the debug records whether or
// not this bit is set.
constexpr uint32_t ShowConstants = 4;
constexpr uint32_t ShowAddresses = 8;
// Without this bit no listing text is made, but the lines are still counted so that line numbers
// stay the same.
constexpr uint32_t SaveListingBit = 0x10;
constexpr uint32_t ShowSymbols = 0x20;
constexpr uint32_t ShowSource = 0x40;

// Writes a distance from the current address: 5 gives "$+5" and -3 gives "$-3". The sign is
// written by hand, so the number after it is always the magnitude.
void AppendSigned(std::string& out, int64_t value) {
  out += value < 0 ? "$-" : "$+";
  out += IntToStr(value < 0 ? -value : value);
}

// The bytes come low byte first, so walking them backwards prints the value as it is read: 0x34,
// 0x12 gives "1234".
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

}  // namespace

// A value that resolves to no symbol leaves the name out, yet a nonzero offset is still written. A
// symbol x with offset 2 gives "x+2".
void TP16P18Linker::AppendSymbolOperand(std::string& out, int32_t value, int32_t offset) {
  if (const TSymbol* s = OperandSymbol(value, false)) out += s->AsmName;
  if (offset == 0) return;
  out += '+';
  out += IntToStr(offset);
}

// The kind decides what the value means: a symbol reference, an index into FStrings, a signed
// distance or a plain number. registerOperand matters only for the absolute and literal kinds.
// Kinds not handled here add no text.
void TP16P18Linker::AppendOperand(std::string& out, const TCodeStruct& record, int operand,
                                  bool registerOperand) {
  const TOperandKind kind = operand == 1 ? record.Kind1() : record.Kind2();
  const int32_t value = operand == 1 ? record.Value1 : record.Value2;
  const int32_t offset = operand == 1 ? record.Offset1 : record.Offset2;
  const auto label = [&]() {
    // The value counts from the base offset of the string list, so the base is added before the
    // check against Count. An index out of range adds nothing.
    if (FStrings.GetBaseOffset() + value < FStrings.Count() && value >= 0) out += FStrings.GetStringAt(value);
  };
  const auto closing = [&]() { out += ')'; };
  switch (kind) {
    case TOperandKind::_okRamSymbol:
    case TOperandKind::_okAddrLow:
      AppendSymbolOperand(out, value, offset);
      return;
    case TOperandKind::_okConstSymbol:
      // Only a negative value is looked up as a symbol here. The offset picks one byte of the
      // constant: for 0x1234, offset 0 gives 52 and offset 1 gives 18. The clamp limits the shift
      // to 56 bits, which is valid for a 64-bit value.
      if (const TSymbol* s = value < 0 ? OperandSymbol(value, false) : nullptr)
        out += IntToStr((static_cast<uint64_t>(s->Value) >> (8 * std::clamp(offset, 0, 7))) & 0xFF);
      return;
    case TOperandKind::_okRelUpper:
      out += "higher_addr("sv;
      AppendSigned(out, value);
      return closing();
    case TOperandKind::_okAbsolute:
    case TOperandKind::_okLiteral:
      // A plain number in a register position is shown as the variable at that address when there
      // is one; otherwise it falls through to the decimal number.
      if (registerOperand)
        if (const TSymbol* s = FindSymbolAt(TSymbolKind::_skVariable, value)) {
          out += s->AsmName;
          return;
        }
      out += IntToStr(value);
      return;
    case TOperandKind::_okAddrHigh:
      out += "hi_addr("sv;
      AppendSymbolOperand(out, value, offset);
      return closing();
    case TOperandKind::_okAddrUpper:
      out += "higher_addr("sv;
      AppendSymbolOperand(out, value, offset);
      return closing();
    case TOperandKind::_okLabel:
      return label();
    case TOperandKind::_okLabelHigh:
      out += "hi_addr("sv;
      label();
      return closing();
    case TOperandKind::_okRelative:
      return AppendSigned(out, value);
    case TOperandKind::_okBitPos:
      out += "BitPos("sv;
      AppendSymbolOperand(out, value, offset);
      return closing();
    case TOperandKind::_okBitMask: {
      const TSymbol* s = OperandSymbol(value, false);
      // The bit number becomes a mask, so bit 3 prints 8. The "& 7" keeps the shift within one
      // byte, and a missing symbol counts as bit 0.
      out += IntToStr(1 << (s ? s->BitNumber & 7 : 0));
      return;
    }
    case TOperandKind::_okLabelUpper:
      out += "higher_addr("sv;
      label();
      return closing();
    case TOperandKind::_okRelHigh:
      out += "hi_addr("sv;
      AppendSigned(out, value);
      return closing();
    default:
      return;
  }
}

// The enhanced indirect moves print their FSR with its increment mode, or their index.
bool TP16P18Linker::IndirectMoveTexts(const TCodeStruct& record, std::array<std::string, 3>& texts) const {
  if (Family() != 1) return false;
  const uint8_t op = record.Opcode;
  // Only 0 and 1 get the FSR name; another number is printed bare.
  const auto fsr = [](int32_t n) { return n == 0 || n == 1 ? "FSR" + IntToStr(n) : IntToStr(n); };
  if (op == Opc(TP16EnhOp::MOVIW) || op == Opc(TP16EnhOp::MOVWI)) {
    static constexpr std::array<const char*, 4> Before{"++", "--", "", ""};
    static constexpr std::array<const char*, 4> After{"", "", "++", "--"};
    // The low two bits choose the text around the register: for FSR0, mode 0 gives "++FSR0", 1
    // gives "--FSR0", 2 gives "FSR0++" and 3 gives "FSR0--". The mask also keeps the index inside
    // both tables.
    const auto mode = static_cast<std::size_t>(record.Value2 & 3);
    texts = {Before[mode] + fsr(record.Value1) + After[mode], "", ""};
    return true;
  }
  if (op == Opc(TP16EnhOp::MOVIW_IDX) || op == Opc(TP16EnhOp::MOVWI_IDX)) {
    // The index goes first and the register second, in the order AppendInstruction needs for its
    // "%s[%s]" format: index 3 with register 1 gives "3[FSR1]".
    texts = {IntToStr(record.Value1), fsr(record.Value2), ""};
    return true;
  }
  return false;
}

// Builds up to three operand texts and merges them into the instruction's format. An opcode
// missing from the family's table adds nothing.
void TP16P18Linker::AppendInstruction(std::string& out, std::size_t index,
                                      const std::vector<TCodeStruct*>& code) {
  const TCodeStruct& record = *code[index];
  const auto family = static_cast<TPicFamily>(Family());
  const TInstrDef* def = FindInstruction(family, record.Opcode);
  if (!def) return;
  // A definition without a mnemonic has only its value to show, in decimal.
  if (def->Mnemonic.empty()) {
    out += IntToStr(record.Value1);
    return;
  }
  // The texts are a member shared by successive calls, so they must be cleared first; an
  // instruction with fewer operands would otherwise show those of an earlier one.
  std::array<std::string, 3>& texts = FOperandTexts;
  for (std::string& text : texts) text.clear();
  if (IndirectMoveTexts(record, texts)) {
    // Only the part of the format before its first placeholder is kept, since the indirect moves
    // bring their own operand layout.
    const std::string_view head = def->Format.substr(0, def->Format.find('%'));
    const bool indexed =
        record.Opcode == Opc(TP16EnhOp::MOVIW_IDX) || record.Opcode == Opc(TP16EnhOp::MOVWI_IDX);
    vel::AppendInstructionText(out, std::string(head) + (indexed ? "%s[%s]" : "%s"), texts);
    return;
  }
  if (record.OperandKinds != 0) {
    // Both operands of MOVFF are registers, so a plain address in either place may be replaced by
    // a variable name.
    const bool movff = Family() == 2 && record.Opcode == Opc(TP18Op::MOVFF);
    AppendOperand(texts[0], record, 1, def->RegisterOperand || movff);
    AppendOperand(texts[1], record, 2, movff);
    // In family 2 the third operand is held by a separate access-bit record right after the
    // instruction. The size check covers an instruction that ends the list.
    if (Family() == 2 && index + 1 < code.size() &&
        code[index + 1]->RecordKind == TCodeRecordKind::_crAccessBit)
      AppendOperand(texts[2], *code[index + 1], 1, false);
  }
  vel::AppendInstructionText(out, def->Format, texts);
}

// Writes ";file,line :: " and two tabs, then the trimmed source text. Value1 is the file's index
// and Value2 its line number.
void TP16P18Linker::AppendSourceLine(std::string& out, const TCodeStruct& record) {
  if (!(FOutputOptions & ShowSource)) return;
  // The file index counts from the current base offset of the name list; the same sum selects the
  // entry in FSourceTexts.
  const int at = FSourceNames.GetBaseOffset() + record.Value1;
  out += ';';
  if (record.Value1 >= 0 && at < FSourceNames.Count()) out += FSourceNames.GetStringAt(record.Value1);
  out += ',';
  out += IntToStr(record.Value2);
  out += " :: \t\t"sv;
  if (at < 0 || static_cast<std::size_t>(at) >= FSourceTexts.size()) {
    out += "unresolved line"sv;
    return;
  }
  const TTextLines& source = SourceText(at);
  if (record.Value2 >= 1 && record.Value2 <= source.Count())
    out += TrimmedView(source[record.Value2 - 1]);
  else if (source.Count() != 0)
    out += "unresolved line"sv;
}

// Takes the index and the whole list, not just the record, because an instruction may need the
// record after it for its third operand.
void TP16P18Linker::AppendRecordText(std::string& out, std::size_t index,
                                     const std::vector<TCodeStruct*>& code) {
  const TCodeStruct& record = *code[index];
  switch (record.RecordKind) {
    case TCodeRecordKind::_crLabel:
      if (record.Value1 >= 0 && FStrings.GetBaseOffset() + record.Value1 < FStrings.Count())
        out += FStrings.GetStringAt(record.Value1);
      out += ':';
      return;
    case TCodeRecordKind::_crRoutineEnd:
      out += "; end of "sv;
      if (const TSymbol* routine = record.Value1 >= 0 ? SymbolAt(record.Value1) : nullptr)
        out += routine->AsmName;
      return;
    case TCodeRecordKind::_crSourcePos:
      return AppendSourceLine(out, record);
    case TCodeRecordKind::_crInstruction:
    case TCodeRecordKind::_crAsmInstruction:
      out += '\t';
      return AppendInstruction(out, index, code);
    default:
      return;
  }
}

// One listing line per instruction with its address pairs, and its debug records.
void TP16P18Linker::ListInstruction(std::size_t index, const std::vector<TCodeStruct*>& code, int64_t here,
                                    std::span<const uint8_t> bytes) {
  const TCodeStruct& record = *code[index];
  // The position is in bytes. Family 2 shows it unchanged, while the others count 2-byte words:
  // byte 0x20 is shown as 0x0010.
  const int64_t unit = Family() == 2 ? 1 : 2;
  // The disassembly map numbers the listing's lines, so an instruction takes its line even when
  // the listing is not saved; its text is made only for a saved listing.
  if (FOutputOptions & SaveListingBit) {
    std::string& line = FListingText;
    if (FOutputOptions & ShowAddresses) line.append("0x"sv).append(IntToHex(here / unit, 4)).append("\t");
    if (FOutputOptions & ShowOpcodes) {
      line += "0x"sv;
      AppendHexBytesLastFirst(line, bytes);
      // Two bytes take four digits and four bytes take eight; the four blanks keep the instruction
      // texts in one column.
      if (bytes.size() == 2) line += "    "sv;
    }
    line += "  "sv;
    AppendRecordText(line, index, code);
    EndListingLine();
  } else {
    ++FUnsavedLines;
  }
  // The line has been counted by now, in one counter or the other, so the sum is this line's own
  // number, starting from 1.
  const int32_t number = FListingLines + FUnsavedLines;
  // Family 2 maps each byte of the instruction to the line; the others map just the word address
  // where it starts.
  if (Family() == 2)
    for (std::size_t k = 0; k < bytes.size(); ++k)
      FDisAssmList->AddItem(static_cast<int32_t>(here + k), number);
  else
    FDisAssmList->AddItem(static_cast<int32_t>(here / 2), number);
  const auto unitIndex = static_cast<uint16_t>(record.FileIndex + FSourceNames.GetBaseOffset());
  // A debug record is filled with at most four bytes, so six bytes give records of 4 and 2. Only
  // the first carries the real opcode; the rest are marked as continuations.
  for (std::size_t from = 0; from < bytes.size(); from += 4) {
    TDebugCodeStruct debug;
    debug.Count = static_cast<uint8_t>(std::min<std::size_t>(4, bytes.size() - from));
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), debug.Count, debug.Bytes.begin());
    debug.Opcode = from == 0 ? record.Opcode : TDebugCodeStruct::ContinuationOpcode;
    debug.FileIndex = unitIndex;
    debug.Line = static_cast<uint16_t>(record.Line);
    // FLineStep is set by ListRecord at a body start, so the flag goes to the first piece of the
    // next instruction that has bytes, after which it is reset.
    debug.Flags = from == 0 && FLineStep ? TDebugCodeStruct::BodyStartFlag : 0;
    FDebugFile->AddDebugCode(debug);
  }
  FLineStep = false;
}

// An address record reuses the ordinary fields: the low 16 bits go to FileIndex and the high 16
// bits to Line. Address 0x12345 is stored as 0x2345 and 1.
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
  // This comes before the early returns below so that the mark is kept until ListInstruction uses
  // it.
  if (code[index]->RecordKind == TCodeRecordKind::_crBodyStart) FLineStep = true;
  if (bytes.empty()) {
    // Other records have no text, nor has a source position while the source is not shown. A
    // text is never empty: an unsaved listing only counts its line.
    const TCodeRecordKind kind = code[index]->RecordKind;
    // These kinds must match the ones AppendRecordText writes; a kind listed only here would
    // produce a blank line, and one listed only there would lose its text.
    const bool texted = kind == TCodeRecordKind::_crLabel || kind == TCodeRecordKind::_crRoutineEnd ||
                        kind == TCodeRecordKind::_crInstruction ||
                        kind == TCodeRecordKind::_crAsmInstruction ||
                        (kind == TCodeRecordKind::_crSourcePos && (FOutputOptions & ShowSource));
    if (!texted) return;
    if (!(FOutputOptions & SaveListingBit)) {
      ++FUnsavedLines;
      return;
    }
    AppendRecordText(FListingText, index, code);
    EndListingLine();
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
  // The address goes in first because the constant's records below are given none of their own.
  AddDebugAddress(start);
  const int unitIndex = FSourceNames.IndexOf(constant.DeclFile);
  // Families 0 and 1 record their constants under the RETLW opcode; family 2 uses 0.
  const uint8_t retlw = Family() == 0 ? Opc(TP16Op::RETLW) : Family() == 1 ? Opc(TP16EnhOp::RETLW) : 0;
  for (std::size_t from = 0; from < bytes.size(); from += 2) {
    const std::span<const uint8_t> piece = bytes.subspan(from, std::min<std::size_t>(2, bytes.size() - from));
    if (lines) {
      // The offset after the name is in address units: byte 4 is shown as "+2" for word-addressed
      // families and "+4" for family 2. An odd length leaves a last piece of one byte.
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

// An unsaved line is still counted, which keeps the numbers given to the disassembly map in step.
void TP16P18Linker::AddListingLine(std::string_view line) {
  if (!(FOutputOptions & SaveListingBit)) {
    ++FUnsavedLines;
    return;
  }
  FListingText += line;
  EndListingLine();
}

void TP16P18Linker::EndListingLine() {
  FListingText += "\r\n"sv;
  ++FListingLines;
}

// Writes without testing the save option, which WriteListing has already checked. An empty list
// gets no title or heading either.
void TP16P18Linker::AddSymbolTable(const char* title, const char* heading, const TSymbolList& symbols) {
  if (symbols.empty()) return;
  for (const char* line : {title, heading, "//----------------------------------------------"}) {
    FListingText += line;
    EndListingLine();
  }
  for (const TSymbol* s : symbols) {
    // The brackets count towards the column width: size 12 gives "[12]" and four blanks in front,
    // and a text of eight or more characters gets none.
    const std::string size = Joined("[", IntToStr(s->Size)) + "]";
    FListingText.append("0x"sv).append(IntToHex(s->Address, 4)).append("  "sv);
    // The size right-aligned in eight columns.
    if (size.size() < 8) FListingText.append(8 - size.size(), ' ');
    FListingText.append(size).append("    "sv).append(s->AsmName);
    EndListingLine();
  }
}

// Adds the symbol tables after the lines gathered so far, so it has to run once they are all in.
void TP16P18Linker::WriteListing() {
  if (!FDebugInfo || !(FOutputOptions & SaveListingBit)) return;
  if (FOutputOptions & ShowSymbols) {
    // Each table by address; symbols at one address keep their order.
    TSymbolList routines, variables, constants;
    for (int i = 0; i < FSymbols.Count(); ++i) {
      auto* s = static_cast<TSymbol*>(FSymbols.Items(i));
      // A negative address means the symbol has no place to list.
      if (s->Address < 0) continue;
      if (s->TypeKind == TSymbolTypeKind::_tkFunction && s->Size > 0) routines.push_back(s);
      const TMemorySpace space = s->MemorySpace;
      // A variable is listed when it is referenced or automatic. An unreferenced one is listed
      // only if its space is something other than none, SFR or data.
      if (s->Kind == TSymbolKind::_skVariable &&
          (s->Referenced || s->StorageClass == TStorageClass::_scAuto ||
           (space != TMemorySpace::_msNone && space != TMemorySpace::_msSfr &&
            space != TMemorySpace::_msData)))
        variables.push_back(s);
      if (s->Kind == TSymbolKind::_skConstant) constants.push_back(s);
    }
    for (TSymbolList* table : {&routines, &variables, &constants})
      std::stable_sort(table->begin(), table->end(),
                       [](const TSymbol* a, const TSymbol* b) { return a->Address < b->Address; });
    FListingText += "Symbol List:"sv;
    EndListingLine();
    AddSymbolTable("//** Routines locations **", "//ADDRESS    SIZE    PROCEDURE", routines);
    AddSymbolTable("//** Variables locations ** ", "//ADDRESS    SIZE    VARIABLE", variables);
    AddSymbolTable("//** Constants locations ** ", "//ADDRESS    SIZE    CONSTANT", constants);
  }
  // A failed write is reported as a link error, and the text is dropped below in either case.
  if (!WriteFileBytes(FProject->LstFileName, FListingText))
    Error(TLinkMessage::Text, 0, "", "Could not save the listing as " + FProject->LstFileName);
  FListingText.clear();
  FListingLines = 0;
}

}  // namespace vel
