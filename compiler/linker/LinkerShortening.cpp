// PIC18: GOTO and CALL shortened to BRA, Bcc and RCALL, the compaction that follows, and the
// handler table that reaches routines above 64 KB; the address a routine is entered at.
#include <algorithm>

#include "compiler/frontend/mcu/Chip.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/linker/LinkHelpers.h"
#include "compiler/linker/LinkSymbolFields.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/linker/RomMemoryChunks.h"
#include "platform/Numbers.h"

namespace vel {

namespace {

// A GOTO or a label while GOTOs are shortened; offsets in bytes from the routine's start.
struct TjumpInfo {
  bool IsJump = false;
  int32_t Offset = 0;
  // The label record's own number, or the first operand of the GOTO. ShortenGotos matches the two
  // only when TargetKind is _okLabel.
  int32_t Label = 0;
  // Position in the routine's code list. It stays valid through all conversions because
  // ConvertGoto marks records as deleted and never erases them.
  std::size_t Index = 0;
  TOperandKind TargetKind = TOperandKind::_okNone;
};

// The conditional branch that BTFSC (skipIfClear) or BTFSS of a STATUS bit followed by GOTO is.
bool BranchForStatusBit(bool skipIfClear, int32_t bit, uint8_t& opcode) {
  // The skip passes over the GOTO, so the jump is taken on the opposite condition: BTFSC on bit 0
  // skips when carry is clear, the GOTO runs when it is set, and the pair equals BC. Bit 1, the
  // digit carry, has no conditional branch and gives false, like bits 5 to 7.
  switch (bit) {
    case 0:
      opcode = Opc(skipIfClear ? TP18Op::BC : TP18Op::BNC);
      return true;
    case 2:
      opcode = Opc(skipIfClear ? TP18Op::BZ : TP18Op::BNZ);
      return true;
    case 3:
      opcode = Opc(skipIfClear ? TP18Op::BOV : TP18Op::BNOV);
      return true;
    case 4:
      opcode = Opc(skipIfClear ? TP18Op::BN : TP18Op::BNN);
      return true;
    default:
      return false;
  }
}

}  // namespace

// FillHandlerTable replaces the address of a routine above 64 KB by that of its table entry. An
// address inside the table therefore marks such a routine, and its real address is read from the
// saved fields. With a table at 0x200 of 8 bytes, 0x204 is an entry, while 0x208 is returned
// unchanged.
int32_t TP16P18Linker::GetCallAddress(TSymbol* routine) const {
  const TSymbol& table = *FHandlerTable;
  if (routine->Kind != TSymbolKind::_skFunction || table.Size == 0 || routine->Address < table.Address ||
      routine->Address > table.Address + table.Size - 1)
    return routine->Address;
  const int32_t entry = EntryAddress(*routine);
  // An interrupt routine may keep the vector as its entry address; its code then starts at the
  // separately saved address.
  return FMcu->IsInterruptVector(entry) ? IsrCodeAddress(*routine) : entry;
}

// Puts the real code address back into each routine. The link from a routine to its table entry is
// lost here, so whatever needs the entry's address has to read it earlier.
int32_t TP16P18Linker::FixDebugRoutineAddresses() {
  if (FMcu->GetRomEnd() <= 0x10000 || FHandlerTable->Size == 0) return 0;
  for (const TSymbolList& thread : FThreads)
    for (TSymbol* routine : thread) routine->Address = GetCallAddress(routine);
  return 0;
}

// ---- GOTO ----

void TP16P18Linker::ShortenGotos(TSymbol& routine) {
  // Collects the labels and GOTOs with their byte offsets, then converts each GOTO whose target is
  // near enough. The offsets in the list are kept current after each conversion, so later
  // distances are measured on the code as already shortened.
  std::vector<TCodeStruct*>& code = *routine.FuncPart->Code;
  std::vector<TjumpInfo> infos;
  int32_t offset = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const TCodeStruct& record = *code[i];
    if (record.RecordKind == TCodeRecordKind::_crLabel) {
      infos.push_back({.IsJump = false, .Offset = offset, .Label = record.Value1, .Index = i});
    } else if (IsCodeInstruction(&record)) {
      if (record.RecordKind == TCodeRecordKind::_crInstruction && record.Opcode == Opc(TP18Op::GOTO))
        infos.push_back({.IsJump = true,
                         .Offset = offset,
                         .Label = record.Value1,
                         .Index = i,
                         .TargetKind = record.Kind1()});
      offset += InstructionUnits(record);
    }
  }
  std::vector<std::size_t> jumps;
  for (std::size_t k = 0; k < infos.size(); ++k)
    if (infos[k].IsJump) jumps.push_back(k);
  const auto tryJump = [&](std::size_t k) {
    const TjumpInfo& jump = infos[k];
    int32_t distance = 0;
    if (jump.TargetKind == TOperandKind::_okLabel) {
      const auto target = std::find_if(
          infos.begin(), infos.end(), [&](const TjumpInfo& i) { return !i.IsJump && i.Label == jump.Label; });
      // A label that is not in this routine leaves the GOTO as it is.
      if (target == infos.end()) return false;
      distance = target->Offset - jump.Offset;
    } else if (jump.TargetKind != TOperandKind::_okRelative) {
      return false;  // a target outside the routine is not known before placement
    }
    // BRA reaches from 1024 words back to 1023 words ahead of the instruction after it. Measured
    // from the jump itself that is -1023 to 1024 words, so a distance of 2048 bytes still fits and
    // 2050 does not.
    if (distance / 2 < -1023 || distance / 2 > 1024) return false;
    const int32_t saved = ConvertGoto(routine, jump.Index, distance);
    // Everything behind the jump moves down by the bytes saved. Without this the following
    // distances would be too long and jumps in reach would be missed.
    for (TjumpInfo& info : infos)
      if (info.Index > jump.Index) info.Offset -= saved;
    return true;
  };
  // A jump that was too far may come into reach once GOTOs between it and its target have shrunk:
  // 2052 bytes become 2048 after two of them turn into BRA. The second pass runs backwards, so a
  // later jump shrinks before an earlier one that leaps over it is tried again. What still fails
  // stays a valid GOTO.
  std::vector<std::size_t> pending;
  for (std::size_t k : jumps)
    if (!tryJump(k)) pending.push_back(k);
  for (auto k = pending.rbegin(); k != pending.rend(); ++k) tryJump(*k);
}

// BTFSC/BTFSS f,b; GOTO over one instruction becomes the inverted skip alone; a STATUS flag
// test becomes a conditional branch; any other GOTO a BRA. Returns the bytes saved.
int32_t TP16P18Linker::ConvertGoto(TSymbol& routine, std::size_t index, int32_t distance) {
  std::vector<TCodeStruct*>& code = *routine.FuncPart->Code;
  TCodeStruct& jump = *code[index];
  TCodeStruct* skip = nullptr;
  // Looks for the instruction directly before the jump. A label in between ends the search, since
  // code arriving there reaches the GOTO without the test, and the two may not be merged.
  for (std::size_t k = index; k-- > 0;) {
    if (code[k]->RecordKind == TCodeRecordKind::_crLabel) break;
    if (!IsCodeInstruction(code[k])) continue;
    // A skip that another skip may pass over must still lead to the jump.
    if (code[k]->RecordKind == TCodeRecordKind::_crInstruction &&
        (code[k]->Opcode == Opc(TP18Op::BTFSC) || code[k]->Opcode == Opc(TP18Op::BTFSS)) &&
        !InSkipShadow(code, k))
      skip = code[k];
    break;
  }
  if (skip) {
    const bool skipIfClear = skip->Opcode == Opc(TP18Op::BTFSC);
    const TSymbol* status = FChip->Register("STATUS");
    const TOperandKind bitKind = skip->Kind2();
    const bool literalBit = bitKind == TOperandKind::_okAbsolute || bitKind == TOperandKind::_okLiteral;
    uint8_t branch = 0;
    // The bit has to be a plain number, as it is compared with the STATUS bit positions.
    // Conditional branches reach only -128 to 127 words from the next instruction, hence -127 to
    // 128 from the jump.
    const bool merge = status && OperandAddress(*skip, 1) == status->Address && literalBit &&
                       BranchForStatusBit(skipIfClear, skip->Value2, branch) && distance / 2 >= -127 &&
                       distance / 2 <= 128;
    // Six bytes are the GOTO's own four plus one single-word instruction. BTFSC, GOTO, INCF runs
    // the INCF when the bit is clear; BTFSS, INCF does the same without the jump.
    if (distance == 6) {
      jump.RecordKind = TCodeRecordKind::_crDeleted;
      skip->Opcode = Opc(skipIfClear ? TP18Op::BTFSS : TP18Op::BTFSC);
      return 4;
    }
    // The skip's two bytes go and the four-byte GOTO becomes a two-byte branch, which saves four.
    // The jump record keeps its operand, so the target is unchanged.
    if (merge) {
      skip->RecordKind = TCodeRecordKind::_crDeleted;
      jump.Opcode = branch;
      return 4;
    }
  }
  jump.Opcode = Opc(TP18Op::BRA);
  return 2;
}

// ---- CALL ----

int32_t TP16P18Linker::ShortenCalls(TSymbol& routine) {
  if (routine.Kind != TSymbolKind::_skFunction) return 0;
  RoutineSize(routine, true);  // selects the libraries and records the label offsets
  // CallStaticInit later inserts a four-byte CALL into "_main", so the calls there are measured as
  // if it were already present.
  int32_t offset = SameName(routine.AsmName, "_main") && UsesStaticInitCall() ? 4 : 0;
  int32_t saved = 0;
  for (TCodeStruct* record : *routine.FuncPart->Code) {
    if (!IsCodeInstruction(record)) continue;
    if (record->Opcode == Opc(TP18Op::CALL)) {
      int64_t target = 0;
      switch (record->Kind1()) {
        case TOperandKind::_okRamSymbol: {
          const TSymbol* callee = OperandSymbol(record->Value1, true);
          // An unresolved callee gives -1, which the range test below rejects, so the CALL stays
          // long.
          target = callee ? int64_t{callee->Address} + record->Offset1 : -1;
          break;
        }
        case TOperandKind::_okAbsolute:
        case TOperandKind::_okLiteral:
          target = record->Value1;
          break;
        case TOperandKind::_okLabel:
          target = int64_t{GetCallAddress(&routine)} + LabelOffset(record->Value1);
          break;
        default:
          Error(TLinkMessage::Internal, record->Line, routine.DeclFile, "");
          break;
      }
      const int64_t distance = target - (int64_t{routine.Address} + offset);
      // RCALL has the same reach as BRA, here in bytes: 2 + 2 * -1024 = -2046 up to 2 + 2 * 1023 =
      // 2048, counted from the call's own address.
      if (target >= 0 && distance >= -2046 && distance <= 2048) {
        record->Opcode = Opc(TP18Op::RCALL);
        saved += 2;
      }
    }
    // Added after the opcode may have changed, so the offset follows the shortened code.
    offset += InstructionUnits(*record);
  }
  routine.Size -= saved;
  return saved;
}

// Routines shrink where their calls became RCALLs; the routines after them in the same run of
// adjacent routines move down. A run starts at a fixed routine or constant and at an aligned
// routine; runs do not exchange routines, so no shortened call ever grows longer.
void TP16P18Linker::CompactRoutines() {
  // Constants are included because they can lie between routines of a run and have to move down
  // with them.
  TSymbolList items = LinkedRoutines();
  for (TSymbol* constant : FConstants)
    if (constant->Kind == TSymbolKind::_skConstant && constant->Address > 0) items.push_back(constant);
  std::stable_sort(items.begin(), items.end(),
                   [](TSymbol* a, TSymbol* b) { return a->Address < b->Address; });
  const auto startsRun = [&](const TSymbol* s) {
    return std::find(FFixedRoutines.begin(), FFixedRoutines.end(), s) != FFixedRoutines.end() ||
           std::find(FFixedConstants.begin(), FFixedConstants.end(), s) != FFixedConstants.end() ||
           (s->Kind == TSymbolKind::_skFunction && s->Alignment > 1);
  };
  // Bytes saved so far by the routines of the current run. If the first saves 6 and the second 2,
  // the second moves down by 6 and the third by 8.
  int32_t shift = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    TSymbol& item = *items[i];
    if (i == 0 || startsRun(&item)) shift = 0;
    if (item.Address < 0) continue;
    // The routine is moved before its calls are shortened, since ShortenCalls measures from its
    // address. Items further up have yet to move, and only downwards, so a call to them can only
    // get nearer.
    item.Address -= shift;
    if (item.Kind == TSymbolKind::_skFunction) shift += ShortenCalls(item);
  }
}

// ---- handler table ----

bool TP16P18Linker::NeedsHandlerTable() const {
  return FMcu->GetRomEnd() > 0x10000 && FHasIndirectTargets;
}

// A trial placement on a copy of free memory counts the routines that end up above 64 KB.
int32_t TP16P18Linker::SizeHandlerTable(int32_t size) {
  // The trial runs with the table at its full capacity when no size is given, and leaves only the
  // table's size and the interrupt flag behind; free memory is restored at the end. Returns the
  // number of errors it added.
  if (!NeedsHandlerTable()) return 0;
  const int32_t before = FErrorCount;
  FHandlerTable->Size = 0;
  const TROMMemoryChunksList saved = *FRomChunks;
  FVectorTable->Size = SizeVectorTable();
  FVectorTable->Address = FRomChunks->Allocate(FVectorTable->Size, false);
  FHandlerTable->Size = size < 0 ? FHandlerTableCapacity * 4 : size;
  FHandlerTable->Address = FRomChunks->Allocate(FHandlerTable->Size, true);
  int32_t orgAllErrors = 0;
  ReserveOrgAll(orgAllErrors, true);
  // The trial's sizes and addresses are cleared so that they are not taken for a real placement.
  FVectorTable->Size = FHandlerTable->Size = 0;
  FVectorTable->Address = FHandlerTable->Address = -1;
  TSymbolList unplaced;
  int32_t entries = 0;
  for (TSymbol* routine : LinkedRoutines()) {
    if (IsUnitMainRoutine(*routine)) continue;
    // Routines and constants with an address claim their room first, so the trial cannot put the
    // others on top of them.
    if (routine->Address > 0) {
      FRomChunks->Reserve(routine->Address, RoutineSize(*routine, false));
      if (routine->Address > 0xFFFF) ++entries;
    } else {
      unplaced.push_back(routine);
    }
  }
  for (TSymbol* constant : FConstants)
    if (constant->Kind == TSymbolKind::_skConstant && constant->Address >= 0)
      FRomChunks->Reserve(constant->Address, constant->Size);
  std::stable_sort(unplaced.begin(), unplaced.end(),
                   [](TSymbol* a, TSymbol* b) { return CallDepth(*a) > CallDepth(*b); });
  for (TSymbol* routine : unplaced) {
    const int32_t routineSize = RoutineSize(*routine, false);
    const int32_t address = routine->Alignment < 2
                                ? FRomChunks->Allocate(routineSize, true)
                                : FRomChunks->AllocateAligned(routineSize, routine->Alignment);
    if (address > 0xFFFF) ++entries;
  }
  FHandlerTable->Name = "___sysHANDLERS";
  FHandlerTable->AsmName = "____sysHANDLERS";
  if (!FHandlerTable->FuncPart) FHandlerTable->FuncPart = std::make_unique<TFuncContent>();
  FHandlerTable->SetKind(TSymbolKind::_skFunction);
  // One GOTO takes four bytes, so three routines above 0xFFFF need a table of 12.
  FHandlerTable->Size = entries * 4;
  if (entries > 0) FInterruptJumps = true;
  if (FHandlerTableCapacity * 4 < FHandlerTable->Size)
    Error(TLinkMessage::Text, 0, "",
          " Handler table size exceeded allowed size (max. " + IntToStr(FHandlerTableCapacity) +
              " handler vectors allowed)");
  *FRomChunks = saved;
  return FErrorCount - before;
}

// Each routine above 64 KB is entered through a GOTO in the table; the entry's address becomes
// the routine's address.
void TP16P18Linker::FillHandlerTable() {
  // Has to run after SizeHandlerTable, which creates the table's code part and size, and after
  // placement, which decides the routines that lie above 0xFFFF.
  if (!NeedsHandlerTable()) return;
  int32_t entries = 0;
  for (const TSymbolList& thread : FThreads) {
    for (TSymbol* routine : thread) {
      if (routine->Address <= 0xFFFF) continue;
      if (entries > FHandlerTableCapacity) {
        Error(TLinkMessage::Internal, 0, "", routine->Name + ": could not fit in handler table");
        return;
      }
      auto jump = std::make_unique<TCodeStruct>();
      jump->Opcode = Opc(TP18Op::GOTO);
      jump->SetKinds(TOperandKind::_okAbsolute);
      jump->Value1 = routine->Address;
      // The table's code list holds a bare pointer; FOwnedCodes owns the record.
      FHandlerTable->FuncPart->Code->push_back(jump.get());
      FOwnedCodes.push_back(std::move(jump));
      const int32_t real = routine->Address;
      // The third routine, with two entries before it, gets the table's address plus 8. The real
      // address was taken just above, as this line overwrites it.
      routine->Address = FHandlerTable->Address + 4 * entries;
      // For an interrupt routine the vector stays the entry address while interrupt jumps are on,
      // and the real address is kept apart. GetCallAddress relies on this split.
      if (FMcu->IsInterruptVector(EntryAddress(*routine))) {
        IsrCodeAddress(*routine) = real;
        if (!FInterruptJumps) EntryAddress(*routine) = real;
      } else {
        EntryAddress(*routine) = real;
      }
      ++entries;
    }
    // The size came from a trial, and the real placement may put more routines above 64 KB than
    // were counted.
    if (FHandlerTable->Size < 4 * entries)
      Error(TLinkMessage::Internal, 0, "", " Handler table allocation failed");
    if (entries > 0) EntryAddress(*FHandlerTable) = FHandlerTable->Address;
  }
}

}  // namespace vel
