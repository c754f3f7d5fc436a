// Def-use records of a routine's temporaries and bit temporaries, and its call points.
#include <algorithm>
#include <cstdint>

#include "compiler/mir/OptimizerPIC.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

// Takes the maximum, so the result does not depend on the order in which uses were added; -1 means
// no use.
int32_t TTempRecord::LastUse() const {
  return DU.Positions.empty() ? -1 : *std::max_element(DU.Positions.begin(), DU.Positions.end());
}

// The mask needs a power-of-two table, which starting at 16 and doubling provides. With 16 slots,
// key 0x12340 gives 0x1234 ^ 0x12 = 0x1226 and so slot 6.
size_t TDefUseTable::SlotOf(const TSymbol* symbol) const {
  const auto key = reinterpret_cast<std::uintptr_t>(symbol);
  return static_cast<size_t>((key >> 4) ^ (key >> 12)) & (FSlots.size() - 1);
}

// Linear probing: an empty slot ends the search and yields null. Index keeps at least half the
// slots empty, so the loop ends.
TTempRecord* TDefUseTable::Find(const TSymbol* symbol) const {
  if (FSlots.empty()) return nullptr;
  for (size_t k = SlotOf(symbol);; k = (k + 1) & (FSlots.size() - 1)) {
    TTempRecord* record = FSlots[k];
    if (!record || record->Sym == symbol) return record;
  }
}

void TDefUseTable::Index(TTempRecord* record) {
  // With 16 slots the ninth symbol doubles the table to 32. Create has already put the record in
  // Records, so Reindex enters it too, and the code below then finds its slot taken and does not
  // count it twice.
  if (2 * (FIndexed + 1) > FSlots.size()) Reindex(std::max<size_t>(16, 2 * FSlots.size()));
  size_t k = SlotOf(record->Sym);
  while (FSlots[k] && FSlots[k]->Sym != record->Sym) k = (k + 1) & (FSlots.size() - 1);
  if (!FSlots[k]) ++FIndexed;
  FSlots[k] = record;
}

// Indexes Records again in `slots` slots; of two records for one symbol the later one wins.
void TDefUseTable::Reindex(size_t slots) {
  FSlots.assign(slots, nullptr);
  FIndexed = 0;
  for (TTempRecord* record : Records) Index(record);
}

// Hands out a record from the pool, which Clear rewinds without freeing: pointers to records hold
// while the pool grows, but after Clear the records are reused for other symbols. Create must
// still set Sym and DefIndex.
TTempRecord* TDefUseTable::NextRecord() {
  if (FUsed == FPool.size()) FPool.push_back(std::make_unique<TTempRecord>());
  TTempRecord* record = FPool[FUsed++].get();
  record->DU.Uses.clear();
  record->DU.Positions.clear();
  record->ExtraDefs.clear();
  return record;
}

TTempRecord* TDefUseTable::Create(TSymbol* symbol, int32_t defIndex) {
  TTempRecord* record = NextRecord();
  record->Sym = symbol;
  record->DU.DefIndex = defIndex;
  Records.push_back(record);
  Index(record);
  return record;
}

void TDefUseTable::Drop(const TSymbol* symbol) {
  std::erase_if(Records, [symbol](const TTempRecord* record) { return record->Sym == symbol; });
  // Emptying one slot would cut the probe chains running through it, so the remaining records are
  // indexed afresh.
  Reindex(FSlots.size());
}

void TDefUseTable::Clear() {
  Records.clear();
  FUsed = 0;
  if (FIndexed > 0) std::fill(FSlots.begin(), FSlots.end(), nullptr);
  FIndexed = 0;
}

void ToptimizerPIC::AddUse(TDefUseTable& table, TSymbol* symbol, TinstMIR& instr, int32_t index) {
  TTempRecord* record = table.Find(symbol);
  if (!record) {
    // An aggregate is filled through its address before anything names it.
    if (!IsAggregateSymbol(symbol)) ++InternalErrors;
    // With no definition seen, the record is dated at the use itself.
    record = table.Create(symbol, index);
  }
  record->DU.AddUse(&instr, index);
}

bool ToptimizerPIC::JumpBetween(int32_t from, int32_t to) const {
  for (int32_t k = from + 1; k < to; ++k)
    if (At(k).Kind == TMirInstKind::_mkGoto || At(k).Kind == TMirInstKind::_mkCondGoto) return true;
  return false;
}

// Records a definition of a whole temporary. With t := a at 10 and t := b at 12, no read and no
// jump between, 10 is noted for deletion and DefIndex becomes 12; where a condition fails, 12 goes
// to ExtraDefs.
void ToptimizerPIC::DefineTemp(TinstMIR& instr, int32_t index) {
  TSymbol* d = instr.Dest;
  TTempRecord* record = FTemps.Find(d);
  if (!record) {
    FTemps.Create(d, index);
    return;
  }
  const bool afterLabel = index > 0 && At(index - 1).Kind == TMirInstKind::_mkLabel;
  // Sources of this instruction are added after its destination, so t := t + 1 has to be
  // recognised here as reading the earlier value.
  const bool reads = instr.Src1 == d || (ReadsSrc2(instr) && instr.Src2 == d);
  if (!afterLabel && record->DU.Uses.empty() && !record->MultiDef() && !reads &&
      At(record->DU.DefIndex).Kind == TMirInstKind::_mkOperation &&
      !JumpBetween(record->DU.DefIndex, index)) {
    // The earlier value is overwritten unread.
    DeleteIndexes.push_back(record->DU.DefIndex);
    record->DU.DefIndex = index;
  } else {
    record->ExtraDefs.push_back(index);
  }
}

void ToptimizerPIC::DefineOperation(TinstMIR& instr, int32_t index) {
  TSymbol* d = instr.Dest;
  // A store through a temporary pointer, or into a part of a temporary, counts as a use of that
  // temporary rather than a definition.
  if (ThroughPointer(d)) {
    if (IsTempSymbol(d->PointerBase)) AddUse(FTemps, d->PointerBase, instr, index);
  } else if (TSymbol* owner = TempOwnerOf(d)) {
    AddUse(FTemps, owner, instr, index);
  } else if (IsTempSymbol(d)) {
    DefineTemp(instr, index);
  }
  if (!CallsCode(instr)) return;
  // The run-time routine leaves its result in R0, where call results live.
  if (IsTempSymbol(d)) d->ScopeClass = TScopeClass::_scpReturnValue;
  CallPoints.push_back(index);
}

void ToptimizerPIC::DefineCallOrReturn(TinstMIR& instr, int32_t index) {
  TSymbol* d = instr.Dest;
  if (instr.Kind == TMirInstKind::_mkCall) {
    if (IsTempSymbol(d)) {
      // An aggregate result is dated one position before its call, 19 for a call at 20, so that
      // its range already covers the call.
      const int32_t def = IsAggregateSymbol(d) ? index - 1 : index;
      if (TTempRecord* record = FTemps.Find(d)) {
        if (!IsAggregateSymbol(d)) record->ExtraDefs.push_back(def);
      } else {
        FTemps.Create(d, def);
      }
    }
    if (instr.Src1 && ThroughPointer(instr.Src1) && IsTempSymbol(instr.Src1->PointerBase))
      AddUse(FTemps, instr.Src1->PointerBase, instr, index);
    CallPoints.push_back(index);
    return;
  }
  if (!IsTempSymbol(d) || IsAggregateSymbol(d)) return;
  TTempRecord* record = FTemps.Find(d);
  if (!record) record = FTemps.Create(d, index - 1);
  // For a return at 30, DefIndex becomes 29 and the use is 30, replacing a DefIndex set before.
  record->DU.DefIndex = index - 1;
  record->DU.AddUse(&instr, index);
}

void ToptimizerPIC::AddSourceUses(TinstMIR& instr, int32_t index) {
  TSymbol* sources[] = {instr.Src1, ReadsSrc2(instr) ? instr.Src2 : nullptr};
  for (TSymbol* s : sources) {
    if (!s) continue;
    if (IsBitTemp(s)) {
      AddUse(FBits, s, instr, index);
    } else if (ThroughPointer(s)) {
      if (IsTempSymbol(s->PointerBase)) AddUse(FTemps, s->PointerBase, instr, index);
    } else if (IsTempSymbol(s)) {
      AddUse(FTemps, s, instr, index);
    } else if (TSymbol* owner = TempOwnerOf(s)) {
      AddUse(FTemps, owner, instr, index);
    }
  }
}

// Rebuilds both tables in one pass over the blocks, destination before sources. Overwritten
// definitions are noted in DeleteIndexes but not yet removed, so the recorded positions hold until
// DeleteNoted runs.
void ToptimizerPIC::BuildDefUse(const TOptimRoutine& routine) {
  FTemps.Clear();
  FBits.Clear();
  CallPoints.clear();
  for (const TBasicBlock& block : routine.Blocks) {
    for (int32_t i = block.FirstIndex; i <= block.LastIndex; ++i) {
      TinstMIR& instr = At(i);
      const bool operation = instr.Kind == TMirInstKind::_mkOperation;
      const bool condGoto = instr.Kind == TMirInstKind::_mkCondGoto;
      if ((operation || condGoto) && IsBitTemp(instr.Dest)) {
        TTempRecord* bit = FBits.Find(instr.Dest);
        if (!bit) {
          bit = FBits.Create(instr.Dest, i);
          if (condGoto) bit->DU.AddUse(&instr, i);
        } else if (operation) {
          bit->ExtraDefs.push_back(i);
        }
      }
      if (operation) {
        DefineOperation(instr, i);
      } else if (instr.Kind == TMirInstKind::_mkCall || instr.Kind == TMirInstKind::_mkReturn) {
        DefineCallOrReturn(instr, i);
      } else if (condGoto) {
        if (IsTempSymbol(instr.Dest) && !FTemps.Find(instr.Dest))
          FTemps.Create(instr.Dest, i)->DU.AddUse(&instr, i);
        if (CallsCode(instr)) CallPoints.push_back(i);
      }
      if (operation || condGoto) AddSourceUses(instr, i);
      if ((IsOp(instr, TMirOperator::_moDeref) || IsCopy(instr)) && IsTempSymbol(instr.Src2)) {
        // Makes a missing record here, so unlike AddUse it counts no internal error.
        if (!FTemps.Find(instr.Src2)) FTemps.Create(instr.Src2, i);
        FTemps.Find(instr.Src2)->DU.AddUse(&instr, i);
      }
    }
  }
}

}  // namespace vel
