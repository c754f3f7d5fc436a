// Whole-byte left shifts and products of a widened value: the shift or product reads the narrow
// value itself, so the bytes that the widening copy would clear are not built; a product of a
// narrow factor calls the routine of its width; a shifted value added or combined into a variable
// goes into the variable's upper bytes alone, the other operand's low bytes into its low bytes.
#include "compiler/mir/OptimizerPIC.h"

#include <algorithm>

#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

bool IsUnsignedValue(const TSymbol* s) {
  return s->TypeKind == K::_tkByte || s->TypeKind == K::_tkChar || s->TypeKind == K::_tkWord;
}

// t := b; d := t shl 8n (or a byte b shifted by fewer than 8 bits), with b unsigned and narrower
// than t, and t read nowhere else.
bool NarrowsShift(const TinstMIR& copy, const TinstMIR& shift) {
  const TSymbol* t = copy.Dest;
  const TSymbol* b = copy.Src1;
  if (!IsCopy(copy) || !IsOp(shift, TMirOperator::_moShl) || shift.Src1 != t || !IsTempSymbol(t) || !b ||
      copy.Src1Type || shift.Src1Type || HasConstValue(b) || ThroughPointer(b) || IsVolatileSymbol(b) ||
      IsVolatileSymbol(t) || !IsUnsignedValue(b) || b->Size <= 0 || b->Size >= t->Size ||
      !HasConstValue(shift.Src2))
    return false;
  const int64_t count = shift.Src2->Value;
  return (count >= 8 && count < 8 * int64_t{t->Size} && count % 8 == 0) ||
         (b->Size == 1 && count > 0 && count < 8);
}

// t := b, b unsigned and narrower than t, read once later by d := t * y (or y * t) of t's width:
// the product takes b as the compiler's own mixed products do.
bool NarrowsProduct(const TinstMIR& copy, const TinstMIR& product) {
  const TSymbol* t = copy.Dest;
  const TSymbol* b = copy.Src1;
  if (!IsCopy(copy) || !IsOp(product, TMirOperator::_moMul) || !IsTempSymbol(t) || !b || copy.Src1Type ||
      HasConstValue(b) || ThroughPointer(b) || IsVolatileSymbol(b) || IsVolatileSymbol(t) ||
      !IsUnsignedValue(b) || !(IsUnsignedValue(t) || t->TypeKind == K::_tkDword) || b->Size <= 0 ||
      b->Size >= t->Size || product.Src1 == product.Src2)
    return false;
  const bool first = product.Src1 == t;
  if (!first && product.Src2 != t) return false;
  const TSymbol* readAs = first ? product.Src1Type : product.Src2Type;
  return !readAs && product.Dest && product.Dest->Size == t->Size;
}

// t := x shl 8n, t a temporary or a plain variable, x unsigned, whose bytes all land in t, or a
// plain variable whose low bytes do.
int32_t WholeByteShift(const TinstMIR& shift, const TSymbol* count) {
  const TSymbol* t = shift.Dest;
  const TSymbol* x = shift.Src1;
  if (!IsOp(shift, TMirOperator::_moShl) || !(IsTempSymbol(t) || IsPlainVariable(t)) || IsVolatileSymbol(t) ||
      !x || shift.Src1Type || HasConstValue(x) || ThroughPointer(x) || IsVolatileSymbol(x) || !count ||
      !HasConstValue(count) || count->Value % 8 != 0 || count->Value <= 0 || count->Value / 8 >= t->Size)
    return 0;
  const auto bytes = static_cast<int32_t>(count->Value / 8);
  // A narrower x is widened, so it has to be unsigned; of a wider one only low bytes are read.
  if (IsUnsignedValue(x) && bytes + x->Size <= t->Size) return bytes;
  return IsPlainVariable(x) && bytes + x->Size > t->Size ? bytes : 0;
}

// d := t op y (or y op t for a commutative op; y - t), d a plain variable of t's size whose bytes
// from the shift's on make a byte or a word, y of t's size: d's low bytes take y's, its upper
// bytes y's op x. The other operand y, or nullptr.
TSymbol* ShiftedPartner(const TinstMIR& user, const TSymbol* t, int32_t bytes) {
  TSymbol* d = user.Dest;
  if (!IsOperation(user) || !d || user.Src1Type || user.Src2Type || d->Size != t->Size) return nullptr;
  const TMirOperator op = user.Op;
  const bool commutative = op == TMirOperator::_moAdd || op == TMirOperator::_moXor || op == TMirOperator::_moOr;
  if (!commutative && op != TMirOperator::_moSub) return nullptr;
  TSymbol* y = user.Src2 == t ? user.Src1 : nullptr;
  if (!y && commutative && user.Src1 == t) y = user.Src2;
  if (!y || y == t || !IsPlainVariable(d) || (d->Size - bytes != 1 && d->Size - bytes != 2)) return nullptr;
  if (y == d) return y;
  const bool plainY = IsPlainVariable(y) || (IsTempSymbol(y) && !IsVolatileSymbol(y));
  return plainY && y->Size == t->Size && IsIntegralKind(y->TypeKind) && !Overlaps(y, d) ? y : nullptr;
}

}  // namespace

// Bytes `offset` on of `s`, `size` of them, as an unsigned value: `s` itself when they are all of it.
TSymbol* ToptimizerPIC::BytesOf(TSymbol* s, int32_t offset, int32_t size) {
  if (offset == 0 && size == s->Size) return s;
  TSymbol* view = NewTemp();
  view->Assign(*s);
  view->Owner = s;
  view->MemberOffset = offset;
  view->SetTypeKind(size == 1 ? TSymbolTypeKind::_tkByte : TSymbolTypeKind::_tkWord);
  view->Size = size;
  UpdateStorageType(*view);
  return view;
}

// Between `from` and `to` (both excluded) nothing but plain operations in one block, none of
// them writing `x` or calling code.
bool ToptimizerPIC::KeepsValue(const TSymbol* x, int32_t from, int32_t to) const {
  for (int32_t k = from + 1; k < to; ++k) {
    const TinstMIR& between = At(k);
    if (between.Kind == TMirInstKind::_mkNone || between.Kind == TMirInstKind::_mkInitDone) continue;
    if (!IsOperation(between) || CallsCode(between) || Overlaps(x, between.Dest) ||
        (ThroughPointer(between.Dest) && !IsTempSymbol(x)))
      return false;
  }
  return true;
}

// `t := x shl 8n; ...; d := y op t`, x unchanged between: d's upper bytes take y's op x and its
// low bytes y's own (the shifted value has zeros there), through views of d and y at byte n; when
// y is d its low bytes stay as they are. The count loaded for the shift goes too.
void ToptimizerPIC::FoldShiftedOperands(TOptimRoutine& routine) {
  for (int32_t i = routine.BeginIndex + 1; i + 1 < routine.EndIndex; ++i) {
    TinstMIR& shift = At(i);
    if (!IsOp(shift, TMirOperator::_moShl)) continue;
    // The count is a constant or a temporary the instruction before loads it into.
    TSymbol* count = shift.Src2;
    int32_t countLoad = -1;
    if (count && !HasConstValue(count) && IsTempSymbol(count) && i - 1 > routine.BeginIndex &&
        IsCopy(At(i - 1)) && At(i - 1).Dest == count && HasConstValue(At(i - 1).Src1) && !At(i - 1).Src1Type) {
      countLoad = i - 1;
      count = At(i - 1).Src1;
    }
    const int32_t bytes = WholeByteShift(shift, count);
    if (bytes == 0) continue;
    // The one reader of the shifted value, later in the block; a variable's the instruction after.
    TSymbol* t = shift.Dest;
    const bool temp = IsTempSymbol(t);
    int32_t at = temp ? -1 : i + 1;
    bool readElsewhere = false;
    for (int32_t k = routine.BeginIndex; k <= routine.EndIndex && !readElsewhere; ++k) {
      if (k == i || k == countLoad) continue;
      const TinstMIR& x = At(k);
      const bool reads = temp && (UsesSymbol(x, t) || (x.Dest && x.Dest->PointerBase == t));
      const bool writes = temp && (x.Dest == t || HasOwner(x.Dest, t));
      readElsewhere =
          writes || (countLoad >= 0 && UsesSymbol(x, shift.Src2)) || (reads && (k < i || at >= 0));
      if (reads) at = k;
    }
    if (readElsewhere || at < 0 || (!temp && At(at).Dest != t)) continue;
    TinstMIR& user = At(at);
    TSymbol* y = ShiftedPartner(user, t, bytes);
    TSymbol* x = shift.Src1;
    TSymbol* d = user.Dest;
    const int32_t upper = t->Size - bytes;
    if (!y || !KeepsValue(x, i, at) || (Overlaps(x, d) && (x != d || upper > bytes))) continue;
    TSymbol* high = BytesOf(d, bytes, upper);
    user.Dest = high;
    user.Src1 = y == d ? high : BytesOf(y, bytes, upper);
    user.Src2 = x->Size > upper ? BytesOf(x, 0, upper) : x;
    user.Midx = TypeKindIndex(high->TypeKind);
    user.OwnResult = true;
    // The shift moves behind its reader: there it copies y's low bytes, or goes when y is d.
    std::rotate(Code->begin() + i, Code->begin() + i + 1, Code->begin() + at + 1);
    if (y == d) {
      DeleteIndexes.push_back(at);
    } else {
      TSymbol* low = BytesOf(d, 0, bytes);
      MakeCopy(shift, BytesOf(y, 0, bytes));
      shift.Dest = low;
      shift.Midx = TypeKindIndex(low->TypeKind);
      shift.OwnResult = true;
      shift.FileIndex = user.FileIndex;
      shift.Line = user.Line;
    }
    if (countLoad >= 0) DeleteIndexes.push_back(countLoad);
    --i;
  }
  DeleteNoted();
  Refresh(routine);
}

void ToptimizerPIC::NarrowProductSources(TOptimRoutine& routine) {
  BuildDefUse(routine);
  for (const auto& record : FTemps.Records) {
    if (record->MultiDef() || record->DU.Uses.size() != 1) continue;
    const int32_t from = record->DU.DefIndex;
    const int32_t to = record->DU.Positions[0];
    if (to <= from || !IsOperation(At(from)) || At(from).Dest != record->Sym) continue;
    const TinstMIR& copy = At(from);
    TinstMIR& product = *record->DU.Uses[0];
    if (!NarrowsProduct(copy, product)) continue;
    // Only temporaries other than b are written between, and nothing there calls code.
    bool kept = true;
    for (int32_t k = from + 1; k < to && kept; ++k) {
      const TinstMIR& x = At(k);
      kept = x.Kind == TMirInstKind::_mkBoundary ||
             (IsOperation(x) && !CallsCode(x) && IsTempSymbol(x.Dest) && !SameAlias(x.Dest, copy.Src1));
    }
    for (int32_t k = routine.BeginIndex; k <= routine.EndIndex && kept; ++k) {
      const TinstMIR& x = At(k);
      kept =
          k == to || k == from || !(UsesSymbol(x, copy.Dest) || (x.Dest && x.Dest->PointerBase == copy.Dest));
    }
    if (!kept) continue;
    (product.Src1 == copy.Dest ? product.Src1 : product.Src2) = copy.Src1;
    DeleteIndexes.push_back(from);
  }
  DeleteNoted();
  Refresh(routine);
}

void ToptimizerPIC::NarrowShiftSources(TOptimRoutine& routine) {
  for (int32_t i = routine.BeginIndex; i < routine.EndIndex && i + 1 < CodeCount(); ++i) {
    TinstMIR& copy = At(i);
    TinstMIR& shift = At(i + 1);
    if (!NarrowsShift(copy, shift)) continue;
    bool readElsewhere = false;
    for (int32_t k = routine.BeginIndex; k <= routine.EndIndex && !readElsewhere; ++k) {
      const TinstMIR& x = At(k);
      readElsewhere =
          k != i + 1 && (UsesSymbol(x, copy.Dest) || (x.Dest && x.Dest->PointerBase == copy.Dest));
    }
    if (readElsewhere) continue;
    shift.Src1 = copy.Src1;
    DeleteIndexes.push_back(i);
  }
  DeleteNoted();
  Refresh(routine);
}

}  // namespace vel
