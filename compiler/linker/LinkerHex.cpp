// The program image: the vector table at address 0, every routine and constant encoded, and the
// Intel HEX file, written whole or not at all.
#include <algorithm>

#include "compiler/frontend/mcu/Chip.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/linker/HexRecords.h"
#include "compiler/linker/LinkHelpers.h"
#include "compiler/linker/LinkSymbolFields.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/simulator/DisAssmList.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Bytes per program unit: PIC16 words take two, PIC18 counts bytes.
int32_t UnitBytes(uint8_t family) {
  return family == 2 ? 1 : 2;
}

}  // namespace

int32_t TP16P18Linker::WriteHexFile() {
  BuildVectorTable();
  if (FErrorCount > 0) return 0;
  int32_t result = 0;
  TSymbolList routines = LinkedRoutines();
  if (FDebugInfo) ReserveListing(routines);
  if (FDebugInfo) IndexVariableAddresses();
  struct TDropIndex {
    std::optional<std::unordered_map<int64_t, TSymbol*>>& Index;
    ~TDropIndex() { Index.reset(); }
  } dropIndex{FVariableAt};
  WriteRoutine(*FVectorTable);
  if (FHandlerTable->Size > 0) WriteRoutine(*FHandlerTable);
  std::stable_sort(routines.begin(), routines.end(),
                   [](TSymbol* a, TSymbol* b) { return a->Address < b->Address; });
  for (TSymbol* routine : routines) {
    result += routine->Size;
    WriteRoutine(*routine);
  }
  TSymbolList constants = FConstants;
  std::stable_sort(constants.begin(), constants.end(),
                   [](TSymbol* a, TSymbol* b) { return a->Address < b->Address; });
  for (TSymbol* constant : constants) WriteConstant(*constant);
  if (FLongHex) FHexLines = ConvertToLongHex(FHexLines, Family() != 2);
  WriteConfigWords();
  if (!FProject->EepromHexFile.empty()) MergeEepromHex();
  FHexLines.Add(HexEndRecord);
  // A link that reported an error leaves no image that could pass for the program.
  if (FErrorCount > 0) return result;
  if (!FHexLines.SaveToFile(FProject->HexFileName))
    Error(TLinkMessage::Text, 0, "",
          "Could not save as " + FProject->HexFileName + " because file is already in use or was left open");
  return result;
}

// Room for an address pair per program unit and a debug record per unit and routine: an
// instruction takes one of each (PIC18: a pair per byte, a record per 4 bytes).
void TP16P18Linker::ReserveListing(const TSymbolList& routines) {
  std::size_t units =
      static_cast<std::size_t>(std::max(FVectorTable->Size, 0) + std::max(FHandlerTable->Size, 0));
  for (const TSymbol* routine : routines) units += static_cast<std::size_t>(std::max(routine->Size, 0)) + 1;
  FDisAssmList->Reserve(units);
  FDebugFile->DebugCodes.reserve(FDebugFile->DebugCodes.size() + units + 2);
}

// GOTO "_main" at address 0 (with its page selected), then on request the jumps of the
// interrupt vectors or the PIC18 vector-table slots.
void TP16P18Linker::BuildVectorTable() {
  const TSymbolList& entries = FReader->EntryRoutines;
  if (entries.empty()) {
    Error(TLinkMessage::NoMain, 0, "");
    return;
  }
  TSymbol& main = *entries.front();
  FVectorTable->Address = 0;
  FVectorTable->FuncPart = std::make_unique<TFuncContent>();
  FVectorTable->DeclFile = FHandlerTable->DeclFile = main.DeclFile;
  std::vector<TCodeStruct*>& code = *FVectorTable->FuncPart->Code;
  TCodeStruct base;
  for (const TCodeStruct* record : *main.FuncPart->Code)
    if (IsCodeInstruction(record)) {
      base = *record;
      break;
    }
  base.RecordKind = TCodeRecordKind::_crInstruction;
  base.Line = 0;  // no source line: main's first line starts at main, which may follow at once
  base.Offset1 = base.Offset2 = 0;
  base.Value2 = 0;
  const auto append = [&](uint8_t opcode, TOperandKind kind, int64_t value) {
    auto record = std::make_unique<TCodeStruct>(base);
    record->Opcode = opcode;
    record->SetKinds(kind);
    record->Value1 = static_cast<int32_t>(value);
    code.push_back(record.get());
    FOwnedCodes.push_back(std::move(record));
  };
  append(GotoOpcode(), TOperandKind::_okAbsolute, main.Address);
  int32_t position = 1;
  const int32_t page = PageOf(main.Address);
  if (Family() == 0 && main.Address >= 2048 && page > 0)
    position += InsertPageSwitchP16(page, code, false, true, 0, 0);
  else if (Family() == 1 && page > 0)
    position += InsertPageSwitchEnh(page, code, false, true, 0, 0);
  if (Family() == 2) position = 4;
  if (InVectorMode())
    AppendVectorSlots(position, append);
  else if (FInterruptJumps)
    AppendVectorJumps(position, append);
  FInsertions.InsertInto(code, FOwnedCodes);
  FVectorTable->Size = position;
}

uint8_t TP16P18Linker::GotoOpcode() const {
  switch (Family()) {
    case 0:
      return Opc(TP16Op::GOTO);
    case 1:
      return Opc(TP16EnhOp::GOTO);
    default:
      return Opc(TP18Op::GOTO);
  }
}

uint8_t TP16P18Linker::NopOpcode() const {
  switch (Family()) {
    case 0:
      return Opc(TP16Op::NOP);
    case 1:
      return Opc(TP16EnhOp::NOP);
    default:
      return Opc(TP18Op::NOP);
  }
}

// Per vector address: NOPs up to it, then a jump to the entry routine that serves it.
void TP16P18Linker::AppendVectorJumps(int32_t& position, const TAppendRecord& append) {
  const TSymbolList& entries = FReader->EntryRoutines;
  const std::vector<TMcuVector>& vectors = FMcu->GetInterruptVectors();
  const int32_t step = Family() == 2 ? 2 : 1;
  for (std::size_t v = 0; v < vectors.size(); ++v) {
    const auto address = static_cast<int32_t>(vectors[v].Address);
    for (; position < address; position += step) append(NopOpcode(), TOperandKind::_okNone, 0);
    const auto served = std::find_if(entries.begin() + 1, entries.end(),
                                     [&](TSymbol* r) { return EntryAddress(*r) == address; });
    const int32_t target = served == entries.end() ? 0 : (*served)->Address;
    if (Family() == 1) {
      append(Opc(TP16EnhOp::MOVLP), TOperandKind::_okAbsolute, 8 * std::max(PageOf(target), 0));
      position += 1;
    }
    if (Family() == 2 && v + 1 == vectors.size() && served == entries.end()) {
      append(Opc(TP18Op::BRA), TOperandKind::_okAbsolute, 0);
      position += 2;
    } else {
      append(GotoOpcode(), TOperandKind::_okAbsolute, target);
      position += Family() == 2 ? 4 : 1;
    }
  }
}

// PIC18 vector-table mode: NOPs up to address 8, then one word per slot holding the handler's
// address divided by 4.
void TP16P18Linker::AppendVectorSlots(int32_t& position, const TAppendRecord& append) {
  for (; position < 8; position += 2) append(NopOpcode(), TOperandKind::_okNone, 0);
  const TMcuInfoPIC18* pic18 = FMcu18;
  const std::vector<TMcuVector>& vectors = pic18->GetVectorList();
  const TSymbolList& entries = FReader->EntryRoutines;
  std::size_t next = 0;
  while (next < vectors.size()) {
    int64_t value = 0;
    if (position == 8 + 2 * vectors[next].Address) {
      const auto served = std::find_if(entries.begin() + 1, entries.end(),
                                       [&](TSymbol* r) { return EntryAddress(*r) == position; });
      if (served != entries.end()) {
        const int32_t handler = IsrCodeAddress(**served) > 0 ? IsrCodeAddress(**served) : (*served)->Address;
        if (handler % 4 != 0)
          Error(TLinkMessage::Text, (*served)->DeclLine, (*served)->DeclFile,
                "Bad alligment " + (*served)->Name);
        value = static_cast<uint32_t>(handler) / 4;
      }
      ++next;
    }
    append(Opc(TP18Op::DATA), TOperandKind::_okAbsolute, value);
    position += 2;
  }
}

void TP16P18Linker::WriteRoutine(TSymbol& routine) {
  if (IsUnitMainRoutine(routine)) return;
  if (routine.Address < 0) {
    Error(TLinkMessage::Internal, routine.DeclLine, routine.DeclFile, "");
    return;
  }
  RoutineSize(routine, true);  // selects the routine's libraries and records its label offsets
  FSourceNames.SelectLibrary(routine.DeclFile);
  const int32_t unit = UnitBytes(Family());
  const int64_t start = int64_t{GetCallAddress(&routine)} * unit;
  THexWriter hex(FHexLines, FHexUpperAddress);
  hex.Begin(static_cast<uint32_t>(start));
  std::vector<TCodeStruct*>& code = *routine.FuncPart->Code;
  int64_t here = start;
  std::vector<uint8_t> bytes;
  AddDebugAddress(start);
  FLineStep = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    bytes.clear();
    EncodeRecord(i, code, start, here, bytes);
    if (!bytes.empty()) hex.Put(bytes);
    if (FDebugInfo) ListRecord(i, code, here, bytes);
    here += static_cast<int64_t>(bytes.size());
  }
}

// The bytes of one code record; records that are not instructions give none.
int TP16P18Linker::EncodeRecord(std::size_t index, std::vector<TCodeStruct*>& code, int64_t start,
                                int64_t here, std::vector<uint8_t>& bytes) {
  const TCodeStruct& record = *code[index];
  if (!IsCodeInstruction(&record)) return 0;
  switch (Family()) {
    case 0:
      return EncodePic16(record, bytes, start, here);
    case 1:
      return EncodePic16Enh(record, bytes, start, here);
    default:
      return EncodePic18(index, code, start, here, bytes);
  }
}

void TP16P18Linker::WriteConstant(TSymbol& constant) {
  const auto image = FValueImages.find(&constant);
  if (constant.Address < 0 || image == FValueImages.end()) return;
  const int32_t unit = UnitBytes(Family());
  THexWriter hex(FHexLines, FHexUpperAddress);
  hex.Begin(static_cast<uint32_t>(int64_t{constant.Address} * unit));
  const std::vector<uint8_t>& bytes = image->second.Bytes;
  const auto length = std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(constant.Size) * unit);
  hex.Put(std::span<const uint8_t>(bytes.data(), length));
  // Program memory holds words: a PIC18 constant that ends inside one fills it with an erased
  // byte, so that tools which load whole words keep its last byte.
  constexpr uint8_t Erased[] = {0xFF};
  if (unit == 1 && (static_cast<std::size_t>(constant.Address) + length) % 2 != 0) hex.Put(Erased);
  if (FDebugInfo) ListConstant(constant, int64_t{constant.Address} * unit, std::span<const uint8_t>(bytes.data(), length));
}

}  // namespace vel
