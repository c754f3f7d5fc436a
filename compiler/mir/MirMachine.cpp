/*
 * Builds the instruction list of a unit, one emit call at a time, and ties each target to its
 * pointer sizes and optimiser. Create stamps the source position and Append hands the instruction
 * to Items; operations pass through Operation in between, which may first emit loads for
 * by-reference operands. Emitters return a raw pointer to the instruction so that further fields
 * can be set after it is in the list. Symbols made along the way are owned by FTemps, while
 * instructions merely point to them.
 */
#include "compiler/mir/MirMachine.h"

#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/OptimizerPIC.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

TMIRmachine::~TMIRmachine() = default;

std::unique_ptr<TinstMIR> TMIRmachine::Create(TMirInstKind kind) {
  auto instr = std::make_unique<TinstMIR>();
  StampSourcePos(*instr);
  instr->Kind = kind;
  return instr;
}

void TMIRmachine::StampSourcePos(TinstMIR& instr) {
  if (!OnSourcePos) return;
  std::string fileName;
  int32_t line = 0;
  OnSourcePos(fileName, line);
  int index = SourceFiles.IndexOf(fileName);
  // A file is added the first time it is seen, so FileIndex follows the order of first use and
  // stays valid until Reset clears the list.
  if (index < 0) index = SourceFiles.Add(fileName);
  instr.FileIndex = index;
  instr.Line = line;
}

TinstMIR* TMIRmachine::Append(std::unique_ptr<TinstMIR> instr) {
  Items.push_back(std::move(instr));
  // The pointer stays good as Items grows, because the vector moves the owning pointers and not
  // the instructions.
  return Items.back().get();
}

TinstMIR* TMIRmachine::AppendSimple(TMirInstKind kind) {
  return Append(Create(kind));
}

// Names run TMI0, TMI1 and so on. The machine keeps ownership, so callers must not free the
// symbol.
TSymbol* TMIRmachine::NewTemp() {
  auto temp = std::make_unique<TSymbol>();
  temp->Name = "TMI" + std::to_string(TempCount++);
  temp->AsmName = temp->Name;
  temp->ScopeClass = TScopeClass::_scpTemporary;
  FTemps.push_back(std::move(temp));
  return FTemps.back().get();
}

// A temporary standing for the object that the by-reference parameter points to.
TSymbol* TMIRmachine::ReferenceView(TSymbol* param, TScopeClass scopeClass) {
  TSymbol* view = NewTemp();
  view->ScopeClass = scopeClass;
  // TypeLink describes what the parameter points to; without one, the view keeps the type of a new
  // temporary.
  if (param->TypeLink) {
    view->CopyTypeFrom(*param->TypeLink);
    CopyMemoryQualifiers(view, param->TypeLink);
  }
  // Cleared after the type copy so that an instruction using the view is not rewritten once more.
  view->ByReference = false;
  view->PointerBase = param;
  return view;
}

// A by-reference destination is simply replaced by a view, so the instruction writes through the
// pointer. A source is loaded into a temporary first: for x = p + 1 with p by reference, the list
// gets a load of p's target into a temporary, then x = temporary + 1.
void TMIRmachine::RewriteByReference(TinstMIR& instr) {
  if (NoSplit) return;
  if (instr.Dest && instr.Dest->ByReference) instr.Dest = ReferenceView(instr.Dest, TScopeClass::_scpGlobal);
  for (TSymbol** src : {&instr.Src1, &instr.Src2}) {
    if (!*src || !(*src)->ByReference) continue;
    TSymbol* view = ReferenceView(*src, TScopeClass::_scpGlobal);
    TSymbol* value = NewTemp();
    value->CopyTypeFrom(*view);
    bool saved = NoSplit;
    // EmitDereference comes back to this method with the by-reference parameter as its source;
    // without the flag it would try to load that again, without end. The old value is restored so
    // that nested use stays correct.
    NoSplit = true;
    EmitDereference(value, view);
    NoSplit = saved;
    *src = value;
  }
}

TinstMIR* TMIRmachine::Operation(TSymbol* dest, TSymbol* src1, TSymbol* src2, bool binary) {
  std::unique_ptr<TinstMIR> instr = Create(TMirInstKind::_mkOperation);
  instr->Dest = dest;
  instr->Src1 = src1;
  if (binary) instr->Src2 = src2;
  // Must come before Append: the loads it emits go straight into Items and have to precede the
  // instruction that reads them.
  RewriteByReference(*instr);
  return Append(std::move(instr));
}

// Leaves Op at _moNone; the caller has to set it, as Binary does.
TinstMIR* TMIRmachine::NewBinary(TSymbol* dest, TSymbol* src1, TSymbol* src2) {
  return Operation(dest, src1, src2, true);
}

TinstMIR* TMIRmachine::NewUnary(TSymbol* dest, TSymbol* src) {
  return Operation(dest, src, nullptr, false);
}

TinstMIR* TMIRmachine::Binary(TMirOperator op, TSymbol* dest, TSymbol* src1, TSymbol* src2) {
  // The pointer is to the operation itself, not to a load emitted ahead of it, so setting Op here
  // reaches the right instruction.
  TinstMIR* instr = NewBinary(dest, src1, src2);
  instr->Op = op;
  return instr;
}

TinstMIR* TMIRmachine::Unary(TMirOperator op, TSymbol* dest, TSymbol* src) {
  TinstMIR* instr = NewUnary(dest, src);
  instr->Op = op;
  return instr;
}

TinstMIR* TMIRmachine::EmitBlockBoundary() {
  return AppendSimple(TMirInstKind::_mkBoundary);
}

TinstMIR* TMIRmachine::EmitInitialize(TSymbol* var) {
  // The boundary ends the current basic block, so the initialisation opens a new one in
  // BuildBasicBlocks.
  EmitBlockBoundary();
  TinstMIR* instr = AppendSimple(TMirInstKind::_mkInitialize);
  instr->Dest = var;
  return instr;
}

TinstMIR* TMIRmachine::EmitSetBit(TSymbol* dest, TSymbol* src) {
  return Unary(TMirOperator::_moSetBit, dest, src);
}

TinstMIR* TMIRmachine::EmitRoutineEnd(TSymbol* routine) {
  TinstMIR* instr = AppendSimple(TMirInstKind::_mkRoutineEnd);
  instr->Src1 = routine;
  return instr;
}

// SplitIntoRoutines recognises a routine by this instruction and the matching EmitRoutineEnd;
// without the pair, the code between belongs to no routine.
TinstMIR* TMIRmachine::EmitRoutineBegin(TSymbol* routine) {
  TinstMIR* instr = AppendSimple(TMirInstKind::_mkRoutineBegin);
  instr->Src1 = routine;
  return instr;
}

TinstMIR* TMIRmachine::EmitCall(TSymbol* dest, TSymbol* routine, const std::string&) {
  TinstMIR* instr = AppendSimple(TMirInstKind::_mkCall);
  instr->Src1 = routine;
  // A void result is dropped, so later code sees a null Dest for a call that returns nothing.
  instr->Dest = dest && dest->TypeKind == TSymbolTypeKind::_tkVoid ? nullptr : dest;
  return instr;
}

TinstMIR* TMIRmachine::EmitCallIndirect(TSymbol* dest, TSymbol* routine, const std::string& name,
                                        int32_t number) {
  TinstMIR* instr = EmitCall(dest, routine, name);
  // Value stays at its default of -1 for calls made through EmitCall alone.
  instr->Value = number;
  return instr;
}

// Bypasses Operation, so the operands go into the list exactly as passed, with no loads for
// by-reference symbols.
TinstMIR* TMIRmachine::EmitCompareJump(TSymbol* src1, TSymbol* src2, TMirOperator op, int32_t label) {
  TinstMIR* instr = AppendSimple(TMirInstKind::_mkCondGoto);
  instr->Src1 = src1;
  instr->Src2 = src2;
  instr->Op = op;
  instr->Target = label;
  return instr;
}

TinstMIR* TMIRmachine::EmitLabel(int32_t label) {
  TinstMIR* instr = AppendSimple(TMirInstKind::_mkLabel);
  instr->Target = label;
  return instr;
}

TinstMIR* TMIRmachine::EmitGoto(int32_t label) {
  TinstMIR* instr = AppendSimple(TMirInstKind::_mkGoto);
  instr->Target = label;
  return instr;
}

TinstMIR* TMIRmachine::EmitReturn(TSymbol* sym) {
  TinstMIR* instr = AppendSimple(TMirInstKind::_mkReturn);
  // The symbol goes into Dest, not into a source field.
  instr->Dest = sym;
  return instr;
}

// Jumps on a single operand: _moNot marks the jump on false, and _moCopy in EmitJumpIfTrue the
// jump on true. CondGotoText reads the two the same way.
TinstMIR* TMIRmachine::EmitJumpIfFalse(TSymbol* cond, int32_t label) {
  return EmitCompareJump(cond, nullptr, TMirOperator::_moNot, label);
}

TinstMIR* TMIRmachine::EmitJumpIfTrue(TSymbol* cond, int32_t label) {
  return EmitCompareJump(cond, nullptr, TMirOperator::_moCopy, label);
}

TinstMIR* TMIRmachine::EmitLogicalEnd() {
  TinstMIR* instr = AppendSimple(TMirInstKind::_mkLogicalEnd);
  instr->Op = TMirOperator::_moCopy;
  return instr;
}

TinstMIR* TMIRmachine::EmitAsm(int32_t mnemonic, const TAsmOpnd& first, const TAsmOpnd& second,
                               int32_t recordKind) {
  TinstMIR* instr = AppendSimple(TMirInstKind::_mkAsm);
  instr->Value = mnemonic;
  // Midx carries the record kind here, so code that tests it as a type index must look at Kind
  // first.
  instr->Midx = recordKind;
  // Both operands are copied, so the caller may pass temporaries.
  instr->AsmOpnds = std::make_unique<TMIRAsmOpnds>(first, second);
  return instr;
}

TinstMIR* TMIRmachine::EmitAsmEx(int32_t mnemonic, const TAsmOpnd& first, const TAsmOpnd& second,
                                 const TAsmOpnd& third, int32_t recordKind) {
  TinstMIR* instr = EmitAsm(mnemonic, first, second, recordKind);
  // The third operand travels in a second record with the same mnemonic and kind 5, emitted
  // whether or not the operand is given. The returned pointer is to the first record.
  EmitAsm(mnemonic, third, TAsmOpnd{}, 5);
  return instr;
}

TinstMIR* TMIRmachine::EmitAsmList(int32_t mnemonic, const std::array<TAsmOpnd, 5>& operands,
                                   int32_t recordKind) {
  TinstMIR* instr = EmitAsm(mnemonic, operands[0], operands[1], recordKind);
  // Operands are packed in pairs: five given operands make three records, while operands 0, 1 and
  // 4 alone make two. The first record is emitted even if its operands are not given, and the
  // follow-up records must stay directly behind it in this order.
  if (operands[2].Given() || operands[3].Given()) EmitAsm(mnemonic, operands[2], operands[3], 5);
  if (operands[4].Given()) EmitAsm(mnemonic, operands[4], TAsmOpnd{}, 5);
  return instr;
}

TinstMIR* TMIRmachine::EmitCopy(TSymbol* dest, TSymbol* src) {
  return Unary(TMirOperator::_moCopy, dest, src);
}
TinstMIR* TMIRmachine::EmitTypeCast(TSymbol* dest, TSymbol* src) {
  return Unary(TMirOperator::_moCast, dest, src);
}
TinstMIR* TMIRmachine::EmitCheck(TSymbol* dest, TSymbol* src) {
  return Unary(TMirOperator::_moCheck, dest, src);
}
TinstMIR* TMIRmachine::EmitAddressOf(TSymbol* dest, TSymbol* src) {
  return Unary(TMirOperator::_moAddr, dest, src);
}
TinstMIR* TMIRmachine::EmitBitNot(TSymbol* dest, TSymbol* src) {
  return Unary(TMirOperator::_moBitNot, dest, src);
}
TinstMIR* TMIRmachine::EmitNot(TSymbol* dest, TSymbol* src) {
  return Unary(TMirOperator::_moNot, dest, src);
}
TinstMIR* TMIRmachine::EmitOp28(TSymbol* dest, TSymbol* src) {
  return Unary(TMirOperator::_moOp28, dest, src);
}

// This and the following binary emitters differ just in the operator. The second argument becomes
// Src1 and the third Src2, an order that matters for subtraction, shifts, division and the ordered
// comparisons.
TinstMIR* TMIRmachine::EmitLe(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moLe, d, a, b);
}
TinstMIR* TMIRmachine::EmitGe(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moGe, d, a, b);
}
TinstMIR* TMIRmachine::EmitNe(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moNe, d, a, b);
}
TinstMIR* TMIRmachine::EmitEq(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moEq, d, a, b);
}
TinstMIR* TMIRmachine::EmitLt(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moLt, d, a, b);
}
TinstMIR* TMIRmachine::EmitGt(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moGt, d, a, b);
}
TinstMIR* TMIRmachine::EmitSub(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moSub, d, a, b);
}
TinstMIR* TMIRmachine::EmitAdd(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moAdd, d, a, b);
}
TinstMIR* TMIRmachine::EmitShl(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moShl, d, a, b);
}
TinstMIR* TMIRmachine::EmitShr(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moShr, d, a, b);
}
TinstMIR* TMIRmachine::EmitMod(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moMod, d, a, b);
}
TinstMIR* TMIRmachine::EmitDiv(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moDiv, d, a, b);
}
TinstMIR* TMIRmachine::EmitMul(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moMul, d, a, b);
}
TinstMIR* TMIRmachine::EmitAnd(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moAnd, d, a, b);
}
TinstMIR* TMIRmachine::EmitOr(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moOr, d, a, b);
}
TinstMIR* TMIRmachine::EmitXor(TSymbol* d, TSymbol* a, TSymbol* b) {
  return Binary(TMirOperator::_moXor, d, a, b);
}

TinstMIR* TMIRmachine::EmitDereference(TSymbol* dest, TSymbol* target) {
  // The pointer is taken from the target's PointerBase, so target must not be null and should have
  // that field set beforehand.
  TinstMIR* instr = Unary(TMirOperator::_moDeref, dest, target->PointerBase);
  instr->PtrSym = target;
  // If the pointer was itself by reference, Operation replaced it with a loaded temporary. The
  // target is switched to that temporary so that it and the instruction name the same pointer.
  if (instr->Src1 != target->PointerBase) target->PointerBase = instr->Src1;
  return instr;
}

// Temporary names start again at TMI0, but FTemps is not emptied here, so two symbols can carry
// the same name.
void TMIRmachine::Reset() {
  LabelCount = 0;
  TempCount = 0;
  SourceFiles.Clear();
  // Done before the instructions are freed, because routines refer to the list by pointer and
  // index.
  if (Optimizer) Optimizer->ClearRoutines();
  Items.clear();
}

namespace {

// The array holds the size for pointer space 1, then for space 5, then for the rest. With {3, 2,
// 1}, space 5 gives 2 and space 0 gives 1.
int32_t PointerSize(const TSymbol* sym, const std::array<int32_t, 3>& sizes) {
  switch (GetPointerSpace(const_cast<TSymbol*>(sym))) {
    case 1:
      return sizes[0];
    case 5:
      return sizes[1];
    default:
      return sizes[2];
  }
}

}  // namespace

TMIRmachinePIC16::TMIRmachinePIC16() {
  // Optimize casts Optimizer to ToptimizerPIC without a check, so anything assigned later must be
  // of that type too. A null Optimizer makes Optimize do nothing.
  Optimizer = std::make_unique<ToptimizerPIC>();
}
int32_t TMIRmachinePIC16::PointerSizeOf(const TSymbol* sym) const {
  return PointerSize(sym, {3, 2, 1});
}
void TMIRmachinePIC16::Optimize() {
  if (Optimizer) static_cast<ToptimizerPIC&>(*Optimizer).OptimizeUnit(Items);
}

TMIRmachinePIC18::TMIRmachinePIC18() {
  Optimizer = std::make_unique<ToptimizerPIC>();
}
int32_t TMIRmachinePIC18::PointerSizeOf(const TSymbol* sym) const {
  // Each size is one more than on PIC16: 4 for space 1, 3 for space 5 and 2 otherwise.
  return PointerSize(sym, {4, 3, 2});
}
void TMIRmachinePIC18::Optimize() {
  if (Optimizer) static_cast<ToptimizerPIC&>(*Optimizer).OptimizeUnit(Items);
}

TMIRmachinePIC16_Enh::TMIRmachinePIC16_Enh() {
  Optimizer = std::make_unique<ToptimizerPIC>();
}
int32_t TMIRmachinePIC16_Enh::PointerSizeOf(const TSymbol* sym) const {
  // Space 5 and the default share a size of 2 here, unlike on the other two targets.
  return PointerSize(sym, {4, 2, 2});
}
void TMIRmachinePIC16_Enh::Optimize() {
  if (Optimizer) static_cast<ToptimizerPIC&>(*Optimizer).OptimizeUnit(Items);
}

}  // namespace vel
