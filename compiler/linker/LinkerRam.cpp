// RAM allocation: the heap, the reentrancy check, fixed addresses, the registers that must sit in
// given places, globals by class, and parameters and locals overlaid by call depth.
#include <algorithm>

#include "compiler/frontend/mcu/Chip.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/mcu/RamPlacement.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/linker/LinkHelpers.h"
#include "compiler/linker/LinkSymbolFields.h"
#include "compiler/linker/P16P18Linker.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

bool Contains(const TSymbolList& list, const TSymbol* symbol) {
  return std::find(list.begin(), list.end(), symbol) != list.end();
}

bool IsVariable(const TSymbol* symbol) {
  return symbol->Kind == TSymbolKind::_skVariable;
}

}  // namespace

// ---- heap ----

TSymbol* TP16P18Linker::NewOwnedSymbol(const std::string& name, const std::string& linkName) {
  FOwnedSymbols.push_back(std::make_unique<TSymbol>());
  TSymbol* symbol = FOwnedSymbols.back().get();
  symbol->Name = name;
  symbol->AsmName = linkName;
  return symbol;
}

TSymbol* TP16P18Linker::NewHeapConstant(const std::string& name, int64_t value) {
  TSymbol* constant = NewOwnedSymbol(name, "_" + name);
  constant->SetKind(TSymbolKind::_skConstant);
  constant->Qualifier = TTypeQualifier::_tqConst;
  constant->TypeKind = TSymbolTypeKind::_tkDword;
  UpdateStorageType(*constant);
  constant->Size = 4;
  constant->Value = value;
  return constant;
}

void TP16P18Linker::SetupHeap() {
  TSymbol* codeSize = FindGlobal("_HEAP_SIZE");
  if (codeSize && codeSize->Value == 0)
    Error(TLinkMessage::Text, codeSize->DeclLine, codeSize->DeclFile, "Heap size can not be 0");
  FHeapStart = FindGlobal("_HEAP_START");
  int64_t size = FMcu->HeapSize;
  if (size <= 0) {
    size = codeSize ? codeSize->Value : 0;
  } else if (codeSize) {
    if (codeSize->Value != size)
      Hint(TLinkMessage::Text, codeSize->DeclLine, codeSize->DeclFile,
           "Different Heap size specified in project setting and code, value from code used HEAP_SIZE = " +
               IntToStr(codeSize->Value));
    size = codeSize->Value;
  }
  const int64_t start = FHeapStart ? FHeapStart->Value : -1;
  if (size > 0) {
    TSymbol* element = NewOwnedSymbol("", "");
    element->TypeKind = TSymbolTypeKind::_tkByte;
    UpdateStorageType(*element);
    element->Size = 1;
    element->MemorySpace = TMemorySpace::_msData;
    TSymbol* heap = NewOwnedSymbol("?Heap_Array", "?Heap_Array");
    heap->SetKind(TSymbolKind::_skVariable);
    heap->TypeKind = TSymbolTypeKind::_tkArray;
    heap->ArrayPart = std::make_unique<TArrayContent>();
    heap->ArrayPart->SetLow(0);
    heap->ArrayPart->SetHigh(static_cast<int32_t>(size - 1));
    heap->TypeLink = element;
    heap->Size = static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
    heap->Address = static_cast<int32_t>(start);
    heap->MemorySpace = TMemorySpace::_msData;
    // PIC16 data pointers have eight bits: the heap is allocated before the other globals so
    // that it lies low in RAM, where they reach it.
    if (Family() == 0)
      FVariables.insert(FVariables.begin(), heap);
    else
      FVariables.push_back(heap);
    FHeapArray = heap;
  }
  FHeapSize = codeSize ? codeSize : NewHeapConstant("HEAP_SIZE", std::max<int64_t>(size, 0));
  if (!FHeapStart) FHeapStart = NewHeapConstant("HEAP_START", start);
}

// A heap the allocator placed: HEAP_START is its address as the heap's pointers hold it. On
// enhanced PIC16 a heap larger than a bank runs through the banks' general-purpose bytes, which
// only linear memory addresses as one block.
void TP16P18Linker::PlaceHeapStart() {
  if (!FHeapArray || !FHeapStart || FHeapStart->Value != -1 || FHeapArray->Address < 0) return;
  const bool linear = Family() == 1 && PlacementConstraint(*FHeapArray) == 0;
  FHeapStart->Value = linear ? BankedToLinearAddress(FHeapArray->Address) : FHeapArray->Address;
}

// ---- threads ----

void TP16P18Linker::SortThreadsByDepth() {
  for (TSymbolList& thread : FThreads)
    std::stable_sort(thread.begin(), thread.end(),
                     [](TSymbol* a, TSymbol* b) { return CallDepth(*a) < CallDepth(*b); });
}

// A routine that two threads of different priority run may be entered again while it runs: it
// must keep nothing in RAM of its own.
int32_t TP16P18Linker::CheckReentrancy() {
  SortThreadsByDepth();
  TSymbolList shared;
  for (std::size_t i = 0; i < FThreads.size(); ++i)
    for (std::size_t j = i + 1; j < FThreads.size(); ++j) {
      if (FThreads[i].empty() || FThreads[j].empty()) continue;
      if (InterruptLevel(FThreads[i].front()) == InterruptLevel(FThreads[j].front())) continue;
      for (TSymbol* routine : FThreads[i])
        if (Contains(FThreads[j], routine)) AddOnce(shared, routine);
    }
  for (TSymbol* routine : shared) {
    const TFuncContent& part = *routine->FuncPart;
    const bool ownRam = std::any_of(part.Locals->begin(), part.Locals->end(), [](const TSymbol* local) {
      return IsVariable(local) && local->MemorySpace != TMemorySpace::_msRx;
    });
    if (!part.Params->empty() || ownRam)
      Error(TLinkMessage::Reentrancy, routine->DeclLine, routine->DeclFile, routine->Name);
    const bool icdRoutine =
        SameName(routine->AsmName, "_____DoICP") || SameName(routine->AsmName, "_____DoIFC");
    if (Family() == 0 && icdRoutine && FindGlobal("_interrupt") && !FIcdSaveArea) {
      FIcdSaveArea = NewOwnedSymbol("?int_sdicp2", "int_sdicp2");
      FIcdSaveArea->SetKind(TSymbolKind::_skVariable);
      FIcdSaveArea->TypeKind = TSymbolTypeKind::_tkWord;
      UpdateStorageType(*FIcdSaveArea);
      FIcdSaveArea->Size = 2;
    }
  }
  return FErrorCount;
}

void TP16P18Linker::CheckIsrAddress() {
  const TSymbolList& entries = FReader->EntryRoutines;
  // Without an interrupt routine the PIC18 vectors get no jumps; main follows the reset jump.
  FInterruptJumps = Family() == 2 && entries.size() > 1;
  if (Family() == 2 && entries.size() == 2) {
    const TSymbol* isr = entries[1];
    const int64_t org = isr->FuncPart ? isr->FuncPart->VectorAddress : -1;
    const bool atVector = org == 8 || (org == -1 && isr->Address == 8);
    if (atVector && InterruptLevel(isr) == 1 && FOrgAll < 0) FInterruptJumps = false;
  }
  for (const TSymbol* entry : entries) {
    const int64_t org = entry->FuncPart ? entry->FuncPart->VectorAddress : -1;
    if (org == -1 || entry->Address == -1 || org == entry->Address) continue;
    FInterruptJumps = true;
    if (Family() == 0 && entry->Address != 4)
      Error(TLinkMessage::Text, entry->DeclLine, entry->DeclFile,
            "Interrupt Service Routine must be located at address 4");
  }
}

// A routine called from several threads is allocated once, in the first, at its greatest depth.
void TP16P18Linker::MergeSharedRoutines() {
  for (std::size_t i = 0; i < FThreads.size(); ++i)
    for (std::size_t j = i + 1; j < FThreads.size(); ++j) {
      TSymbolList& later = FThreads[j];
      for (TSymbol* routine : FThreads[i]) {
        const auto found = std::find(later.begin(), later.end(), routine);
        if (found == later.end()) continue;
        CallDepth(*routine) = std::max(CallDepth(*routine), EarlierCallDepth(*routine));
        later.erase(found);
      }
    }
}

// ---- registers in given places ----

void TP16P18Linker::AllocateMathTemps() {
  if (Family() == 2) return;
  FMcu->SelectMemorySpace(0);
  int found = 0;
  for (TSymbol* variable : FVariables) {
    const bool d = SameName(variable->Name, "__math_tempbD");
    if (!d && !SameName(variable->Name, "__math_tempb")) continue;
    AllocateSymbol(*variable, 0);
    if (FMcu->FindBank(variable->Address) != 0)
      Error(TLinkMessage::Text, 0, "",
            d ? "__math_tempbD must be located in bank 0" : "__math_tempb must be located in bank 0");
    if (++found == 2) break;
  }
}

void TP16P18Linker::AllocateWorkRegisters() {
  if (Family() == 2) return;
  for (int n = 0; n <= 15; ++n) {
    if (n == 15 && FMcu->GetIcdBuild()) continue;
    TSymbol* reg = FindGlobal(Joined("R", IntToStr(n)));
    if (!reg) continue;
    FMcu->SelectMemorySpace(2);
    AllocateSymbol(*reg, 0);
  }
  FMcu->SelectMemorySpace(0);
}

// ---- allocation passes ----

int TP16P18Linker::AreaOfSpace(TMemorySpace space) {
  switch (space) {
    case TMemorySpace::_msRx:
      return 2;
    case TMemorySpace::_msSfr:
      return 1;
    default:
      return 0;
  }
}

// Not an sbit, not an alias of another symbol; selects the area of its memory space.
bool TP16P18Linker::IsAllocatable(const TSymbol& symbol) {
  if (symbol.TypeKind == TSymbolTypeKind::_tkSbit) return false;
  if (symbol.Owner && symbol.Owner->Kind != TSymbolKind::_skFunction) return false;
  FMcu->SelectMemorySpace(AreaOfSpace(symbol.MemorySpace));
  return true;
}

uint8_t TP16P18Linker::PlacementConstraint(const TSymbol& symbol) const {
  return RamPlacementMode(static_cast<TPicFamily>(Family()), symbol);
}

// In the selected area; an address at or above 0 is fixed. Size 0 takes the next free bit.
int32_t TP16P18Linker::AllocateSymbol(TSymbol& symbol, uint8_t constraint) {
  int64_t address = symbol.Address;
  int32_t bit = symbol.BitNumber;
  const int32_t result = FMcu->Allocate(address, symbol.Size, bit, constraint);
  if (result != 0) return result;
  symbol.Address = static_cast<int32_t>(address);
  if (symbol.Size == 0) symbol.BitNumber = bit;
  return 0;
}

void TP16P18Linker::AllocateRam(TAllocClass allocClass) {
  if (FAllocatedClasses.Contains(TAllocClass::Plain) || FAllocatedClasses.Contains(allocClass)) return;
  AllocateFixed(allocClass);
  if (allocClass == TAllocClass::Fixed) return;
  if (Family() == 0) AllocateAddressTakenParams();
  const bool initialised = allocClass == TAllocClass::Initialised;
  const auto allocateGlobals = [&] {
    for (TSymbol* variable : FVariables) {
      if (variable->Address >= 0 || HasInitialValue(*variable) != initialised || !IsAllocatable(*variable))
        continue;
      if (AllocateSymbol(*variable, PlacementConstraint(*variable)) != 0)
        Error(TLinkMessage::NoRam, variable->DeclLine, variable->DeclFile, variable->Name);
    }
  };
  if (initialised) {
    allocateGlobals();
    return;
  }
  const auto allocateThreads = [&] {
    for (std::size_t t = 0; t < FThreads.size(); ++t) AllocateThread(t);
  };
  // The frames follow the plain globals, unless these leave a local that generated code reaches
  // through FSR no room below 0x100: then the frames are placed again, first.
  const std::vector<TPlacement> placements = Family() == 0 ? PlainPlacements() : std::vector<TPlacement>{};
  TMcuInfoPIC::TAllocationSnapshot snapshot;
  if (!placements.empty()) snapshot = FMcu->TakeAllocationSnapshot();
  const int32_t errors = FErrorCount;
  allocateGlobals();
  allocateThreads();
  if (!placements.empty() && FErrorCount == errors && HasIndirectLocalOutOfReach()) {
    for (const TPlacement& p : placements) {
      p.Symbol->Address = p.Address;
      p.Symbol->BitNumber = p.BitNumber;
    }
    FMcu->RestoreAllocationSnapshot(snapshot);
    FOverlaidThreads.clear();
    allocateThreads();
    allocateGlobals();
  }
  FAllocatedClasses.Include(TAllocClass::Plain);
}

// The places of the globals and of the frames' locals and parameters before the plain pass.
std::vector<TP16P18Linker::TPlacement> TP16P18Linker::PlainPlacements() const {
  std::vector<TPlacement> placements;
  const auto add = [&](TSymbol* s) { placements.push_back({s, s->Address, s->BitNumber}); };
  for (TSymbol* variable : FVariables) add(variable);
  for (const TSymbolList& thread : FThreads)
    for (const TSymbol* routine : thread) {
      for (TSymbol* local : *routine->FuncPart->Locals) add(local);
      for (TSymbol* param : *routine->FuncPart->Params) add(param);
    }
  return placements;
}

void TP16P18Linker::AllocateFixed(TAllocClass allocClass) {
  const auto place = [&](TSymbol& symbol) {
    const bool wanted = allocClass == TAllocClass::Fixed ||
                        HasInitialValue(symbol) == (allocClass == TAllocClass::Initialised);
    if (symbol.Address < 0 || !wanted || !IsAllocatable(symbol)) return;
    const uint8_t constraint = Family() == 1 ? PlacementConstraint(symbol) : 0;
    if (AllocateSymbol(symbol, constraint) != 0 && FUnplacedFixed.insert(&symbol).second)
      Error(TLinkMessage::BadAddress, symbol.DeclLine, symbol.DeclFile, symbol.Name);
  };
  for (TSymbol* variable : FVariables) place(*variable);
  for (const TSymbolList& thread : FThreads)
    for (const TSymbol* routine : thread)
      for (TSymbol* local : *routine->FuncPart->Locals)
        if (IsVariable(local)) place(*local);
}

// PIC16: a routine called through a pointer gets its parameters in a block of their own.
void TP16P18Linker::AllocateAddressTakenParams() {
  for (TSymbol* routine : FAddressTaken) {
    const bool linked = std::any_of(FThreads.begin(), FThreads.end(),
                                    [&](const TSymbolList& thread) { return Contains(thread, routine); });
    if (linked && routine->FuncPart) AllocateParamBlock(*routine, false);
  }
}

// The unallocated parameters in the area of the first of them get consecutive addresses.
void TP16P18Linker::AllocateParamBlock(TSymbol& routine, bool constrained) {
  ParamBlockStart(routine) = 0;
  ParamBlockEnd(routine) = -1;
  TSymbolList block;
  int area = -1;
  int32_t sum = 0;
  for (TSymbol* param : *routine.FuncPart->Params) {
    if (!IsVariable(param) || param->Address >= 0 || !IsAllocatable(*param)) continue;
    if (area < 0) area = AreaOfSpace(param->MemorySpace);
    if (AreaOfSpace(param->MemorySpace) != area) continue;
    block.push_back(param);
    sum += param->Size;
  }
  if (sum <= 0) return;
  FMcu->SelectMemorySpace(area);
  int64_t start = -1;
  int32_t unusedBit = 0;
  const uint8_t constraint = constrained ? PlacementConstraint(*block.front()) : 0;
  if (FMcu->Allocate(start, sum, unusedBit, constraint) != 0) {
    const TSymbol& last = *routine.FuncPart->Params->back();
    Error(TLinkMessage::NoRam, last.DeclLine, last.DeclFile, last.Name);
    return;
  }
  int32_t address = static_cast<int32_t>(start);
  for (TSymbol* param : block) {
    param->Address = address;
    address += param->Size;
  }
  ParamBlockStart(routine) = static_cast<int32_t>(start);
  ParamBlockEnd(routine) = static_cast<int32_t>(start) + sum - 1;
}

// Routines of one depth share the RAM above the routines of lower depth; threads of one
// interrupt level share RAM with each other but with no thread of another level.
void TP16P18Linker::AllocateThread(std::size_t t) {
  const TSymbolList& routines = FThreads[t];
  if (routines.empty()) return;
  const int32_t level = InterruptLevel(routines.front());
  const bool sharedWithNext = level >= 0 && t + 1 < FThreads.size() && !FThreads[t + 1].empty() &&
                              InterruptLevel(FThreads[t + 1].front()) == level;
  if (sharedWithNext) FMcu->SaveAllocationMark();
  for (std::size_t i = 0; i < routines.size();) {
    std::size_t end = i;
    while (end < routines.size() && CallDepth(*routines[end]) == CallDepth(*routines[i])) ++end;
    const TSymbolList depth(routines.begin() + static_cast<std::ptrdiff_t>(i),
                            routines.begin() + static_cast<std::ptrdiff_t>(end));
    for (TSymbol* routine : depth) AllocateFrame(*routine);
    MarkDepthUsed(depth);
    i = end;
  }
  if (sharedWithNext) {
    FMcu->RestoreAllocationAndMark();
    FOverlaidThreads.insert(FOverlaidThreads.end(), routines.begin(), routines.end());
  } else if (!FOverlaidThreads.empty()) {
    // The last thread of a level keeps what the others of its level used, so that threads of other
    // levels allocated later cannot reach it.
    MarkDepthUsed(FOverlaidThreads);
    FOverlaidThreads.clear();
  }
}

void TP16P18Linker::AllocateFrame(TSymbol& routine) {
  FMcu->SaveAllocationState();
  AllocateParamBlock(routine, true);
  const TSymbolList& locals = *routine.FuncPart->Locals;
  const auto pending = [&](const TSymbol* local) { return IsVariable(local) && local->Address < 0; };
  // Locals whose initial values are copied as one block lie together.
  TSymbolList block;
  int32_t sum = 0;
  for (TSymbol* local : locals)
    if (pending(local) && HasInitialValue(*local) && Contains(FInitImages, FindInitImage(*local)) &&
        IsAllocatable(*local)) {
      block.push_back(local);
      sum += local->Size;
    }
  if (sum > 0) {
    IsAllocatable(*block.front());
    int64_t start = -1;
    int32_t unusedBit = 0;
    if (FMcu->Allocate(start, sum, unusedBit, PlacementConstraint(*block.front())) == 0) {
      auto address = static_cast<int32_t>(start);
      for (TSymbol* local : block) {
        local->Address = address;
        address += local->Size;
      }
    } else {
      Error(TLinkMessage::NoRam, locals.back()->DeclLine, locals.back()->DeclFile, locals.back()->Name);
    }
  }
  // Locals reached through FSR first, so that on PIC16 they lie as low as the frame allows.
  TSymbolList rest(locals.begin(), locals.end());
  std::stable_partition(rest.begin(), rest.end(),
                        [&](const TSymbol* local) { return IsIndirectVariable(*local); });
  for (TSymbol* local : rest) {
    if (!pending(local) || !IsAllocatable(*local)) continue;
    if (AllocateSymbol(*local, PlacementConstraint(*local)) != 0)
      Error(TLinkMessage::NoRam, local->DeclLine, local->DeclFile, local->Name);
  }
  FMcu->RestoreAllocationState();
}

void TP16P18Linker::MarkDepthUsed(const TSymbolList& routines) {
  FMcu->RewindAllocation();
  for (TSymbol* routine : routines) {
    for (TSymbol* local : *routine->FuncPart->Locals) {
      if (!IsVariable(local) || local->Address < 0 || !IsAllocatable(*local)) continue;
      if (local->Size == 0) {
        if (local->BitNumber % 8 == 0) FMcu->AllocateAt(local->Address);
        continue;
      }
      for (int32_t k = 0; k < local->Size; ++k) FMcu->AllocateAt(int64_t{local->Address} + k);
    }
    const TSymbolList& params = *routine->FuncPart->Params;
    if (params.empty() || params.front()->Address < 0) continue;
    FMcu->SelectMemorySpace(AreaOfSpace(params.front()->MemorySpace));
    for (int32_t a = ParamBlockStart(*routine); a <= ParamBlockEnd(*routine); ++a) FMcu->AllocateAt(a);
  }
}

void TP16P18Linker::CollectStaticLocals() {
  for (const TSymbolList& thread : FThreads)
    for (const TSymbol* routine : thread)
      for (TSymbol* local : *routine->FuncPart->Locals)
        if (IsVariable(local) && local->Address < 0 && local->StorageClass == TStorageClass::_scStatic)
          AddOnce(FVariables, local);
}

}  // namespace vel
