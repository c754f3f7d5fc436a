// Constant and copy propagation and subexpression sharing, block by block.
#include <algorithm>

#include "compiler/mir/AvailableExpressions.h"
#include "compiler/mir/Optimizer.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

using O = TMirOperator;

// A literal constant of pointer kind that carries a TypeLink. Propagate leaves binary operations
// on one untouched, and PropagateConstants does not record a copy of one.
bool IsLiteralAddress(const TSymbol* s) {
  return s && s->Kind == TSymbolKind::_skLiteralConstant && s->TypeKind == TSymbolTypeKind::_tkPointer &&
         s->TypeLink;
}

// Two pointers into the same memory: both to program memory or both to data.
bool SameMemory(TSymbol* a, TSymbol* b) {
  return PointsToConst(a) == PointsToConst(b) && GetPointerSpace(a) == GetPointerSpace(b);
}

// An asm instruction counts only when its Midx is nonzero; with Midx 0 the known pairs and shared
// expressions survive it.
bool ForgetsEverything(const TinstMIR& instr) {
  return instr.Kind == TMirInstKind::_mkCall || (instr.Kind == TMirInstKind::_mkAsm && instr.GetMidx() != 0);
}

}  // namespace

// ---- What survives a call ----

void Toptimizer::NoteAddressTaken(const TOptimRoutine& routine) {
  // The list has to be current before KeptAcrossCalls is asked, since it describes one routine
  // only.
  FAddressTaken.clear();
  for (int32_t i = routine.BeginIndex; i <= routine.EndIndex && i < CodeCount(); ++i) {
    const TinstMIR& instr = At(i);
    if (instr.Op != O::_moAddr || !instr.Src1) continue;
    // Taking the address of a member exposes what contains it, so the owners up to the routine are
    // noted as well.
    for (const TSymbol* s = instr.Src1; s && s != CurRoutine; s = s->Owner)
      FAddressTaken.push_back(AliasOf(s));
  }
}

bool Toptimizer::KeptAcrossCalls(const TSymbol* s) const {
  if (!s || !CurRoutine || s->Owner != CurRoutine || s->Address >= 0 || ThroughPointer(s) ||
      IsVolatileSymbol(s) || AliasOf(s) != s)
    return false;
  if (s->ScopeClass != TScopeClass::_scpLocal && s->ScopeClass != TScopeClass::_scpParameter) return false;
  // The list holds alias targets, and s was required above to be its own, so comparing pointers is
  // enough.
  return std::find(FAddressTaken.begin(), FAddressTaken.end(), s) == FAddressTaken.end();
}

void Toptimizer::ForgetAt(const TinstMIR& instr) {
  if (instr.Kind != TMirInstKind::_mkCall) {
    FKnown.clear();
    return;
  }
  // After a call a pair stays only if both sides do: the key must be a local or parameter the call
  // cannot reach, and the value a constant or another such symbol.
  std::erase_if(FKnown, [this](const auto& pair) {
    return !KeptAcrossCalls(pair.first) || (!IsConstant(pair.second) && !KeptAcrossCalls(pair.second));
  });
  // The callers handle Dest for plain operations only, so the variable receiving the call's result
  // is dropped here.
  if (instr.Dest) KillCopies(instr.Dest);
}

// ---- Constant propagation ----

TSymbol* Toptimizer::Substitute(TSymbol* operand, TSymbol*& readAs) {
  auto find = [this](const TSymbol* key) -> TSymbol* {
    for (const auto& [k, v] : FKnown)
      if (k == key) return v;
    return nullptr;
  };
  TSymbol* value = find(operand);
  // With no pair for the operand itself, a view may use its alias target's constant, but only if
  // kind and offset agree: a word view at the start of a word variable qualifies, a byte view of
  // it does not.
  if (!value && IsNumericKind(operand->TypeKind)) {
    TSymbol* target = AliasOf(operand);
    if (target && target != operand && target->TypeKind == operand->TypeKind &&
        target->MemberOffset == operand->MemberOffset)
      value = find(target);
  }
  if (!value) return operand;
  if (!readAs) return value;
  // The constant may be shared by other readers, so a fresh symbol takes the kind and size the
  // instruction reads it as. Clearing readAs then shows that the type is already in the operand.
  TSymbol* read = Own(std::make_unique<TSymbol>());
  read->Assign(*value);
  read->SetTypeKind(readAs->TypeKind);
  read->Size = readAs->Size;
  readAs = nullptr;
  return read;
}

void Toptimizer::Propagate(TinstMIR& instr) {
  if (instr.Op == O::_moPhi || !instr.Src1) return;
  // Shift operands are not replaced by known constants; the shift is only folded and simplified as
  // it stands.
  if (IsShift(instr.Op)) {
    Fold(instr);
    Simplify(instr);
    return;
  }
  if (instr.Kind == TMirInstKind::_mkOperation &&
      (instr.Op == O::_moAddr || instr.Op == O::_moSetBit || instr.Op == O::_moDeref))
    return;
  if (IsCopy(instr) && instr.Src1 == instr.Dest) return;
  const bool binary = IsBinaryOperator(instr.Op);
  if (binary && (IsLiteralAddress(instr.Src1) || IsLiteralAddress(instr.Src2))) return;
  instr.Src1 = Substitute(instr.Src1, instr.Src1Type);
  Fold(instr);
  // The first Fold may have changed the operator, so it is tested again before Src2 is touched.
  // With x = 3 and y = 4 known, x + y becomes 3 + y, then 3 + 4 for the second Fold.
  if (binary && instr.Src2 && IsBinaryOperator(instr.Op)) instr.Src2 = Substitute(instr.Src2, instr.Src2Type);
  Fold(instr);
  Simplify(instr);
}

void Toptimizer::ForgetDestination(TSymbol* dest, bool aggregateCopy) {
  auto forget = [this](auto&& test) {
    std::erase_if(FKnown, [&](const auto& pair) { return test(pair.first); });
  };
  forget([dest](TSymbol* key) { return key == dest || HasOwner(key, dest); });
  if (!aggregateCopy) {
    int steps = 0;
    // Writing a byte view of a word variable changes the word, so such owners are forgotten too.
    // The walk stops at an aggregate, which leaves constants known for its other members in place.
    for (TSymbol* o = dest->Owner; o && steps < AliasWalkLimit; o = o->Owner, ++steps) {
      if (IsAggregateKind(o->TypeKind) || IsFunctionSymbol(o)) break;
      forget([o](TSymbol* key) { return key == o; });
    }
  }
  // Members of a union share bytes: writing one makes the constants known for the others stale.
  if (TSymbol* u = OutermostUnion(dest)) forget([u](TSymbol* key) { return HasOwner(key, u); });
}

void Toptimizer::PropagateConstants(const TBasicBlock& block) {
  FKnown.clear();
  for (int32_t i = block.FirstIndex; i <= block.LastIndex; ++i) {
    TinstMIR& instr = At(i);
    // Operands are read before the destination is written. After x := 5, the instruction x := x +
    // 1 must still see 5, and only then is the old pair dropped.
    if (instr.Kind == TMirInstKind::_mkOperation || instr.Kind == TMirInstKind::_mkCondGoto) Propagate(instr);
    if (instr.Kind == TMirInstKind::_mkOperation && instr.Dest) {
      if (ThroughPointer(instr.Dest)) {
        // The pointer may lead to any recorded variable, so nothing known survives the write.
        FKnown.clear();
      } else {
        ForgetDestination(instr.Dest, IsCopy(instr) && IsAggregateKind(instr.Dest->TypeKind));
        if (IsCopy(instr) && HasConstValue(instr.Src1) &&
            instr.Src1->TypeKind != TSymbolTypeKind::_tkPointer &&
            !(instr.Src1->Kind == TSymbolKind::_skLiteralConstant && instr.Src1->TypeLink))
          RecordConstant(instr);
      }
    }
    if (ForgetsEverything(instr)) ForgetAt(instr);
  }
  // FKnown is shared with copy propagation, where a pair means "same value as this variable", so
  // no pair may outlive its block or pass.
  FKnown.clear();
}

// ---- Copy propagation ----

void Toptimizer::ReplaceOperand(TSymbol*& operand, TSymbol*& readAs, bool deref, TinstMIR& instr) {
  if (!operand) return;
  for (const auto& [key, value] : FKnown) {
    if (key != operand) continue;
    // A dereference reads through the address as it is: the copy must reach the same memory.
    if (deref && !SameMemory(operand, value)) return;
    // The operand keeps its old type through readAs: if byte b was copied from word w, a reader of
    // b now names w but still reads it as b's kind.
    if (!deref && !readAs && operand->TypeKind != value->TypeKind) readAs = operand;
    operand = value;
    if (deref && instr.PtrSym) instr.PtrSym->PointerBase = value;
    return;
  }
  // This is reached only when the operand has no pair of its own. A member of a copied temporary
  // aggregate becomes the same member of the source by changing its owner.
  if (TSymbol* temp = TempOwnerOf(operand)) {
    for (const auto& [key, value] : FKnown)
      if (key == temp) operand->Owner = value;
  }
}

void Toptimizer::ReplaceCopies(TinstMIR& instr) {
  if (instr.Op == O::_moAddr || instr.Op == O::_moPhi || (IsCopy(instr) && instr.Src1 == instr.Dest)) return;
  if (instr.Kind != TMirInstKind::_mkOperation && instr.Kind != TMirInstKind::_mkCondGoto) return;
  ReplaceOperand(instr.Src1, instr.Src1Type, instr.Op == O::_moDeref, instr);
  if (IsBinaryOperator(instr.Op)) ReplaceOperand(instr.Src2, instr.Src2Type, false, instr);
  if (!instr.Dest) return;
  // The destination is written, so it is not replaced itself; only the pointer it is reached
  // through, or the temporary that contains it, gives way to its source.
  for (const auto& [key, value] : FKnown)
    if (key == instr.Dest->PointerBase) instr.Dest->PointerBase = value;
  if (TSymbol* temp = TempOwnerOf(instr.Dest)) {
    for (const auto& [key, value] : FKnown)
      if (key == temp) instr.Dest->Owner = value;
  }
}

void Toptimizer::ForgetPairsOf(TSymbol* symbol) {
  // A pair claims that two symbols hold the same value, so a write to either side ends it.
  std::erase_if(FKnown, [symbol](const auto& pair) {
    return pair.first == symbol || pair.second == symbol || SameAlias(pair.first, symbol) ||
           SameAlias(pair.second, symbol);
  });
}

void Toptimizer::KillCopies(TSymbol* symbol) {
  int steps = 0;
  // A write also changes whatever contains the symbol, so the owners' pairs go first, up to the
  // routine; the views inside the symbol follow below.
  for (TSymbol* s = symbol; s && !IsFunctionSymbol(s) && steps < AliasWalkLimit; s = s->Owner, ++steps)
    ForgetPairsOf(s);
  std::erase_if(FKnown, [symbol](const auto& pair) {
    return HasOwner(pair.first, symbol) || HasOwner(pair.second, symbol);
  });
}

void Toptimizer::RecordCopy(TinstMIR& instr) {
  TSymbol* dest = instr.Dest;
  TSymbol* source = instr.Src1;
  if (ThroughPointer(dest) || ThroughPointer(source) || IsVolatileSymbol(dest) || IsVolatileSymbol(source))
    return;
  // Replacing one pointer by another that points into different memory would change where a
  // dereference reads.
  if (dest->TypeKind == TSymbolTypeKind::_tkPointer && source->TypeKind == TSymbolTypeKind::_tkPointer &&
      PointsToConst(dest) != PointsToConst(source))
    return;
  if (instr.Src1Type && instr.Src1Type->TypeKind != dest->TypeKind) {
    if (instr.Src1Type->Size < dest->Size) return;
  } else if (dest->TypeKind != source->TypeKind) {
    // The source must supply at least as many bytes as dest. A word copied to a byte is recorded
    // (2 >= 1), but a byte copied to a word is not (1 < 2), because later readers would miss the
    // widening.
    if (source->Size < dest->Size || source->Size == 0 || dest->Size == 0) return;
  }
  FKnown.emplace_back(dest, source);
}

void Toptimizer::PropagateCopies(const TBasicBlock& block) {
  FKnown.clear();
  for (int32_t i = block.FirstIndex; i <= block.LastIndex; ++i) {
    FCurrentIndex = i;
    TinstMIR& instr = At(i);
    // Replacing first also shortens chains: after a := b, the copy c := a becomes c := b and is
    // recorded as such, so a later write to a does not end it.
    ReplaceCopies(instr);
    if (instr.Kind == TMirInstKind::_mkOperation && instr.Dest) {
      TSymbol* dest = instr.Dest;
      if (ThroughPointer(dest)) {
        FKnown.clear();
      } else {
        if (IsCopy(instr) &&
            (dest->TypeKind == TSymbolTypeKind::_tkRecord || dest->TypeKind == TSymbolTypeKind::_tkUnion))
          std::erase_if(FKnown, [dest](const auto& pair) {
            return HasOwner(pair.first, dest) || HasOwner(pair.second, dest);
          });
        KillCopies(dest);
        if (TSymbol* u = OutermostUnion(dest))
          std::erase_if(
              FKnown, [u](const auto& pair) { return HasOwner(pair.first, u) || HasOwner(pair.second, u); });
        if (ClobbersAll(instr)) FKnown.clear();
        // Recording comes after the kills, which would otherwise remove the new pair along with
        // the old ones of dest. Copies of constants are left to PropagateConstants.
        if (IsCopy(instr) && !IsConstant(instr.Src1)) RecordCopy(instr);
      }
      // A variable still holds its value after the run-time routine; reading the temporary it
      // was copied from instead would keep that temporary alive across the routine.
      if (RunsCode(instr))
        std::erase_if(
            FKnown, [](const auto& pair) { return !IsTempSymbol(pair.first) && IsTempSymbol(pair.second); });
    }
    if (ForgetsEverything(instr)) ForgetAt(instr);
  }
  FKnown.clear();
}

// ---- Subexpression sharing ----

void Toptimizer::ShareSubexpressions(const TBasicBlock& block) {
  TAvailableExpressions available;
  for (int32_t i = block.FirstIndex; i <= block.LastIndex; ++i) {
    TinstMIR& instr = At(i);
    if (ForgetsEverything(instr)) {
      // Unlike the two passes above, sharing keeps nothing across a call, not even expressions
      // over locals the call cannot reach.
      available.Clear();
      continue;
    }
    const bool candidate =
        (instr.Kind == TMirInstKind::_mkOperation || instr.Kind == TMirInstKind::_mkCondGoto) &&
        !IsCopy(instr) && instr.Src1 && (IsUnaryOperator(instr.Op) || IsBinaryOperator(instr.Op));
    bool matched = false;
    if (candidate) {
      if (const TinstMIR* earlier = available.Latest(instr)) {
        // The repeated computation becomes a copy of the earlier result: after t1 := a + b, t2 :=
        // a + b turns into t2 := t1.
        MakeCopy(instr, earlier->Dest);
        instr.Src2Type = nullptr;
        if (instr.Dest && instr.Dest->ScopeClass == TScopeClass::_scpReturnValue)
          instr.Dest->ScopeClass = TScopeClass::_scpTemporary;
        matched = true;
      }
    }
    // Expressions made stale by this write go before the instruction's own is added, so the new
    // entry is not removed with them.
    if (instr.Kind == TMirInstKind::_mkOperation) available.Invalidate(instr.Dest);
    if (!candidate || matched || !instr.Dest) continue;
    const bool binary = IsBinaryOperator(instr.Op);
    // An expression can be reused only while its operands and result still hold. After a := a + b,
    // a is no longer the value that was added, so a later a + b must be computed again; a volatile
    // operand may differ at each read.
    if (instr.Op == O::_moPush || instr.Op == O::_moSetBit || ThroughPointer(instr.Dest) ||
        IsVolatileSymbol(instr.Dest) || IsVolatileSymbol(instr.Src1) ||
        (binary && IsVolatileSymbol(instr.Src2)) || Overlaps(instr.Src1, instr.Dest) ||
        (binary && Overlaps(instr.Src2, instr.Dest)))
      continue;
    available.Add(instr);
  }
}

}  // namespace vel
