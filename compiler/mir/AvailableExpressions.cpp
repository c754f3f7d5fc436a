/*
 * Keeps the operations of a block that a later, identical one could reuse instead of computing the
 * value again. Add gives each operation an id, its index in FEntries, and files that id under its
 * operator and operands for Latest, and under its symbols and their owners for Invalidate. A store
 * clears flags or raises FCutoff rather than removing entries, so ids stay valid until Clear, and
 * the id lists shed dead ids as they are walked. Invalidate also tests results, so the store an
 * instruction makes has to be reported before that instruction is added, or its own entry is
 * dropped.
 */
#include "compiler/mir/AvailableExpressions.h"

#include <algorithm>
#include <functional>

#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

using O = TMirOperator;

// Matches compares swapped operands and Latest looks up the swapped key for exactly these
// operators, so both must keep using this one test.
bool IsCommutative(O op) {
  return op == O::_moAdd || op == O::_moMul || op == O::_moEq || op == O::_moNe || op == O::_moAnd ||
         op == O::_moOr || op == O::_moXor;
}

// `earlier` computed the value `instr` computes, into a result of the same kind and size.
bool Matches(const TinstMIR& earlier, const TinstMIR& instr) {
  if (earlier.Op != instr.Op) return false;
  const bool binary = IsBinaryOperator(instr.Op);
  // The read-as types count as well as the symbols: one symbol read as two types can give two
  // values.
  bool same = earlier.Src1 == instr.Src1 && earlier.Src1Type == instr.Src1Type &&
              (!binary || (earlier.Src2 == instr.Src2 && earlier.Src2Type == instr.Src2Type));
  // The types move with their operands in the swapped comparison, so a + b matches b + a only if a
  // and b are each read the same way in both.
  if (!same && binary && IsCommutative(instr.Op))
    same = earlier.Src1 == instr.Src2 && earlier.Src1Type == instr.Src2Type && earlier.Src2 == instr.Src1 &&
           earlier.Src2Type == instr.Src1Type;
  if (!same) return false;
  const TSymbol* a = earlier.Dest;
  const TSymbol* b = instr.Dest;
  if (!a || !b) return true;
  if (instr.Op == O::_moCast && IsRealKind(b->TypeKind) && a->Size != b->Size) return false;
  // A kind of _tkNone on either side is compatible with any kind; the sizes must still agree.
  if (a->TypeKind != TSymbolTypeKind::_tkNone && b->TypeKind != TSymbolTypeKind::_tkNone &&
      a->TypeKind != b->TypeKind)
    return false;
  return a->Size == b->Size;
}

// The operation reads or writes something a store into `dest` changes.
bool Uses(const TinstMIR& op, const TSymbol* dest) {
  // The result is tested too: once it is overwritten, it no longer holds the value a later
  // operation would reuse.
  return Overlaps(op.Src1, dest) || (IsBinaryOperator(op.Op) && Overlaps(op.Src2, dest)) ||
         Overlaps(op.Dest, dest);
}

bool ReadsFromUnion(const TinstMIR& op, const TSymbol* u) {
  return HasOwner(op.Src1, u) || (IsBinaryOperator(op.Op) && HasOwner(op.Src2, u));
}

}  // namespace

std::size_t TAvailableExpressions::TKeyHash::operator()(const TKey& key) const {
  // The differing multipliers let a - b and b - a hash apart. Commutative operators are not
  // normalised here; Latest asks for both orders instead.
  const std::hash<const void*> h;
  return h(key.First) * 31 + h(key.Second) * 17 + static_cast<std::size_t>(key.Op);
}

// Ids restart at 0 after this, so the indexes and FCutoff must be reset together with FEntries; an
// old id left behind would point at the wrong entry or past the end.
void TAvailableExpressions::Clear() {
  FEntries.clear();
  FCutoff = 0;
  FByOperands.clear();
  FBySymbol.clear();
  FByOwner.clear();
  FAddresses.clear();
  FDerefs.clear();
}

// With FCutoff at 5, entry 3 holding a + b is out although its Listed flag is still true, while an
// address operation with id 3 is judged by its flag alone.
bool TAvailableExpressions::IsListed(const TEntry& entry, uint32_t id) const {
  return entry.Listed && (entry.Op->Op == O::_moAddr || id >= FCutoff);
}

// Listed, or an address that a store through a pointer lists again.
bool TAvailableExpressions::IsLive(uint32_t id) const {
  // Pruning relies on this test rather than IsListed: an unlisted address removed from the id
  // lists could not be found after it is listed again.
  const TEntry& entry = FEntries[id];
  return IsListed(entry, id) || entry.Address;
}

int64_t TAvailableExpressions::LatestUnder(const TKey& key, const TinstMIR& instr) {
  const auto found = FByOperands.find(key);
  if (found == FByOperands.end()) return -1;
  TIds& ids = found->second;
  while (!ids.empty() && !IsLive(ids.back())) ids.pop_back();
  // Ids were appended in ascending order, so the first match from the back is the latest. Live but
  // unlisted addresses are skipped here, not removed.
  for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    if (IsListed(FEntries[*it], *it) && Matches(*FEntries[*it].Op, instr)) return *it;
  return -1;
}

const TinstMIR* TAvailableExpressions::Latest(const TinstMIR& instr) {
  const bool binary = IsBinaryOperator(instr.Op);
  const TSymbol* second = binary ? instr.Src2 : nullptr;
  int64_t latest = LatestUnder({instr.Op, instr.Src1, second}, instr);
  // An earlier b + a is filed under its own order, so a + b needs a second look-up, and the higher
  // id wins. With equal operands both keys are the same and one look-up is enough.
  if (binary && IsCommutative(instr.Op) && instr.Src1 != instr.Src2)
    latest = std::max(latest, LatestUnder({instr.Op, instr.Src2, instr.Src1}, instr));
  return latest < 0 ? nullptr : FEntries[static_cast<std::size_t>(latest)].Op;
}

void TAvailableExpressions::Index(const TSymbol* operand, uint32_t id) {
  if (!operand) return;
  FBySymbol[operand].push_back(id);
  int steps = 0;
  // For a field of record r inside record s, the id is filed under r and under s, so a store into
  // either finds it. The step limit bounds the walk even if the owner chain is very long.
  for (const TSymbol* o = operand->Owner; o && steps < AliasWalkLimit; o = o->Owner, ++steps)
    FByOwner[o].push_back(id);
}

void TAvailableExpressions::Add(TinstMIR& instr) {
  // Taken before the push, so it equals the index the new entry is about to get.
  const auto id = static_cast<uint32_t>(FEntries.size());
  const bool binary = IsBinaryOperator(instr.Op);
  FEntries.push_back({.Op = &instr, .Listed = true, .Address = instr.Op == O::_moAddr});
  FByOperands[{instr.Op, instr.Src1, binary ? instr.Src2 : nullptr}].push_back(id);
  Index(instr.Src1, id);
  // For x + x, or a result that is also an operand, these tests avoid filing the id twice under
  // one symbol.
  if (binary && instr.Src2 != instr.Src1) Index(instr.Src2, id);
  if (instr.Dest != instr.Src1 && (!binary || instr.Dest != instr.Src2)) Index(instr.Dest, id);
  if (instr.Op == O::_moAddr) FAddresses.push_back(id);
  if (instr.Op == O::_moDeref) FDerefs.push_back(id);
}

template <class F>
void TAvailableExpressions::Visit(std::unordered_map<const TSymbol*, TIds>& index, const TSymbol* symbol,
                                  F drop) {
  const auto found = index.find(symbol);
  if (found == index.end()) return;
  TIds& ids = found->second;
  for (const uint32_t id : ids)
    if (IsLive(id)) drop(FEntries[id], id);
  // Done after the loop, because erasing while walking ids would upset the iteration. An entry may
  // be reached through several lists; drop only clears flags, so a repeat is harmless.
  std::erase_if(ids, [this](uint32_t id) { return !IsLive(id); });
}

// Every operation leaves the look-up; the addresses come back to it unless the store may have
// written a whole aggregate, which ends them too.
void TAvailableExpressions::StoreThroughPointer(bool aggregate) {
  // Unlists the non-address operations added so far without visiting them: with 7 entries the
  // cutoff becomes 7, and the next operation gets id 7 and counts as listed.
  FCutoff = static_cast<uint32_t>(FEntries.size());
  for (const uint32_t id : FAddresses) {
    TEntry& entry = FEntries[id];
    if (aggregate) entry.Address = false;
    entry.Listed = entry.Address;
  }
  std::erase_if(FAddresses, [this](uint32_t id) { return !IsLive(id); });
  for (const uint32_t id : FDerefs) FEntries[id].Listed = false;
  FDerefs.clear();
}

void TAvailableExpressions::Invalidate(TSymbol* dest) {
  if (!dest) return;
  if (ThroughPointer(dest)) {
    StoreThroughPointer(IsAggregateKind(dest->TypeKind));
    return;
  }
  // What the store changes: the symbol, what lies inside it, what holds it, and what shares its
  // storage through an owner.
  auto drop = [dest](TEntry& entry, uint32_t) {
    const TinstMIR& op = *entry.Op;
    if (op.Op == O::_moAddr) {
      if (Overlaps(op.Dest, dest)) entry.Address = false;
    } else if (Uses(op, dest)) {
      entry.Listed = false;
    }
  };
  // The lists supply candidates and drop decides with the overlap test. For a store into r.x, the
  // visits cover operations on r.x, on parts of r.x, and on r itself.
  Visit(FBySymbol, dest, drop);
  Visit(FByOwner, dest, drop);
  int steps = 0;
  for (const TSymbol* o = dest->Owner; o && steps < AliasWalkLimit; o = o->Owner, ++steps)
    Visit(FBySymbol, o, drop);
  if (const TSymbol* alias = AliasOf(dest); alias != dest) Visit(FByOwner, alias, drop);
  // Members of a union share storage, so operations reading from the outermost union are unlisted
  // without an overlap test.
  if (const TSymbol* u = OutermostUnion(dest))
    Visit(FByOwner, u, [u](TEntry& entry, uint32_t) {
      if (ReadsFromUnion(*entry.Op, u)) entry.Listed = false;
    });
  // A store into a variable may change what a pointer reaches.
  if (!IsTempSymbol(dest) && !IsBitTemp(dest)) {
    for (const uint32_t id : FDerefs) FEntries[id].Listed = false;
    FDerefs.clear();
  }
}

}  // namespace vel
