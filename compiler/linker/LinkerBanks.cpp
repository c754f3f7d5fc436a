// The bank-selection pass: basic blocks, the bank followed through each routine, bank selects
// where an operand is out of reach, repaired block entries, PIC18 access bits and the bank a
// routine returns in.
#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "compiler/frontend/mcu/Chip.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/linker/LinkHelpers.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/linker/PeepHoleOpt.h"
#include "compiler/simulator/AsmBasicBlock.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

namespace {

// The exit bank of a routine that neither depends on nor changes the bank.
constexpr int32_t AnyBank = 100;

bool IsInstruction(const TCodeStruct* record) {
  return record->RecordKind == TCodeRecordKind::_crInstruction;
}

TOperandKind KindOf(const TCodeStruct& record, int operand) {
  return operand == 1 ? record.Kind1() : record.Kind2();
}

bool NamesSymbolOrBit(TOperandKind kind) {
  switch (kind) {
    case TOperandKind::_okRamSymbol:
    case TOperandKind::_okConstSymbol:
    case TOperandKind::_okAddrLow:
    case TOperandKind::_okAddrHigh:
    case TOperandKind::_okAddrUpper:
    case TOperandKind::_okBitPos:
    case TOperandKind::_okBitMask:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- operand addresses ----

int64_t TP16P18Linker::OperandAddress(const TCodeStruct& record, int operand) {
  const TOperandKind kind = KindOf(record, operand);
  const int32_t value = operand == 1 ? record.Value1 : record.Value2;
  if (kind == TOperandKind::_okAbsolute || kind == TOperandKind::_okLiteral) return value;
  if (!NamesSymbolOrBit(kind)) return -1;
  const TSymbol* symbol = OperandSymbol(value, true);
  if (!symbol || symbol->Address < 0) return -1;
  return int64_t{symbol->Address} + (operand == 1 ? record.Offset1 : record.Offset2);
}

// As OperandAddress, but a routine's trial address is its value while routines are placed.
int64_t TP16P18Linker::OperandValueAddress(const TCodeStruct& record, int operand) {
  const TOperandKind kind = KindOf(record, operand);
  const int32_t value = operand == 1 ? record.Value1 : record.Value2;
  if (kind == TOperandKind::_okAbsolute || kind == TOperandKind::_okLiteral) return value;
  if (!NamesSymbolOrBit(kind)) return -1;
  const TSymbol* symbol = OperandSymbol(value, true);
  if (!symbol || symbol->Value < 0) return -1;
  return symbol->Value + (operand == 1 ? record.Offset1 : record.Offset2);
}

namespace {

// A symbol of the kind at the address that the listing may name: no bit, and no variable of a
// fixed place without storage of its own unless it was linked.
template <class TLinked>
bool NamesAddress(const TSymbol& symbol, TSymbolKind kind, const TLinked& linked) {
  if (symbol.Kind != kind || symbol.TypeKind == TSymbolTypeKind::_tkSbit) return false;
  const bool storage =
      symbol.StorageType == TStorageType::_stVoid || symbol.StorageType == TStorageType::_stShort;
  return kind != TSymbolKind::_skVariable || symbol.Placement != 1 || !storage || linked(&symbol);
}

}  // namespace

TSymbol* TP16P18Linker::FindSymbolAt(TSymbolKind kind, int64_t address) const {
  if (kind == TSymbolKind::_skVariable && FVariableAt) {
    const auto found = FVariableAt->find(address);
    return found == FVariableAt->end() ? nullptr : found->second;
  }
  const auto linked = [&](const TSymbol* s) {
    return std::find(FVariables.begin(), FVariables.end(), s) != FVariables.end();
  };
  for (int i = 0; i < FSymbols.Count(); ++i) {
    auto* symbol = static_cast<TSymbol*>(FSymbols.Items(i));
    if (symbol->Address == address && NamesAddress(*symbol, kind, linked)) return symbol;
  }
  return nullptr;
}

void TP16P18Linker::IndexVariableAddresses() {
  const std::unordered_set<const TSymbol*> variables(FVariables.begin(), FVariables.end());
  const auto linked = [&](const TSymbol* s) { return variables.contains(s); };
  FVariableAt.emplace();
  for (int i = 0; i < FSymbols.Count(); ++i) {
    auto* symbol = static_cast<TSymbol*>(FSymbols.Items(i));
    if (NamesAddress(*symbol, TSymbolKind::_skVariable, linked)) FVariableAt->emplace(symbol->Address, symbol);
  }
}

// ---- reachability ----

bool TP16P18Linker::IsOperandReachable(int32_t bank, const TCodeStruct& record, bool everyBank, int operand) {
  const int64_t address = OperandAddress(record, operand);
  if (Family() == 2) return IsOperandReachableP18(address);
  return IsOperandReachableP16(bank, address, everyBank);
}

// Core registers are in every bank; mapped ranges show an address in further banks.
bool TP16P18Linker::IsOperandReachableP16(int32_t bank, int64_t address, bool everyBank) const {
  if (FChip->IsUnbankedAddress(address)) return true;
  if (bank < 0) return false;
  const int32_t home = FMcu->FindBank(address);
  const auto visible = [&](int32_t b) {
    return home == b || (FMcu16 && FMcu16->IsMappedAddress(b, address));
  };
  if (!visible(bank)) return false;
  if (!everyBank) return true;
  const int32_t last = FMcu->FindBank(FMcu->GetRamEnd());
  for (int32_t b = 0; b <= last; ++b)
    if (!visible(b)) return false;
  return true;
}

bool TP16P18Linker::IsOperandReachableP18(int64_t address) const {
  const TMcuInfoPIC18* pic18 = FMcu18;
  return pic18 && pic18->IsAccessBankAddress(address);
}

int32_t TP16P18Linker::BankOfOperand(const TCodeStruct& record, int operand) {
  return FMcu->FindBank(OperandAddress(record, operand));
}

int32_t TP16P18Linker::CalleeExitBank(const TCodeStruct& record) {
  const TSymbol* callee = nullptr;
  switch (record.Kind1()) {
    case TOperandKind::_okAbsolute:
    case TOperandKind::_okLiteral:
      callee = FindSymbolAt(TSymbolKind::_skFunction, record.Value1);
      break;
    case TOperandKind::_okLabel:
      break;
    default:
      callee = OperandSymbol(record.Value1, true);
      break;
  }
  return callee ? static_cast<int32_t>(callee->Value) : -1;
}

// ---- the pass ----

// The highest bank number a select may need; 0 when all general RAM lies in bank 0.
int32_t TP16P18Linker::HighestBank() {
  if (Family() == 2) {
    const TMcuInfoPIC18* pic18 = FMcu18;
    return pic18 && pic18->GprEnd > 0 && pic18->GprEnd <= 0x100 ? 0 : 15;
  }
  FMcu->SelectMemorySpace(0);
  return FMcu->FindBank(std::max(FMcu->GetRamEnd(), FMcu->GetAreaEnd()));
}

void TP16P18Linker::SelectBanks(TSymbol& routine) {
  std::vector<TCodeStruct*>& code = *routine.FuncPart->Code;
  if (!FInsertions.Empty()) {
    Error(TLinkMessage::Internal, 0, "", "");
    FInsertions.Clear();
  }
  FHighestBank = HighestBank();
  if (FHighestBank > 0 || Family() == 2) {
    FBankPhase2 = false;
    BuildBlocks(code);
    if (ScanBanks(routine, code)) {
      RepairBlockEntries(code);
      SetRoutineExitBank(routine, code);
    }
    // The math libraries select bank 0 before they return, whether or not they touch banked RAM.
    const std::string library = ExtractBareFileName(routine.DeclFile);
    if (SameText(library, "__Lib_Math") || SameText(library, "__Lib_MathDouble")) routine.Value = 0;
  }
  FInsertions.InsertInto(code, FOwnedCodes);
  FBlocks.clear();
}

void TP16P18Linker::BuildBlocks(const std::vector<TCodeStruct*>& code) {
  FBlocks.clear();
  bool pending = true;
  std::size_t lastConsidered = 0;
  for (std::size_t i = 1; i < code.size(); ++i) {
    const TCodeStruct& record = *code[i];
    if (Family() == 2 && record.RecordKind == TCodeRecordKind::_crAsmInstruction &&
        FChip->HasFileOperand(record.Opcode)) {
      SetAccessBit(code, i, IsOperandReachable(-1, record, false, 1) ? 0 : 1);
      continue;
    }
    const bool label = record.RecordKind == TCodeRecordKind::_crLabel;
    if (!label && record.RecordKind != TCodeRecordKind::_crInstruction) continue;
    if (pending || label) {
      if (!FBlocks.empty()) FBlocks.back()->LastIndex = static_cast<int32_t>(lastConsidered);
      auto block = std::make_unique<TasmBasicBlock>();
      block->FirstIndex = static_cast<int32_t>(i);
      block->StartsWithLabel = label ? 1 : 0;
      if (label) block->Label = record.Value1;
      FBlocks.push_back(std::move(block));
      pending = false;
    }
    lastConsidered = i;
    if (!label && FChip->IsFlowChange(record.Opcode)) {
      if (FChip->IsReturn(record.Opcode)) FBlocks.back()->ExitState = 2;
      pending = true;
    }
  }
  if (!FBlocks.empty()) FBlocks.back()->LastIndex = static_cast<int32_t>(lastConsidered);
}

// Follows the bank from block to block, queueing a select before each operand out of reach.
// False when no block needs or changes the bank.
bool TP16P18Linker::ScanBanks(TSymbol& routine, const std::vector<TCodeStruct*>& code) {
  routine.Value = SameText(routine.Name, "____doifc") ? -1 : AnyBank;
  int32_t running = -1;
  const int64_t vector = routine.FuncPart->VectorAddress;
  if (Family() == 0 && (FMcu->IsInterruptVector(routine.Address) || FMcu->IsInterruptVector(vector)))
    running = 0;  // the interrupt entry code leaves bank 0 selected
  for (std::size_t b = 0; b < FBlocks.size(); ++b) {
    TasmBasicBlock& block = *FBlocks[b];
    for (int32_t i = block.FirstIndex; i <= block.LastIndex; ++i) {
      const TCodeStruct& record = *code[static_cast<std::size_t>(i)];
      if (!IsInstruction(&record)) continue;
      if (FChip->HasFileOperand(record.Opcode)) {
        ScanOperand(code, b, static_cast<std::size_t>(i), running);
      } else if (FChip->IsCall(record.Opcode)) {
        const int32_t exit = CalleeExitBank(record);
        if (exit == AnyBank) continue;
        // A skip may pass over the call and leave the bank it found.
        running = exit == running || !InSkipShadow(code, static_cast<std::size_t>(i)) ? exit : -1;
        if (block.EntryState == 2) block.EntryState = 1;
        block.ExitRecorded = 1;
      }
    }
    if (block.EntryState == 2) continue;
    if (block.ExitState != 2) block.ExitState = 0;
    block.ExitBank = running;
    block.ExitRecorded = 1;
  }
  return std::any_of(FBlocks.begin(), FBlocks.end(), [](const auto& block) { return block->ExitState != 1; });
}

void TP16P18Linker::ScanOperand(const std::vector<TCodeStruct*>& code, std::size_t b, std::size_t i,
                                int32_t& running) {
  TasmBasicBlock& block = *FBlocks[b];
  const TCodeStruct& record = *code[i];
  if (IsOperandReachable(running, record, true, 1)) return;
  const int32_t needed = BankOfOperand(record, 1);
  if (needed != running && !IsOperandReachable(running, record, false, 1)) {
    if (block.EntryState != 2) {
      InsertBankSwitch(needed, code, running, block, SelectPosition(code, block, i, needed));
    } else if (b > 0 && FBlocks[b - 1]->ExitState == 2) {
      // Not entered by falling through: its entry is settled by the repair.
      block.EntryState = 3;
      block.EntryBank = needed;
    } else {
      InsertBankSwitch(needed, code, running, block, SelectPosition(code, block, i, needed));
      block.EntryState = 1;
      block.EntryBank = needed;
      if (Family() == 0) block.SetBanks(running, needed);
    }
    running = needed;
  } else if (block.EntryState == 2) {
    block.EntryState = 3;
    block.EntryBank = running;
  }
  if (Family() == 2) SetAccessBit(code, i, 1);
}

// Where a select for the instruction at `index` goes: before the skips right ahead of it that
// reach their operand from the new bank too, so that none of them passes over the select. A
// skip that does not (an INCFSZ of the old bank) keeps it in its shadow for the peephole
// rules after the pass to repair.
std::size_t TP16P18Linker::SelectPosition(const std::vector<TCodeStruct*>& code, const TasmBasicBlock& block,
                                          std::size_t index, int32_t bank) {
  const auto first = static_cast<std::size_t>(block.FirstIndex);
  const TSymbol* status = FChip->Register("STATUS");
  std::size_t at = index;
  while (at > first) {
    std::size_t k = at - 1;
    while (k > first && code[k]->RecordKind != TCodeRecordKind::_crLabel && !IsInstruction(code[k]) &&
           code[k]->RecordKind != TCodeRecordKind::_crAsmInstruction)
      --k;
    const TCodeStruct& skip = *code[k];
    if (!IsInstruction(&skip) || !IsSkipInstruction(static_cast<TPicFamily>(Family()), skip.Opcode) ||
        !IsOperandReachable(bank, skip, false, 1))
      break;
    // A PIC16 select writes the bank bits of STATUS.
    const bool bankBit = Family() == 0 && status && OperandAddress(skip, 1) == status->Address &&
                         skip.Kind2() == TOperandKind::_okLiteral && (skip.Value2 == 5 || skip.Value2 == 6);
    if (bankBit) break;
    at = k;
  }
  return at;
}

namespace {

// The position after the instruction at `index` and the PIC18 access-bit record that follows it.
std::size_t AfterAccessBit(const std::vector<TCodeStruct*>& code, std::size_t index) {
  const std::size_t next = index + 1;
  return next < code.size() && code[next]->RecordKind == TCodeRecordKind::_crAccessBit ? next + 1 : next;
}

}  // namespace

// The bank selects that a skip would still pass over after the peephole rules: the skip turns
// into a jump past the instruction that needs the bank (an inverted skip before one jump, any
// other skip, or one in the reach of another, before two), and the selects are repeated after
// that instruction, so that both ways go on in its bank as the pass assumed.
void TP16P18Linker::RepairSkippedSelects(TSymbol& routine) {
  std::vector<TCodeStruct*>& code = *routine.FuncPart->Code;
  const auto family = static_cast<TPicFamily>(Family());
  const int32_t jumpUnits = Family() == 2 ? 2 : 1;
  for (std::size_t s = 0; s < code.size(); ++s) {
    if (!IsInstruction(code[s]) || !IsSkipInstruction(family, code[s]->Opcode)) continue;
    std::vector<const TCodeStruct*> selects;
    std::size_t x = NextCodeOrLabel(code, s);
    int32_t selectUnits = 0;
    while (x < code.size() && FPeepHole->IsBankSelect(code[x])) {
      selects.push_back(code[x]);
      selectUnits += InstructionUnits(*code[x]);
      x = NextCodeOrLabel(code, x);
    }
    // Repeated after a skip, the selects would be in its reach: such a pair is left to fail.
    if (selects.empty() || x >= code.size() || !IsCodeInstruction(code[x]) ||
        IsSkipInstruction(family, code[x]->Opcode))
      continue;
    // Past the skip and the access bit that goes with it.
    const std::size_t at = AfterAccessBit(code, s);
    const auto jump = [&](int32_t distance) {
      auto record = NewRecordAt(code, at);
      record->Opcode = Family() == 2 ? Opc(TP18Op::BRA) : GotoOpcode();
      record->SetKinds(TOperandKind::_okRelative);
      record->Value1 = distance;
      FInsertions.Add(at, std::move(record));
    };
    // The first jump of two goes to the selects, the last one past the instruction. A skip that
    // another skip may pass over keeps its sense: passed over, it must lead to the instruction.
    if (InSkipShadow(code, s) || !InvertSkip(*code[s])) jump(2 * jumpUnits);
    jump(jumpUnits + selectUnits + InstructionUnits(*code[x]));
    const std::size_t after = AfterAccessBit(code, x);
    for (const TCodeStruct* select : selects) FInsertions.Add(after, std::make_unique<TCodeStruct>(*select));
  }
  FInsertions.InsertInto(code, FOwnedCodes);
}

// BTFSC and BTFSS, and on PIC18 the increment and decrement skips, exchanged for their inverse;
// false for a skip without one.
bool TP16P18Linker::InvertSkip(TCodeStruct& skip) const {
  using TPair = std::pair<uint8_t, uint8_t>;
  std::vector<TPair> pairs;
  switch (Family()) {
    case 0:
      pairs = {{Opc(TP16Op::BTFSC), Opc(TP16Op::BTFSS)}};
      break;
    case 1:
      pairs = {{Opc(TP16EnhOp::BTFSC), Opc(TP16EnhOp::BTFSS)}};
      break;
    default:
      pairs = {{Opc(TP18Op::BTFSC), Opc(TP18Op::BTFSS)},
               {Opc(TP18Op::INCFSZ), Opc(TP18Op::INFSNZ)},
               {Opc(TP18Op::DECFSZ), Opc(TP18Op::DCFSNZ)}};
      break;
  }
  for (const auto& [one, other] : pairs) {
    if (skip.Opcode == one || skip.Opcode == other) {
      skip.Opcode = skip.Opcode == one ? other : one;
      return true;
    }
  }
  return false;
}

// A block whose entry bank was assumed gets a select at its entry when its predecessors leave
// another bank.
void TP16P18Linker::RepairBlockEntries(const std::vector<TCodeStruct*>& code) {
  FBankPhase2 = true;
  for (std::size_t b = 1; b < FBlocks.size(); ++b) {
    TasmBasicBlock& block = *FBlocks[b];
    if (block.EntryState != 3 && block.EntryState != 0) continue;
    TBankSet banks;
    const auto entry = static_cast<std::size_t>(block.FirstIndex) + (block.StartsWithLabel ? 1 : 0);
    bool selected = false;
    if (block.StartsWithLabel) {
      FVisitedBlocks.assign(FBlocks.size(), false);
      int32_t bank = LabelEntryBank(code, block.Label, banks, block.EntryBank);
      if (bank != block.EntryBank) ResolvePartialSwitch(block, bank, banks);
      if (bank != block.EntryBank) {
        InsertBankSwitch(block.EntryBank, code, bank, block, entry);
        selected = true;
      }
    }
    if (!selected) {
      FVisitedBlocks.assign(FBlocks.size(), false);
      int32_t bank = PredecessorBank(code, b - 1, false, banks, block.EntryBank);
      ResolvePartialSwitch(block, bank, banks);
      if (bank != block.EntryBank) InsertBankSwitch(block.EntryBank, code, bank, block, entry);
    }
    if (block.ExitBank == -1 && block.ExitState != 0 && block.ExitRecorded == 0)
      block.ExitBank = block.EntryBank;
  }
}

// The bank the routine returns in: one bank for every return, -1 when they differ. A return
// reached through no bank-changing block leaves the caller's bank, which agrees with no other.
void TP16P18Linker::SetRoutineExitBank(TSymbol& routine, const std::vector<TCodeStruct*>& code) {
  bool callersBank = false;
  for (std::size_t b = 0; b < FBlocks.size() && routine.Value != -1; ++b) {
    const TasmBasicBlock& block = *FBlocks[b];
    if (block.ExitState != 2) continue;
    int32_t exit = block.ExitBank;
    bool throughNoBank = false;
    if (block.EntryState == 2) {
      FVisitedBlocks.assign(FBlocks.size(), false);
      TBankSet banks;
      exit = PredecessorBank(code, b, true, banks, static_cast<int32_t>(routine.Value));
      throughNoBank = banks.none();
    }
    if (throughNoBank)
      callersBank = true;
    else if (routine.Value == AnyBank)
      routine.Value = exit;
    else if (routine.Value != exit)
      routine.Value = -1;
  }
  if (callersBank && routine.Value != AnyBank) routine.Value = -1;
}

// ---- backward searches ----

int32_t TP16P18Linker::AddExitBank(TBankSet& banks, int32_t bank) const {
  if (bank >= 0 && bank < static_cast<int32_t>(banks.size()))
    banks.set(static_cast<std::size_t>(bank));
  else
    AddUnknownBank(banks);
  return bank;
}

// An unknown bank stands for every bank the family counts.
void TP16P18Linker::AddUnknownBank(TBankSet& banks) const {
  for (int32_t b = 0; b <= CountedBankLimit(); ++b) banks.set(static_cast<std::size_t>(b));
}

int32_t TP16P18Linker::CountedBankLimit() const {
  if (Family() == 0) return 3;
  if (Family() == 2) return 15;
  const int32_t count = FMcu->GetBankCount();
  return count > 0 ? std::min(count - 1, 63) : 63;
}

// The banks of `banks` other than `chosen`, when no more than the allowance: the highest of
// them, or `chosen` when there is none. Without a chosen bank (AnyBank) the set must hold a
// single bank, which is the result.
int32_t TP16P18Linker::PickBank(const TBankSet& banks, int32_t chosen, int32_t allowance) const {
  int32_t highest = -1;
  int32_t others = 0;
  for (int32_t b = 0; b <= CountedBankLimit(); ++b) {
    if (b == chosen || !banks.test(static_cast<std::size_t>(b))) continue;
    ++others;
    highest = b;
  }
  if (others == 0) return chosen;
  if (chosen == AnyBank) return others == 1 ? highest : -1;
  return others > allowance ? -1 : highest;
}

// The bank a label is entered in from the jumps that name it, -1 when they leave too many banks.
int32_t TP16P18Linker::LabelEntryBank(const std::vector<TCodeStruct*>& code, int32_t label, TBankSet& banks,
                                      int32_t chosen) {
  const int32_t allowance = Family() == 0 && chosen != AnyBank ? 1 : 0;
  bool jumped = false;
  for (std::size_t b = 0; b < FBlocks.size(); ++b) {
    const TasmBasicBlock& block = *FBlocks[b];
    const TCodeStruct& last = *code[static_cast<std::size_t>(block.LastIndex)];
    if (!IsInstruction(&last) || !FChip->IsJump(last.Opcode) || last.Kind1() != TOperandKind::_okLabel ||
        last.Value1 != label)
      continue;
    jumped = true;
    const int32_t exit =
        block.ExitState == 1 ? PredecessorBank(code, b, false, banks, chosen) : AddExitBank(banks, block.ExitBank);
    if (exit == -1) {
      AddUnknownBank(banks);
      return -1;
    }
    if (PickBank(banks, chosen, allowance) == -1) return -1;
  }
  if (jumped) return PickBank(banks, chosen, allowance);
  // A label at the routine's entry is also reached by its callers, in any bank.
  return !FBlocks.empty() && code[static_cast<std::size_t>(FBlocks.front()->FirstIndex)]->Value1 == label ? -1 : chosen;
}

int32_t TP16P18Linker::PredecessorBank(const std::vector<TCodeStruct*>& code, std::size_t b, bool force,
                                       TBankSet& banks, int32_t chosen) {
  const int32_t allowance = Family() == 0 && chosen != AnyBank ? 1 : 0;
  const TasmBasicBlock& block = *FBlocks[b];
  if (block.ExitState == 0) AddExitBank(banks, block.ExitBank);
  if (FVisitedBlocks[b]) {
    std::size_t k = b;
    while (k > 0 && FVisitedBlocks[k - 1]) {
      --k;
      if (FBlocks[k]->ExitState == 0) AddExitBank(banks, FBlocks[k]->ExitBank);
    }
    // Every block up to this one was searched already and added what it leaves.
    if (k == 0) return banks.none() ? -1 : PickBank(banks, chosen, allowance);
    const int32_t bank = PredecessorBank(code, k - 1, false, banks, chosen);
    if (bank == -1) AddUnknownBank(banks);
    return bank;
  }
  FVisitedBlocks[b] = true;
  bool searched = false;
  if (force || block.ExitState == 1) {
    if (block.StartsWithLabel) {
      searched = true;
      if (LabelEntryBank(code, block.Label, banks, chosen) == -1 && banks.any()) {
        AddUnknownBank(banks);
        return -1;
      }
    }
    if (b > 0) {
      searched = true;
      if (PredecessorBank(code, b - 1, false, banks, chosen) == -1 && banks.any()) {
        AddUnknownBank(banks);
        return -1;
      }
    }
  }
  if (banks.none()) return -1;
  if (!searched && block.ExitState == 0 && chosen == AnyBank) chosen = block.ExitBank;
  return PickBank(banks, chosen, allowance);
}

// A PIC16 partial select already serves every incoming bank that differs from the entry bank
// only in the bits it writes.
void TP16P18Linker::ResolvePartialSwitch(const TasmBasicBlock& block, int32_t& bank,
                                         const TBankSet& banks) const {
  if (block.EntryState != 0) return;
  bool onlyPair = banks.any();
  for (std::size_t b = 0; b < banks.size() && onlyPair; ++b)
    if (banks.test(b) && static_cast<int32_t>(b) != block.SwitchFrom &&
        static_cast<int32_t>(b) != block.SwitchTo)
      onlyPair = false;
  bank = onlyPair ? block.EntryBank : -1;
}

// ---- inserted records ----

// A new instruction record carrying the file index and line of the first instruction at or after
// the position.
std::unique_ptr<TCodeStruct> TP16P18Linker::NewRecordAt(const std::vector<TCodeStruct*>& code,
                                                        std::size_t position) const {
  auto record = std::make_unique<TCodeStruct>();
  for (std::size_t i = position; i < code.size(); ++i)
    if (IsCodeInstruction(code[i])) {
      *record = *code[i];
      break;
    }
  record->RecordKind = TCodeRecordKind::_crInstruction;
  record->Offset1 = record->Offset2 = 0;
  record->Value1 = record->Value2 = 0;
  return record;
}

int TP16P18Linker::InsertBankSwitch(int32_t newBank, const std::vector<TCodeStruct*>& code, int32_t oldBank,
                                    TasmBasicBlock& block, std::size_t position) {
  if (Family() == 0) return InsertBankSwitchP16(newBank, code, oldBank, block, position);
  return InsertBankSwitchBsr(newBank, code, oldBank, position);
}

// BSF or BCF of STATUS bit 5 (RP0) and, with more than two banks, bit 6 (RP1).
int TP16P18Linker::InsertBankSwitchP16(int32_t newBank, const std::vector<TCodeStruct*>& code,
                                       int32_t oldBank, TasmBasicBlock& block, std::size_t position) {
  int32_t bits = oldBank < 0 ? 3 : (newBank ^ oldBank) & 3;
  if (FBankPhase2 && block.EntryState == 0) {
    block.EntryState = 1;
    bits = block.GetBankDifference();
  }
  const TSymbol* status = FChip->Register("STATUS");
  int queued = 0;
  for (int32_t bit = 0; bit < 2; ++bit) {
    if (!(bits & (1 << bit)) || (bit == 1 && FHighestBank < 2)) continue;
    auto record = NewRecordAt(code, position);
    record->Opcode = Opc(newBank & (1 << bit) ? TP16Op::BSF : TP16Op::BCF);
    record->SetKinds(TOperandKind::_okAbsolute, TOperandKind::_okLiteral);
    record->Value1 = status ? status->Address : 3;
    record->Value2 = 5 + bit;
    FInsertions.Add(position, std::move(record));
    ++queued;
  }
  return queued;
}

// MOVLB of the enhanced PIC16 and the PIC18.
int TP16P18Linker::InsertBankSwitchBsr(int32_t newBank, const std::vector<TCodeStruct*>& code,
                                       int32_t oldBank, std::size_t position) {
  if (FHighestBank == 0 || newBank == oldBank) return 0;
  auto record = NewRecordAt(code, position);
  record->Opcode = Family() == 2 ? Opc(TP18Op::MOVLB) : Opc(TP16EnhOp::MOVLB);
  record->SetKinds(TOperandKind::_okLiteral);
  record->Value1 = newBank;
  FInsertions.Add(position, std::move(record));
  return 1;
}

// PIC18: an instruction with a free second operand field takes the access bit there; one whose
// three fields are all used is followed by an access-bit record.
void TP16P18Linker::SetAccessBit(const std::vector<TCodeStruct*>& code, std::size_t position, int32_t bit) {
  std::size_t at = position;
  while (at < code.size() && !IsInstruction(code[at]) &&
         code[at]->RecordKind != TCodeRecordKind::_crAsmInstruction)
    ++at;
  if (at >= code.size() || code[at]->Opcode >= P18OperandFields.size()) return;
  TCodeStruct& record = *code[at];
  if (P18OperandFields[record.Opcode].Width3 == 0) {
    record.SetKinds(record.Kind1(), TOperandKind::_okLiteral);
    record.Value2 = bit;
    return;
  }
  if (at + 1 < code.size() && code[at + 1]->RecordKind == TCodeRecordKind::_crAccessBit) {
    code[at + 1]->Value1 = bit;
    return;
  }
  auto access = std::make_unique<TCodeStruct>();
  access->RecordKind = TCodeRecordKind::_crAccessBit;
  access->SetKinds(TOperandKind::_okLiteral);
  access->Value1 = bit;
  access->FileIndex = record.FileIndex;
  access->Line = record.Line;
  FInsertions.Add(at + 1, std::move(access));
}

}  // namespace vel
