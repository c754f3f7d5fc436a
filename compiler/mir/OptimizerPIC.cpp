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
constexpr int32_t Pic16Fsr = 4;

// Routine i anew from the code as it stands, as the unit's split would find it: the first routine
// after the end of routine i-1, which is exact. A pass over one routine moves the indexes of all
// routines after it; splitting the whole unit after each pass would cost the square of its size.
bool ResplitRoutine(TMirList& code, std::vector<std::unique_ptr<TOptimRoutine>>& routines, size_t i) {
  std::unique_ptr<TOptimRoutine> open;
  for (size_t k = i == 0 ? 0 : static_cast<size_t>(routines[i - 1]->EndIndex) + 1; k < code.size(); ++k) {
    const TinstMIR& instr = *code[k];
    if (instr.Kind == TMirInstKind::_mkRoutineBegin) {
      open = std::make_unique<TOptimRoutine>();
      open->RoutineSym = instr.Src1;
      open->Code = &code;
      open->BeginIndex = static_cast<int32_t>(k);
    } else if (instr.Kind == TMirInstKind::_mkRoutineEnd && open) {
      open->EndIndex = static_cast<int32_t>(k);
      BuildBasicBlocks(*open);
      routines[i] = std::move(open);
      return true;
    }
  }
  return false;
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
  const auto resplit = [this](size_t i) {
    if (!ResplitRoutine(*Code, Routines, i)) SplitRoutines();
  };
  SplitRoutines();
  for (size_t i = 0; i < Routines.size(); ++i) {
    resplit(i);
    CurRoutine = At(Routines[i]->BeginIndex).Src1;
    if (Labels && CurRoutine) Labels->Prefix = CurRoutine->AsmName;
    RemoveUnreachable(*Routines[i]);
    resplit(i);
    RunPipeline(*Routines[i]);
    resplit(i);
  }
  SplitRoutines();
  for (size_t i = 0; i < Routines.size(); ++i) {
    resplit(i);
    RemoveUnreachable(*Routines[i]);
    resplit(i);
    RemoveGotosToNext(*Routines[i]);
    resplit(i);
  }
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
  FuseCompares(routine);
  ForwardResults(routine);
  PlacePointerRegisters(routine);
  FoldDereferences(routine);
  LoadOperands(routine);
  if (Level1 >= 0) {
    NoteAddressTaken(routine);
    for (int pass = 0; pass < 4; ++pass)
      for (const auto& block : routine.Blocks) PropagateCopies(*block);
    RemoveDeadCode(routine);
  }
  AllocateTemporaries(routine);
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
      special = address == Pic16Fsr;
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
