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
// after a step of a pointer register, as the first operand W loads there: a one-byte copy, an
// unsigned byte comparison with a variable or a byte sum with a constant.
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
  const TSymbol* addend = read.Src1 == temp ? read.Src2 : read.Src1;
  const bool sum = read.Kind == TMirInstKind::_mkOperation && read.Op == O::_moAdd && read.GetMidx() == 0 &&
                   (read.Src1 == temp || read.Src2 == temp) && addend && HasConstValue(addend) && read.Dest &&
                   read.Dest != temp && read.Dest->Size == 1 && !read.Src1Type && !read.Src2Type;
  if (!copy && !compare && !sum) return;
  FCarry->Temp = temp;
  FCarry->Def = static_cast<int32_t>(i);
  FCarry->Use = static_cast<int32_t>(use);
}

bool TVirtualCodeGen::CarryTakes(const TCodeStruct& record) {
  TWCarry& carry = *FCarry;
  if (!carry.Temp) return false;
  const uint8_t store = Op(TMn::MOVWF);
  if (carry.Taken) {
    // The register was never written: a second read would find something else.
    for (TSymbol* named : {carry.Temp, WorkRegister(WorkAreaPosition(carry.Temp))}) {
      const TCodeStruct any = InstructionRecord(record.Opcode, MakeOperand(named, 0), TOperandDesc{});
      if (record.Kind1() == any.Kind1() && record.Value1 == any.Value1 && record.Offset1 == any.Offset1)
        ReportInternalError("the temporary \"" + carry.Temp->AsmName + "\" is read twice");
    }
    return false;
  }
  if (!carry.Held) {
    if (FLoopIndex != carry.Def ||
        !(NamesTemp(record, store, carry.Temp, TOperandDesc{}) || IntoTemp(record, carry.Temp)))
      return false;
    carry.Store = record;
    carry.Held = true;
    return true;
  }
  if (FLoopIndex == carry.Use && NamesTemp(record, Op(TMn::MOVF), carry.Temp, W())) {
    // An operation into the temporary puts its result in W instead.
    if (carry.Store.Opcode != store) {
      TCodeStruct intoW = carry.Store;
      const TCodeStruct form = InstructionRecord(intoW.Opcode, TOperandDesc{}, W());
      intoW.OperandKinds = static_cast<uint8_t>((intoW.OperandKinds & 0x0F) | (form.OperandKinds & 0xF0));
      intoW.Value2 = form.Value2;
      intoW.Offset2 = form.Offset2;
      FCode->AddCode(intoW);
    }
    carry.Held = false;
    carry.Taken = true;
    return true;
  }
  for (int32_t slot = 0; slot < 2; ++slot)
    for (const TMn step : {TMn::INCF, TMn::DECF})
      if (SameInstruction(record, InstructionRecord(Op(step), MakeOperand(PointerRegister(slot), 0), F())))
        return false;
  // The PIC16 IRP writes around an indirect access.
  for (const TMn write : {TMn::BSF, TMn::BCF})
    if (FStatus && SameInstruction(record, InstructionRecord(Op(write), MakeOperand(FStatus, 0), Literal(7))))
      return false;
  FlushCarry();
  return false;
}

// ADDWF, SUBWF, ANDWF, IORWF or XORWF of the temporary into itself: its form into W leaves the
// same result and flags there.
bool TVirtualCodeGen::IntoTemp(const TCodeStruct& record, TSymbol* temp) {
  for (const TMn op : {TMn::ADDWF, TMn::SUBWF, TMn::ANDWF, TMn::IORWF, TMn::XORWF})
    if (NamesTemp(record, Op(op), temp, F())) return true;
  return false;
}

// The record is `opcode` on the temporary, named as itself or as its working register.
bool TVirtualCodeGen::NamesTemp(const TCodeStruct& record, uint8_t opcode, TSymbol* temp,
                                const TOperandDesc& op2) {
  return SameInstruction(record, InstructionRecord(opcode, MakeOperand(temp, 0), op2)) ||
         SameInstruction(
             record, InstructionRecord(opcode, MakeOperand(WorkRegister(WorkAreaPosition(temp)), 0), op2));
}

bool TVirtualCodeGen::CarriedInW(const TSymbol* symbol) const {
  return FCarry->Temp == symbol && FCarry->Held && FLoopIndex == FCarry->Use;
}

void TVirtualCodeGen::FlushCarry() {
  TWCarry& carry = *FCarry;
  if (!carry.Held) return;
  carry.Held = false;
  // The computing instruction may write the temporary again, and that write be held back.
  if (FLoopIndex != carry.Def) carry.Temp = nullptr;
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
