// Allocation of a routine's temporaries to the working registers ("R<n>") and to the routine's
// frame ("?FLOC_<routine>+<offset>"), with the reloads of call results from R0.
#include <algorithm>
#include <numeric>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/mir/OptimizerAllocation.h"
#include "compiler/mir/OptimizerSymbols.h"
#include "platform/Text.h"

namespace vel {

namespace {

using O = TMirOperator;

constexpr int32_t RuntimeSecondOperand = 4;  // run-time routines take their second operand from R4

// A symbol of size 0 still counts as one byte, so every placed temporary claims at least one
// register; a null symbol counts as none.
int32_t SizeOf(const TSymbol* s) {
  return s ? std::max(1, s->Size) : 0;
}

}  // namespace

int32_t TLiveTemp::Size() const {
  return SizeOf(Record->Sym);
}

// Each range runs from the lowest to the highest position among the definition, the uses and the
// extra definitions: a definition at 5, uses at 7 and 9 and an extra definition at 3 give 3..9.
// The result keeps the order of the records, and the interference lists hold indexes into it, so
// it must not be reordered afterwards.
std::vector<TLiveTemp> MakeLiveTemps(const TDefUseTable& table) {
  std::vector<TLiveTemp> temps;
  for (const auto& record : table.Records) {
    TLiveTemp t;
    t.Record = record;
    t.Start = t.End = record->DU.DefIndex;
    for (int32_t p : record->DU.Positions) t.Start = std::min(t.Start, p), t.End = std::max(t.End, p);
    for (int32_t d : record->ExtraDefs) t.Start = std::min(t.Start, d), t.End = std::max(t.End, d);
    temps.push_back(t);
  }
  return temps;
}

// Records which temporaries may not share storage. Ranges that overlap interfere, except where one
// ends at the very instruction that defines the other and `mayShare` agrees: with 2..5 and 5..8,
// the second may take over the bytes of the first. Interferes is filled on both sides, Later only
// on the lower index.
void ConnectInterference(std::vector<TLiveTemp>& temps, const TMayShare& mayShare) {
  auto handsOver = [&](const TLiveTemp& dying, const TLiveTemp& born) {
    // The born range must start at its main definition; one that starts at an extra definition or
    // an earlier use gets no hand-over. Two ranges with the same start get none either.
    return dying.End == born.Start && dying.Start < born.Start && born.Start == born.Record->DU.DefIndex &&
           mayShare(dying.End, dying.Sym());
  };
  // A sweep in the order of the ranges' starts meets each overlapping pair once, so a long
  // routine costs its overlaps, not every pair of its temporaries.
  std::vector<size_t> order(temps.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return temps[a].Start < temps[b].Start; });
  std::vector<std::pair<size_t, size_t>> pairs;
  std::vector<size_t> open;
  for (size_t next : order) {
    const TLiveTemp& y = temps[next];
    // Strictly smaller, so a range that ends exactly where y starts stays open and the pair
    // reaches the hand-over test.
    std::erase_if(open, [&](size_t k) { return temps[k].End < y.Start; });
    for (size_t k : open) pairs.emplace_back(std::min(k, next), std::max(k, next));
    open.push_back(next);
  }
  // In index order, as a pass over every pair would connect them.
  std::sort(pairs.begin(), pairs.end());
  for (const auto& [a, b] : pairs) {
    // Both directions are tried, because the index order of a pair says nothing about which of the
    // two ends first.
    if (handsOver(temps[a], temps[b]) || handsOver(temps[b], temps[a])) continue;
    temps[a].Later.push_back(b);
    temps[a].Interferes.push_back(b);
    temps[b].Interferes.push_back(a);
  }
}

// Tells whether a temporary that ends at x may pass its bytes to one that x defines. Conditional
// jumps refuse; calls and instructions other than operations allow it. For the remaining
// operations the answer is yes unless a rule below refuses. Only the shift rule looks at `ending`;
// the others refuse for either operand of the instruction.
bool ToptimizerPIC::MayShare(const TinstMIR& x, const TSymbol* ending) const {
  if (x.Kind == TMirInstKind::_mkCondGoto) return false;
  if (CallsCode(x)) return true;
  if (x.Kind != TMirInstKind::_mkOperation) return true;
  const int32_t index = x.GetMidx();
  const bool binary = ReadsSrc2(x);
  TSymbol* s1 = x.Src1;
  TSymbol* s2 = binary ? x.Src2 : nullptr;
  auto memberAtOffset = [](const TSymbol* s) {
    return s && s->MemberOffset != 0 && TempOwnerOf(s) && IsAggregateSymbol(TempOwnerOf(s));
  };
  if (memberAtOffset(s1) || memberAtOffset(s2)) return false;
  if (IsComparison(x.Op) && (IsTempSymbol(s1) || IsTempSymbol(s2))) return false;
  // A shift steps its destination in place, so the value it shifts may hand its bytes over;
  // a count held in a temporary may not.
  if (IsShift(x.Op) && IsTempSymbol(s2) && (ending != s1 || s1 == s2)) return false;
  if (x.Op == O::_moSub && IsLongTypeIndex(index) && IsTempSymbol(s2)) return false;
  // With Family() 0, a long addition shares only in some operand shapes. A 4-byte temporary added
  // to a 2-byte value or to a constant refuses, a 4-byte constant as second operand refuses, and
  // so does a temporary first operand with a 2-byte second one. Two 4-byte temporaries pass.
  if (x.Op == O::_moAdd && IsLongTypeIndex(index) && Family() == 0 && s1 && s2) {
    const bool wideSecond = s2->Size >= 4;
    if (wideSecond && IsTempSymbol(s2) && (s1->Size < 4 || IsConstant(s1))) return false;
    if (wideSecond && IsConstant(s2)) return false;
    if (!wideSecond && IsTempSymbol(s1)) return false;
  }
  if (x.Op == O::_moNot && IsTempSymbol(s1)) return false;
  if (x.Op == O::_moAddr && IsTempSymbol(s1) && IsAggregateSymbol(s1)) return false;
  // Loading a temporary through a pointer, or storing one through a pointer, keeps the operands
  // apart once more than one byte moves; one-byte copies may share.
  if (IsCopy(x) && x.Dest && x.Dest->Size > 1 &&
      ((IsTempSymbol(x.Dest) && ThroughPointer(s1)) || (IsTempSymbol(s1) && ThroughPointer(x.Dest))))
    return false;
  return true;
}

void ToptimizerPIC::BuildInterference(TAllocation& alloc) {
  alloc.Temps = MakeLiveTemps(FTemps);
  ConnectInterference(alloc.Temps,
                      [this](int32_t at, const TSymbol* ending) { return MayShare(At(at), ending); });
}

// Sends temporaries that live across a call to the frame, since they get no slot from ColourSlots
// once their class is local. The comparison is strict: for a range 4..9 a call at 4 (which defines
// it) or at 9 (which uses it) does not count, a call at 6 does.
void ToptimizerPIC::MarkCallCrossings(TAllocation& alloc) {
  for (TLiveTemp& t : alloc.Temps) {
    const bool crosses = std::any_of(CallPoints.begin(), CallPoints.end(),
                                     [&](int32_t cp) { return cp > t.Start && cp < t.End; });
    if (!crosses) continue;
    TSymbol* s = t.Sym();
    // Must be read before the class is overwritten below; it decides whether the value still has
    // to be copied out of R0 right after its definition.
    const bool callResult = s->ScopeClass == TScopeClass::_scpReturnValue;
    s->ScopeClass = TScopeClass::_scpLocal;
    const TinstMIR& def = At(t.Record->DU.DefIndex);
    const bool realComparison = IsComparison(def.Op) && def.GetMidx() == RealTypeIndex;
    if (callResult && !realComparison) t.ReloadAt = t.Record->DU.DefIndex + 1;
  }
}

// Prepares PlaceOne for operands of run-time routines. Hint 4 keeps a temporary out of R0..R3;
// hint 3 accepts a start at R0 but not at R1..R3. It has to run before ColourSlots, because it may
// also turn a call result into a frame temporary.
void ToptimizerPIC::SetRuntimeHints(TAllocation& alloc) {
  auto find = [&](const TSymbol* s) -> TLiveTemp* {
    for (TLiveTemp& t : alloc.Temps)
      if (t.Sym() == s) return &t;
    return nullptr;
  };
  for (int32_t cp : CallPoints) {
    const TinstMIR& x = At(cp);
    if (x.Kind != TMirInstKind::_mkOperation || !ReadsSrc2(x)) continue;
    const bool real = x.GetMidx() == RealTypeIndex;
    const bool ordered =
        real && (x.Op == O::_moGt || x.Op == O::_moLt || x.Op == O::_moGe || x.Op == O::_moLe);
    const bool longShift = IsShift(x.Op) && IsLongTypeIndex(x.GetMidx());
    if (x.Op == O::_moSub || x.Op == O::_moDiv || x.Op == O::_moMod || longShift || ordered) {
      // For real > and <= the first operand is the one to keep clear of the low registers; for the
      // other operations handled here it is the second.
      const bool firstLooked = real && (x.Op == O::_moGt || x.Op == O::_moLe);
      TSymbol* looked = firstLooked ? x.Src1 : x.Src2;
      TSymbol* partner = firstLooked ? x.Src2 : x.Src1;
      TLiveTemp* t = IsTempSymbol(looked) ? find(looked) : nullptr;
      if (!t) continue;
      if (looked->ScopeClass == TScopeClass::_scpReturnValue && IsTempSymbol(partner)) {
        // Staging the partner into R0 would overwrite it: it waits in the frame.
        looked->ScopeClass = TScopeClass::_scpLocal;
        t->ReloadAt = t->Record->DU.DefIndex + 1;
        if (CurRoutine && CurRoutine->FuncPart) looked->MemorySpace = CurRoutine->FuncPart->ParamSpace();
      } else if (looked->ScopeClass != TScopeClass::_scpReturnValue) {
        // A routine's result stays in R0, where the code generators expect it; staging moves it.
        t->Hint = 4;
      }
      continue;
    }
    // A PIC16 word times a byte stages the byte in R0 and the word from R4 on; a word that a
    // run-time routine leaves in R0 stays there.
    const bool wordByByte = x.Op == O::_moMul && !IsPic18() && x.Src1->Size + x.Src2->Size == 3 &&
                            std::min(x.Src1->Size, x.Src2->Size) == 1;
    for (TSymbol* s : {x.Src1, x.Src2}) {
      TLiveTemp* t = IsTempSymbol(s) ? find(s) : nullptr;
      if (!t) continue;
      const bool inR0 =
          s->ScopeClass == TScopeClass::_scpReturnValue || CallsCode(At(t->Record->DU.DefIndex));
      t->Hint = wordByByte && s->Size == 2 && !inR0 ? 4 : 3;
    }
  }
}

// Slots are ranks, not register numbers; PlaceRegisters turns them into addresses. Call results
// take slot 0 first and bar their neighbours from it. The rest are coloured from last to first
// with the smallest slot no neighbour has: neighbours in 0 and 2 give 1. Frame temporaries and
// aggregates get no slot here.
void ToptimizerPIC::ColourSlots(TAllocation& alloc) {
  auto& temps = alloc.Temps;
  for (TLiveTemp& t : temps)
    if (t.Sym()->ScopeClass == TScopeClass::_scpReturnValue && !IsAggregateSymbol(t.Sym())) t.Slot = 0;
  for (const TLiveTemp& t : temps)
    if (t.Slot == 0)
      for (size_t u : t.Interferes) temps[u].NoSlotZero = true;
  for (size_t k = temps.size(); k-- > 0;) {
    TLiveTemp& t = temps[k];
    if (t.Slot >= 0 || t.Sym()->ScopeClass == TScopeClass::_scpLocal || IsAggregateSymbol(t.Sym())) continue;
    int32_t slot = t.NoSlotZero ? 1 : 0;
    while (std::any_of(t.Interferes.begin(), t.Interferes.end(),
                       [&](size_t u) { return temps[u].Slot == slot; }))
      ++slot;
    t.Slot = slot;
  }
}

// Finds the first run of `size` free bytes at or after address `from` and returns its address, or
// -1. Index 0 of `freeBytes` stands for R0, so with R0 and R1 taken, R2 and R3 free and size 2 the
// result is FirstRx + 2.
int32_t ToptimizerPIC::FindStart(const std::vector<bool>& freeBytes, int32_t from, int32_t size) const {
  const auto count = static_cast<int32_t>(freeBytes.size());
  for (int32_t start = std::max(0, from - FirstRx); start + size <= count; ++start) {
    bool fits = true;
    for (int32_t k = 0; k < size && fits; ++k) fits = freeBytes[static_cast<size_t>(start + k)];
    if (fits) return FirstRx + start;
  }
  return -1;
}

// The register is identified by the LibIndex of the symbol "R<n>" and not by an address, so the
// address is cleared. If no such symbol is found, LibIndex stays as it was.
void ToptimizerPIC::BindToRegister(TSymbol* s, int32_t n) {
  s->Address = -1;
  TSymbol* reg = FindSymbol ? FindSymbol(Joined("R", std::to_string(n))) : nullptr;
  if (reg) s->LibIndex = reg->LibIndex;
}

// Makes the symbol stand for the register at address `start` and marks its bytes in RxMask, from
// which PlaceBits and PlaceLocals learn what is still free. A 4-byte symbol at R2 sets bits 2 to
// 5. The test against 32 keeps the shift within the mask.
void ToptimizerPIC::NameRegister(TSymbol* s, int32_t start) {
  const int32_t n = start - FirstRx;
  s->Name = Joined("R", std::to_string(n));
  s->AsmName = s->Name;
  s->MemorySpace = TMemorySpace::_msData;
  s->Alignment = -1;
  s->WorkValue1 = 0;
  s->WorkValue2 = 0;
  if (Family() == 0)
    BindToRegister(s, n);
  else
    s->Address = start;
  if (CurRoutine && CurRoutine->FuncPart)
    for (int32_t k = 0; k < SizeOf(s) && n + k < 32; ++k) CurRoutine->FuncPart->RxMask |= 1u << (n + k);
}

void ToptimizerPIC::PlaceOne(TAllocation& alloc, size_t index) {
  auto& temps = alloc.Temps;
  TLiveTemp& t = temps[index];
  const int32_t size = t.Size();
  std::vector<bool> freeBytes(static_cast<size_t>(std::max(0, LastRx - FirstRx + 1)), true);
  auto take = [&](const TLiveTemp& u) {
    for (int32_t k = 0; k < u.Size(); ++k) {
      const int32_t at = u.Address - FirstRx + k;
      if (at >= 0 && at < static_cast<int32_t>(freeBytes.size())) freeBytes[static_cast<size_t>(at)] = false;
    }
  };
  // Slot 0 skips this and sees all registers free, so its search begins at R0. Higher slots avoid
  // what lower slots hold; those are placed already, because PlaceRegisters goes upwards by slot.
  if (t.Slot >= 1) {
    for (size_t u : t.Interferes)
      if (temps[u].Address >= 0 && temps[u].Slot < t.Slot) take(temps[u]);
    // Also avoids a preceding temporary when its number of later neighbours reaches back this far:
    // one with two entries in Later counts for the next two indexes. MaxLater bounds the
    // look-back, as beyond it the test cannot hold.
    for (size_t d = 1; d <= std::min(index, alloc.MaxLater); ++d) {
      const TLiveTemp& u = temps[index - d];
      if (u.Address >= 0 && u.Slot < t.Slot && u.Later.size() + 1 > d) take(u);
    }
  }
  int32_t start = FindStart(freeBytes, FirstRx, size);
  if (start >= 0 && size > 1) {
    auto placedWide = [&](const TSymbol* s) -> const TLiveTemp* {
      const auto found = alloc.TempsBySymbol.find(s);
      if (found == alloc.TempsBySymbol.end()) return nullptr;
      for (size_t k : found->second)
        if (const TLiveTemp& u = temps[k]; u.Address >= 0 && u.Size() > 1 && &u != &t) return &u;
      return nullptr;
    };
    const TinstMIR& def = At(t.Record->DU.DefIndex);
    // A multi-byte result may start at the same register as a wide operand of its defining
    // instruction, but not inside it: with the operand in R2..R3, a start at R3 blocks those bytes
    // and the search is repeated.
    for (TSymbol* s : {def.Src1, ReadsSrc2(def) ? def.Src2 : nullptr})
      if (const TLiveTemp* u = placedWide(s); u && start > u->Address && start < u->Address + u->Size())
        take(*u);
    // The same for the wide results of instructions that use this temporary; here a partial
    // overlap from either side counts, while equal starts are accepted.
    for (TinstMIR* user : t.Record->DU.Uses)
      if (const TLiveTemp* u = placedWide(user->Dest);
          u && start != u->Address && start < u->Address + u->Size() && u->Address < start + size)
        take(*u);
    start = FindStart(freeBytes, FirstRx, size);
  }
  const int32_t near = start - FirstRx;
  if (start >= 0 && ((t.Hint == 4 && near >= 0 && near < RuntimeSecondOperand) ||
                     (t.Hint == 3 && near >= 1 && near < RuntimeSecondOperand)))
    start = FindStart(freeBytes, FirstRx + RuntimeSecondOperand, size);
  // Without a fitting run the temporary changes class, and PlaceFrame picks it up by that class.
  if (start < 0) {
    t.Sym()->ScopeClass = TScopeClass::_scpMemoryTemporary;
    return;
  }
  t.Address = start;
  NameRegister(t.Sym(), start);
}

void ToptimizerPIC::PlaceRegisters(TAllocation& alloc) {
  auto& temps = alloc.Temps;
  int32_t highest = -1;
  alloc.TempsBySymbol.clear();
  alloc.MaxLater = 0;
  for (size_t k = 0; k < temps.size(); ++k) {
    TLiveTemp& t = temps[k];
    highest = std::max(highest, t.Slot);
    if (IsAggregateSymbol(t.Sym())) t.Sym()->ScopeClass = TScopeClass::_scpMemoryTemporary;
    alloc.TempsBySymbol[t.Sym()].push_back(k);
    alloc.MaxLater = std::max(alloc.MaxLater, t.Later.size());
  }
  // Each slot's temporaries, last first, as a scan of the whole list per slot would meet them.
  std::vector<std::vector<size_t>> bySlot(static_cast<size_t>(highest + 1));
  for (size_t k = temps.size(); k-- > 0;)
    if (temps[k].Slot >= 0) bySlot[static_cast<size_t>(temps[k].Slot)].push_back(k);
  // Ascending slots are required: PlaceOne considers only temporaries of lower slots that already
  // have an address.
  for (const std::vector<size_t>& slot : bySlot)
    for (size_t k : slot)
      if (temps[k].Sym()->ScopeClass != TScopeClass::_scpLocal) PlaceOne(alloc, k);
}

}  // namespace vel
