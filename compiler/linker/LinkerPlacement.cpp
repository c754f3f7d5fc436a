// Program memory placement: free memory, routine sizes, the vector and handler tables, the
// OrgAll area, and routines placed page by page (PIC16 families) or first fit (PIC18).
#include <algorithm>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/linker/LinkHelpers.h"
#include "compiler/linker/LinkSymbolFields.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/linker/RomMemoryChunks.h"
#include "platform/FileNames.h"
#include "platform/IntObject.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Page size in words. Page 0 ends at address 2047 and 2048 opens page 1. On the paged families a
// routine must fit inside one such page.
constexpr int32_t PageWords = 2048;

std::string NameAndAddress(const TSymbol& symbol) {
  return symbol.Name + "[" + IntToStr(symbol.Address) + "]";
}

// The sort is stable, so routines of equal call depth keep their incoming order and the placement
// is repeatable.
void SortByDepthDeepestFirst(TSymbolList& routines) {
  std::stable_sort(routines.begin(), routines.end(),
                   [](TSymbol* a, TSymbol* b) { return CallDepth(*a) > CallDepth(*b); });
}

}  // namespace

// ---- sizes ----

bool TP16P18Linker::UsesStaticInitCall() const {
  return !FInitVariables.empty() && !FUsesInitByInstructions;
}

// The unit is a program word on the PIC16 families, where each instruction counts 1, and a byte on
// PIC18, where it counts 2, 4 or 6.
int32_t TP16P18Linker::InstructionUnits(const TCodeStruct& record) {
  if (Family() != 2) return 1;
  const int opcode = record.Opcode;
  if (opcode == Opc(TP18Op::MOVFFL)) return 6;
  int32_t bytes = 2;
  if (opcode == Opc(TP18Op::MOVFF) || opcode == Opc(TP18Op::CALL) || opcode == Opc(TP18Op::GOTO) ||
      opcode == Opc(TP18Op::LFSR))
    bytes += 2;
  // A MOVFF with an operand above 4095 comes to 2 + 2 + 2 = 6 bytes, the same as an explicit
  // MOVFFL.
  if (NeedsLongMovff(record)) bytes += 2;
  return bytes;
}

// Program units of the routine's instructions; each label records its offset on the way.
int32_t TP16P18Linker::RoutineSize(TSymbol& routine, bool exact) {
  FStrings.SelectLibrary(routine.DeclFile);
  SelectLibrary(routine.DeclFile);
  int32_t size = 0;
  // The reserve is counted before the first instruction, so with exact false the label offsets
  // recorded in _main are shifted by it as well. With exact true they count from 0.
  if (!exact && UsesStaticInitCall() && SameName(routine.AsmName, "_main"))
    size += Family() == 0 ? 6 : 4;  // room for the call of the static initialisation
  for (const TCodeStruct* record : *routine.FuncPart->Code) {
    if (IsCodeInstruction(record)) {
      size += InstructionUnits(*record);
    } else if (record->RecordKind == TCodeRecordKind::_crLabel) {
      const int at = FStrings.GetBaseOffset() + record->Value1;
      if (record->Value1 >= 0 && at < FStrings.Count())
        FStrings.PutObjectAt(record->Value1, IntToObject(size));
    }
  }
  return size;
}

// Returns what the latest RoutineSize walk stored for the label. An index out of range gives 0,
// which a caller cannot tell from a label at the very start of the routine.
int32_t TP16P18Linker::LabelOffset(int32_t label) const {
  const int at = FStrings.GetBaseOffset() + label;
  if (label < 0 || at >= FStrings.Count()) return 0;
  return static_cast<int32_t>(ObjectToInt(FStrings.GetObjectAt(label)));
}

// PIC18 MOVFF reaches 4096 bytes; a device with more RAM needs MOVFFL for operands above.
bool TP16P18Linker::NeedsLongMovff(const TCodeStruct& record) {
  if (record.Opcode != Opc(TP18Op::MOVFF) || Family() != 2 || FMcu->GetRamEnd() <= 4095) return false;
  return OperandValue(record, 1, 0, 0) > 4095 || OperandValue(record, 2, 0, 0) > 4095;
}

// ---- free memory ----

void TP16P18Linker::InitRomChunks() {
  FRomChunks->Clear();
  for (const TRange& range : FMcu->RomRanges)
    FRomChunks->Add(static_cast<int32_t>(range.RangeStart), static_cast<int32_t>(range.Size()));
  // The empty test must come first, because back() on an empty list is undefined. Only the last
  // chunk is shortened, and only if the ICD start lies strictly inside it.
  if (FRomChunks->Chunks.empty() || !FMcu->GetIcdBuild() || Family() == 1) return;
  TROMMemoryChunk& last = FRomChunks->Chunks.back();
  const int32_t icdStart = FMcu->IcdStartAddress;
  if (icdStart > last.Start && icdStart < last.Start + last.Length) last.Length = icdStart - last.Start + 1;
}

// The stretch from the end of the tables to the OrgAll address stays free of code.
void TP16P18Linker::ReserveOrgAll(int32_t& result, bool clampToZero) {
  // This early return leaves result untouched, so the caller has to initialise it.
  if (FOrgAll <= 0) return;
  const int32_t before = FErrorCount;
  int32_t start = FHandlerTable->Size > 0 ? FHandlerTable->Address + FHandlerTable->Size
                                          : FVectorTable->Address + FVectorTable->Size;
  if (start < 0 && clampToZero) start = 0;
  // Used is saved here and put back after the reservations, so the blocked stretch does not count
  // as occupied program memory.
  const int32_t used = FRomChunks->Used;
  bool failed = FOrgAll - start < 0;
  if (!failed && Family() == 2) {
    failed = FRomChunks->Reserve(start, FOrgAll - start) < 0;
  } else if (!failed) {
    // The stretch is reserved in pieces that end at page boundaries. From 5 to an OrgAll address
    // of 5000 the pieces are 5 to 2048, 2048 to 4096 and 4096 to 5000, each end exclusive.
    for (int32_t from = start; from < FOrgAll && !failed;) {
      const int32_t to = std::min((from / PageWords + 1) * PageWords, FOrgAll);
      failed = FRomChunks->Reserve(from, to - from) < 0;
      from = to;
    }
  }
  FRomChunks->Used = used;
  if (failed) Error(TLinkMessage::Internal, 0, "", "OrgAll");
  result = FErrorCount - before;
}

// ---- tables ----

int32_t TP16P18Linker::SizeVectorTable() const {
  const std::vector<TMcuVector>& vectors = FMcu->GetInterruptVectors();
  // The size is derived from the last list element, so the vectors must be in ascending address
  // order. On PIC18 with jumps, a last vector at 24 gives 24 + 4 = 28 bytes.
  const int32_t last = vectors.empty() ? 0 : static_cast<int32_t>(vectors.back().Address);
  switch (Family()) {
    case 0:
      return 3;
    case 1:
      return FInterruptJumps ? last + 2 : 3;
    default: {
      if (InVectorMode())
        return static_cast<int32_t>(dynamic_cast<const TMcuInfoPIC18&>(*FMcu).GetVectorList().size()) * 2 + 8;
      if (FInterruptJumps) return last + 4;
      return FReader->EntryRoutines.size() > 1 ? 6 : 4;  // the reset jump alone without a handler
    }
  }
}

bool TP16P18Linker::InVectorMode() const {
  const TMcuInfoPIC18* pic18 = FMcu18;
  return pic18 && pic18->GetVectorMode() != 0;
}

// PIC18 vector-table mode: an interrupt routine's vector number becomes its table slot.
void TP16P18Linker::PrepareVectorMode() {
  FVectorTable->Size = SizeVectorTable();
  const TSymbolList& entries = FReader->EntryRoutines;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    TSymbol& routine = *entries[i];
    // Each slot takes two bytes after the first eight, so vector number 5 gives 5 * 2 + 8 = 18.
    // This matches the size formula in SizeVectorTable. The entry address is the slot, not the
    // place of the routine's code.
    const int64_t slot = routine.FuncPart->VectorAddress * 2 + 8;
    IsrCodeAddress(routine) = -1;
    EntryAddress(routine) = static_cast<int32_t>(slot);
  }
  if (!entries.empty()) IsrCodeAddress(*entries.front()) = -1;
}

// PlaceRoutines skips a routine for which this holds: it gets neither a size nor an address there.
bool TP16P18Linker::IsUnitMainRoutine(const TSymbol& routine) const {
  constexpr std::string_view suffix = "_?main";
  // Most names end otherwise: the unit's name is built only for the few that do not.
  if (!EndsText(suffix, routine.Name)) return false;
  return SameText(routine.Name, MangleUnitName(ExtractBareFileName(routine.DeclFile)) + std::string(suffix));
}

// Replaces each of these five characters by an underscore and its decimal character code:
// "my-unit" becomes "my_45unit". The result must match the prefix used in symbol names, or
// IsUnitMainRoutine misses the routine.
std::string TP16P18Linker::MangleUnitName(std::string_view name) {
  std::string mangled;
  for (char c : name) {
    if (c == ' ' || c == '-' || c == '+' || c == '(' || c == ')')
      (mangled += "_") += IntToStr(static_cast<unsigned char>(c));
    else
      mangled += c;
  }
  return mangled;
}

// ---- placement ----

TSymbolList TP16P18Linker::LinkedRoutines() const {
  // A routine may belong to several threads. It is listed once, at its first appearance, since
  // otherwise its memory would be reserved or allocated twice.
  TSymbolList routines;
  for (const TSymbolList& thread : FThreads)
    for (TSymbol* routine : thread)
      if (std::find(routines.begin(), routines.end(), routine) == routines.end()) routines.push_back(routine);
  return routines;
}

void TP16P18Linker::PlaceEntryRoutines() {
  // A handler of the vector table keeps its slot and is placed like any routine.
  if (InVectorMode()) return;
  const TSymbolList& entries = FReader->EntryRoutines;
  // Starts at 1 because the first entry routine is not an interrupt handler and has no vector to
  // settle.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    TSymbol& routine = *entries[i];
    const int64_t vector = routine.FuncPart->VectorAddress;
    if (FInterruptJumps) {
      // Without a vector of its own, the routine's fixed address serves as the entry, where the
      // jump goes. Resetting Address to -1 then lets the body be placed like any free routine.
      if (vector == -1) {
        EntryAddress(routine) = routine.Address;
        routine.Address = -1;
      } else {
        EntryAddress(routine) = static_cast<int32_t>(vector);
      }
    } else if (vector != -1) {
      // Without jumps the code itself must lie at the vector. With vector 8, an unset address
      // becomes 8, and any other fixed address is an error.
      if (routine.Address < 0)
        routine.Address = static_cast<int32_t>(vector);
      else if (routine.Address != vector)
        Error(TLinkMessage::BadAddress, routine.DeclLine, ChangeFileExt(routine.DeclFile, ".vlb"),
              routine.Name);
    }
  }
}

int32_t TP16P18Linker::PlaceRoutines(bool secondPass) {
  const int32_t before = FErrorCount;
  // Must run only once: a repeat could overwrite EntryAddress with whatever Address holds by then.
  if (!secondPass) PlaceEntryRoutines();
  FVectorTable->Address = 0;
  FVectorTable->Size = SizeVectorTable();
  if (FRomChunks->Reserve(0, FVectorTable->Size) < 0)
    Error(TLinkMessage::BadRoutineAddress, 0, "", NameAndAddress(*FVectorTable));
  if (FHandlerTable->Size > 0) {
    // Allocated before the fixed routines are reserved, so a fixed routine that overlaps the table
    // is the one reported.
    FHandlerTable->Address = FRomChunks->Allocate(FHandlerTable->Size, true);
    if (FHandlerTable->Address < 0)
      Error(TLinkMessage::BadRoutineAddress, 0, "", NameAndAddress(*FHandlerTable));
  }
  FFixedRoutines.clear();
  TSymbolList toPlace;
  for (TSymbol* routine : LinkedRoutines()) {
    if (IsUnitMainRoutine(*routine)) continue;
    routine->Size = RoutineSize(*routine, false);
    // Value serves as the trial address during paged placement, and -1 means that no page has been
    // chosen yet.
    routine->Value = -1;
    if (routine->Address < 0) {
      toPlace.push_back(routine);
      continue;
    }
    FFixedRoutines.push_back(routine);
    // On the paged families the reservation waits for TryPagedPlacement, because the room needed
    // there includes the page-select overhead.
    if (Family() != 2) {
      routine->Value = routine->Address;
    } else if (FRomChunks->Reserve(routine->Address, routine->Size) < 0) {
      Error(secondPass ? TLinkMessage::NoRomSpace : TLinkMessage::BadRoutineAddress, routine->DeclLine,
            routine->DeclFile, NameAndAddress(*routine));
    }
  }
  PlaceFixedConstants(secondPass);
  // The count is not read here; an OrgAll failure still reaches the return value through
  // FErrorCount.
  int32_t orgAllErrors = 0;
  ReserveOrgAll(orgAllErrors, false);
  // Everything with a given address has been reserved by now or, for paged fixed routines, is
  // reserved at the start of each trial. Free routines therefore only fill what remains.
  SortByDepthDeepestFirst(toPlace);
  if (Family() != 2) {
    PlaceRoutinesInPages(toPlace);
  } else {
    for (TSymbol* routine : toPlace) {
      routine->Address = routine->Alignment < 2
                             ? FRomChunks->Allocate(routine->Size, true)
                             : FRomChunks->AllocateAligned(routine->Size, routine->Alignment);
      if (routine->Address < 0)
        Error(TLinkMessage::NoRomSpace, routine->DeclLine, routine->DeclFile, routine->Name);
    }
  }
  return FErrorCount - before;
}

// Rebuilds FFixedConstants on each pass. A constant stays in the list even if its reservation
// fails; those with a negative address are left out.
void TP16P18Linker::PlaceFixedConstants(bool secondPass) {
  FFixedConstants.clear();
  for (TSymbol* constant : FConstants) {
    if (constant->Kind != TSymbolKind::_skConstant || constant->Address < 0) continue;
    FFixedConstants.push_back(constant);
    if (FRomChunks->Reserve(constant->Address, constant->Size) < 0)
      Error(secondPass ? TLinkMessage::NoRomSpace : TLinkMessage::BadAddress, constant->DeclLine,
            constant->DeclFile, constant->Name);
  }
}

// One placement trial: fixed routines reserved, then each routine inside one page. Returns the
// number of routines that found no room. The call lists go with FFixedRoutines and `routines`.
int32_t TP16P18Linker::TryPagedPlacement(TROMMemoryChunksList& work, const TSymbolList& routines,
                                         const std::vector<TCallRecords>& fixedCalls,
                                         const std::vector<TCallRecords>& calls) {
  for (std::size_t i = 0; i < FFixedRoutines.size(); ++i) {
    TSymbol* fixed = FFixedRoutines[i];
    if (work.Reserve(fixed->Address, fixed->Size + PageSelectOverhead(*fixed, fixedCalls[i], true)) < 0)
      Error(TLinkMessage::BadRoutineAddress, fixed->DeclLine, fixed->DeclFile, NameAndAddress(*fixed));
  }
  int32_t failures = 0;
  for (std::size_t i = 0; i < routines.size(); ++i) {
    TSymbol* routine = routines[i];
    // A Value kept from an earlier trial fixes the page, so the probe is made only for routines
    // that have never found room.
    if (routine->Value < 0) {
      // A first fit on a throw-away copy tells the page.
      TROMMemoryChunksList probe = work;
      routine->Value = probe.Allocate(PageSelectOverhead(*routine, calls[i], true) + routine->Size, false);
      if (routine->Value < 0) {
        ++failures;
        continue;
      }
    }
    const int32_t page = PageOf(routine->Value);
    // Asked again after the probe, since Value has changed in between and the overhead may depend
    // on the page now chosen.
    const int32_t overhead = PageSelectOverhead(*routine, calls[i], true);
    // RomRanges is indexed by page number, so this relies on one range per page in ascending
    // order. Allocating within that range keeps the routine from crossing a page boundary.
    const TRange& range = FMcu->RomRanges[static_cast<std::size_t>(std::max(page, 0))];
    const int32_t address =
        work.AllocateInRange(overhead + routine->Size, static_cast<int32_t>(range.RangeStart),
                             static_cast<int32_t>(range.RangeEnd));
    if (address < 0) {
      ++failures;
      continue;
    }
    routine->Value = address;
  }
  return failures;
}

int32_t TP16P18Linker::PlaceRoutinesPaged(TSymbolList& routines, int32_t previousFailures, bool sortFirst) {
  // Sorting has to precede the collection of calls, because TryPagedPlacement pairs routines[i]
  // with calls[i].
  if (sortFirst) SortByDepthDeepestFirst(routines);
  const auto callsOf = [this](const TSymbolList& list) {
    std::vector<TCallRecords> calls;
    calls.reserve(list.size());
    for (const TSymbol* routine : list) calls.push_back(PageSelectedCalls(*routine));
    return calls;
  };
  const std::vector<TCallRecords> fixedCalls = callsOf(FFixedRoutines);
  const std::vector<TCallRecords> calls = callsOf(routines);
  for (;;) {
    // Each trial works on a copy, so a failed one leaves FRomChunks unchanged. Only the Values
    // carry over to the next trial.
    TROMMemoryChunksList work = *FRomChunks;
    const int32_t failures = TryPagedPlacement(work, routines, fixedCalls, calls);
    if (failures == 0) {
      TROMMemoryChunksList final = *FRomChunks;
      // The trial is repeated now that every routine has a Value. In the first run, routines
      // placed early were measured while later ones might still have had none.
      TryPagedPlacement(final, routines, fixedCalls, calls);
      for (TSymbol* routine : routines) routine->Address = static_cast<int32_t>(routine->Value);
      *FRomChunks = final;
      return 0;
    }
    // With previousFailures at 0 the first trial may always be followed by another. After that the
    // count must fall each time: 5, 3, 3 stops at the third trial. This guarantees that the loop
    // ends.
    if (failures >= previousFailures && previousFailures > 0) {
      // A sorted attempt fails silently, so its caller has only the -1 to go by.
      if (!sortFirst) ReportPagedFailure(routines);
      return -1;
    }
    previousFailures = failures;
  }
}

void TP16P18Linker::ReportPagedFailure(const TSymbolList& routines) {
  const TSymbol* last = routines.empty() ? nullptr : routines.back();
  Error(TLinkMessage::NoRomSpace, last ? last->DeclLine : 0, last ? last->DeclFile : "", "");
  // Names each routine that cannot fit in any page by its own size, without the page-select
  // overhead. Exactly 2048 words is not reported.
  for (const TSymbol* routine : routines)
    if (routine->Size > PageWords)
      Error(TLinkMessage::Text, routine->DeclLine, routine->DeclFile,
            "function size exceeds page boundaries [" + routine->Name + "]");
}

}  // namespace vel
