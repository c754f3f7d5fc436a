// What a successful link reports: RAM, heap and ROM use, and the call-tree file.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/linker/RomMemoryChunks.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

// A share of at least 1 %, rounded half to even.
int64_t Percentage(int64_t part, int64_t whole) {
  const double share = whole > 0 ? static_cast<double>(part) * 100.0 / static_cast<double>(whole) : 0.0;
  return std::llrint(std::max(share, 1.0));
}

}  // namespace

// Distinct RAM bytes of the placed variables; registers the compiler maps onto the FSRs and the
// PIC18 SFR area are not counted.
int32_t TP16P18Linker::CountUsedRam() const {
  const TMcuInfoPIC18* pic18 = FMcu18;
  const char* pointer = Family() == 0 ? "FSRPTR" : nullptr;
  std::vector<std::pair<int64_t, int64_t>> spans;  // [first, end) of each counted variable
  const auto count = [&](const TSymbol* symbol) {
    if (symbol->Kind != TSymbolKind::_skVariable || symbol->Address < 0 || symbol == FHeapArray) return;
    const TMemorySpace space = symbol->MemorySpace;
    if (space != TMemorySpace::_msNone && space != TMemorySpace::_msData && space != TMemorySpace::_msLdm) return;
    if (pic18 && symbol->Address >= pic18->GprEnd) return;
    if (Family() == 1 && (SameText(symbol->Name, "FSR0PTR") || SameText(symbol->Name, "FSR1PTR"))) return;
    if (pointer && SameText(symbol->Name, pointer)) return;
    if (symbol->Size > 0) spans.emplace_back(symbol->Address, int64_t{symbol->Address} + symbol->Size);
  };
  for (int i = 0; i < FSymbols.Count(); ++i) count(static_cast<const TSymbol*>(FSymbols.Items(i)));
  for (const TSymbol* variable : FVariables) count(variable);
  std::sort(spans.begin(), spans.end());
  int64_t used = 0;
  int64_t covered = std::numeric_limits<int64_t>::min();  // end of the bytes counted so far
  for (const auto& [first, end] : spans) {
    if (end <= covered) continue;
    used += end - std::max(first, covered);
    covered = end;
  }
  return static_cast<int32_t>(used);
}

void TP16P18Linker::ReportMemory() {
  const int32_t romUsed = FRomChunks ? FRomChunks->Used : 0;
  FRamUsed = CountUsedRam();
  if (FErrorCount != 0) return;
  const int64_t ram = Percentage(FRamUsed, FRamSize);
  Hint(TLinkMessage::Report, 0, "", "Used RAM (bytes): " + IntToStr(FRamUsed) + " (" + IntToStr(ram) + "%)",
       " Free RAM (bytes): " + IntToStr(FRamSize - FRamUsed) + " (" + IntToStr(100 - ram) + "%)");
  if (FHeapArray) Hint(TLinkMessage::Report, 0, "", "HEAP RAM (bytes): " + IntToStr(FHeapArray->Size), "");
  const int64_t romEnd = FMcu->GetRomEnd();
  const int64_t rom = Percentage(romUsed, romEnd + 1);
  const std::string unit = Family() == 2 ? "bytes" : "program words";
  Hint(TLinkMessage::Report, 0, "", "Used ROM (" + unit + "): " + IntToStr(romUsed) + " (" + IntToStr(rom) + "%)",
       " Free ROM (" + unit + "): " + IntToStr(romEnd - romUsed + 1) + " (" + IntToStr(100 - rom) + "%)");
}

// One line per call, indented by its depth: each entry routine with the routines it calls. A
// routine's calls are listed under its first line only; its later lines refer back to that one by
// name, so the file grows with the calls, not with the paths through them.
void TP16P18Linker::WriteCallTree() {
  if (FErrorCount != 0 || FProject->DbgFileName.empty()) return;
  TStringList lines;
  std::set<const TSymbol*> expanded;
  FSelectedLibrary.clear();  // the first routine with calls selects its library
  for (TSymbol* entry : FReader->EntryRoutines) AddCallTreeLines(*entry, 0, lines, expanded);
  if (!lines.SaveToFile(CallTreeFileName()))
    Error(TLinkMessage::Text, 0, "", "Could not save the call tree as " + CallTreeFileName());
}

void TP16P18Linker::AddCallTreeLines(TSymbol& routine, int depth, TStringList& lines,
                                     std::set<const TSymbol*>& expanded) {
  lines.Add(std::string(static_cast<std::size_t>(depth), '\t') + routine.Name);
  if (!routine.FuncPart || depth > 100 || !expanded.insert(&routine).second) return;
  for (const TCallItem& call : *routine.FuncPart->Calls) {
    if (FSelectedLibrary != routine.DeclFile) SelectLibrary(routine.DeclFile);
    TSymbol* callee = OperandSymbol(call.Index, true);
    if (!callee || callee->Kind != TSymbolKind::_skFunction || callee->TypeKind == TSymbolTypeKind::_tkPointer)
      continue;
    AddCallTreeLines(*callee, depth + 1, lines, expanded);
  }
}

}  // namespace vel
