// Routine entry and exit, returns, calls with their signatures, inline assembly and the jumps
// on a single bit.
#include <string>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/library/CallSignature.h"
#include "compiler/frontend/library/LabelList.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/library/VlbWriter.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/Text.h"

namespace vel {

namespace {

bool IsRecordIndex(const TVLBFile& code, int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(code.Symbols.size());
}

}  // namespace

bool TVirtualCodeGen::IsInterruptRoutine(const TSymbol* routine) const {
  if (!FMcu || !routine) return false;
  const int64_t vector = routine->FuncPart && routine->FuncPart->VectorAddress != -1
                             ? routine->FuncPart->VectorAddress
                             : routine->Address;
  return FMcu->IsInterruptVector(vector);
}

void TVirtualCodeGen::GenRoutineBegin(TSymbol* routine) {
  FEndLabel = CurrentLabel();
  const int32_t begin = AppendRecord(TCodeRecordKind::_crRoutineBegin, 1, routine->LibIndex, 0);
  // The library writer put the routine's details record right before its code-range record.
  FCurDetails = -1;
  if (IsRecordIndex(*FCode, routine->WorkValue1)) {
    FCode->Symbols[static_cast<size_t>(routine->WorkValue1)]->Value = begin;
    const int32_t details = routine->WorkValue1 - 1;
    if (IsRecordIndex(*FCode, details) &&
        FCode->Symbols[static_cast<size_t>(details)]->RecordKind == TVlbSymKind::RoutineDetails)
      FCurDetails = details;
  } else {
    ReportInternalError("no code-range record for " + routine->AsmName);
  }
  routine->WorkValue1 = begin;

  const int32_t entry = FLabels->Add(routine->AsmName);
  FLabels->Prefix = routine->AsmName;
  PlaceLabel(entry);
  if (routine->FuncPart)
    for (const TSymbol* s : *routine->FuncPart->UsedSymbols)
      if (SameText(s->DeclFile, routine->DeclFile) || !IsFixedAddress(s->Address) || s->LibIndex < 0)
        EmitReference(s);
  if (IsInterruptRoutine(routine)) SaveInterruptContext(routine);
  AppendRecord(TCodeRecordKind::_crBodyStart, 0, 0, 0);
}

// A routine whose vector address is no interrupt vector ends like an ordinary routine, so that
// it never runs off its end.
void TVirtualCodeGen::GenRoutineEnd(TSymbol* routine) {
  PlaceLabel(FEndLabel);
  if (IsInterruptRoutine(routine))
    RestoreInterruptContext(routine);
  else if (LowerCase(routine->Name) != "main")
    EmitReturnInstr();
  else if (MainEndReachable())
    EmitGotoSelf();
  const int32_t end = AppendRecord(TCodeRecordKind::_crRoutineEnd, 1, routine->LibIndex, 0);
  if (IsRecordIndex(*FCode, routine->WorkValue2))
    FCode->Symbols[static_cast<size_t>(routine->WorkValue2)]->Link = end;
  else
    ReportInternalError("no code-range record for " + routine->AsmName);
  routine->WorkValue2 = end;
  PatchRoutineDetails(routine);
}

// Main's end is reached unless its last instruction is a jump back (an endless loop) and nothing
// jumps to the end: no exit, no inline assembly.
bool TVirtualCodeGen::MainEndReachable() const {
  if (!FInstrs) return true;
  bool lastIsJump = false;
  bool found = false;
  for (int32_t i = FInstrIndex - 1; i >= 0; --i) {
    const TinstMIR& instr = *(*FInstrs)[static_cast<size_t>(i)];
    if (instr.Kind == TMirInstKind::_mkRoutineBegin) break;
    if (instr.Kind == TMirInstKind::_mkReturn || instr.Kind == TMirInstKind::_mkAsm) return true;
    if (!found && instr.Kind != TMirInstKind::_mkBoundary && instr.Kind != TMirInstKind::_mkBlockEnd &&
        instr.Kind != TMirInstKind::_mkLogicalEnd && instr.Kind != TMirInstKind::_mkNone) {
      found = true;
      lastIsJump = instr.Kind == TMirInstKind::_mkGoto;
    }
  }
  return !lastIsJump;
}

// The pointer registers, program-memory reads and working registers the code turned out to use.
void TVirtualCodeGen::PatchRoutineDetails(TSymbol* routine) {
  if (FCurDetails < 0 || !routine->FuncPart) return;
  TSymbolVLBStruct& details = *FCode->Symbols[static_cast<size_t>(FCurDetails)];
  details.Flags = RoutineDetailFlags(*routine->FuncPart);
  details.Value = static_cast<int32_t>(routine->FuncPart->RxMask);
  FCurDetails = -1;
}

int32_t TVirtualCodeGen::InterruptRestoreLabel(TSymbol*) const {
  return FRestoreLabel;
}

void TVirtualCodeGen::GenReturn(TSymbol* routine) {
  EmitGotoLabel(IsInterruptRoutine(routine) ? InterruptRestoreLabel(routine) : FEndLabel);
}

void TVirtualCodeGen::GenCall(TinstMIR& instr) {
  TSymbol* callee = instr.Src1;
  TSymbol* signatureOf = callee;
  TSymbol* pointer = callee->PointerBase;
  if (!pointer && callee->Kind != TSymbolKind::_skFunction) pointer = callee;  // a procedure variable
  if (pointer) {
    GenIndirectCall(pointer);
    signatureOf = FindSymbol(std::string(IndirectCallRoutine));
  } else {
    if (FOnCallRoutine) FOnCallRoutine(FCurRoutine, callee->AsmName);
    EmitCallInstr(MakeOperand(callee, 0));
  }
  const int32_t header = AppendRecord(TCodeRecordKind::_crSignature, 0, 0, 0);
  FCode->Codes[static_cast<size_t>(header)]->Value2 = signatureOf ? AppendSignature(signatureOf) : 0;
}

int32_t TVirtualCodeGen::AppendSignature(TSymbol* routine) {
  const std::vector<uint8_t> bytes = CallSignature(routine);
  for (const TCodeStruct& record : SignatureRecords(bytes)) FCode->AddCode(record);
  return static_cast<int32_t>(bytes.size());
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
  const int32_t index = EmitInstr2(static_cast<uint8_t>(instr.Value), op1, op2);
  FCode->Codes[static_cast<size_t>(index)]->RecordKind = static_cast<TCodeRecordKind>(instr.GetMidx());
  instr.AsmOpnds.reset();
}

// One source is a constant with exactly one bit set: test that bit of the other.
void TVirtualCodeGen::EmitBitTestJump(TinstMIR& instr) {
  const bool secondIsMask = HasConstValue(instr.Src2);
  TSymbol* mask = secondIsMask ? instr.Src2 : instr.Src1;
  TSymbol* value = secondIsMask ? instr.Src1 : instr.Src2;
  const auto bits = static_cast<uint64_t>(mask->Value);
  const int32_t c =
      MaskToBitIndex(static_cast<int32_t>(bits & 0xFFFFFFFFu), static_cast<int32_t>(bits >> 32));
  const int32_t k = c > 23 ? 3 : c / 8;
  const TMn test = instr.Op == TMirOperator::_moXor ? TMn::BTFSS : TMn::BTFSC;
  Emit(test, MakeOperand(value, k), Literal(c - 8 * k));
  Emit(TMn::GOTO, LabelOperand(instr.Target));
}

void TVirtualCodeGen::EmitBitCompareJump(TinstMIR& instr) {
  TSymbol* a = instr.Src1;
  TSymbol* b = instr.Src2;
  const int32_t l1 = NewLabel();
  const int32_t l2 = NewLabel();
  const bool equal = instr.Op == TMirOperator::_moEq;
  Emit(TMn::BTFSC, MakeOperand(a, 0), BitPosOperand(a));
  Emit(TMn::GOTO, LabelOperand(l1));
  Emit(TMn::BTFSS, MakeOperand(b, 0), BitPosOperand(b));
  Emit(TMn::GOTO, LabelOperand(equal ? instr.Target : l2));
  Emit(TMn::GOTO, LabelOperand(equal ? l2 : instr.Target));
  PlaceLabel(l1);
  Emit(TMn::BTFSS, MakeOperand(b, 0), BitPosOperand(b));
  Emit(TMn::GOTO, LabelOperand(equal ? l2 : instr.Target));
  if (equal) Emit(TMn::GOTO, LabelOperand(instr.Target));
  PlaceLabel(l2);
}

bool TVirtualCodeGen::IsInPlaceBitOp(const TinstMIR& previous) const {
  const bool pic18 = FTraits.Family == TPicFamily::PIC18;
  const bool bitOp = previous.Op == TMirOperator::_moAnd || previous.Op == TMirOperator::_moOr ||
                     (pic18 && previous.Op == TMirOperator::_moXor);
  if (previous.Kind != TMirInstKind::_mkOperation || !bitOp || !previous.Dest || !previous.Src1) return false;
  if (!HasConstValue(previous.Src2) || previous.Dest->Size != 1 || previous.Src1->Size != 1) return false;
  const bool same = pic18 ? SameLocation(previous.Dest, previous.Src1)
                          : SameText(previous.Dest->AsmName, previous.Src1->AsmName);
  return same && previous.Dest->MemberOffset == previous.Src1->MemberOffset;
}

}  // namespace vel
