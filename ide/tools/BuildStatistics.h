// The figures and symbol lists of the last build, read from the project's debug file and the
// device's definition.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/library/VlbLateLibrary.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "ide/tools/StatsUtils.h"

namespace vel::ide {

// The two sortable tables over the one symbol list.
enum class TSymbolTable : uint8_t { Variables = 0, Functions = 1 };

// A bar of the name, size or address chart.
struct TChartEntry {
  std::string Name;
  int32_t Size = 0;
  int32_t Address = 0;
};

class TBuildStatistics {
 public:
  // 0 when loaded; 1 for a missing or damaged debug file, and then nothing changes. A definition
  // that does not load leaves the totals and the family as they were.
  int LoadDbgFile(const std::string& dbgFile, const std::string& definitionFile);

  // The debug file of the last successful load.
  const std::string& DbgFileName() const { return FDbgFileName; }
  std::string Family;  // "PIC16" (also the enhanced family) or "PIC18"
  int32_t RamTotal = 0;
  int32_t RamUsed = 0;
  int32_t HeapSize = 0;
  int32_t RomTotal = 0;  // program words on PIC16, bytes on PIC18
  int32_t RomUsed = 0;

  TMemoryBlock Ram() const { return {RamUsed, RamTotal, HeapSize, false}; }
  TMemoryBlock Rom() const { return {RomUsed, RomTotal, 0, true}; }

  // Every symbol of the debug file, in file order until sorted.
  const TSymbolList& Symbols() const { return FSymbols; }
  TSymbolList Variables() const;  // variables in no space, the working registers or data memory
  TSymbolList Functions() const;  // symbols of function type
  TSymbolList Constants() const;
  TSymbolList SfrSymbols() const;  // in SFR space, of a type neither none nor function

  // A header click: sorts the whole list by the column (0 address, 1 name, 2 assembler name,
  // 3 size; others as 0) in the direction the table's flag for it gives, then flips the flag.
  void SortSymbols(TSymbolTable table, int column);
  static std::string SortCaption(TSymbolTable table, int column);

  // Routines whose name differs from their assembler name: by name and by size; every routine by
  // address.
  std::vector<TChartEntry> NameChart() const;
  std::vector<TChartEntry> SizeChart() const;
  std::vector<TChartEntry> AddressChart() const;

 private:
  std::vector<TChartEntry> ChartRoutines(bool all) const;

  std::unique_ptr<TSymbolOwnerList> FOwner = std::make_unique<TSymbolOwnerList>();
  TSymbolList FSymbols;
  std::string FDbgFileName;
  std::array<bool, 8> FAscending{true, true, true, true, true, true, true, true};
};

}  // namespace vel::ide
