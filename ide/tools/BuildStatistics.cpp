/*
 * Loads the symbols and memory figures of a build from its debug file and serves them as filtered
 * lists, sortable tables and chart data. A load works on local objects and replaces the members
 * only after both reads of the debug file have succeeded. One symbol list feeds all the views, so
 * a table sort also changes the order in which the other lists and the chart entries are
 * collected. The filtered lists hold plain pointers into the loaded symbols and must be fetched
 * again after another load.
 */
#include "ide/tools/BuildStatistics.h"

#include <algorithm>
#include <functional>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// The record kinds that LoadDbgFile picks out of the debug file's general information; other kinds
// are passed over.
constexpr int32_t RomUsedKind = 64;
constexpr int32_t RamUsedKind = 65;
constexpr int32_t HeapSizeKind = 91;

bool IsPic18Name(const std::string& mcuName) {
  return UpperCase(mcuName).find("P18") != std::string::npos;
}

// The PIC18 test comes first and plain PIC16 is the fallback, so an unrecognised or empty name
// also gets a PIC16 description.
std::unique_ptr<TMcuInfoPIC> DescriptionFor(const std::string& mcuName) {
  if (IsPic18Name(mcuName)) return std::make_unique<TMcuInfoPIC18>();
  if (IsPic16Enhanced(UpperCase(mcuName))) return std::make_unique<TMcuInfoPIC16_Enh>();
  return std::make_unique<TMcuInfoPIC16>();
}

// The chart lines sorted with CompareNumberedLines, keeping the entry of each line.
void SortByLines(std::vector<TChartEntry>& entries, const std::function<std::string(const TChartEntry&)>& line) {
  // The line is rebuilt for each comparison, which keeps the entries free of a sort key; entries
  // that compare equal stay in symbol-list order.
  std::stable_sort(entries.begin(), entries.end(), [&line](const TChartEntry& a, const TChartEntry& b) {
    return CompareNumberedLines(line(a), line(b)) < 0;
  });
}

}  // namespace

int TBuildStatistics::LoadDbgFile(const std::string& dbgFile, const std::string& definitionFile) {
  const std::string dbg = ResolvePathCase(dbgFile);
  if (!FileExists(dbg)) return 1;
  // A new owner: the tables keep showing the old symbols until the new ones are in.
  auto owner = std::make_unique<TSymbolOwnerList>();
  TVlbReader reader(*owner);
  TSymbolList symbols;
  reader.SetTargetLists(&symbols, nullptr, nullptr, nullptr);
  // The general information is read ahead of the full load because the device name in it decides
  // which description class reads the definition file.
  if (reader.ReadGeneralInfo(dbg) != 0) return 1;
  const std::string mcuName = reader.McuName;
  std::unique_ptr<TMcuInfoPIC> mcu = DescriptionFor(mcuName);
  const bool definition = mcu->LoadFromFile(ResolvePathCase(definitionFile));
  if (reader.LoadDebugFile(dbg) != 0) return 1;
  // A failed definition is remembered but does not stop the load; only the totals and the family
  // are skipped. The ROM end is the last address, so one is added to get a size: an end of 0x1FFF
  // gives 8192.
  if (definition) {
    mcu->SelectMemorySpace(0);
    RamTotal = static_cast<int32_t>(mcu->GetRamSize());
    RomTotal = static_cast<int32_t>(mcu->GetRomEnd() + 1);
    Family = IsPic18Name(mcuName) ? "PIC18" : "PIC16";
  }
  // Cleared first, so a kind the file lacks reads as 0 and not as the previous build's figure. If
  // a kind occurs more than once, the last record counts.
  RamUsed = RomUsed = HeapSize = 0;
  for (const auto& info : reader.Model().GeneralInfos) {
    if (info->Kind == RomUsedKind) RomUsed = info->Value;
    if (info->Kind == RamUsedKind) RamUsed = info->Value;
    if (info->Kind == HeapSizeKind) HeapSize = info->Value;
  }
  FDbgFileName = dbg;
  // The symbol pointers are replaced before the owner list, so the old owner is not destroyed
  // while FSymbols still refers to its symbols.
  FSymbols = std::move(symbols);
  FOwner = std::move(owner);
  return 0;
}

TSymbolList TBuildStatistics::Variables() const {
  TSymbolList list;
  for (TSymbol* s : FSymbols)
    if (s->Kind == TSymbolKind::_skVariable &&
        (s->MemorySpace == TMemorySpace::_msNone || s->MemorySpace == TMemorySpace::_msRx ||
         s->MemorySpace == TMemorySpace::_msData))
      list.push_back(s);
  return list;
}

// Selects by type kind, while ChartRoutines selects by symbol kind, so the table and the charts
// need not hold the same symbols.
TSymbolList TBuildStatistics::Functions() const {
  TSymbolList list;
  for (TSymbol* s : FSymbols)
    if (s->TypeKind == TSymbolTypeKind::_tkFunction) list.push_back(s);
  return list;
}

TSymbolList TBuildStatistics::Constants() const {
  TSymbolList list;
  for (TSymbol* s : FSymbols)
    if (s->Kind == TSymbolKind::_skConstant) list.push_back(s);
  return list;
}

TSymbolList TBuildStatistics::SfrSymbols() const {
  TSymbolList list;
  for (TSymbol* s : FSymbols)
    if (s->MemorySpace == TMemorySpace::_msSfr && s->TypeKind != TSymbolTypeKind::_tkNone &&
        s->TypeKind != TSymbolTypeKind::_tkFunction)
      list.push_back(s);
  return list;
}

void TBuildStatistics::SortSymbols(TSymbolTable table, int column) {
  if (column < 0 || column > 3) column = 0;
  // Each table has four flags in a row: Functions by size is 1 * 4 + 3 = 7. All start as true, so
  // the first click on a column sorts upwards.
  bool& ascending = FAscending[static_cast<std::size_t>(table) * 4 + static_cast<std::size_t>(column)];
  const auto compare = [column](const TSymbol* a, const TSymbol* b) {
    switch (column) {
      case 1: return CompareText(a->Name, b->Name);
      case 2: return CompareText(a->AsmName, b->AsmName);
      case 3: return a->Size < b->Size ? -1 : (a->Size > b->Size ? 1 : 0);
      default:
        // Compared as unsigned, so an address with the top bit set, negative as a signed number,
        // sorts after the lower ones.
        return static_cast<uint32_t>(a->Address) < static_cast<uint32_t>(b->Address)
                   ? -1
                   : (a->Address == b->Address ? 0 : 1);
    }
  };
  const bool up = ascending;
  std::stable_sort(FSymbols.begin(), FSymbols.end(), [&](const TSymbol* a, const TSymbol* b) {
    const int c = compare(a, b);
    // Descending order tests for greater instead of negating the ascending test. Negation would
    // report equal symbols as ordered both ways, which breaks the strict ordering the sort
    // requires.
    return up ? c < 0 : c > 0;
  });
  ascending = !ascending;
}

std::string TBuildStatistics::SortCaption(TSymbolTable table, int column) {
  const std::string what = table == TSymbolTable::Variables ? "Variables" : "Functions";
  switch (column) {
    case 1: return what + " Sorted By Name <P align=\"center\"></P>";
    case 2: return " " + what + " Sorted By Unique Assembler Name  <P align=\"center\"></P>";
    case 3: return what + " Sorted By Size in Bytes <P align=\"center\"></P>";
    default: return what + " Sorted By Address  <P align=\"center\"></P>";
  }
}

std::vector<TChartEntry> TBuildStatistics::ChartRoutines(bool all) const {
  std::vector<TChartEntry> entries;
  for (const TSymbol* s : FSymbols)
    if (s->Kind == TSymbolKind::_skFunction && (all || !SameText(s->Name, s->AsmName)))
      entries.push_back({s->Name, s->Size, s->Address});
  return entries;
}

std::vector<TChartEntry> TBuildStatistics::NameChart() const {
  std::vector<TChartEntry> entries = ChartRoutines(false);
  std::stable_sort(entries.begin(), entries.end(), [](const TChartEntry& a, const TChartEntry& b) {
    // Name and size are compared as one text, so for equal names the sizes order by digits and not
    // by value: "Delay=100" comes before "Delay=20".
    return CompareText(a.Name + "=" + IntToStr(a.Size), b.Name + "=" + IntToStr(b.Size)) < 0;
  });
  return entries;
}

std::vector<TChartEntry> TBuildStatistics::SizeChart() const {
  std::vector<TChartEntry> entries = ChartRoutines(false);
  SortByLines(entries, [](const TChartEntry& e) { return IntToStr(e.Size) + "=" + e.Name; });
  return entries;
}

std::vector<TChartEntry> TBuildStatistics::AddressChart() const {
  std::vector<TChartEntry> entries = ChartRoutines(true);
  // The address is padded to at least four hex digits: 0x1A0 of a routine Init gives the line
  // "0x01A0=Init".
  SortByLines(entries, [](const TChartEntry& e) { return "0x" + IntToHex(e.Address, 4) + "=" + e.Name; });
  return entries;
}

}  // namespace vel::ide
