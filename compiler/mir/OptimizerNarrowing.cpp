// Temporaries narrowed to the bytes their value can fill: the high byte of a word taken by a
// shift right of 8 bits, read only by byte operations, is one byte (or the variable's own high
// byte); an unsigned byte shifted left into a PIC18 element offset, added only to constant
// addresses, is a word.
#include <vector>

#include "compiler/mir/OptimizerPIC.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

using O = TMirOperator;

// t := w shr 8, w an unsigned word and t a word temporary.
bool TakesHighByte(const TinstMIR& def, const TSymbol* t) {
  return IsOp(def, O::_moShr) && def.Dest == t && t->Size == 2 && t->TypeKind == TSymbolTypeKind::_tkWord &&
         def.GetMidx() == 1 && def.Src1 && def.Src1->Size == 2 && !def.Src1Type && HasConstValue(def.Src2) &&
         def.Src2->Value == 8 && !IsVolatileSymbol(t);
}

// A byte operation into a byte that reads t as it is, never writes it.
bool ReadsLowByte(const TinstMIR& use, const TSymbol* t) {
  if (!IsOperation(use) || use.GetMidx() != 0 || !use.Dest || use.Dest->Size != 1 || use.Dest == t ||
      ThroughPointer(use.Dest))
    return false;
  switch (use.Op) {
    case O::_moCopy:
    case O::_moAdd:
    case O::_moSub:
    case O::_moAnd:
    case O::_moOr:
    case O::_moXor:
      break;
    default:
      return false;
  }
  return !(use.Src1 == t && use.Src1Type) && !(use.Src2 == t && use.Src2Type);
}

// t := b shl n, t a four-byte temporary, b an unsigned byte whose shifted value fits in a word.
bool ShiftsByteIntoWord(const TinstMIR& def, const TSymbol* t) {
  const TSymbol* b = def.Src1;
  return IsOp(def, O::_moShl) && def.Dest == t && t->Size == 4 && !IsVolatileSymbol(t) && b &&
         !def.Src1Type && b->Size == 1 &&
         (b->TypeKind == TSymbolTypeKind::_tkByte || b->TypeKind == TSymbolTypeKind::_tkChar) &&
         !ThroughPointer(b) && HasConstValue(def.Src2) && def.Src2->Value >= 0 && def.Src2->Value <= 8;
}

// d := t + address (or address + t), the address a constant.
bool AddsToAddress(const TinstMIR& use, const TSymbol* t) {
  if (!IsOp(use, O::_moAdd) || use.GetMidx() != 2 || !use.Dest || use.Dest == t || use.Src1Type ||
      use.Src2Type)
    return false;
  const TSymbol* other = use.Src1 == t ? use.Src2 : use.Src1;
  return (use.Src1 == t) != (use.Src2 == t) && IsConstant(other);
}

}  // namespace

// t := w shr 8, narrowed to a byte, w a plain variable unchanged up to t's last read: the reads
// take w's high byte itself and the definition goes.
void ToptimizerPIC::ReadHighByteInPlace(const TOptimRoutine& routine, int32_t def) {
  TinstMIR& shift = At(def);
  TSymbol* t = shift.Dest;
  TSymbol* w = shift.Src1;
  if (!IsPlainVariable(w)) return;
  std::vector<TSymbol**> reads;
  int32_t last = def;
  for (int32_t k = routine.BeginIndex; k <= routine.EndIndex; ++k) {
    TinstMIR& x = At(k);
    if (k == def) continue;
    if (x.Dest && (x.Dest == t || x.Dest->PointerBase == t || HasOwner(x.Dest, t))) return;
    for (TSymbol** s : {&x.Src1, &x.Src2}) {
      if (!*s || !(*s == t || (*s)->PointerBase == t || HasOwner(*s, t))) continue;
      if (k < def || (*s != t && ((*s)->Owner != t || (*s)->MemberOffset != 0 || (*s)->Size != 1))) return;
      reads.push_back(s);
      last = k;
    }
  }
  if (!KeepsValue(w, def, last)) return;
  TSymbol* high = BytesOf(w, 1, 1);
  for (TSymbol** s : reads) *s = high;
  shift.Kind = TMirInstKind::_mkInitDone;
}

// Each temporary defined once by an instruction `defines` accepts, and named elsewhere only by
// instructions `reads` accepts, takes the narrower type. Their definitions' indexes.
std::vector<int32_t> ToptimizerPIC::NarrowTemporaries(TOptimRoutine& routine, TNarrowTest defines,
                                                      TNarrowTest reads, TSymbolTypeKind kind, int32_t size) {
  BuildDefUse(routine);
  std::vector<int32_t> narrowed;
  for (const auto& record : FTemps.Records) {
    TSymbol* t = record->Sym;
    if (!IsTempSymbol(t) || record->MultiDef() || record->DU.Uses.empty()) continue;
    const int32_t defIndex = record->DU.DefIndex;
    if (!defines(At(defIndex), t)) continue;
    bool narrowReads = true;
    for (int32_t k = routine.BeginIndex; k <= routine.EndIndex && narrowReads; ++k) {
      const TinstMIR& x = At(k);
      if (k == defIndex) continue;
      bool named = false;
      for (const TSymbol* s : {x.Dest, x.Src1, x.Src2})
        named = named || (s && (s == t || s->PointerBase == t || HasOwner(s, t)));
      narrowReads = !named || reads(x, t);
    }
    if (!narrowReads) continue;
    t->SetTypeKind(kind);
    t->Size = size;
    narrowed.push_back(defIndex);
  }
  Refresh(routine);
  return narrowed;
}

void ToptimizerPIC::NarrowTemporaries(TOptimRoutine& routine) {
  for (int32_t def : NarrowTemporaries(routine, TakesHighByte, ReadsLowByte, TSymbolTypeKind::_tkByte, 1))
    ReadHighByteInPlace(routine, def);
  if (IsPic18()) NarrowTemporaries(routine, ShiftsByteIntoWord, AddsToAddress, TSymbolTypeKind::_tkWord, 2);
}

}  // namespace vel
