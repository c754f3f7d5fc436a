// Operand loads: copies into new temporaries that bring operands into the shapes the code
// generators of each family accept, and the pointer-register and product marks of a routine.
#include "compiler/mir/OptimizerPIC.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

using O = TMirOperator;
using K = TSymbolTypeKind;

// A number added to an unsigned variable of one to three bytes: the PIC16 generator adds the
// variable's bytes to the number's in place, without a copy of the number.
bool AddsNumberToNarrowUnsigned(const TinstMIR& x) {
  // An operand read as another type, or a destination reached through a pointer, falls outside the
  // in-place form.
  if (x.Src1Type || x.Src2Type || ThroughPointer(x.Dest)) return false;
  const bool numberFirst = IsConstant(x.Src1);
  const TSymbol* number = numberFirst ? x.Src1 : x.Src2;
  const TSymbol* variable = numberFirst ? x.Src2 : x.Src1;
  const K kind = variable->TypeKind;
  return HasConstValue(number) && !IsConstant(variable) && !ThroughPointer(variable) &&
         (kind == K::_tkByte || kind == K::_tkWord || kind == K::_tkChar) && variable->Size >= 1 &&
         variable->Size < 4;
}

}  // namespace

// Copies are gathered here with the index of the instruction they precede and inserted in one step
// after the walk, because inserting them at once would shift the indexes still to be visited.
struct ToptimizerPIC::TLoadState {
  TSortedInsertList Inserts;
};

TSymbol* ToptimizerPIC::Template(K kind, int32_t size) {
  TSymbol* t = Own(std::make_unique<TSymbol>());
  t->SetTypeKind(kind);
  UpdateStorageType(*t);
  t->Size = size;
  return t;
}

// The template of an instruction's own type: 2 bytes for word and integer, 4 for dword and
// longint, else 1.
TSymbol* ToptimizerPIC::InstructionTemplate(const TinstMIR& x) {
  const int32_t index = x.GetMidx();
  const K kind = index >= 0 && index <= 7 ? static_cast<K>(index + 1) : K::_tkByte;
  const int32_t size = kind == K::_tkWord || kind == K::_tkInteger ? 2 : IsLongTypeIndex(index) ? 4 : 1;
  return Template(kind, size);
}

// Redirects the operand to a new temporary and queues the copy that fills it. The temporary's type
// comes from `shape`, else from the type the operand is read as, else from the operand itself.
void ToptimizerPIC::Load(TLoadState& state, TinstMIR& x, int32_t index, bool second, const TSymbol* shape) {
  TSymbol*& operand = second ? x.Src2 : x.Src1;
  TSymbol*& readAs = second ? x.Src2Type : x.Src1Type;
  if (!operand) return;
  const TSymbol* model = shape ? shape : readAs;
  TSymbol* temp = NewTemp();
  if (model) {
    K kind = model->TypeKind;
    if (kind == K::_tkPointer || model->ByReference) kind = UnsignedTypeForSize(model->Size);
    if (kind == K::_tkNone) kind = static_cast<K>(model->Value + 1);
    temp->SetTypeKind(kind);
    UpdateStorageType(*temp);
    temp->Size = model->Size;
    temp->ScopeClass = model->Size == 0 ? TScopeClass::_scpBitVariable : TScopeClass::_scpTemporary;
  } else {
    temp->CopyTypeFrom(*operand);
  }
  temp->SetVolatile(true);  // later passes keep the load
  auto load = std::make_unique<TinstMIR>();
  load->Kind = TMirInstKind::_mkOperation;
  load->Op = O::_moCopy;
  load->Dest = temp;
  load->Src1 = operand;
  // The read-as type moves to the copy and is cleared on the instruction, so the conversion is
  // applied once.
  load->Src1Type = readAs;
  load->FileIndex = x.FileIndex;
  load->Line = x.Line;
  auto item = std::make_unique<TInsertItem>();
  item->Item = std::move(load);
  item->Position = index;
  state.Inserts.Add(std::move(item));
  operand = temp;
  readAs = nullptr;
}

// Notes in FsrMask the pointer registers the operands need, using the FsrBit values of
// OptimizerPointers.cpp. On PIC18 an add with both sources and the destination through pointers
// gives 4 + 1 + 2 = 7; on family 0 one register serves them all and the mask is 1.
void ToptimizerPIC::MarkPointerRegisters(const TinstMIR& x) {
  int32_t& mask = CurRoutine->FuncPart->FsrMask;
  const bool pic16 = Family() == 0;
  if (ReadsSrc2(x) && ThroughPointer(x.Src2)) {
    mask |= IsPic18() ? 4 : 1;
    if (!IsPic18()) return;
  }
  if (ThroughPointer(x.Src1) && !PointsToConst(x.Src1->PointerBase)) {
    mask |= 1;
    if (pic16) return;
  }
  if (x.Dest && ThroughPointer(x.Dest)) mask |= pic16 ? 1 : 2;
}

void ToptimizerPIC::LoadLongArithmetic(TLoadState& state, TinstMIR& x, int32_t index) {
  const TSymbol* shape = x.Dest;
  if (x.Op == O::_moAdd) {
    if (AddsNumberToNarrowUnsigned(x)) return;
    // Once loaded, the second operand is a temporary of the destination's size, and the next test
    // sees that size instead of the number's.
    if ((x.Src1->Size < 4 && IsConstant(x.Src2)) || ThroughPointer(x.Src2))
      Load(state, x, index, true, shape);
    if ((x.Src2->Size < 4 && IsConstant(x.Src1)) || ThroughPointer(x.Src1))
      Load(state, x, index, false, shape);
    return;
  }
  TSymbol* second = x.Src2;
  // A constant 1 stays in place when the other operand is also the destination, so x := x - 1
  // keeps its number without a copy.
  if ((x.Src1->Size < 4 || IsConstant(x.Src1)) && !(IsOneConstant(x.Src1) && x.Dest == x.Src2))
    Load(state, x, index, false, shape);
  if ((x.Src2->Size < 4 || IsConstant(x.Src2) || ThroughPointer(x.Src2)) &&
      !(IsOneConstant(x.Src2) && x.Dest == x.Src1))
    Load(state, x, index, true, shape);
  // For a := b - c on three plain longint variables, c is copied and b stays. `second` remembers
  // the original operand, so one already replaced above is not loaded twice.
  if (!IsTempSymbol(x.Dest) && x.Src2 == second && second->Size >= 4 && !IsConstant(second) &&
      second != x.Dest && second->ScopeClass != TScopeClass::_scpTemporary &&
      second->ScopeClass != TScopeClass::_scpReturnValue)
    Load(state, x, index, true, shape);
}

void ToptimizerPIC::LoadInstruction(TLoadState& state, TinstMIR& x, int32_t index) {
  // Marking comes before the loads, which may replace operands reached through pointers with
  // temporaries.
  MarkPointerRegisters(x);
  const int32_t midx = x.GetMidx();
  const bool binary = ReadsSrc2(x) && x.Src1 && x.Src2;
  if (binary && IsConstant(x.Src1) && IsConstant(x.Src2)) {
    // A comparison's destination is its truth value: the constant takes the compared type.
    const TSymbol* shape = IsOperation(x) && !IsComparison(x.Op) ? x.Dest : InstructionTemplate(x);
    // Of two constants only one is loaded: the second, unless the first is extern, in which case
    // the first.
    Load(state, x, index, !IsExtern(AliasOf(x.Src1)), shape);
  }
  if (binary && IsComparison(x.Op)) {
    if (midx != 0 && midx != ShortTypeIndex) {
      // Only byte and short comparisons keep an operand behind a pointer, the same limit
      // AcceptsPointerOperand sets for folding.
      if (ThroughPointer(x.Src1)) Load(state, x, index, false, nullptr);
      if (ThroughPointer(x.Src2)) Load(state, x, index, true, nullptr);
    }
    if (IsLongTypeIndex(midx) && x.Src1->Size < 4 && x.Src2->Size < 4)
      Load(state, x, index, false, Template(K::_tkLongint, 4));
  }
  if (!IsOperation(x)) return;
  if (binary && IsShift(x.Op)) Load(state, x, index, true, Template(K::_tkByte, 1));
  if (binary && Family() == 0 && IsLongTypeIndex(midx) && (x.Op == O::_moAdd || x.Op == O::_moSub) && x.Dest)
    LoadLongArithmetic(state, x, index);
  // CallsCode does not count this multiply as a run-time call: the hardware multiplier does it and
  // leaves the result in the product registers.
  if (x.Op == O::_moMul && midx == 0 && IsPic18()) CurRoutine->FuncPart->UsesProduct = true;
  if (x.Op == O::_moDeref && x.Src1 && !PointsToConst(x.Src1)) CurRoutine->FuncPart->FsrMask |= 1;
}

void ToptimizerPIC::LoadOperands(TOptimRoutine& routine) {
  if (!CurRoutine || !CurRoutine->FuncPart) return;
  if (At(routine.EndIndex).Kind != TMirInstKind::_mkRoutineEnd) ++InternalErrors;
  TLoadState state;
  for (int32_t i = routine.BeginIndex + 1; i < routine.EndIndex; ++i) {
    TinstMIR& x = At(i);
    if (x.Kind == TMirInstKind::_mkOperation || x.Kind == TMirInstKind::_mkCondGoto)
      LoadInstruction(state, x, i);
  }
  state.Inserts.InsertIntoMIR(*Code);
  state.Inserts.Clear();
  Refresh(routine);
}

}  // namespace vel
