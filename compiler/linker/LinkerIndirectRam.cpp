// PIC16 variables reached through FSR: data pointers have eight bits, and generated code sets IRP
// only around accesses whose pointer can hold no address but one variable's (its code marks those
// variables). A variable whose address the code takes otherwise must lie below 0x100. Such
// variables are allocated before the others of their kind, and one left above is an error.
#include <algorithm>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/linker/LinkHelpers.h"
#include "compiler/linker/P16P18Linker.h"
#include "platform/Numbers.h"

namespace vel {

namespace {

constexpr int64_t IndirectLimit = 0x100;  // the first address FSR does not reach without IRP

bool IsOutOfIndirectReach(const TSymbol& s) {
  return s.Address >= 0 && int64_t{s.Address} + std::max(s.Size, 1) > IndirectLimit;
}

}  // namespace

// Every data variable whose address is a literal of an instruction (the low byte loaded into FSR
// or passed as a pointer); an alias stands for the variable it views.
void TP16P18Linker::CollectIndirectVariables() {
  FIndirectVariables.clear();
  if (Family() != 0) return;
  for (TSymbol* routine : LinkedRoutines()) {
    SelectLibrary(routine->DeclFile);
    std::vector<int32_t> selected;  // addresses every access of the routine selects IRP for
    for (const TCodeStruct* record : *routine->FuncPart->Code)
      if (record->RecordKind == TCodeRecordKind::_crIndirectBank && record->Opcode == 1)
        selected.push_back(record->Value1);
    for (const TCodeStruct* record : *routine->FuncPart->Code) {
      if (!IsCodeInstruction(record)) continue;
      for (int operand = 1; operand <= 2; ++operand) {
        if ((operand == 1 ? record->Kind1() : record->Kind2()) != TOperandKind::_okAddrLow) continue;
        const int32_t value = operand == 1 ? record->Value1 : record->Value2;
        const bool generated = record->RecordKind == TCodeRecordKind::_crInstruction;
        if (generated && std::find(selected.begin(), selected.end(), value) != selected.end()) continue;
        TSymbol* s = OperandSymbol(value, false);
        for (int steps = 0;
             s && s->Owner && s->Owner->Kind != TSymbolKind::_skFunction && steps < AliasWalkLimit; ++steps)
          s = s->Owner;
        if (!s || s->Kind != TSymbolKind::_skVariable || AreaOfSpace(s->MemorySpace) != 0) continue;
        const auto found = std::find_if(FIndirectVariables.begin(), FIndirectVariables.end(),
                                        [&](const TIndirectVariable& v) { return v.Variable == s; });
        if (found == FIndirectVariables.end())
          FIndirectVariables.push_back({.Variable = s, .Generated = generated});
        else
          found->Generated = found->Generated || generated;
      }
    }
  }
}

bool TP16P18Linker::IsIndirectVariable(const TSymbol& variable) const {
  return std::any_of(FIndirectVariables.begin(), FIndirectVariables.end(),
                     [&](const TIndirectVariable& v) { return v.Variable == &variable; });
}

// A local of a frame (no global, nor a static local among them) that generated code reaches
// through FSR, placed at or above 0x100.
bool TP16P18Linker::HasIndirectLocalOutOfReach() const {
  return std::any_of(FIndirectVariables.begin(), FIndirectVariables.end(), [&](const TIndirectVariable& v) {
    return v.Generated && IsOutOfIndirectReach(*v.Variable) &&
           std::find(FVariables.begin(), FVariables.end(), v.Variable) == FVariables.end();
  });
}

// The heap and the globals reached through FSR, before every other global.
void TP16P18Linker::AllocateIndirectGlobals() {
  if (Family() != 0) return;
  for (TSymbol* variable : FVariables) {
    if (variable->Address >= 0 || (variable != FHeapArray && !IsIndirectVariable(*variable)) ||
        !IsAllocatable(*variable) || AreaOfSpace(variable->MemorySpace) != 0)
      continue;
    // One that finds no room is reported by the pass of its class.
    AllocateSymbol(*variable, PlacementConstraint(*variable));
  }
  FMcu->SelectMemorySpace(0);
}

// Generated code cannot reach a variable above 0xFF through FSR; an assembler block may set IRP
// itself (the encoder warns of those).
void TP16P18Linker::CheckIndirectVariables() {
  for (const TIndirectVariable& v : FIndirectVariables) {
    const TSymbol& s = *v.Variable;
    if (!v.Generated || !IsOutOfIndirectReach(s)) continue;
    Error(
        TLinkMessage::Text, s.DeclLine, s.DeclFile,
        "'" + s.Name + "' is reached indirectly and must lie below address 0x" + IntToHex(IndirectLimit, 3));
  }
}

// The heap's blocks are reached only through data pointers: a PIC16 heap above 0xFF would hand
// out none.
void TP16P18Linker::CheckHeapBelowIndirectLimit() {
  if (Family() != 0 || !FHeapArray || FHeapArray->Address < 0 ||
      int64_t{FHeapArray->Address} + FHeapArray->Size <= IndirectLimit)
    return;
  Error(TLinkMessage::Text, FHeapSize ? FHeapSize->DeclLine : 0, FHeapSize ? FHeapSize->DeclFile : "",
        "The heap (" + IntToStr(FHeapArray->Size) +
            " bytes) is reached indirectly and must lie below address 0x" + IntToHex(IndirectLimit, 3));
}

// The IRP writes around accesses stay for variables placed at 0x100 or above; the marks go.
void TP16P18Linker::ResolveIndirectBanks() {
  if (Family() != 0) return;
  for (TSymbol* routine : LinkedRoutines()) {
    SelectLibrary(routine->DeclFile);
    std::vector<TCodeStruct*>& code = *routine->FuncPart->Code;
    for (std::size_t i = 0; i < code.size(); ++i) {
      TCodeStruct& mark = *code[i];
      if (mark.RecordKind != TCodeRecordKind::_crIndirectBank) continue;
      mark.RecordKind = TCodeRecordKind::_crDeleted;
      if (mark.Opcode != 0 || OperandAddress(mark, 1) >= IndirectLimit) continue;
      for (std::size_t j = i + 1; j < code.size(); ++j)
        if (IsCodeInstruction(code[j])) {
          code[j]->RecordKind = TCodeRecordKind::_crDeleted;
          break;
        }
    }
  }
}

}  // namespace vel
