// W carrying a one-byte temporary to its only read (PIC16 families). The optimiser leaves
//   R1 := *FSR; FSR := FSR + 1; if (R1 <= [FSR]) ...      (MOVF INDF,W; MOVWF R1; INCF FSR,F;
//                                                          MOVF R1,W; SUBWF INDF,W ...)
// where W still holds R1 at its read: the store and the load are left out. Records pass while the
// store is held back only when they keep W and the temporary: pointer steps and source positions.
#include "compiler/codegen/CodeGenCarry.h"

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

using O = TMirOperator;

bool SameInstruction(const TCodeStruct& a, const TCodeStruct& b) {
  return a.Opcode == b.Opcode && a.OperandKinds == b.OperandKinds && a.Offset1 == b.Offset1 &&
         a.Offset2 == b.Offset2 && a.Value1 == b.Value1 && a.Value2 == b.Value2;
}

bool IsOrderedCompare(TMirOperator op) {
  return op == O::_moGt || op == O::_moLt || op == O::_moGe || op == O::_moLe;
}

}  // namespace

void TVirtualCodeGen::CountReferences(const TMirList& list, std::size_t begin) {
  auto& references = FCarry->References;
  references.clear();
  const auto count = [&references](const TSymbol* s) {
    for (int steps = 0; s && steps < AliasWalkLimit; ++steps) {
      ++references[s];
      if (s->PointerBase) ++references[s->PointerBase];
      s = s->Owner;
    }
  };
  for (std::size_t i = begin; i < list.size(); ++i) {
    const TinstMIR& x = *list[i];
    for (const TSymbol* s : {x.Dest, x.Src1, x.Src2, x.PtrSym}) count(s);
    for (const TSymbol* s : x.PhiArgs) count(s);
    if (x.AsmOpnds) {
      count(x.AsmOpnds->First.Symbol);
      count(x.AsmOpnds->Second.Symbol);
    }
    if (x.Kind == TMirInstKind::_mkRoutineEnd) break;
  }
}

// The temporary computed by instruction `i` is read once, by the next instruction or by the one
// after a step of a pointer register, as the first operand W loads there: a one-byte copy or an
// unsigned byte comparison with a variable.
void TVirtualCodeGen::PlanCarry(const TMirList& list, std::size_t i) {
  FCarry->Temp = nullptr;
  FCarry->Held = false;
  FCarry->Taken = false;
  if (FTraits.Family == TPicFamily::PIC18 || i + 1 >= list.size()) return;
  const TinstMIR& def = *list[i];
  TSymbol* temp = def.Dest;
  if (def.Kind != TMirInstKind::_mkOperation || !IsTempSymbol(temp) || temp->Size != 1 ||
      IsVolatileSymbol(temp) || IsBitKind(temp->TypeKind) || WorkAreaPosition(temp) < 0)
    return;
  const auto found = FCarry->References.find(temp);
  if (found == FCarry->References.end() || found->second != 2) return;
  std::size_t use = i + 1;
  const TinstMIR& next = *list[use];
  const bool step =
      next.Kind == TMirInstKind::_mkOperation && (next.Op == O::_moAdd || next.Op == O::_moSub) &&
      next.Dest && next.Dest == next.Src1 && IsConstant(next.Src2) &&
      (SameLocation(next.Dest, PointerRegister(0)) || SameLocation(next.Dest, PointerRegister(1)));
  if (step) ++use;
  if (use >= list.size()) return;
  const TinstMIR& read = *list[use];
  const bool copy = read.Kind == TMirInstKind::_mkOperation && read.Op == O::_moCopy && read.Src1 == temp &&
                    read.Dest && read.Dest != temp && read.Dest->Size == 1 &&
                    !IsBitKind(read.Dest->TypeKind) && !read.Src1Type;
  const TSymbol* other = read.Src1 == temp ? read.Src2 : read.Src1;
  const bool compare = read.Kind == TMirInstKind::_mkCondGoto && IsOrderedCompare(read.Op) &&
                       read.GetMidx() == 0 && (read.Src1 == temp || read.Src2 == temp) && other &&
                       other != temp && !IsConstant(other) && other->Size == 1 && !read.Src1Type &&
                       !read.Src2Type;
  if (!copy && !compare) return;
  FCarry->Temp = temp;
  FCarry->Def = static_cast<int32_t>(i);
  FCarry->Use = static_cast<int32_t>(use);
}

bool TVirtualCodeGen::CarryTakes(const TCodeStruct& record) {
  TWCarry& carry = *FCarry;
  if (!carry.Temp) return false;
  const TCodeStruct store = InstructionRecord(Op(TMn::MOVWF), MakeOperand(carry.Temp, 0), TOperandDesc{});
  const TCodeStruct load = InstructionRecord(Op(TMn::MOVF), MakeOperand(carry.Temp, 0), W());
  if (carry.Taken) {
    // The register was never written: a second read would find something else.
    const TCodeStruct write = InstructionRecord(record.Opcode, MakeOperand(carry.Temp, 0), TOperandDesc{});
    if (record.Kind1() == write.Kind1() && record.Value1 == write.Value1 && record.Offset1 == write.Offset1)
      ReportInternalError("the temporary \"" + carry.Temp->AsmName + "\" is read twice");
    return false;
  }
  if (!carry.Held) {
    if (FLoopIndex != carry.Def || !SameInstruction(record, store)) return false;
    carry.Store = record;
    carry.Held = true;
    return true;
  }
  if (FLoopIndex == carry.Use && SameInstruction(record, load)) {
    carry.Held = false;
    carry.Taken = true;
    return true;
  }
  for (int32_t slot = 0; slot < 2; ++slot)
    for (const TMn step : {TMn::INCF, TMn::DECF})
      if (SameInstruction(record, InstructionRecord(Op(step), MakeOperand(PointerRegister(slot), 0), F())))
        return false;
  FlushCarry();
  return false;
}

void TVirtualCodeGen::FlushCarry() {
  TWCarry& carry = *FCarry;
  if (!carry.Held) return;
  carry.Held = false;
  carry.Temp = nullptr;
  FCode->AddCode(carry.Store);
}

// After the main loop has dispatched instruction `index`.
void TVirtualCodeGen::EndCarry(std::size_t index) {
  TWCarry& carry = *FCarry;
  if (!carry.Temp) return;
  const int32_t at = static_cast<int32_t>(index);
  if ((at == carry.Def && !carry.Held) || at >= carry.Use || FInstrIndex >= carry.Use) {
    FlushCarry();
    carry.Temp = nullptr;
  }
}

}  // namespace vel
