// Compare fusion: the comparison, not, bit operation or single-bit and whose result only a
// conditional goto tests moves into that goto.
#include <algorithm>

#include "compiler/mir/OptimizerPIC.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

using O = TMirOperator;

// Gives the opposite condition, not the one for swapped operands: a > b becomes a <= b. It is
// needed when the goto jumps on a false comparison.
O Negated(O op) {
  switch (op) {
    case O::_moEq:
      return O::_moNe;
    case O::_moNe:
      return O::_moEq;
    case O::_moGt:
      return O::_moLe;
    case O::_moLt:
      return O::_moGe;
    case O::_moGe:
      return O::_moLt;
    case O::_moLe:
      return O::_moGt;
    default:
      return op;
  }
}

// In a conditional goto _moCopy jumps on non-zero and _moNot on zero, so this inverts the jump.
O Flipped(O op) {
  return op == O::_moNot ? O::_moCopy : O::_moNot;
}

// In a goto these operators test two operands or a single bit, so a constant Src1 alone does not
// decide the jump.
bool IsFusedTest(O op) {
  return IsComparison(op) || op == O::_moAnd || op == O::_moXor;
}

// Op is left out on purpose: callers derive it from the goto's old operator, which says whether it
// jumps on zero.
void TakeOperands(TinstMIR& jump, const TinstMIR& def) {
  jump.Src1 = def.Src1;
  jump.Src2 = def.Src2;
  jump.Src1Type = def.Src1Type;
  jump.Src2Type = def.Src2Type;
  jump.Dest = def.Dest;
  jump.Midx = def.Midx;
}

void SwapConstantSecond(TinstMIR& jump) {
  if (HasConstValue(jump.Src1) && !HasConstValue(jump.Src2)) {
    std::swap(jump.Src1, jump.Src2);
    std::swap(jump.Src1Type, jump.Src2Type);
  }
}

// A test of a bit against a constant: a jump on zero or non-zero of the bit itself.
void TestBitAgainstConstant(TinstMIR& jump) {
  SwapConstantSecond(jump);
  if (!HasConstValue(jump.Src2) || (jump.Op != O::_moEq && jump.Op != O::_moNe)) return;
  const bool one = jump.Src2->Value != 0;
  // For b == 1 both sides are true, so the goto jumps on non-zero. For b == 0 or b != 1 they
  // differ, and it jumps on zero.
  const bool onZero = (jump.Op == O::_moEq) != one;
  jump.Op = onZero ? O::_moNot : O::_moCopy;
  jump.Src2 = nullptr;
  jump.Src2Type = nullptr;
  jump.Dest = nullptr;
}

// An integer temporary compared with 0: a jump on zero or non-zero of the temporary, which the
// next pass may fuse with its own definition (a single-bit and becomes a bit test).
void TestTemporaryAgainstZero(TinstMIR& jump) {
  if (jump.Op != O::_moEq && jump.Op != O::_moNe) return;
  SwapConstantSecond(jump);
  const TSymbol* t = jump.Src1;
  // A type override would make the comparison read the temporary at another width, so both must be
  // absent.
  if (!HasConstValue(jump.Src2) || jump.Src2->Value != 0 || jump.Src1Type || jump.Src2Type ||
      !IsTempSymbol(t) || t->TypeKind < TSymbolTypeKind::_tkByte || t->TypeKind > TSymbolTypeKind::_tkLongint)
    return;
  jump.Op = jump.Op == O::_moEq ? O::_moNot : O::_moCopy;
  jump.Src2 = nullptr;
  jump.Dest = nullptr;
}

}  // namespace

// Expects a plain zero or non-zero test. With _moNot and 0, or _moCopy and 5, the jump is certain
// and becomes a goto. Otherwise it is noted for deletion, which happens later so that indexes stay
// valid.
void ToptimizerPIC::ResolveConstantJump(TinstMIR& jump, int32_t index) {
  const bool nonZero = jump.Src1->Value != 0;
  if ((jump.Op == O::_moNot) != nonZero) {
    jump.Kind = TMirInstKind::_mkGoto;
  } else {
    jump.Kind = TMirInstKind::_mkBoundary;
    DeleteIndexes.push_back(index);
  }
  jump.Op = O::_moNone;
  jump.Src1 = jump.Src2 = jump.Dest = nullptr;
}

// The goto will read the operands later than the definition did, so they must still hold the same
// values there. Calls and assembler blocks may change them, as may a store through a pointer.
bool ToptimizerPIC::KeepsOperands(const TinstMIR& def, int32_t from, int32_t to) const {
  for (int32_t k = from + 1; k < to; ++k) {
    const TinstMIR& x = At(k);
    if (x.Kind == TMirInstKind::_mkCall || x.Kind == TMirInstKind::_mkAsm) return false;
    if (x.Kind != TMirInstKind::_mkOperation || !x.Dest) continue;
    if (ThroughPointer(x.Dest) || SameAlias(x.Dest, def.Src1) ||
        (ReadsSrc2(def) && SameAlias(x.Dest, def.Src2)))
      return false;
  }
  return true;
}

// On false the goto is unchanged. On true it no longer needs the definition, which FuseJump then
// deletes.
bool ToptimizerPIC::FuseDefinition(TinstMIR& jump, const TinstMIR& def) {
  const bool bits = def.GetMidx() == BitTypeIndex;
  if (IsComparison(def.Op)) {
    const bool onZero = jump.Op == O::_moNot;
    TakeOperands(jump, def);
    // For t = a > b, a jump on zero of t becomes a jump when a <= b.
    jump.Op = onZero ? Negated(def.Op) : def.Op;
    if (bits)
      TestBitAgainstConstant(jump);
    else
      TestTemporaryAgainstZero(jump);
    return true;
  }
  if (def.Op == O::_moNot) {
    jump.Op = Flipped(jump.Op);
    jump.Src1 = def.Src1;
    jump.Src1Type = def.Src1Type;
    return true;
  }
  const bool bitOp = def.Op == O::_moAnd || def.Op == O::_moOr || def.Op == O::_moXor;
  if (bits && bitOp) {
    TinstMIR op = TinstMIR();
    op.Op = def.Op;
    TakeOperands(op, def);
    SwapConstantSecond(op);
    if (!HasConstValue(op.Src2)) return false;
    const bool zero = op.Src2->Value == 0;
    // b and 0, and b or 1, do not depend on b and cannot become a test of it. An xor with 1
    // inverts the jump; the remaining cases equal b.
    if (zero && def.Op == O::_moAnd) return false;
    if (!zero && def.Op == O::_moOr) return false;
    if (!zero && def.Op == O::_moXor) jump.Op = Flipped(jump.Op);
    jump.Src1 = op.Src1;
    jump.Src1Type = op.Src1Type;
    return true;
  }
  if (def.Op == O::_moAnd && !bits) {
    const TSymbol* constant = HasConstValue(def.Src2)   ? def.Src2
                              : HasConstValue(def.Src1) ? def.Src1
                                                        : nullptr;
    const TSymbol* other = constant == def.Src2 ? def.Src1 : def.Src2;
    if (!constant || !other) return false;
    const int bit =
        MaskToBitIndex(static_cast<int32_t>(constant->Value), static_cast<int32_t>(constant->Value >> 32));
    // The mask must be a single bit inside the operand: 6 has two bits, and 256 lies outside a
    // byte. Size 0 is treated as one byte.
    if (bit < 0 || bit >= std::max(1, other->Size) * 8) return false;
    const bool onZero = jump.Op == O::_moNot;
    TakeOperands(jump, def);
    jump.Op = onZero ? O::_moXor : O::_moAnd;  // jump when the bit is clear, or set
    return true;
  }
  return false;
}

void ToptimizerPIC::FuseJump(int32_t index) {
  TinstMIR& jump = At(index);
  if (jump.Op != O::_moNot && jump.Op != O::_moCopy) return;
  if (!jump.Src1 || ThroughPointer(jump.Src1)) return;
  if (HasConstValue(jump.Src1)) {
    ResolveConstantJump(jump, index);
    return;
  }
  const bool bit = IsBitTemp(jump.Src1);
  if (!bit && !IsTempSymbol(jump.Src1)) return;
  TDefUseTable& table = bit ? FBits : FTemps;
  TTempRecord* record = table.Find(jump.Src1);
  // A temporary read by a goto is expected to have a record; a missing one is counted as an
  // internal error and the goto is kept.
  if (!record) {
    ++InternalErrors;
    return;
  }
  const int32_t defIndex = record->DU.DefIndex;
  // The definition is deleted after fusion, so the goto must be its single reader.
  if (record->MultiDef() || record->DU.Uses.size() != 1 || defIndex >= index) return;
  const TinstMIR& def = At(defIndex);
  if (!IsOperation(def) || def.Dest != jump.Src1 || !KeepsOperands(def, defIndex, index)) return;
  if (!FuseDefinition(jump, def)) return;
  DeleteIndexes.push_back(defIndex);
  table.Drop(def.Dest);
  // Fusing with a not can leave a constant as the tested operand, which settles the jump.
  if (!IsFusedTest(jump.Op) && HasConstValue(jump.Src1)) ResolveConstantJump(jump, index);
}

void ToptimizerPIC::FuseCompares(TOptimRoutine& routine) {
  BuildDefUse(routine);
  // The second pass completes chains such as t = a and 4; u = t == 0; goto if u. The first leaves
  // a jump on zero of t, the second a jump when bit 2 of a is clear. Deletion waits until both are
  // done, as the blocks refer to instructions by index.
  for (int pass = 0; pass < 2; ++pass)
    for (const TBasicBlock& block : routine.Blocks)
      if (IsCondGoto(At(block.LastIndex))) FuseJump(block.LastIndex);
  DeleteNoted();
  Refresh(routine);
}

}  // namespace vel
