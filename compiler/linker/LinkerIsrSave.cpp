// Interrupt register saving: each interrupt routine saves, after the generator's context save,
// the working registers, FSRs, table pointer, product and program-memory pointer that it shares
// with code of lower priority, and restores them before its context restore.
#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/linker/LinkHelpers.h"
#include "compiler/linker/P16P18Linker.h"
#include "platform/Numbers.h"

namespace vel {

namespace {

// Instructions of the generator's context save that come before the linker's saves (PIC16, and
// PIC18 low priority; the others save in hardware).
constexpr std::array<int, 3> ContextSaveLength{7, 0, 5};

// The index after the first `count` instructions.
std::size_t AfterInstructions(const std::vector<TCodeStruct*>& code, int count) {
  // Records that are not instructions are stepped over without being counted, so the result is a
  // record index, not an instruction number. A count of 0 gives 0, and a routine with fewer
  // instructions gives code.size().
  std::size_t i = 0;
  for (; i < code.size() && count > 0; ++i)
    if (IsCodeInstruction(code[i])) --count;
  return i;
}

// Bit n of the mask stands for working register n, the byte at GetRxStart() + n.
uint32_t UsedWorkingRegisters(const TSymbolList& thread) {
  uint32_t used = 0;
  for (const TSymbol* routine : thread) used |= routine->FuncPart->RxMask;
  return used;
}

// The first routine's level stands for the whole thread, so a thread must not be empty here.
int32_t LevelOf(const TSymbolList& thread) {
  return thread.front()->FuncPart->InterruptLevel;
}

}  // namespace

// Each interrupt thread saves the working registers it shares with the threads of lower level.
void TP16P18Linker::SaveWorkingRegisters() {
  // This has to come before the loop below, whose save variables take RAM and could use up the
  // access bank.
  CheckLowSaveAreas();
  std::vector<uint32_t> used;
  uint32_t all = 0;
  for (const TSymbolList& thread : FThreads) {
    used.push_back(UsedWorkingRegisters(thread));
    all |= used.back();
  }
  // Thread 0 has nothing below it, so k starts at 1. Thread 0 counts whatever its level: a PIC18
  // low-priority handler also has level 0, and the level test alone would find nothing shared
  // between the two. With masks 0b0111 for thread 0 and 0b0110 for thread 1, shared is 0b0110 and
  // registers 1 and 2 are saved.
  for (std::size_t k = 1; k < FThreads.size(); ++k) {
    uint32_t shared = 0;
    for (std::size_t j = 0; j < k; ++j)
      if (j == 0 || LevelOf(FThreads[j]) < LevelOf(FThreads[k])) shared |= used[k] & used[j];
    TSymbol& routine = *FThreads[k].front();
    // Both steps are skipped together, since the restore works from what the save left behind.
    if (FDisableContextSaving || routine.FuncPart->ContextSave == 3) continue;
    FMcu->SelectMemorySpace(0);
    // The save must run right before the restore of the same routine: it fills FSaveQueue, which
    // the restore empties, and it sets the entries of FSaveVariables, which the next routine may
    // overwrite under the same names.
    SaveRegistersAtEntry(routine, shared);
    RestoreRegistersAtExit(routine, shared);
  }
  // On PIC18 each working register that some thread uses is also claimed in memory space 2, at
  // address n. Space 0 is selected again afterwards for the allocations that follow.
  if (Family() != 2) return;
  FMcu->SelectMemorySpace(2);
  for (int n = 0; n < 32; ++n)
    if (all & (1u << n)) FMcu->AllocateAt(n);
  FMcu->SelectMemorySpace(0);
}

// PIC18: a low-priority handler saves W, STATUS and BSR before it may select a bank, so their
// save variables must lie in the access bank; they are allocated before every other variable.
void TP16P18Linker::CheckLowSaveAreas() {
  const TMcuInfoPIC18* pic18 = FMcu18;
  if (!pic18 || FDisableContextSaving) return;
  const TSymbolList& entries = FReader->EntryRoutines;
  // One entry routine of level 0 whose ContextSave is not 3 is enough to need all three variables.
  const bool savesLowContext = std::any_of(entries.begin(), entries.end(), [](const TSymbol* routine) {
    return routine->FuncPart && routine->FuncPart->InterruptLevel == 0 && routine->FuncPart->ContextSave != 3;
  });
  if (!savesLowContext) return;
  FMcu->SelectMemorySpace(0);
  for (const char* name : {"___Low_saveWREG", "___Low_saveSTATUS", "___Low_saveBSR"}) {
    TSymbol* save = FindGlobal(name);
    if (!save) {
      Error(TLinkMessage::Undeclared, 0, "", name);
      continue;
    }
    // The address is tested only after a successful allocation, so a variable that found no RAM
    // gives one error, not two.
    if (AllocateSymbol(*save, 0) != 0)
      Error(TLinkMessage::NoRam, 0, "", name);
    else if (!pic18->IsAccessBankAddress(save->Address))
      Error(TLinkMessage::Text, 0, "", std::string(name) + " must be allocated in access bank");
  }
}

// The family test comes first, so this is false for both PIC16 families whatever the level.
bool TP16P18Linker::IsHighPriority(const TSymbol& routine) const {
  return Family() == 2 && routine.FuncPart->InterruptLevel != 0;
}

// Each call makes a new byte, even for a name used before. FSaveVariables keeps the latest one
// under that name, while FVariables keeps them all.
TSymbol* TP16P18Linker::NewSaveVariable(const std::string& name) {
  TSymbol* save = NewOwnedSymbol(name, name);
  save->SetKind(TSymbolKind::_skVariable);
  save->TypeKind = TSymbolTypeKind::_tkByte;
  UpdateStorageType(*save);
  save->Size = 1;
  save->Address = -1;
  if (AllocateSymbol(*save, 0) != 0) {
    // A negative address is the sign of failure that callers test: they then emit no copy, and the
    // error is already reported.
    save->Address = -1;
    Error(TLinkMessage::NoRam, 0, "", name);
  }
  FVariables.push_back(save);
  FSaveVariables[name] = save;
  return save;
}

// MOVF source,W; MOVWF destination at the position, which moves past them.
void TP16P18Linker::InsertCopy(int64_t destination, int64_t source, std::size_t& position,
                               std::vector<TCodeStruct*>& code, const TCodeStruct& at) {
  // The pairs stand in the order of Family(): 0, 1, 2. MOVF changes W and the Z flag, which is why
  // these copies belong between the context save and the context restore.
  const std::array<std::pair<uint8_t, uint8_t>, 3> ops{{{Opc(TP16Op::MOVF), Opc(TP16Op::MOVWF)},
                                                        {Opc(TP16EnhOp::MOVF), Opc(TP16EnhOp::MOVWF)},
                                                        {Opc(TP18Op::MOVF), Opc(TP18Op::MOVWF)}}};
  const auto [movf, movwf] = ops[Family()];
  TCodeStruct* load = NewInstruction(at, movf, TOperandKind::_okAbsolute, source, TOperandKind::_okAbsolute, 0);
  TCodeStruct* store = NewInstruction(at, movwf, TOperandKind::_okAbsolute, destination);
  // The position is an index because an insertion can move the vector's storage and invalidate
  // iterators.
  code.insert(code.begin() + static_cast<std::ptrdiff_t>(position), {load, store});
  position += 2;
}

// The save variables and registers of the FSRs, or of the other pointers, that the routine
// shares with lower-priority code.
std::vector<std::pair<std::string, std::string>> TP16P18Linker::SharedPointers(const TSymbol& routine,
                                                                               bool fsrs) const {
  // Saving and restoring both ask here, so they get the same names as long as the usage masks and
  // flags do not change in between. The enhanced PIC16 gets an empty list.
  std::vector<std::pair<std::string, std::string>> pairs;
  if (Family() == 0) {
    if (fsrs && (FUsedMaskMain & (FUsedMaskLow | FUsedMaskHigh)) != 0) pairs.emplace_back("?FSR_SAVED", "FSR");
    return pairs;
  }
  if (Family() != 2) return pairs;
  const bool high = IsHighPriority(routine);
  // A high-priority handler can interrupt a low-priority one after its saves, so the two need
  // separate variables. For FSR1 the low byte goes to "?FSRL_SAVED_1" or "?FSRL_SAVED_1_LOW".
  const std::string suffix = high ? "" : "_LOW";
  if (fsrs) {
    // High priority can interrupt both other levels, low priority only the main code. With main
    // 0b011, low 0b110 and high 0b101, the high handler saves 0b101 & 0b111 = 0b101, FSR0 and
    // FSR2, and the low one saves 0b010, FSR1.
    const int32_t mask = high ? FUsedMaskHigh & (FUsedMaskLow | FUsedMaskMain) : FUsedMaskMain & FUsedMaskLow;
    for (int n = 0; n < 3; ++n) {
      if (!(mask & (1 << n))) continue;
      const std::string index = IntToStr(n);
      pairs.emplace_back("?FSRL_SAVED_" + index + suffix, "FSR" + index + "L");
      pairs.emplace_back("?FSRH_SAVED_" + index + suffix, "FSR" + index + "H");
    }
    return pairs;
  }
  // The table pointer and the product registers follow the same rule as the FSR masks.
  const bool table = high ? FHighUsesTable && (FMainUsesTable || FLowUsesTable) : FLowUsesTable && FMainUsesTable;
  const bool product = high ? FHighUsesProd && (FMainUsesProd || FLowUsesProd) : FLowUsesProd && FMainUsesProd;
  if (table)
    for (const auto& [save, reg] : {std::pair{"?TABLATSAVED", "TABLAT"}, std::pair{"?TBLPTRSAVED_2", "TBLPTRU"},
                                    std::pair{"?TBLPTRSAVED_1", "TBLPTRH"}, std::pair{"?TBLPTRSAVED_0", "TBLPTRL"}})
      pairs.emplace_back(save + suffix, reg);
  if (product)
    for (const auto& [save, reg] : {std::pair{"?PRODLSAVED", "PRODL"}, std::pair{"?PRODHSAVED", "PRODH"}})
      pairs.emplace_back(save + suffix, reg);
  return pairs;
}

// Saves (restore false) or restores the pointers; the save variables are made when saving.
void TP16P18Linker::CopyPointers(const TSymbol& routine, bool fsrs, bool restore, std::size_t& position,
                                 std::vector<TCodeStruct*>& code, const TCodeStruct& at) {
  for (const auto& [name, registerName] : SharedPointers(routine, fsrs)) {
    const TSymbol* reg = FindGlobal(registerName);
    // When restoring, a name that was never saved yields a null entry, and the test below skips
    // it.
    const TSymbol* save = restore ? FSaveVariables[name] : NewSaveVariable(name);
    if (!reg) Error(TLinkMessage::Undeclared, 0, "", registerName);
    if (!reg || !save || save->Address < 0) continue;
    if (restore)
      InsertCopy(reg->Address, save->Address, position, code, at);
    else
      InsertCopy(save->Address, reg->Address, position, code, at);
  }
  // The rest belongs to the second call for a routine, the one without FSRs, so it is emitted once
  // per save and once per restore.
  if (fsrs || Family() != 0 || !FIcdSaveArea) return;
  // PIC16: the program-memory pointer of a copy the interrupt may have cut short.
  TSymbol* pointer = FindGlobal("___DoICPAddr");
  // Both symbols get RAM on first need; a later call finds their addresses set and leaves them
  // alone.
  for (TSymbol* symbol : {FIcdSaveArea, pointer})
    if (symbol && symbol->Address < 0 && AllocateSymbol(*symbol, 0) != 0)
      Error(TLinkMessage::NoRam, 0, "", symbol->Name);
  if (!pointer || pointer->Address < 0 || FIcdSaveArea->Address < 0) return;
  for (int32_t k = 0; k < FIcdSaveArea->Size; ++k)
    if (restore)
      InsertCopy(pointer->Address + k, FIcdSaveArea->Address + k, position, code, at);
    else
      InsertCopy(FIcdSaveArea->Address + k, pointer->Address + k, position, code, at);
}

void TP16P18Linker::SaveRegistersAtEntry(TSymbol& routine, uint32_t mask) {
  std::vector<TCodeStruct*>& code = *routine.FuncPart->Code;
  const auto first = std::find_if(code.begin(), code.end(), IsCodeInstruction);
  if (first == code.end()) return;
  const auto e = static_cast<std::size_t>(first - code.begin());
  // A copy is kept because the insertions below invalidate the iterator.
  const TCodeStruct at = **first;
  // Where the hardware saves the context there is nothing to wait for, so the saves go in front of
  // the record that precedes the first instruction.
  std::size_t position = e > 0 ? e - 1 : 0;
  if (Family() == 0 || (Family() == 2 && !IsHighPriority(routine)))
    position = AfterInstructions(code, ContextSaveLength[Family()]);
  // Every pair is inserted at the same position, in front of the pairs already there. For mask
  // 0b101 register 2 is inserted first and register 0 before it, so the code saves 0, then 2,
  // while the queue holds 2, then 0.
  for (int n = 31; n >= 0; --n) {
    if (!(mask & (1u << n))) continue;
    const TSymbol* save = NewSaveVariable("?RSAVED_" + IntToStr(n));
    // The variable is queued even without an address, so that the restore takes one entry per mask
    // bit and stays in step.
    FSaveQueue.push_back(save);
    std::size_t pair = position;
    if (save->Address >= 0) InsertCopy(save->Address, FMcu->GetRxStart() + n, pair, code, at);
  }
  // This steps over the pairs just inserted: position 7 and mask 0b101 give 7 + 2 * 2 = 11. The
  // clamp keeps the index valid when a pair was left out for lack of RAM.
  std::size_t after = position + 2 * static_cast<std::size_t>(std::popcount(mask));
  after = std::min(after, code.size());
  if (Family() == 0 && after < code.size() && code[after]->RecordKind == TCodeRecordKind::_crBodyStart) ++after;
  // The enhanced PIC16 needs no pointer copies here. MOVLP 0 clears PCLATH, which on entry still
  // holds the value of the interrupted code.
  if (Family() == 1) {
    if (!FInterruptJumps)
      code.insert(code.begin() + static_cast<std::ptrdiff_t>(after),
                  NewInstruction(at, Opc(TP16EnhOp::MOVLP), TOperandKind::_okAbsolute, 0));
    return;
  }
  // Each call moves the index past its own copies, so the second group follows the first.
  CopyPointers(routine, true, false, after, code, at);
  CopyPointers(routine, false, false, after, code, at);
}

void TP16P18Linker::RestoreRegistersAtExit(TSymbol& routine, uint32_t mask) {
  std::vector<TCodeStruct*>& code = *routine.FuncPart->Code;
  const uint8_t retfie =
      Family() == 0 ? Opc(TP16Op::RETFIE) : Family() == 1 ? Opc(TP16EnhOp::RETFIE) : Opc(TP18Op::RETFIE);
  std::size_t r = code.size();
  // The search runs backwards and stops at the last RETFIE; r == code.size() means none was found.
  for (std::size_t i = code.size(); i-- > 0 && r == code.size();)
    if (IsCodeInstruction(code[i]) && code[i]->Opcode == retfie) r = i;
  if (r == code.size()) return;
  std::size_t position = r;
  // The context restore stands between the last label and RETFIE. The pointer and register
  // restores go right after that label, because they use W and would spoil it if they came later.
  // Without a label they stay in front of RETFIE.
  if (Family() == 0 || (Family() == 2 && !IsHighPriority(routine)))
    for (std::size_t i = r; i-- > 0;)
      if (code[i]->RecordKind == TCodeRecordKind::_crLabel) {
        position = i + 1;
        break;
      }
  const TCodeStruct at = *code[r];
  // The groups come back in the reverse order of the saves: table, product and program-memory
  // pointers, then the working registers, then the FSRs.
  if (Family() != 1) CopyPointers(routine, false, true, position, code, at);
  for (int n = 31; n >= 0; --n) {
    // The bits are walked from 31 down, as when saving, so the front of the queue is the variable
    // of register n. Another order would hand registers each other's values.
    if (!(mask & (1u << n)) || FSaveQueue.empty()) continue;
    const TSymbol* save = FSaveQueue.front();
    FSaveQueue.pop_front();
    std::size_t pair = position;
    if (save->Address >= 0) InsertCopy(FMcu->GetRxStart() + n, save->Address, pair, code, at);
  }
  // The register pairs were inserted without moving the position, so it is advanced here to put
  // the FSR copies behind them.
  position += 2 * static_cast<std::size_t>(std::popcount(mask));
  if (Family() != 1) CopyPointers(routine, true, true, position, code, at);
}

}  // namespace vel
