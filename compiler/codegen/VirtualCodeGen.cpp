#include "compiler/codegen/VirtualCodeGen.h"

#include <cassert>
#include <exception>
#include <stdexcept>

#include "compiler/codegen/p16/P16CodeGen.h"
#include "compiler/codegen/p16enh/P16EnhCodeGen.h"
#include "compiler/codegen/p18/P18CodeGen.h"
#include "compiler/frontend/library/LabelList.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

namespace {

bool HasFixedAddress(const TSymbol* s) {
  return s->Address >= 0 && s->Address < 0x7FFFFFFF;
}

}  // namespace

TVirtualCodeGen::TVirtualCodeGen() {
  FImmConst = std::make_unique<TSymbol>();
  FImmConst->Name = FImmConst->AsmName = "imoConst";
  FImmConst->SetKind(TSymbolKind::_skLiteralConstant);
  FImmConst->SetTypeKind(TSymbolTypeKind::_tkDword);
  FImmConst->Size = 4;
  FScratch1 = std::make_unique<TSymbol>();
  FScratch2 = std::make_unique<TSymbol>();
  FScratchInstr = std::make_unique<TinstMIR>();
  FCode = std::make_unique<TVLBFile>(6);
  FOpHandlers[static_cast<size_t>(TMirOperator::_moPush)] = &TVirtualCodeGen::GenPush;
  MakeUnitConstants();
}

TVirtualCodeGen::~TVirtualCodeGen() = default;

TSymbol* TVirtualCodeGen::NewTempSymbol() {
  FTemps.push_back(std::make_unique<TSymbol>());
  return FTemps.back().get();
}

void TVirtualCodeGen::MakeUnitConstants() {
  FConstZero = NewConstSymbol(0);
  FConstOne = NewConstSymbol(1);
  FConstMinusOne = NewConstSymbol(-1);
}

TSymbol* TVirtualCodeGen::NewConstSymbol(int64_t value) {
  return MakeConstSymbol(nullptr, value);
}

TSymbol* TVirtualCodeGen::MakeConstSymbol(TSymbol* symbol, int64_t value) {
  if (!symbol) symbol = NewTempSymbol();
  symbol->SetKind(TSymbolKind::_skLiteralConstant);
  symbol->Value = value;
  if (value > 4294967295LL) return symbol;
  TSymbolTypeKind kind;
  int32_t size;
  if (value >= 0) {
    if (value <= 127)
      kind = TSymbolTypeKind::_tkShort, size = 1;
    else if (value <= 255)
      kind = TSymbolTypeKind::_tkByte, size = 1;
    else if (value <= 32767)
      kind = TSymbolTypeKind::_tkInteger, size = 2;
    else if (value <= 65535)
      kind = TSymbolTypeKind::_tkWord, size = 2;
    else if (value <= 2147483647LL)
      kind = TSymbolTypeKind::_tkLongint, size = 4;
    else
      kind = TSymbolTypeKind::_tkDword, size = 4;
  } else {
    // Only the low 32 bits, read as a signed number, decide.
    int32_t low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    if (low >= -128)
      kind = TSymbolTypeKind::_tkShort, size = 1;
    else if (low >= -32768)
      kind = TSymbolTypeKind::_tkInteger, size = 2;
    else
      kind = TSymbolTypeKind::_tkLongint, size = 4;
  }
  symbol->SetTypeKind(kind);
  UpdateStorageType(*symbol);
  symbol->Size = size;
  return symbol;
}

TSymbol* TVirtualCodeGen::FindSymbol(const std::string& name) const {
  TSymbol* found = FFindLocal ? FFindLocal(name) : nullptr;
  if (!found && FFindGlobal) found = FFindGlobal(name);
  return found;
}

void TVirtualCodeGen::FindSymbols(std::span<const std::string_view> names,
                                  std::span<TSymbol*> symbols) const {
  assert(names.size() == symbols.size() && "one symbol slot per name");
  for (std::size_t i = 0; i < names.size(); ++i) symbols[i] = FindSymbol(std::string(names[i]));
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
  return FCode->AddCode(record);
}

int32_t TVirtualCodeGen::PlaceLabel(int32_t label) {
  return AppendRecord(TCodeRecordKind::_crLabel, 0, label, 0);
}

namespace {

int32_t OperandValue(const TOperandDesc& op) {
  switch (op.Kind) {
    case TOperandKind::_okRamSymbol:
    case TOperandKind::_okConstSymbol:
    case TOperandKind::_okAddrLow:
    case TOperandKind::_okAddrHigh:
    case TOperandKind::_okAddrUpper:
    case TOperandKind::_okBitPos:
    case TOperandKind::_okBitMask:
      return op.Symbol ? op.Symbol->LibIndex : op.Value;
    default:
      return op.Value;
  }
}

}  // namespace

int32_t TVirtualCodeGen::EmitInstr0(uint8_t opcode) {
  return EmitInstr2(opcode, TOperandDesc{}, TOperandDesc{});
}

int32_t TVirtualCodeGen::EmitInstr1(uint8_t opcode, const TOperandDesc& op1) {
  return EmitInstr2(opcode, op1, TOperandDesc{});
}

int32_t TVirtualCodeGen::EmitInstr2(uint8_t opcode, const TOperandDesc& op1, const TOperandDesc& op2) {
  TCodeStruct record;
  record.Opcode = opcode;
  record.SetKinds(op1.Kind, op2.Kind);
  record.FileIndex = static_cast<int16_t>(FCurFile);
  record.Line = static_cast<int16_t>(FCurLine);
  record.Offset1 = static_cast<int16_t>(op1.Offset);
  record.Offset2 = static_cast<int16_t>(op2.Offset);
  record.Value1 = OperandValue(op1);
  record.Value2 = OperandValue(op2);
  return FCode->AddCode(record);
}

TOperandDesc TVirtualCodeGen::LabelOperand(int32_t label) {
  return TOperandDesc{.Value = label, .Kind = TOperandKind::_okLabel};
}

void TVirtualCodeGen::ReportInternalError(const std::string& text) {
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
  LookupRegisters();
  EmitUnitReferences();
  FInstrs = &list;
  for (size_t i = 0; i < list.size(); ++i) {
    FInstrIndex = static_cast<int32_t>(i);
    FNextInstr = i + 1 < list.size() ? list[i + 1].get() : nullptr;
    TinstMIR& instr = *list[i];
    if (instr.Kind != TMirInstKind::_mkRoutineBegin) EmitSourcePosition(instr);
    FCurFile = instr.FileIndex;
    FCurLine = instr.Line;
    Dispatch(instr);
    i = static_cast<size_t>(FInstrIndex);  // a handler may consume the instructions after it
  }
}

void TVirtualCodeGen::Dispatch(TinstMIR& instr) {
  switch (instr.Kind) {
    case TMirInstKind::_mkOperation: {
      size_t op = static_cast<size_t>(instr.Op);
      TOperatorHandler handler = op < FOpHandlers.size() ? FOpHandlers[op] : nullptr;
      if (handler)
        (this->*handler)(instr);
      else
        ReportMissingHandler(instr);
      break;
    }
    case TMirInstKind::_mkGoto:
      EmitGotoLabel(instr.Target);
      break;
    case TMirInstKind::_mkCondGoto:
      GenConditionalJump(instr);
      break;
    case TMirInstKind::_mkCall:
      GenCall(instr);
      break;
    case TMirInstKind::_mkReturn:
      if (!FNextInstr || FNextInstr->Kind != TMirInstKind::_mkRoutineEnd) GenReturn(FCurRoutine);
      break;
    case TMirInstKind::_mkLabel:
      PlaceLabel(instr.Target);
      break;
    case TMirInstKind::_mkRoutineBegin:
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
      GenInitialise(instr);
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
    if ((own || !HasFixedAddress(s) || s->LibIndex < 0) && !SkipUnitReference(s)) EmitReference(s);
  }
}

bool TVirtualCodeGen::IsInterruptRoutine(const TSymbol* routine) const {
  if (!FMcu || !routine) return false;
  int64_t vector = routine->FuncPart && routine->FuncPart->VectorAddress != -1
                       ? routine->FuncPart->VectorAddress
                       : routine->Address;
  return FMcu->IsInterruptVector(vector);
}

void TVirtualCodeGen::GenRoutineBegin(TSymbol* routine) {
  FEndLabel = CurrentLabel();
  int32_t begin = AppendRecord(TCodeRecordKind::_crRoutineBegin, 1, routine->LibIndex, 0);
  if (routine->WorkValue1 >= 0 && routine->WorkValue1 < static_cast<int32_t>(FCode->Symbols.size()))
    FCode->Symbols[static_cast<size_t>(routine->WorkValue1)]->Value = begin;
  else
    ReportInternalError("no code-range record for " + routine->AsmName);
  routine->WorkValue1 = begin;

  int32_t entry = FLabels->Add(routine->AsmName);
  FLabels->Prefix = routine->AsmName;
  PlaceLabel(entry);
  if (routine->FuncPart)
    for (const TSymbol* s : *routine->FuncPart->UsedSymbols)
      if (SameText(s->DeclFile, routine->DeclFile) || !HasFixedAddress(s) || s->LibIndex < 0)
        EmitReference(s);
  if (IsInterruptRoutine(routine)) SaveInterruptContext(routine);
  AppendRecord(TCodeRecordKind::_crBodyStart, 0, 0, 0);
}

void TVirtualCodeGen::GenRoutineEnd(TSymbol* routine) {
  PlaceLabel(FEndLabel);
  if (IsInterruptRoutine(routine)) {
    RestoreInterruptContext(routine);
  } else if (!routine->FuncPart || routine->FuncPart->VectorAddress == -1) {
    if (LowerCase(routine->Name) == "main")
      EmitGotoSelf();
    else
      EmitReturnInstr();
  }
  int32_t end = AppendRecord(TCodeRecordKind::_crRoutineEnd, 1, routine->LibIndex, 0);
  if (routine->WorkValue2 >= 0 && routine->WorkValue2 < static_cast<int32_t>(FCode->Symbols.size()))
    FCode->Symbols[static_cast<size_t>(routine->WorkValue2)]->Link = end;
  else
    ReportInternalError("no code-range record for " + routine->AsmName);
  routine->WorkValue2 = end;
}

void TVirtualCodeGen::GenReturn(TSymbol* routine) {
  if (IsInterruptRoutine(routine))
    EmitGotoLabel(FRestoreLabel);
  else if (!routine->FuncPart || routine->FuncPart->VectorAddress == -1)
    EmitGotoLabel(FEndLabel);
}

void TVirtualCodeGen::GenAsm(TinstMIR& instr) {
  auto operand = [](const TAsmOpnd& a) {
    return TOperandDesc{.Symbol = a.Symbol,
                        .Value = a.Value,
                        .Offset = a.Offset,
                        .Kind = static_cast<TOperandKind>(a.Form & 0x0F)};
  };
  TOperandDesc op1, op2;
  if (instr.AsmOpnds) {
    op1 = operand(instr.AsmOpnds->First);
    op2 = operand(instr.AsmOpnds->Second);
  }
  int32_t index = EmitInstr2(static_cast<uint8_t>(instr.Value), op1, op2);
  FCode->Codes[static_cast<size_t>(index)]->RecordKind = static_cast<TCodeRecordKind>(instr.GetMidx());
  instr.AsmOpnds.reset();
}

void TVirtualCodeGen::GenPush(TinstMIR&) {}

void TVirtualCodeGen::SaveInterruptContext(TSymbol*) {
  ReportInternalError("no interrupt prologue");
}
void TVirtualCodeGen::RestoreInterruptContext(TSymbol*) {
  ReportInternalError("no interrupt epilogue");
}
void TVirtualCodeGen::GenConditionalJump(TinstMIR& instr) {
  ReportMissingHandler(instr);
}
void TVirtualCodeGen::GenCall(TinstMIR& instr) {
  ReportMissingHandler(instr);
}
void TVirtualCodeGen::GenInitialise(TinstMIR& instr) {
  ReportMissingHandler(instr);
}

void TVirtualCodeGen::ResetUnit() {
  FCode->Clear();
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
    default:
      return std::make_unique<TP16CodeGen>();
  }
}

}  // namespace vel
