// Dead-code removal: operations whose results nothing that matters reads.
#include <algorithm>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "compiler/mir/Optimizer.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

// The compiler's mark on the object view of a cast constant address: its stores are kept.
constexpr int32_t FixedObjectMark = 10000001;

bool IsLocal(const TSymbol* s) {
  return s->ScopeClass == TScopeClass::_scpLocal;
}

bool IsPointerVariable(const TSymbol* s) {
  return s->TypeKind == TSymbolTypeKind::_tkPointer && s->Kind == TSymbolKind::_skVariable;
}

bool IsValueKind(const TSymbol* s) {
  return IsNumericOrCharKind(s->TypeKind) || IsPointerVariable(s);
}

// A local whose chain of local owners reaches a marked record or union: that owner.
TSymbol* MarkedLocalOwner(TSymbol* dest) {
  // Reaching the step limit gives null, the same answer as a chain without a marked owner.
  int steps = 0;
  for (TSymbol* o = dest->Owner; o && IsLocal(o) && steps < AliasWalkLimit; o = o->Owner, ++steps)
    if ((o->TypeKind == TSymbolTypeKind::_tkRecord || o->TypeKind == TSymbolTypeKind::_tkUnion) &&
        o->EffectiveSize == FixedObjectMark)
      return o;
  return nullptr;
}

// Picks the writes kept without looking for a reader. A write below a marked owner also queues
// that owner in `aggregates`, which later keeps the candidate writes to the rest of the object.
bool IsRootDestination(const TinstMIR& instr, std::vector<TSymbol*>& aggregates) {
  TSymbol* d = instr.Dest;
  if (!d) return false;
  if (ThroughPointer(d)) return true;
  switch (d->ScopeClass) {
    case TScopeClass::_scpGlobal:
    case TScopeClass::_scpParameter:
    case TScopeClass::_scpReturnValue:
      return true;
    default:
      break;
  }
  if (IsVolatileSymbol(d) && instr.Op != TMirOperator::_moPhi) return true;
  // Named by inline assembly or kept between calls: what reads it is not in the MIR.
  if (d->FoundByAsmName || IsStatic(d)) return true;
  if (!IsLocal(d)) return false;
  if (d->EffectiveSize == FixedObjectMark) return true;
  if (TSymbol* marked = MarkedLocalOwner(d)) {
    aggregates.push_back(marked);
    return true;
  }
  return false;
}

}  // namespace

// Mark-and-sweep state. An operation is a candidate until something kept needs it; Promote then
// moves it to Roots, where its operands are followed in turn. What is still in Candidates when the
// marking ends is dead.
struct Toptimizer::TDeadCodeState {
  // Values grouped by key, each group in the order of adding: filled first, then sealed, then read.
  template <class TKey, class TValue>
  class TGroups {
   public:
    void Add(TKey key, TValue value) { FPairs.emplace_back(key, value); }
    void Seal() { std::stable_sort(FPairs.begin(), FPairs.end(), KeyLess); }
    // Needs Seal first, since it is a binary search; an unknown key gives an empty span. The
    // probe's value is a dummy that KeyLess ignores.
    std::span<const std::pair<TKey, TValue>> Of(TKey key) const {
      const auto [first, last] =
          std::equal_range(FPairs.begin(), FPairs.end(), std::pair<TKey, TValue>{key, {}}, KeyLess);
      return {first, last};
    }

   private:
    static bool KeyLess(const std::pair<TKey, TValue>& a, const std::pair<TKey, TValue>& b) {
      // std::less orders unrelated pointers, which a plain < need not do.
      return std::less<TKey>()(a.first, b.first);
    }
    std::vector<std::pair<TKey, TValue>> FPairs;
  };

  // The candidate operations: added first, then sealed; Take answers whether one was still there.
  class TCandidates {
   public:
    void Add(TinstMIR* instr) { FItems.push_back(instr); }
    // FLive runs parallel to the sorted items, so an Add after this would leave the two out of
    // step.
    void Seal() {
      std::sort(FItems.begin(), FItems.end(), std::less<TinstMIR*>());
      FLive.assign(FItems.size(), true);
      FCount = FItems.size();
    }
    bool Contains(TinstMIR* instr) const {
      const size_t i = Find(instr);
      return i < FItems.size() && FLive[i];
    }
    bool Take(TinstMIR* instr) {
      const size_t i = Find(instr);
      if (i == FItems.size() || !FLive[i]) return false;
      FLive[i] = false;
      --FCount;
      return true;
    }
    bool Empty() const { return FCount == 0; }

   private:
    size_t Find(TinstMIR* instr) const {
      const auto it = std::lower_bound(FItems.begin(), FItems.end(), instr, std::less<TinstMIR*>());
      return it != FItems.end() && *it == instr ? static_cast<size_t>(it - FItems.begin()) : FItems.size();
    }
    std::vector<TinstMIR*> FItems;
    std::vector<bool> FLive;
    size_t FCount = 0;
  };

  std::vector<TinstMIR*> Roots;
  TCandidates Candidates;
  TGroups<TSymbol*, TinstMIR*> DefsOf;       // candidates by destination
  TGroups<TSymbol*, TinstMIR*> OwnedWrites;  // by the destination or an owner
  std::vector<TSymbol*> Aggregates;

  // Take succeeds once per candidate, so an operation is promoted at most once and cyclic
  // dependencies come to an end.
  void Promote(TinstMIR* instr) {
    if (Candidates.Take(instr)) Roots.push_back(instr);
  }
  void MarkDefs(TSymbol* s) {
    for (const auto& [symbol, def] : DefsOf.Of(s)) Promote(def);
  }
};

// Climbs from a used symbol to its outermost owner, or to the one just below a function, and
// queues that object. Reading r.a.b of a local record r thus keeps writes to other members of r as
// well.
void Toptimizer::KeepOwners(TDeadCodeState& state, TSymbol* x) {
  for (int steps = 0; x && steps < AliasWalkLimit; ++steps) {
    TSymbol* owner = x->Owner;
    if (!owner || IsFunctionSymbol(x) || IsFunctionSymbol(owner)) {
      if (IsValueKind(x) || IsAggregateKind(x->TypeKind)) state.Aggregates.push_back(x);
      return;
    }
    if (x->Kind == TSymbolKind::_skLiteralConstant) state.Aggregates.push_back(owner);
    // Members of a union share storage, so a write to one may be read through another: the
    // candidates for the whole union stay.
    if (owner->TypeKind == TSymbolTypeKind::_tkUnion)
      state.Aggregates.push_back(owner);
    else if (IsValueKind(owner))
      state.MarkDefs(owner);
    x = owner;
  }
}

// Keeps what one operand depends on. An address constant counts as a use of the object it points
// to, because that object can then be read through the address.
void Toptimizer::MarkSource(TDeadCodeState& state, TSymbol* source) {
  if (!source) return;
  if (source->Kind == TSymbolKind::_skLiteralConstant && source->TypeKind == TSymbolTypeKind::_tkPointer &&
      source->TypeLink) {
    KeepOwners(state, source);
    source = source->TypeLink;
  }
  if (source->PointerBase) source = source->PointerBase;
  state.MarkDefs(source);
  if (!state.Candidates.Empty()) KeepOwners(state, source);
}

void Toptimizer::TakeRoot(TDeadCodeState& state, TinstMIR* root) {
  if (root->Kind == TMirInstKind::_mkCall) {
    if (root->Src1) MarkSource(state, root->Src1->PointerBase);
    return;
  }
  if (root->Kind == TMirInstKind::_mkOperation && root->Dest) {
    // A store through a pointer reads the pointer, although it stands on the destination side.
    TSymbol* base = root->Dest->PointerBase;
    if (base) {
      state.MarkDefs(base);
      KeepOwners(state, base);
    }
    KeepOwners(state, root->Dest);
  }
  MarkSource(state, root->Src1);
  if (ReadsSrc2(*root) && root->Src2 != root->Src1) MarkSource(state, root->Src2);
  // Whichever phi argument arrives at run time, its definitions must still be there.
  for (TSymbol* arg : root->PhiArgs) MarkSource(state, arg);
}

void Toptimizer::RemoveDeadCode(TOptimRoutine& routine) {
  if (Level1 < 0) return;
  TDeadCodeState state;
  for (int32_t i = routine.BeginIndex + 1; i < routine.EndIndex; ++i) {
    TinstMIR* instr = &At(i);
    // Calls without a pointer base are neither roots nor candidates: they stay in the code and
    // mark nothing.
    if (instr->Kind == TMirInstKind::_mkCondGoto ||
        (instr->Kind == TMirInstKind::_mkCall && instr->Src1 && instr->Src1->PointerBase)) {
      state.Roots.push_back(instr);
    } else if (instr->Kind == TMirInstKind::_mkOperation) {
      if (IsRootDestination(*instr, state.Aggregates)) {
        state.Roots.push_back(instr);
        continue;
      }
      state.Candidates.Add(instr);
      state.DefsOf.Add(instr->Dest, instr);
      state.OwnedWrites.Add(instr->Dest, instr);
      int steps = 0;
      // Filed under the owners too, so that queueing r finds a write to r.a.b as well as one to r.
      for (TSymbol* o = instr->Dest->Owner; o && steps < AliasWalkLimit; o = o->Owner, ++steps)
        state.OwnedWrites.Add(o, instr);
    }
  }
  state.Candidates.Seal();
  state.DefsOf.Seal();
  state.OwnedWrites.Seal();
  // Queued owners are turned into roots before the next root is taken. With no candidates left
  // nothing can be removed, so the remaining roots need no visit.
  while (!state.Roots.empty() && !state.Candidates.Empty()) {
    TinstMIR* root = state.Roots.back();
    state.Roots.pop_back();
    TakeRoot(state, root);
    while (!state.Aggregates.empty()) {
      TSymbol* object = state.Aggregates.back();
      state.Aggregates.pop_back();
      for (const auto& [owner, write] : state.OwnedWrites.Of(object)) state.Promote(write);
    }
  }
  for (int32_t i = routine.BeginIndex + 1; i < routine.EndIndex; ++i) {
    TinstMIR* instr = &At(i);
    if (!state.Candidates.Contains(instr)) continue;
    TSymbol* dest = instr->Dest;
    // The old kind is saved in Value before it is cleared; the _tkNone test keeps a second dead
    // write to the same symbol from overwriting the saved kind.
    if (dest->TypeKind != TSymbolTypeKind::_tkNone && !dest->FoundByAsmName) {
      dest->Value = TypeIndexOf(dest->TypeKind);
      dest->SetTypeKind(TSymbolTypeKind::_tkNone);
    }
    // Just noted here: deleting now would shift the instructions that the loop index and the
    // candidate pointers refer to.
    DeleteIndexes.push_back(i);
  }
  DeleteNoted();
  Refresh(routine);
}

}  // namespace vel
