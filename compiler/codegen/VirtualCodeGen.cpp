/*
 * Walks a unit's MIR list once and appends the matching code records to FCode. GenerateRoutine
 * wraps the walk so that an exception becomes an internal error. For each instruction GenerateAll
 * sets the position, the look-ahead and the carry plan, then Dispatch picks a handler by kind, and
 * operations go on through a table of member pointers. The shared state is the cursor FInstrIndex,
 * which handlers may advance, the carry, which can hold a record back, and FTemps, which owns the
 * generated symbols. FLabels must be set before a run, because labels and routine starts use it
 * unchecked.
 */
#include "compiler/codegen/VirtualCodeGen.h"

#include <exception>
#include <stdexcept>

#include "compiler/codegen/CodeGenCarry.h"
#include "compiler/codegen/p16/P16CodeGen.h"
#include "compiler/codegen/p16enh/P16EnhCodeGen.h"
#include "compiler/codegen/p18/P18CodeGen.h"
#include "compiler/frontend/library/LabelList.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

TVirtualCodeGen::TVirtualCodeGen(const TFamilyTraits& traits) : FTraits(traits) {
  // Held outside FTemps, so this constant and the scratch symbols survive ResetUnit.
  FImmConst = std::make_unique<TSymbol>();
  FImmConst->Name = FImmConst->AsmName = "imoConst";
  FImmConst->SetKind(TSymbolKind::_skLiteralConstant);
  FImmConst->SetTypeKind(TSymbolTypeKind::_tkDword);
  FImmConst->Size = 4;
  FScratch1 = std::make_unique<TSymbol>();
  FScratch2 = std::make_unique<TSymbol>();
  FScratchInstr = std::make_unique<TinstMIR>();
  FCode = std::make_unique<TVLBFile>(6);
  FCarry = std::make_unique<TWCarry>();
  FillHandlerTables();
  MakeUnitConstants();
}

// Defined here because the header only forward-declares TVLBFile and TWCarry, and unique_ptr needs
// the complete types to delete them.
TVirtualCodeGen::~TVirtualCodeGen() = default;

// The entries name this class's virtuals, so a call through a table reaches the family's override.
void TVirtualCodeGen::FillHandlerTables() {
  // An operator that gets no entry keeps its null pointer, which GenOperation reports instead of
  // calling.
  auto set = [this](TMirOperator op, TOperatorHandler handler) {
    FOpHandlers[static_cast<size_t>(op)] = handler;
  };
  set(TMirOperator::_moAddr, &TVirtualCodeGen::GenAddressOf);
  set(TMirOperator::_moDeref, &TVirtualCodeGen::GenDereference);
  set(TMirOperator::_moPush, &TVirtualCodeGen::GenPush);
  set(TMirOperator::_moCopy, &TVirtualCodeGen::GenCopy);
  set(TMirOperator::_moSetBit, &TVirtualCodeGen::GenSetBit);
  FCopyHandlers[0] = &TVirtualCodeGen::GenCopyByte;
  FCopyHandlers[1] = &TVirtualCodeGen::GenCopyWord;
  FCopyHandlers[2] = &TVirtualCodeGen::GenCopyDWord;
  FillArithHandlers();
  FillCompareTables();
  FillLogicTables();
  FillShiftTables();
}

// The pointer stays valid while FTemps grows, since the vector moves only the owning pointers. It
// dies when ResetUnit clears the vector.
TSymbol* TVirtualCodeGen::NewTempSymbol() {
  FTemps.push_back(std::make_unique<TSymbol>());
  return FTemps.back().get();
}

void TVirtualCodeGen::MakeUnitConstants() {
  FConstZero = NewConstSymbol(0);
  FConstOne = NewConstSymbol(1);
  FConstMinusOne = NewConstSymbol(-1);
}

// A local symbol hides a global one of the same name. An unset callback counts as not found.
TSymbol* TVirtualCodeGen::FindSymbol(const std::string& name) const {
  TSymbol* found = FFindLocal ? FFindLocal(name) : nullptr;
  if (!found && FFindGlobal) found = FFindGlobal(name);
  return found;
}

void TVirtualCodeGen::FindSymbols(std::span<const std::string_view> names,
                                  std::span<TSymbol*> symbols) const {
  // The shorter span sets the limit; slots beyond it keep their old content.
  for (std::size_t i = 0; i < names.size() && i < symbols.size(); ++i)
    symbols[i] = FindSymbol(std::string(names[i]));
}

TSymbol* TVirtualCodeGen::Need(TSymbol* symbol, std::string_view name, bool runtime) {
  if (symbol) return symbol;
  const std::string text(name);
  bool reported = false;
  for (const std::string& m : FMissing) reported = reported || m == text;
  if (!reported) {
    FMissing.push_back(text);
    ReportInternalError(runtime ? "no run-time symbol \"" + text + "\" declared"
                                : "no register \"" + text + "\" in the device definitions");
  }
  // A stand-in keeps the records well formed; the unit has failed already.
  TSymbol* standIn = NewTempSymbol();
  standIn->Name = standIn->AsmName = text;
  standIn->SetKind(TSymbolKind::_skVariable);
  standIn->SetTypeKind(TSymbolTypeKind::_tkByte);
  standIn->Size = 1;
  standIn->Address = 0;
  return standIn;
}

int32_t TVirtualCodeGen::NewLabel() {
  return FLabels->NewLabel();
}
int32_t TVirtualCodeGen::LabelByName(const std::string& name) {
  return FLabels->NewNamedLabel(name);
}
int32_t TVirtualCodeGen::CurrentLabel() {
  return FLabels->NewEndLabel();
}

int32_t TVirtualCodeGen::AppendRecord(TCodeRecordKind recordKind, uint8_t operandKinds, int32_t value1,
                                      int32_t value2) {
  TCodeStruct record;
  record.RecordKind = recordKind;
  record.OperandKinds = operandKinds;
  record.FileIndex = static_cast<int16_t>(FCurFile);
  record.Line = static_cast<int16_t>(FCurLine);
  record.Value1 = value1;
  record.Value2 = value2;
  // A held-back record must enter the list before this one to keep the instruction order. A source
  // position generates no instruction, so it leaves the carry alone.
  if (recordKind != TCodeRecordKind::_crSourcePos) FlushCarry();
  return FCode->AddCode(record);
}

int32_t TVirtualCodeGen::PlaceLabel(int32_t label) {
  return AppendRecord(TCodeRecordKind::_crLabel, 0, label, 0);
}

void TVirtualCodeGen::ReportInternalError(const std::string& text) {
  // During a run this exception is caught by GenerateRoutine, which reports again from its
  // handler. The caller then sees "Internal error: code generation failed: Internal error: ..."
  // with the first text at the end.
  if (!FOnInternalError) throw std::logic_error("Internal error: " + text);
  FOnInternalError(text, FCurFile, FCurLine);
}

void TVirtualCodeGen::ReportMissingHandler(const TinstMIR& instr) {
  std::string text = "no code generation for MIR kind " + std::to_string(static_cast<int>(instr.Kind));
  if (instr.Kind == TMirInstKind::_mkOperation || instr.Kind == TMirInstKind::_mkCondGoto)
    text += ", operator " + std::to_string(static_cast<int>(instr.Op)) + ", type index " +
            std::to_string(instr.GetMidx());
  ReportInternalError(text);
}

void TVirtualCodeGen::GenerateRoutine(TMirList& list) {
  try {
    GenerateAll(list);
  } catch (const std::exception& e) {
    // The library written from a half-generated unit would be wrong: make the unit fail.
    ReportInternalError(std::string("code generation failed: ") + e.what());
  }
}

void TVirtualCodeGen::GenerateAll(TMirList& list) {
  FDestW = NewConstSymbol(0);
  FDestF = NewConstSymbol(1);
  // Cleared before LookupRegisters, so that a register missing in this run is reported even if an
  // earlier run named it.
  FMissing.clear();
  LookupRegisters();
  EmitUnitReferences();
  FInstrs = &list;
  for (size_t i = 0; i < list.size(); ++i) {
    FInstrIndex = static_cast<int32_t>(i);
    FNextInstr = i + 1 < list.size() ? list[i + 1].get() : nullptr;
    TinstMIR& instr = *list[i];
    // The record is appended before FCurFile and FCurLine change, so the new position travels in
    // its two values. A routine start waits until Dispatch has written the routine's opening.
    if (instr.Kind != TMirInstKind::_mkRoutineBegin) EmitSourcePosition(instr);
    FCurFile = instr.FileIndex;
    FCurLine = instr.Line;
    // Loaded pointer registers are not trusted across instructions; each instruction that needs
    // one loads it again.
    ResetIndirect();
    if (instr.Kind == TMirInstKind::_mkRoutineBegin) CountReferences(list, i);
    // A carry planned by an earlier instruction stays in force until it ends, so there is at most
    // one at a time.
    if (!FCarry->Temp) PlanCarry(list, i);
    FLoopIndex = static_cast<int32_t>(i);
    BeforeInstruction(instr);
    // Taken after BeforeInstruction, so the range given to AfterInstruction leaves out the records
    // that hook wrote.
    const std::size_t firstRecord = FCode->Codes.size();
    Dispatch(instr);
    EndCarry(i);
    AfterInstruction(instr, i, firstRecord);
    // If the handler at index 5 sets FInstrIndex to 6, the loop goes on with 7. EndCarry and
    // AfterInstruction still need the original index, so this comes after them.
    i = static_cast<size_t>(FInstrIndex);  // a handler may consume the instructions after it
  }
  // No later record will push out one still held back, so it would be lost without this.
  FlushCarry();
  FLoopIndex = -1;
  FInstrs = nullptr;
  FNextInstr = nullptr;
}

void TVirtualCodeGen::GenOperation(TinstMIR& instr) {
  const size_t op = static_cast<size_t>(instr.Op);
  // The bounds check comes first, so an operator value past the table is reported like an empty
  // entry, before any operand code is written.
  TOperatorHandler handler = op < FOpHandlers.size() ? FOpHandlers[op] : nullptr;
  if (!handler) {
    ReportMissingHandler(instr);
    return;
  }
  PrepareOperands(instr);
  SetupIndirectOperands(instr);
  (this->*handler)(instr);
}

void TVirtualCodeGen::Dispatch(TinstMIR& instr) {
  switch (instr.Kind) {
    case TMirInstKind::_mkOperation:
      GenOperation(instr);
      break;
    case TMirInstKind::_mkGoto:
      EmitGotoLabel(instr.Target);
      break;
    case TMirInstKind::_mkCondGoto:
      PrepareOperands(instr);
      SetupIndirectOperands(instr);
      GenConditionalJump(instr);
      break;
    case TMirInstKind::_mkCall:
      GenCall(instr);
      break;
    case TMirInstKind::_mkReturn:
      // A return directly before the routine end writes nothing, since control runs into the end
      // sequence anyway.
      if (!FNextInstr || FNextInstr->Kind != TMirInstKind::_mkRoutineEnd) GenReturn(FCurRoutine);
      break;
    case TMirInstKind::_mkLabel:
      PlaceLabel(instr.Target);
      break;
    case TMirInstKind::_mkRoutineBegin:
      // Set before GenRoutineBegin so that labels made there already carry this routine's name: in
      // Foo, LabelByName("x") gives "L_Foo_x".
      FLabels->Prefix = instr.Src1->Name;
      FCurRoutine = instr.Src1;
      GenRoutineBegin(instr.Src1);
      EmitSourcePosition(instr);
      break;
    case TMirInstKind::_mkRoutineEnd:
      GenRoutineEnd(instr.Src1);
      break;
    case TMirInstKind::_mkAsm:
      GenAsm(instr);
      break;
    case TMirInstKind::_mkInitialize:
      GenInitialise();
      break;
    default:
      break;
  }
}

void TVirtualCodeGen::EmitSourcePosition(const TinstMIR& instr) {
  if (instr.Line <= 0 || (instr.FileIndex == FLastFile && instr.Line == FLastLine)) return;
  FLastFile = instr.FileIndex;
  FLastLine = instr.Line;
  if (FEmitSourcePos) AppendRecord(TCodeRecordKind::_crSourcePos, 0, instr.FileIndex, instr.Line);
}

void TVirtualCodeGen::EmitReference(const TSymbol* symbol) {
  TCodeRecordKind kind = symbol->Kind == TSymbolKind::_skVariable ? TCodeRecordKind::_crRefVariable
                                                                  : TCodeRecordKind::_crRefOther;
  AppendRecord(kind, 0, symbol->LibIndex, 0);
}

bool TVirtualCodeGen::SkipUnitReference(const TSymbol*) const {
  return false;
}

void TVirtualCodeGen::EmitUnitReferences() {
  if (!FUnitRefs) return;
  const std::string unitName = ExtractBareFileName(FCode->Name);
  for (const TSymbol* s : *FUnitRefs) {
    bool own = SameText(ExtractBareFileName(s->DeclFile), unitName);
    // A symbol of another unit is left out only when it has both a fixed address and a library
    // index. With the default FixedAddressEnd, address 0x20 and index 3 is skipped, while address
    // -1 is kept. The family hook can drop further symbols, the unit's own included.
    if ((own || !IsFixedAddress(s->Address) || s->LibIndex < 0) && !SkipUnitReference(s)) EmitReference(s);
  }
}

// The empty body still fills a table slot, so a push has its operands prepared and is not reported
// as missing.
void TVirtualCodeGen::GenPush(TinstMIR&) {}

void TVirtualCodeGen::ResetUnit() {
  FCode->Clear();
  *FCarry = TWCarry{};
  // This frees the generated symbols, so the pointers that may refer to them are cleared or made
  // anew below. The destination selectors stay null until the next run creates them.
  FTemps.clear();
  FZeroValid = false;
  FScratchInstr->Src1 = nullptr;
  FScratchInstr->Src2 = nullptr;
  FCurRoutine = nullptr;
  FDestW = FDestF = nullptr;
  MakeUnitConstants();
}

std::unique_ptr<TVirtualCodeGen> CreateCodeGen(TPicFamily family) {
  switch (family) {
    case TPicFamily::PIC18:
      return std::make_unique<TP18CodeGen>();
    case TPicFamily::PIC16_Enh:
      return std::make_unique<TP16EnhCodeGen>();
    // Any family without a case of its own gets the PIC16 generator, not an error or a null
    // pointer.
    default:
      return std::make_unique<TP16CodeGen>();
  }
}

}  // namespace vel
