// Result forwarding: a temporary whose value is only copied into a variable is computed straight
// into that variable.
#include <algorithm>

#include "compiler/mir/OptimizerPIC.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

using O = TMirOperator;

// The walk starts at the owner, so a record that has no owner is not itself inside an aggregate.
// The step limit ends the walk on a very long or circular chain.
bool InsideAggregate(const TSymbol* s) {
  int steps = 0;
  for (const TSymbol* o = s->Owner; o && steps < AliasWalkLimit; o = o->Owner, ++steps)
    if (o->TypeKind == TSymbolTypeKind::_tkRecord || o->TypeKind == TSymbolTypeKind::_tkUnion) return true;
  return false;
}

// The instruction names `t` other than as a plain source: as a pointer base or an owner.
bool ReachesThrough(const TinstMIR& instr, const TSymbol* t) {
  // ReplaceSource swaps only operands that are the temporary itself. A symbol that has it as base
  // or owner would go on reading the temporary after its definition writes elsewhere, so callers
  // refuse such uses.
  for (const TSymbol* s : {instr.Dest, instr.Src1, instr.Src2})
    if (s && s != t && (s->PointerBase == t || HasOwner(s, t))) return true;
  return false;
}

void ReplaceSource(TinstMIR& instr, TSymbol* from, TSymbol* to) {
  if (instr.Src1 == from) instr.Src1 = to;
  if (instr.Src2 == from) instr.Src2 = to;
}

}  // namespace

bool ToptimizerPIC::Touches(const TinstMIR& instr, TSymbol* symbol) const {
  // Calls and assembler blocks are taken to touch every symbol.
  if (instr.Kind == TMirInstKind::_mkCall || instr.Kind == TMirInstKind::_mkAsm) return true;
  if (instr.Kind != TMirInstKind::_mkOperation && instr.Kind != TMirInstKind::_mkCondGoto) return false;
  // A store through a pointer may hit the symbol, and a store to one of its owners covers it.
  if (instr.Dest &&
      (ThroughPointer(instr.Dest) || SameAlias(instr.Dest, symbol) || HasOwner(symbol, instr.Dest)))
    return instr.Kind == TMirInstKind::_mkOperation || SameAlias(instr.Dest, symbol);
  return UsesSymbol(instr, symbol);
}

// Handles a bit temporary b whose last use is x, which writes v. The single definition of b is
// redirected to v and the uses of b are renamed. The checks come before the first change, so a
// refusal leaves the code as it was.
bool ToptimizerPIC::ForwardBit(int32_t index, bool rerun, bool& firstIsBit) {
  TinstMIR& x = At(index);
  TSymbol* b = x.Src1;
  TSymbol* v = x.Dest;
  if (!IsOperation(x) || x.Op == O::_moDeref || !IsBitTemp(b) || IsVolatileSymbol(b) || !v) return false;
  // A volatile v is accepted only for a plain copy; with another operation both the definition and
  // x would write it.
  if (v->Size != 0 || !IsBitKind(v->TypeKind) || IsBitTemp(v) || IsTempSymbol(v) || ThroughPointer(v) ||
      v->Owner == b || (IsVolatileSymbol(v) && !IsCopy(x)))
    return false;
  TTempRecord* record = FBits.Find(b);
  if (!record || record->MultiDef() || record->DU.Uses.empty() || record->LastUse() != index) return false;
  const int32_t defIndex = record->DU.DefIndex;
  TinstMIR& def = At(defIndex);
  if (!IsOperation(def) || def.Dest != b || defIndex >= index) return false;
  // Between definition and use nothing may read or change v, because v now receives its new value
  // earlier than before.
  for (int32_t k = defIndex + 1; k < index; ++k)
    if (Touches(At(k), b) || Touches(At(k), v)) return false;
  if (rerun && (UsesSymbol(x, v) || (ReadsSrc2(x) && x.Src2 == v))) return false;
  for (TinstMIR* use : record->DU.Uses)
    if (ReachesThrough(*use, b)) return false;
  def.Dest = v;
  v->EffectiveSize = b->EffectiveSize;
  for (TinstMIR* use : record->DU.Uses) {
    ReplaceSource(*use, b, v);
    if (use->Kind == TMirInstKind::_mkCondGoto && use->Dest == b) use->Dest = nullptr;
  }
  // The copy has become v = v and has nothing left to do. One with a source type override is kept.
  if (IsCopy(x) && x.Src1 == v && !x.Src1Type) x.Kind = TMirInstKind::_mkInitDone;
  // The definition now writes v and may itself read a bit temporary, so it can become the x of a
  // further round: c = p; b = c; v = b shrinks step by step.
  firstIsBit |= IsBitTemp(def.Src1);
  return true;
}

// Returns true for definitions that must keep their temporary when the target is reached through a
// pointer. Among them are operations that mix operand and destination sizes, checked both in the
// copy and in the definition.
bool ToptimizerPIC::RefusesStoreThroughPointer(const TinstMIR& x, const TinstMIR& def) const {
  const int32_t index = def.GetMidx();
  if (IsComparison(def.Op) || IsShift(def.Op)) return true;
  if (def.Op == O::_moSub && IsLongTypeIndex(index)) return true;
  if (def.Op == O::_moSub && (index == WordTypeIndex || index == IntegerTypeIndex) && IsConstant(def.Src1))
    return true;
  for (const TinstMIR* i : {&x, &def}) {
    if (!i->Dest) continue;
    for (const TSymbol* s : {i->Src1, ReadsSrc2(*i) ? i->Src2 : nullptr})
      if (s && s->Size != i->Dest->Size) return true;
  }
  return false;
}

// Tells whether the definition can still be computed correctly when its result goes straight into
// v, above all when v is also one of its operands.
bool ToptimizerPIC::DefinitionTakes(const TinstMIR& def, const TSymbol* v) const {
  const int32_t index = def.GetMidx();
  if (def.Op == O::_moSub && IsLongTypeIndex(index) && def.Src2 == v) return false;
  if (IsComparison(def.Op) && (def.Src1 == v || def.Src2 == v)) return false;
  if (def.Op == O::_moAdd && IsLongTypeIndex(index) && Family() == 0 && (def.Src1 == v || def.Src2 == v)) {
    const TSymbol* other = def.Src1 == v ? def.Src2 : def.Src1;
    // From level 1 on the addition runs in place beside a constant or a narrower operand too.
    if (other && Level1 < 0 && (IsConstant(other) || other->Size < 4)) return false;
  }
  if (IsShift(def.Op) && IsVolatileSymbol(v)) return false;
  return true;
}

// The path from `from` jumps past `to` before it reaches it: the first jump after `from` is a
// goto to a label placed after `to`.
bool ToptimizerPIC::LeavesPast(int32_t from, int32_t to) const {
  // With a store at 5, goto L at 7, the forwarded copy at 9 and label L at 12, the answer is true.
  // A conditional goto or a return met first gives false, since the path is then not a single
  // jump.
  for (int32_t k = from + 1; k < to; ++k) {
    const TinstMIR& x = At(k);
    if (x.Kind == TMirInstKind::_mkCondGoto || x.Kind == TMirInstKind::_mkReturn) return false;
    if (x.Kind != TMirInstKind::_mkGoto) continue;
    for (int32_t j = to + 1; j < CodeCount() && At(j).Kind != TMirInstKind::_mkRoutineEnd; ++j)
      if (At(j).Kind == TMirInstKind::_mkLabel && At(j).Target == x.Target) return true;
    return false;
  }
  return false;
}

// Turns t = a + b; v = t into v = a + b. The tests run first and change nothing in the code; the
// rewriting starts where the definition gets its new destination.
bool ToptimizerPIC::ForwardResult(int32_t index, bool secondPass, bool& readTemp) {
  TinstMIR& x = At(index);
  TSymbol* t = x.Src1;
  TSymbol* v = x.Dest;
  if (!IsOperation(x) || x.Op == O::_moDeref || x.Op == O::_moAddr || x.Op == O::_moPush ||
      x.Op == O::_moSetBit || !v)
    return false;
  if (!t || t->ScopeClass != TScopeClass::_scpTemporary || !IsTempSymbol(t) || IsVolatileSymbol(t))
    return false;
  if (IsTempSymbol(v) || IsBitTemp(v) || v->ScopeClass == TScopeClass::_scpTemporary ||
      v->ScopeClass == TScopeClass::_scpReturnValue || InsideAggregate(v) ||
      (IsVolatileSymbol(v) && !IsCopy(x)))
    return false;
  const bool throughPointer = ThroughPointer(v);
  // Stores through a pointer qualify only outside family 0, in the first pass, and with a base
  // that is not a temporary.
  if (throughPointer && (Family() == 0 || secondPass || IsTempSymbol(v->PointerBase))) return false;
  TTempRecord* record = FTemps.Find(t);
  // The definition must be the only one, and x the last use, because the uses are renamed to v and
  // v may change after x.
  if (!record || record->MultiDef() || record->DU.Uses.empty() || record->LastUse() != index) return false;
  const int32_t defIndex = record->DU.DefIndex;
  TinstMIR& def = At(defIndex);
  if (!IsOperation(def) || def.Dest != t || defIndex >= index || def.Op == O::_moAddr) return false;
  if (secondPass &&
      (def.Op == O::_moDeref || (Family() == 0 && def.Op == O::_moAdd && IsLongTypeIndex(def.GetMidx()))))
    return false;
  if (throughPointer && RefusesStoreThroughPointer(x, def)) return false;
  // If v is narrower than t, the copy does the truncation and cannot be dropped.
  if (v->Size < t->Size || !DefinitionTakes(def, v)) return false;
  for (int32_t k = defIndex + 1; k < index; ++k) {
    const TinstMIR& between = At(k);
    if (between.Kind == TMirInstKind::_mkCall || CallsCode(between)) return false;
    // An earlier branch may also store t into v and then jump past x. Its write does not reach x,
    // so it does not block the forwarding.
    const bool computesV = IsOperation(between) && between.Dest == v && between.Src1 == t &&
                           (!between.Src1Type || between.Src1Type->Size >= v->Size) && LeavesPast(k, index);
    if (!computesV && (Touches(between, t) || Touches(between, v))) return false;
    // The pointer a store goes through is loaded after the value is made: the value cannot
    // go through it yet.
    if (throughPointer && Touches(between, v->PointerBase)) return false;
  }
  if (secondPass && (UsesSymbol(x, v) || (ReadsSrc2(x) && x.Src2 == v))) return false;
  for (TinstMIR* use : record->DU.Uses)
    if (ReachesThrough(*use, t) ||
        (use->Kind != TMirInstKind::_mkOperation && use->Kind != TMirInstKind::_mkCondGoto))
      return false;
  def.Dest = v;
  for (TinstMIR* use : record->DU.Uses) {
    // v is wider than t, so the uses now reading v note t as their operand type and go on reading
    // at its width. A type already set is kept.
    if (t->Size < v->Size) {
      if (use->Src1 == t && !use->Src1Type) use->Src1Type = t;
      if (use->Src2 == t && !use->Src2Type) use->Src2Type = t;
    }
    // Such a copy turns into v = v. One between different sizes still converts and must stay an
    // operation.
    const bool plainCopy = IsCopy(*use) && !use->Src1Type && t->Size == v->Size && use->Dest == v;
    ReplaceSource(*use, t, v);
    if (!secondPass && plainCopy) use->Kind = TMirInstKind::_mkInitDone;
  }
  // The redirected definition may read a temporary that can be forwarded in its turn, which makes
  // the second pass worthwhile.
  readTemp |= IsTempSymbol(def.Src1) || (ReadsSrc2(def) && IsTempSymbol(def.Src2));
  return true;
}

void ToptimizerPIC::ForwardResults(TOptimRoutine& routine) {
  bool again = true;
  bool rerun = false;
  // Bits are repeated until a round changes nothing. The tables are rebuilt at the start of each
  // round, since forwarding alters definitions and uses.
  while (again) {
    BuildDefUse(routine);
    again = false;
    bool firstIsBit = false;
    for (int32_t i = routine.EndIndex - 1; i > routine.BeginIndex; --i)
      again |= ForwardBit(i, rerun, firstIsBit);
    rerun |= firstIsBit;
  }
  bool readTemp = false;
  for (bool secondPass : {false, true}) {
    if (secondPass && !readTemp) break;
    BuildDefUse(routine);
    // A definition that received a result in this pass waits for the next one.
    std::vector<const TinstMIR*> received;
    for (int32_t i = routine.EndIndex - 1; i > routine.BeginIndex; --i) {
      if (std::find(received.begin(), received.end(), &At(i)) != received.end()) continue;
      // The record must be fetched before the call: a successful ForwardResult replaces Src1 with
      // the variable, and the temporary could no longer be found from the instruction.
      const TTempRecord* record = IsTempSymbol(At(i).Src1) ? FTemps.Find(At(i).Src1) : nullptr;
      if (ForwardResult(i, secondPass, readTemp)) received.push_back(&At(record->DU.DefIndex));
    }
  }
  DeleteNoted();
  // The records point at instructions, so they are dropped once the code has been changed.
  FTemps.Clear();
  FBits.Clear();
  Refresh(routine);
}

}  // namespace vel
