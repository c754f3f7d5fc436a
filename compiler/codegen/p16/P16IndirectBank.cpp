// PIC16 indirect access above 0xFF: FSR holds eight bits of a data address and STATUS.IRP the
// ninth. An access through FSR whose pointer can only hold an address inside one variable gets
// that variable's IRP set before it and cleared at the end of its MIR instruction; the linker
// keeps both only when the variable lies at 0x100 or above. Elsewhere IRP stays 0, so the address
// of a variable that reaches any other access (a var argument, a run-time copy, a pointer
// variable) is left unmarked, and the linker keeps such a variable below 0x100.
#include <algorithm>
#include <string>

#include "compiler/codegen/OperandSize.h"
#include "compiler/codegen/p16/P16CodeGen.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

namespace {

constexpr int32_t IrpBit = 7;

using O = TMirOperator;

// Operations whose result is an address when a source is: the address copied or converted, plus
// or minus a number.
bool CarriesAddress(const TinstMIR& instr) {
  return instr.Kind == TMirInstKind::_mkOperation &&
         (instr.Op == O::_moCopy || instr.Op == O::_moCast || instr.Op == O::_moAdd || instr.Op == O::_moSub ||
          instr.Op == O::_moAddr);
}

bool IsTemporary(const TSymbol* s) {
  return s->ScopeClass == TScopeClass::_scpTemporary && !s->Owner && !s->PointerBase;
}

}  // namespace

bool TP16CodeGen::TAddressOrigin::Join(const TAddressOrigin& other) {
  bool changed = false;
  for (TSymbol* base : other.Bases)
    if (std::find(Bases.begin(), Bases.end(), base) == Bases.end()) {
      Bases.push_back(base);
      changed = true;
    }
  if (other.Other && !Other) Other = changed = true;
  return changed;
}

std::vector<TP16CodeGen::TLocationKey> TP16CodeGen::LocationKeys(TSymbol* s) {
  std::vector<TLocationKey> keys;
  if (!s || s->PointerBase || IsConstant(s)) return keys;
  TSymbol* reg = nullptr;
  if (const int32_t position = WorkAreaPosition(s); position >= 0)
    reg = FWorkRegs[static_cast<std::size_t>(position)];
  else if (SameLocation(s, Fsr()))
    reg = Fsr();
  if (reg && reg->Address >= 0) {
    for (int32_t k = 0; k < std::max(SizeOf(s), 1); ++k) keys.emplace_back(0, int64_t{reg->Address} + k);
    return keys;
  }
  if (!IsTemporary(s)) return keys;
  TSymbol* base = FollowAlias(s);
  if (base->Address >= 0) {
    const int64_t start = int64_t{base->Address} + s->MemberOffset + (base != s ? base->MemberOffset : 0);
    for (int32_t k = 0; k < std::max(SizeOf(s), 1); ++k) keys.emplace_back(0, start + k);
  } else {
    keys.emplace_back(1, base->LibIndex);
  }
  return keys;
}

// A location the routine never writes holds whatever its caller or a callee left there.
TP16CodeGen::TAddressOrigin TP16CodeGen::OriginOf(TSymbol* s, const TOrigins& origins) {
  TAddressOrigin origin;
  if (!s) return origin;
  if (IsAddressLiteral(s)) {
    const TOperandDesc low = MakeOperand(s, 0);
    if (low.Kind == TOperandKind::_okAddrLow && low.Symbol) origin.Bases.push_back(low.Symbol);
    return origin;
  }
  if (IsConstant(s)) return origin;
  const std::vector<TLocationKey> keys = LocationKeys(s);
  origin.Other = keys.empty();
  for (const TLocationKey& key : keys) {
    const auto found = origins.find(key);
    if (found != origins.end())
      origin.Join(found->second);
    else if (!FDefined.contains(key))
      origin.Other = true;
  }
  return origin;
}

TP16CodeGen::TAddressOrigin TP16CodeGen::ResultOrigin(const TinstMIR& instr, const TOrigins& origins) {
  TAddressOrigin origin;
  if (!CarriesAddress(instr)) {
    origin.Other = true;
  } else if (instr.Op == O::_moAddr) {
    if (instr.Src1 && instr.Src1->PointerBase) return OriginOf(instr.Src1->PointerBase, origins);
    const TOperandDesc low = instr.Src1 ? AddressByte(instr.Src1, 0) : TOperandDesc{};
    if (low.Kind == TOperandKind::_okAddrLow && low.Symbol) origin.Bases.push_back(low.Symbol);
  } else {
    origin = OriginOf(instr.Src1, origins);
    if (instr.Op == O::_moAdd) origin.Join(OriginOf(instr.Src2, origins));
    // An element's address: the variable's plus an index, which stays inside the variable.
    if (!origin.Bases.empty()) origin.Other = false;
  }
  return origin;
}

void TP16CodeGen::TransferOrigins(const TinstMIR& instr, TOrigins& origins, bool join) {
  auto write = [&](const TLocationKey& key, const TAddressOrigin& origin) {
    if (join)
      origins[key].Join(origin);
    else
      origins[key] = origin;
  };
  const TAddressOrigin other{.Bases = {}, .Other = true};
  switch (instr.Kind) {
    case TMirInstKind::_mkCall:
    case TMirInstKind::_mkAsm:
      for (const TSymbol* reg : FWorkRegs)
        if (reg && reg->Address >= 0) write({0, reg->Address}, other);
      if (Fsr()) write({0, Fsr()->Address}, other);
      for (const TLocationKey& key : LocationKeys(instr.Dest)) write(key, other);
      break;
    case TMirInstKind::_mkOperation:
      if (instr.Dest && !instr.Dest->PointerBase) {
        const TAddressOrigin origin = ResultOrigin(instr, origins);
        for (const TLocationKey& key : LocationKeys(instr.Dest)) write(key, origin);
      }
      break;
    default:
      break;
  }
}

// Every value each location takes anywhere in the routine: what a location holds where control
// flow joins.
void TP16CodeGen::PlanAddressOrigins(std::size_t begin) {
  FRoutineOrigins.clear();
  FDefined.clear();
  const TMirList& list = *FInstrs;
  std::size_t end = begin + 1;
  while (end < list.size() && list[end]->Kind != TMirInstKind::_mkRoutineEnd) ++end;
  for (std::size_t i = begin; i < end; ++i)
    if (list[i]->Kind == TMirInstKind::_mkOperation && list[i]->Dest && !list[i]->Dest->PointerBase)
      for (const TLocationKey& key : LocationKeys(list[i]->Dest)) FDefined.insert(key);
  // Registers also hold what callers and callees leave.
  for (const TSymbol* reg : FWorkRegs)
    if (reg && reg->Address >= 0) FRoutineOrigins[{0, reg->Address}].Other = true;
  if (Fsr()) FRoutineOrigins[{0, Fsr()->Address}].Other = true;
  for (bool changed = true; changed;) {
    const TOrigins before = FRoutineOrigins;
    for (std::size_t i = begin; i < end; ++i) TransferOrigins(*list[i], FRoutineOrigins, true);
    changed = false;
    for (const auto& [key, origin] : FRoutineOrigins) {
      const auto found = before.find(key);
      if (found == before.end() || found->second.Bases.size() != origin.Bases.size() ||
          found->second.Other != origin.Other)
        changed = true;
    }
  }
}

void TP16CodeGen::Escape(const TAddressOrigin& origin) {
  for (const TSymbol* base : origin.Bases) FEscaped.insert(base->LibIndex);
}

void TP16CodeGen::NoteEscapes(const TinstMIR& instr) {
  switch (instr.Kind) {
    case TMirInstKind::_mkOperation:
    case TMirInstKind::_mkCondGoto: {
      const bool carried = CarriesAddress(instr) && instr.Dest && !instr.Dest->PointerBase &&
                           !LocationKeys(instr.Dest).empty();
      if (carried) {
        for (const TSymbol* base : ResultOrigin(instr, FOrigins).Bases) FTracked.insert(base->LibIndex);
        if (instr.Op == O::_moSub) Escape(OriginOf(instr.Src2, FOrigins));
        break;
      }
      if (instr.Op == O::_moAddr) {
        Escape(ResultOrigin(instr, FOrigins));
        break;
      }
      // A dereference's first source is its pointer, reached through FSR.
      if (instr.Kind != TMirInstKind::_mkOperation || instr.Op != O::_moDeref) Escape(OriginOf(instr.Src1, FOrigins));
      Escape(OriginOf(instr.Src2, FOrigins));
      break;
    }
    case TMirInstKind::_mkCall:
      // Run-time routines take their addresses in FSR and the working registers.
      if (instr.Src1 && instr.Src1->Name.starts_with("__"))
        for (const auto& [key, origin] : FOrigins) Escape(origin);
      break;
    case TMirInstKind::_mkAsm:
      for (const auto& [key, origin] : FOrigins) Escape(origin);
      break;
    default:
      break;
  }
}

// The mark goes in without ending a carry in W: the IRP write touches neither W nor a temporary.
void TP16CodeGen::EmitBankSelect(TSymbol* base, bool set) {
  TCodeStruct mark{.RecordKind = TCodeRecordKind::_crIndirectBank,
                   .FileIndex = static_cast<int16_t>(FCurFile),
                   .Line = static_cast<int16_t>(FCurLine),
                   .Value1 = base->LibIndex};
  mark.SetKinds(TOperandKind::_okAddrLow);
  FCode->AddCode(mark);
  Emit(set ? TMn::BSF : TMn::BCF, MakeOperand(Status(), 0), Literal(IrpBit));
}

void TP16CodeGen::ClearSelectedBank() {
  if (!FSelectedBank) return;
  EmitBankSelect(FSelectedBank, false);
  FSelectedBank = nullptr;
}

// A conditional jump leaves its instruction before the end, where IRP is cleared: its accesses
// keep IRP 0.
bool TP16CodeGen::SelectsBank(const TAddressOrigin& origin) const {
  return !FInJump && origin.Bases.size() == 1 && !origin.Other && origin.Bases.front()->LibIndex >= 0;
}

void TP16CodeGen::SelectIndirectBank(TSymbol* pointer) {
  const TAddressOrigin origin = OriginOf(pointer, FOrigins);
  if (!SelectsBank(origin)) {
    Escape(origin);
    ClearSelectedBank();
    return;
  }
  TSymbol* base = origin.Bases.front();
  FTracked.insert(base->LibIndex);
  if (base == FSelectedBank) return;
  ClearSelectedBank();
  EmitBankSelect(base, true);
  FSelectedBank = base;
}

void TP16CodeGen::BeforeInstruction(const TinstMIR& instr) {
  FInJump = instr.Kind == TMirInstKind::_mkCondGoto;
  if (instr.Kind == TMirInstKind::_mkRoutineBegin) {
    FOrigins.clear();
    FEscaped.clear();
    FLiterals.clear();
    FTracked.clear();
    FSelectedBank = nullptr;
    PlanAddressOrigins(static_cast<std::size_t>(FInstrIndex));
  } else if (instr.Kind == TMirInstKind::_mkRoutineEnd) {
    for (const int32_t literal : FLiterals) {
      if (FEscaped.contains(literal)) continue;
      const int32_t marker = AppendRecord(TCodeRecordKind::_crIndirectBank,
                                          static_cast<uint8_t>(TOperandKind::_okAddrLow), literal, 0);
      FCode->Codes[static_cast<std::size_t>(marker)]->Opcode = 1;
    }
  }
}

void TP16CodeGen::AfterInstruction(const TinstMIR& instr, std::size_t index, std::size_t firstRecord) {
  ClearSelectedBank();
  FInJump = false;
  const TMirList& list = *FInstrs;
  const std::size_t from = index;
  const std::size_t to = std::max(index, static_cast<std::size_t>(FInstrIndex));
  for (std::size_t i = from; i <= to && i < list.size(); ++i) {
    const TinstMIR& each = i == from ? instr : *list[i];
    NoteEscapes(each);
    if (each.Kind == TMirInstKind::_mkLabel)
      FOrigins = FRoutineOrigins;
    else
      TransferOrigins(each, FOrigins, false);
  }
  // Every address literal of the instruction's code that did not go where it is kept track of.
  for (std::size_t r = firstRecord; r < FCode->Codes.size(); ++r) {
    const TCodeStruct& record = *FCode->Codes[r];
    if (record.RecordKind != TCodeRecordKind::_crInstruction) continue;
    for (int operand = 1; operand <= 2; ++operand) {
      if ((operand == 1 ? record.Kind1() : record.Kind2()) != TOperandKind::_okAddrLow) continue;
      const int32_t value = operand == 1 ? record.Value1 : record.Value2;
      FLiterals.insert(value);
      if (!FTracked.contains(value)) FEscaped.insert(value);
    }
  }
  FTracked.clear();
}

}  // namespace vel
