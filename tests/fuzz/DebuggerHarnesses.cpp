// The debugger's files: breakpoints, watches in their three forms, and the listing's address
// table.
#include <filesystem>
#include <vector>

#include "compiler/simulator/DisAssmList.h"
#include "ide/debugger/BreakPointFile.h"
#include "ide/debugger/BreakPoints.h"
#include "ide/debugger/WatchFile.h"
#include "tests/fuzz/Harnesses.h"

namespace vel::fuzz {

namespace {

void ReadBreakpoints(const std::string& path) {
  ide::TBreakPoints rows;
  // For "input.brk" the listing is "input.lst"; the driver empties the folder before writing the
  // input, so the reader meets a missing listing.
  ide::LoadBreakpoints(rows, path, std::filesystem::path(path).replace_extension(".lst").string());
}

void ReadWatches(const std::string& path) {
  std::vector<ide::TWatchFileItem> items;
  ide::ReadWatchFile(path, items);
}

// The index is built before the lookups, which probe low, high and negative addresses. Their
// results are dropped: only a crash, hang or escaping exception counts.
void ReadAddressTable(const std::string& path) {
  TDisAssmList list;
  list.LoadFromFile(path);
  list.BuildIndex();
  for (const int32_t address : {0, 1, 0x7FFF, -1}) list.FindByAddress(address);
}

constexpr THarness DebuggerReaders[] = {
    {"breakpoints", ".brk", ReadBreakpoints},
    {"watches", ".wch", ReadWatches},
    {"addresstable", ".dlt", ReadAddressTable},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const THarness> DebuggerHarnesses() {
  return DebuggerReaders;
}

}  // namespace vel::fuzz
