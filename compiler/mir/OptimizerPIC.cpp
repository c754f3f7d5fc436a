#include "compiler/mir/OptimizerPIC.h"

#include <algorithm>

#include "compiler/frontend/library/LabelList.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

// PIC18 pointer registers, by their address within the top 4 KB of RAM.
constexpr int32_t Fsr2Low = 0xFD9, Fsr2High = 0xFDA, Fsr0Low = 0xFE9, Fsr0High = 0xFEA;
constexpr int32_t Pic16FsrAddress = 4;

// Runs `optimise` on each routine of the unit (routine begin to routine end, as the unit's split
// finds them) in a list of its own, then puts the unit together again in order. A pass that deletes
// or inserts instructions then moves only its own routine's, whatever the size of the unit.
template <class TOptimise>
void ForEachRoutine(TMirList& code, TOptimise optimise) {
  TMirList unit = std::move(code);
  code.clear();
  code.reserve(unit.size());
  const auto move = [&](std::size_t from, std::size_t to, TMirList& into) {
    into.insert(into.end(), std::make_move_iterator(unit.begin() + static_cast<std::ptrdiff_t>(from)),
                std::make_move_iterator(unit.begin() + static_cast<std::ptrdiff_t>(to)));
  };
  std::size_t open = unit.size();  // the begin of the routine being read
  std::size_t done = 0;            // instructions before it are in `code`
  for (std::size_t i = 0; i < unit.size(); ++i) {
    const TMirInstKind kind = unit[i]->Kind;
    if (kind == TMirInstKind::_mkRoutineBegin) {
      open = i;
    } else if (kind == TMirInstKind::_mkRoutineEnd && open < unit.size()) {
      move(done, open, code);
      TMirList routine;
      move(open, i + 1, routine);
      optimise(routine);
      code.insert(code.end(), std::make_move_iterator(routine.begin()),
                  std::make_move_iterator(routine.end()));
      done = i + 1;
      open = unit.size();
    }
  }
  move(done, unit.size(), code);
}

}  // namespace

int ToptimizerPIC::Family() const {
  return Mcu ? Mcu->Family : 0;
}

bool ToptimizerPIC::IsPic18() const {
  return Mcu && Mcu->IsPic18;
}

bool ToptimizerPIC::CallsCode(const TinstMIR& instr) const {
  if (instr.Kind == TMirInstKind::_mkCall) return true;
  // A jump on a comparison of reals calls the comparison routine as the comparison itself does.
  if (instr.Kind == TMirInstKind::_mkCondGoto)
    return IsComparison(instr.Op) && instr.GetMidx() == RealTypeIndex;
  if (instr.Kind != TMirInstKind::_mkOperation) return false;
  if (instr.Op == TMirOperator::_moMul && instr.GetMidx() == 0 && IsPic18()) return false;
  return IsRuntimeOperator(instr.Op) || (instr.GetMidx() == RealTypeIndex && !IsCopy(instr));
}

void ToptimizerPIC::OptimizeUnit(TMirList& code) {
  TempCount = 0;
  InternalErrors = 0;
  ConstPool.clear();
  Owned.clear();
  CurRoutine = nullptr;
  Code = &code;
  if (Mcu) {
    FirstRx = Mcu->GetRxStart();
    LastRx = Mcu->GetRxEnd();
    // A PIC16 interrupt keeps W in R15 (R14 when the debugger reserves R15) before it saves anything.
    if (Family() == 0) LastRx -= Mcu->GetIcdBuild() ? 2 : 1;
  }
  // Each step finds the routine again in its own list: a pass may have changed its length.
  ForEachRoutine(code, [this](TMirList& routine) {
    Code = &routine;
    SplitRoutines();
    if (Routines.empty()) return;
    CurRoutine = At(Routines[0]->BeginIndex).Src1;
    if (Labels && CurRoutine) Labels->Prefix = CurRoutine->AsmName;
    RemoveUnreachable(*Routines[0]);
    SplitRoutines();
    if (!Routines.empty()) RunPipeline(*Routines[0]);
  });
  ForEachRoutine(code, [this](TMirList& routine) {
    Code = &routine;
    SplitRoutines();
    if (Routines.empty()) return;
    RemoveUnreachable(*Routines[0]);
    SplitRoutines();
    if (!Routines.empty()) RemoveGotosToNext(*Routines[0]);
  });
  Code = &code;
  SplitRoutines();
}

// The compiler declares a function's Result volatile; from level 1 on the optimiser treats it
// as any other local while it works on the routine (the return's copy reads it).
TSymbol* ToptimizerPIC::PlainResult() const {
  if (Level1 < 0 || !CurRoutine || !CurRoutine->FuncPart) return nullptr;
  for (TSymbol* local : *CurRoutine->FuncPart->Locals)
    if (!local->ByReference && IsVolatileSymbol(local) && IsResultVariable(*local, *CurRoutine)) return local;
  return nullptr;
}

void ToptimizerPIC::RunPipeline(TOptimRoutine& routine) {
  TSymbol* result = PlainResult();
  if (result) result->Qualifier = TTypeQualifier::_tqNone;
  RunRounds(routine);
  Refresh(routine);
  RunLogicalEnds(routine);
  NarrowShiftSources(routine);
  NarrowProductSources(routine);
  NarrowTemporaries(routine);
  FuseCompares(routine);
  ForwardResults(routine);
  FoldIndexOffsets(routine);
  SinkElementAddresses(routine);
  PlacePointerRegisters(routine);
  FoldDereferences(routine);
  LoadOperands(routine);
  if (Level1 >= 0) {
    NoteAddressTaken(routine);
    for (int pass = 0; pass < 4; ++pass)
      for (const TBasicBlock& block : routine.Blocks) PropagateCopies(block);
    RemoveDeadCode(routine);
    FoldShiftedOperands(routine);
  }
  AllocateTemporaries(routine);
  StepElementAddresses(routine);
  if (result) result->Qualifier = TTypeQualifier::_tqVolatile;
  FTemps.Clear();
  FBits.Clear();
  FKnown.clear();
}

bool ToptimizerPIC::UsesSymbol(const TinstMIR& instr, TSymbol* symbol) const {
  if (symbol && symbol->Address >= 0) {
    const int32_t address = IsPic18() ? symbol->Address & 0xFFF : symbol->Address;
    const bool deref = IsOp(instr, TMirOperator::_moDeref);
    const bool pointerOperand =
        ThroughPointer(instr.Src1) || (ReadsSrc2(instr) && ThroughPointer(instr.Src2));
    bool special = false;
    if (IsPic18()) {
      if (address == Fsr2Low || address == Fsr2High) return true;
      special = address == Fsr0Low || address == Fsr0High;
    } else {
      special = address == Pic16FsrAddress;
    }
    if (special && (deref || pointerOperand)) return true;
  }
  return Toptimizer::UsesSymbol(instr, symbol);
}

void ToptimizerPIC::RecordCopy(TinstMIR& instr) {
  if (instr.Dest && IsBitKind(instr.Dest->TypeKind)) return;
  // A variable given a temporary's value is read as itself: the temporary keeps its one use,
  // and result forwarding computes it straight into the variable.
  if (IsTempSymbol(instr.Src1) && instr.Dest && !IsTempSymbol(instr.Dest) && !instr.Dest->Owner &&
      !ThroughPointer(instr.Dest))
    return;
  if (FCurrentIndex > 0) {
    // An increment or decrement stays where it is.
    const TinstMIR& previous = At(FCurrentIndex - 1);
    const bool step = IsOp(previous, TMirOperator::_moAdd) || IsOp(previous, TMirOperator::_moSub);
    if (step && ((previous.Src1 == instr.Dest && IsOneConstant(previous.Src2)) ||
                 (previous.Src2 == instr.Dest && IsOneConstant(previous.Src1))))
      return;
  }
  Toptimizer::RecordCopy(instr);
}

}  // namespace vel
