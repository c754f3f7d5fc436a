/*
 * Holds the state debug sessions share: a RAM image with the byte each address held before its
 * last write, the symbols of the loaded program, and tables from addresses to instruction records,
 * routines and watches. LoadDebugInfo empties the tables, lets the reader refill Symbols and
 * Variables, and passes the result to LoadDebugModel, which sorts the symbols and ends in
 * BuildAddressMap. Routines, Types, the watches and the routine cache point to symbols that
 * Symbols owns, so a load must rebuild them together. The device operations here raise
 * EAbstractError until a session class overrides them.
 */
#include "compiler/simulator/AbstractDebuger.h"

#include <algorithm>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

namespace {
constexpr int32_t kRamLast = 0x7FFF;

// Being noreturn lets WriteEeprom end without a return statement although it has a result type.
[[noreturn]] void Abstract(const char* operation) {
  throw EAbstractError(std::string("Abstract error: ") + operation);
}
}  // namespace

TAbstractDebuger::TAbstractDebuger(const TMcuInfoPIC* mcu)
    : Mcu(mcu), FReader(std::make_unique<TVlbReader>(Symbols)) {
  FReader->SetTargetLists(&Variables, nullptr, nullptr, nullptr);
  Ram.AddRange(0, kRamLast);
  PreviousRam.AddRange(0, kRamLast);
}

// Defined here because the header only forward-declares TVlbReader, and the unique_ptr needs the
// full type to delete it.
TAbstractDebuger::~TAbstractDebuger() = default;

void TAbstractDebuger::WriteRam(int32_t address, uint8_t value) {
  // The old byte has to be saved before the write. Only one step is kept: writing 5 and then 5
  // again leaves both images at 5, and IsRamChanged turns false.
  PreviousRam.WriteByte(address, Ram.ReadByte(address));
  Ram.WriteByte(address, value);
}

uint8_t TAbstractDebuger::ReadRam(int32_t address) {
  return Ram.ReadByte(address);
}

bool TAbstractDebuger::IsRamChanged(int32_t address) const {
  return PreviousRam.ReadByte(address) != Ram.ReadByte(address);
}

void TAbstractDebuger::PrepareAdvancedBreakpoints(int32_t, int32_t) {
  Abstract("PrepareAdvancedBreakpoints");
}
void TAbstractDebuger::UpdateAdvancedBreakpoints(int32_t, int32_t) {
  Abstract("UpdateAdvancedBreakpoints");
}
void TAbstractDebuger::GetAdvancedBreakpoints(TStringList&) {
  Abstract("GetAdvancedBreakpoints");
}
void TAbstractDebuger::SpareOperation() {
  Abstract("SpareOperation");
}
void TAbstractDebuger::ReadEeprom() {
  Abstract("ReadEeprom");
}
void TAbstractDebuger::ReadCodeMemory() {
  Abstract("ReadCodeMemory");
}
int32_t TAbstractDebuger::WriteEeprom() {
  Abstract("WriteEeprom");
}
void TAbstractDebuger::SetPeripheralFreeze(bool) {
  Abstract("SetPeripheralFreeze");
}

// The symbols of an earlier load go with it, so no watch of the old program survives.
void TAbstractDebuger::LoadDebugInfo(const std::string& fileName) {
  if (!FileExists(fileName)) return;
  CurrentRoutine = nullptr;
  Watches = std::make_unique<TVarStringList>();
  ElementWatches = std::make_unique<TVarStringList>();
  // The lists of bare symbol pointers go before Symbols, which deletes the symbols they point to.
  Routines.clear();
  Types.Clear();
  Variables.clear();
  Symbols.clear();
  FReader->LoadDebugFile(ResolvePathCase(fileName));
  std::vector<std::string> unitNames;
  for (int i = 0; i < FReader->UnitNames.Count(); ++i) unitNames.push_back(FReader->UnitNames[i]);
  LoadDebugModel(FReader->Model(), unitNames);
}

int32_t TAbstractDebuger::ReadRamBlock(int32_t address, uint32_t count, uint8_t* buffer) {
  if (count == 0) return -1;
  // ReadRam is virtual, so a session that overrides it also serves block reads. The unsigned sum
  // wraps at the end of the address range instead of overflowing a signed integer.
  for (uint32_t i = 0; i < count; ++i)
    buffer[i] = ReadRam(static_cast<int32_t>(static_cast<uint32_t>(address) + i));
  return 0;
}

int64_t TAbstractDebuger::AddCycles(int64_t n) {
  LastCycles = n;
  CycleTotal += n;
  return CycleTotal;
}

// Reads the value as two's complement, for widths of 1 to 31 bits and a value with no higher bits
// set. With 8 bits, 0xF0 is at least 0x80, so (0xFF ^ 0xF0) + 1 = 0x10 and the result is -16; 0x70
// stays 112.
void TAbstractDebuger::SignExtend(int32_t& value, int bits) {
  const uint32_t mask = (uint32_t{1} << bits) - 1;
  const auto v = static_cast<uint32_t>(value);
  if (v >= (uint32_t{1} << (bits - 1))) value = -static_cast<int32_t>(((mask ^ v) + 1) & mask);
}

TSymbol* TAbstractDebuger::FindWatch(std::string_view name) const {
  const TWatchClass* w = Watches->FindEntry(name);
  return w == nullptr ? nullptr : w->Symbol;
}

TSymbol* TAbstractDebuger::FindRoutineAt(int64_t address) {
  auto holds = [address](const TSymbol* r) {
    return r->Address <= address && address < int64_t{r->Address} + r->Size;
  };
  if (CurrentRoutine != nullptr && holds(CurrentRoutine)) return CurrentRoutine;
  for (TSymbol* r : Routines) {
    if (holds(r)) {
      CurrentRoutine = r;
      return r;
    }
  }
  return nullptr;
}

void TAbstractDebuger::LoadDebugModel(const TVLBFile& file, const std::vector<std::string>& unitNames) {
  CurrentRoutine = nullptr;
  Watches = std::make_unique<TVarStringList>();
  ElementWatches = std::make_unique<TVarStringList>();
  UnitNames = unitNames;
  for (const auto& info : file.GeneralInfos) {
    if (info->Kind == 0) McuName = info->Text;
    if (info->Kind == 63) IcdBuild = info->Value == 1;
  }
  Routines.clear();
  Types.Clear();
  for (const auto& s : Symbols) {
    if (s->TypeKind == TSymbolTypeKind::_tkFunction && s->Kind == TSymbolKind::_skFunction)
      Routines.push_back(s.get());
    else if (s->Kind == TSymbolKind::_skType)
      Types.AddObject(s->AsmName, s.get());
  }
  for (TSymbol* s : Variables) {
    const bool structured =
        s->TypeKind == TSymbolTypeKind::_tkArray || s->TypeKind == TSymbolTypeKind::_tkRecord ||
        s->TypeKind == TSymbolTypeKind::_tkUnion || s->TypeKind == TSymbolTypeKind::_tkString;
    if (s->Kind == TSymbolKind::_skVariable || (s->Kind == TSymbolKind::_skConstant && structured))
      Watches->AddObject(s->AsmName, std::make_unique<TWatchClass>(s).release());
  }
  BuildAddressMap(file.DebugCodes);
}

// An address record moves the running address; an instruction record fills the entry at the
// running address and leaves the further bytes of its instruction empty.
void TAbstractDebuger::BuildAddressMap(const TRecordList<TDebugCodeStruct>& records) {
  FRecords.clear();
  FRecords.reserve(records.size());
  // All records are copied before the loop below takes their addresses, since a growing FRecords
  // could move them and leave AddressMap dangling.
  for (const auto& r : records) FRecords.push_back(*r);
  AddressMap.clear();
  LineIndex.clear();
  std::size_t a = 0;
  bool outside = false;
  for (const TDebugCodeStruct& r : FRecords) {
    if (r.Count == TDebugCodeStruct::AddressRecord) {
      a = r.Address();
      if (a <= MaxProgramBytes && AddressMap.size() < a) AddressMap.resize(a, nullptr);
      continue;
    }
    // A damaged file must not make the map cover more than any device's program memory.
    if (a + r.Count > MaxProgramBytes) {
      outside = true;
      continue;
    }
    // A unit index beyond the names is filed under the first name.
    const std::size_t u = r.FileIndex < UnitNames.size() ? r.FileIndex : 0;
    LineIndex.emplace_back(u < UnitNames.size() ? UnitNames[u] : std::string(), r.Line);
    // An address record for 0x10 followed by a two-byte instruction gives nil for 0 to 15, the
    // record at 16, nil at 17, and a = 18. Code placed at an address already covered replaces just
    // that one entry.
    if (AddressMap.size() < a) AddressMap.resize(a, nullptr);
    if (AddressMap.size() == a) {
      AddressMap.push_back(&r);
      for (int i = 1; i < r.Count; ++i) AddressMap.push_back(nullptr);
    } else {
      AddressMap[a] = &r;
    }
    a += r.Count;
  }
  if (outside) ShowError("Simulator Error: the debug file places code outside program memory");
  // Only names are compared, so the stable sort keeps the instructions of one unit in file order.
  std::stable_sort(LineIndex.begin(), LineIndex.end(),
                   [](const auto& x, const auto& y) { return CompareText(x.first, y.first) < 0; });
}

void TAbstractDebuger::ShowError(const std::string& text) {
  if (OnError) OnError(text);
}

}  // namespace vel
