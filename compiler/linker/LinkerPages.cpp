// Page selection around the CALLs of PIC16 and enhanced PIC16 code: PCLATH bits (or MOVLP) set
// before a call into another page and restored after it.
#include "compiler/frontend/mcu/Chip.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/linker/LinkHelpers.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/linker/RomMemoryChunks.h"
#include "platform/FileNames.h"

namespace vel {

namespace {

bool IsLabelKind(TOperandKind kind) {
  return kind == TOperandKind::_okLabel || kind == TOperandKind::_okLabelHigh ||
         kind == TOperandKind::_okLabelUpper;
}

// A jump operand that names a routine or an address rather than a place in the routine itself.
bool IsFarJumpKind(TOperandKind kind) {
  return kind == TOperandKind::_okRamSymbol || kind == TOperandKind::_okAbsolute ||
         kind == TOperandKind::_okLiteral;
}

}  // namespace

int32_t TP16P18Linker::PageOf(int64_t address) const {
  return FMcu16 ? FMcu16->FindRomRange(address) : -1;
}

// A call, or a GOTO out of the routine: PCLATH gives both the page of their target.
bool TP16P18Linker::IsPageSelectedCall(const TCodeStruct& record) const {
  if (!IsCodeInstruction(&record)) return false;
  if (FChip->IsCall(record.Opcode)) return !IsLabelKind(record.Kind1());
  return record.Opcode == GotoOpcode() && IsFarJumpKind(record.Kind1());
}

// The first of the skip instructions right before `index` (`index` itself when none is): a select
// placed there stays out of their reach.
std::size_t TP16P18Linker::FirstOfSkips(const std::vector<TCodeStruct*>& code, std::size_t index) const {
  const auto family = static_cast<TPicFamily>(Family());
  std::size_t at = index;
  for (std::size_t k = PreviousCodeOrLabel(code, at);
       k < code.size() && IsCodeInstruction(code[k]) && IsSkipInstruction(family, code[k]->Opcode);
       k = PreviousCodeOrLabel(code, at))
    at = k;
  return at;
}

bool TP16P18Linker::InSkipShadow(const std::vector<TCodeStruct*>& code, std::size_t index) const {
  return FirstOfSkips(code, index) != index;
}

// BSF or BCF of PCLATH bits 3 and 4 before the call, ahead of the skips that may pass over it;
// unless noRestore, the written bits are set back after it (with force both bits, to the old page),
// on the way past a skipped call too.
int TP16P18Linker::InsertPageSwitchP16(int32_t newPage, const std::vector<TCodeStruct*>& code, bool force,
                                       bool noRestore, int32_t oldPage, std::size_t position) {
  const int32_t bits = oldPage < 0 ? 3 : (newPage ^ oldPage) & 3;
  const TSymbol* pclath = FChip->Register("PCLATH");
  const int32_t address = pclath ? pclath->Address : 10;
  const std::size_t ahead = FirstOfSkips(code, position);
  int queued = 0;
  const auto queue = [&](std::size_t at, bool set, int32_t bit) {
    auto record = NewRecordAt(code, position);
    record->Opcode = Opc(set ? TP16Op::BSF : TP16Op::BCF);
    record->SetKinds(TOperandKind::_okAbsolute, TOperandKind::_okAbsolute);
    record->Value1 = address;
    record->Value2 = 3 + bit;
    FInsertions.Add(at, std::move(record));
    ++queued;
  };
  for (int32_t bit = 0; bit < 2; ++bit)
    if (bits & (1 << bit)) queue(ahead, (newPage >> bit) & 1, bit);
  if (noRestore) return queued;
  for (int32_t bit = 0; bit < 2; ++bit) {
    if (force)
      queue(position + 1, (oldPage >> bit) & 1, bit);
    else if (bits & (1 << bit))
      queue(position + 1, !((newPage >> bit) & 1), bit);
  }
  return queued;
}

int TP16P18Linker::InsertPageSwitchEnh(int32_t newPage, const std::vector<TCodeStruct*>& code, bool force,
                                       bool noRestore, int32_t oldPage, std::size_t position) {
  int queued = 0;
  const auto queue = [&](std::size_t at, int32_t page) {
    auto record = NewRecordAt(code, position);
    record->Opcode = Opc(TP16EnhOp::MOVLP);
    record->SetKinds(TOperandKind::_okAbsolute);
    record->Value1 = page * 8;
    FInsertions.Add(at, std::move(record));
    ++queued;
  };
  if (newPage != oldPage) queue(FirstOfSkips(code, position), newPage);
  if (!noRestore && (newPage != oldPage || force)) queue(position + 1, oldPage);
  return queued;
}

void TP16P18Linker::FindIcdRoutines() {
  FDoIfcRoutine = FindGlobal(IndirectCallAsmName);
  FDoIcpRoutine = FindGlobal("_____DoICP");
}

// The run-time routines that jump through PCLATH need it restored after their call.
bool TP16P18Linker::IsPclathRoutine(int64_t address, bool withIcp) const {
  if (address < 0) return false;
  if (FDoIfcRoutine && FDoIfcRoutine->Address == address) return true;
  return withIcp && FDoIcpRoutine && FDoIcpRoutine->Address == address;
}

void TP16P18Linker::InsertPageSelects(TSymbol& routine) {
  if (FErrorCount > 0) return;
  const std::vector<TCodeStruct*>& code = *routine.FuncPart->Code;
  const bool p16 = Family() == 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (!IsPageSelectedCall(*code[i])) continue;
    if (routine.Address < 0) {
      Error(TLinkMessage::AddressNotPositive, 0, ChangeFileExt(routine.DeclFile, ".vlb"), routine.Name);
      return;
    }
    const int64_t target = OperandAddress(*code[i], 1);
    if (target < 0) {
      Error(TLinkMessage::AddressNotPositive, code[i]->Line, "", "");
      continue;
    }
    const int32_t from = PageOf(routine.Address);
    const int32_t to = PageOf(target);
    const bool call = FChip->IsCall(code[i]->Opcode);
    const bool force = call && IsPclathRoutine(target, p16) && !ReadKeepsPage(target, from, false);
    if (from == to && !force) continue;
    // A jump returns nowhere; the page is set back only for the way past a skipped one.
    const bool noRestore = !call && !InSkipShadow(code, i);
    if (p16)
      InsertPageSwitchP16(to, code, force, noRestore, from, i);
    else
      InsertPageSwitchEnh(to, code, force, noRestore, from, i);
  }
}

// After placement: every routine gets its page selects, then its final size. The words in use
// are counted again: the vector table, the fixed constants and the routines as they now are.
void TP16P18Linker::InsertAllPageSelects() {
  FRomChunks->Used = FVectorTable->Size;
  for (const TSymbol* constant : FFixedConstants) FRomChunks->Used += constant->Size;
  for (const TSymbolList& thread : FThreads)
    for (TSymbol* routine : thread) {
      SelectLibrary(routine->DeclFile);
      InsertPageSelects(*routine);
      FInsertions.InsertInto(*routine->FuncPart->Code, FOwnedCodes);
      routine->Size = RoutineSize(*routine, true);
      FRomChunks->Used += routine->Size;
    }
}

// The routine's calls and far jumps that need a page select.
TP16P18Linker::TCallRecords TP16P18Linker::PageSelectedCalls(const TSymbol& routine) const {
  TCallRecords calls;
  const std::vector<TCodeStruct*>& code = *routine.FuncPart->Code;
  for (std::size_t i = 0; i < code.size(); ++i)
    if (IsPageSelectedCall(*code[i]))
      calls.push_back(
          {.Record = code[i], .Restored = FChip->IsCall(code[i]->Opcode) || InSkipShadow(code, i)});
  return calls;
}

// Program words the page selects of a routine's calls take: an estimate, or with `exact` and a
// trial address, the count for the pages the calls cross.
int32_t TP16P18Linker::PageSelectOverhead(TSymbol& routine, bool exact) {
  return Family() == 2 ? 0 : PageSelectOverhead(routine, PageSelectedCalls(routine), exact);
}

int32_t TP16P18Linker::PageSelectOverhead(TSymbol& routine, const TCallRecords& calls, bool exact) {
  if (Family() == 2) return 0;
  // The calls name their callees by the routine's own library's indices.
  SelectLibrary(routine.DeclFile);
  const bool p16 = Family() == 0;
  int32_t words = 0;
  for (const auto& [record, restored] : calls) {
    if (!exact || routine.Value < 0) {
      words += p16 ? 4 : 2;
      continue;
    }
    int64_t target = OperandAddress(*record, 1);
    if (target < 0) target = OperandValueAddress(*record, 1);
    if (target < 0) {
      words += p16 ? 4 : 2;
      continue;
    }
    const int32_t differing = (PageOf(routine.Value) ^ PageOf(target)) & 3;
    const bool samePage = differing == 0;
    const bool restoring = FChip->IsCall(record->Opcode) && IsTrialPclathRoutine(target, p16) &&
                           !ReadKeepsPage(target, PageOf(routine.Value), true);
    const int32_t times = restored ? 2 : 1;
    if (!p16) {
      words += restoring ? (samePage ? 1 : 2) : (samePage ? 0 : times);
      continue;
    }
    const int32_t bits = (differing & 1) + ((differing >> 1) & 1);
    words += restoring ? bits + 2 : bits * times;
  }
  return words;
}

bool TP16P18Linker::IsTrialPclathRoutine(int64_t address, bool withIcp) const {
  if (FDoIfcRoutine && FDoIfcRoutine->Value == address) return true;
  return withIcp && FDoIcpRoutine && FDoIcpRoutine->Value == address;
}

// A read of program memory leaves the page of the byte it read in PCLATH: when every table lies in
// the caller's page, the page bits are already the caller's and need no restore.
bool TP16P18Linker::ReadKeepsPage(int64_t target, int32_t from, bool trial) const {
  if (FTablePage < 0 || from != FTablePage || !FDoIcpRoutine) return false;
  return (trial ? FDoIcpRoutine->Value : FDoIcpRoutine->Address) == target;
}

// PIC16: placed first as if the whole program lay in the first page, where a program-memory read
// keeps PCLATH; when it does not fit there with its constants, placed again from the start with
// the restores.
void TP16P18Linker::PlaceRoutinesInPages(TSymbolList& routines) {
  const TSymbolList given = routines;
  const TROMMemoryChunksList free = *FRomChunks;
  const int32_t errors = FErrorCount;
  FTablePage = Family() == 0 && FDoIcpRoutine ? PageOf(0) : -1;
  for (;;) {
    if (PlaceRoutinesPaged(routines, static_cast<int32_t>(routines.size()), true) != 0) {
      // The final try starts afresh, largest first.
      for (TSymbol* routine : routines) routine->Value = -1;
      std::stable_sort(routines.begin(), routines.end(),
                       [](TSymbol* a, TSymbol* b) { return a->Size > b->Size; });
      PlaceRoutinesPaged(routines, static_cast<int32_t>(routines.size()), false);
    }
    if (FTablePage < 0 || FErrorCount > errors || ProgramInTablePage()) return;
    FTablePage = -1;
    routines = given;
    for (TSymbol* routine : routines) routine->Value = routine->Address = -1;
    *FRomChunks = free;
  }
}

// Everything in program memory, the constants still to place too, lies in the table page.
bool TP16P18Linker::ProgramInTablePage() const {
  TROMMemoryChunksList work = *FRomChunks;
  for (const auto& entry : ConstantsToPlace())
    if (work.Allocate(entry.second, false) < 0) return false;
  const TRange& page = FMcu->RomRanges[static_cast<std::size_t>(FTablePage)];
  int64_t beyond = 0;
  for (const TRange& range : FMcu->RomRanges)
    if (range.RangeStart > page.RangeEnd) beyond += range.Size();
  for (const TROMMemoryChunk& chunk : work.Chunks) {
    const int64_t start = std::max<int64_t>(chunk.Start, page.RangeEnd + 1);
    beyond -= std::max<int64_t>(0, int64_t{chunk.Start} + chunk.Length - start);
  }
  return beyond == 0 && FMcu->RomRanges.front().RangeStart == page.RangeStart;
}

}  // namespace vel
