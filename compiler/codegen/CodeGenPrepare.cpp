// Operand preparation before each handler (views, pointer registers) and the initialisation runs.
#include <string>
#include <vector>

#include "compiler/codegen/OperandSize.h"
#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

namespace {

using K = TSymbolTypeKind;

}  // namespace

// A source read as another type gets a temporary of its own with that type and its storage.
void TVirtualCodeGen::PrepareOperands(TinstMIR& instr) {
  auto prepare = [this](TSymbol*& source, TSymbol* view, TSymbol*& kept) {
    if (!source || !view) return;
    TSymbol* t = NewTempSymbol();
    t->Assign(*source);
    t->CopyTypeFrom(*view);
    t->StorageClass = source->StorageClass;
    t->MemorySpace = source->MemorySpace;
    if (source->IsConst()) t->Value = source->Value;  // the view changes the type, not the value
    if (t->TypeKind == K::_tkNone) t->SetTypeKind(static_cast<K>((view->Value & 0xFF) + 1));
    source = t;
    kept = t;
  };
  prepare(instr.Src1, instr.Src1Type, FView1);
  prepare(instr.Src2, instr.Src2Type, FView2);
}

// Source 1, source 2 and the destination, in this order, each through its family register. Two
// different pointers never share a register: the earlier source is read into a working register.
void TVirtualCodeGen::SetupIndirectOperands(TinstMIR& instr) {
  std::array<TSymbol**, 3> operands{&instr.Src1, &instr.Src2, &instr.Dest};
  if (instr.Op == TMirOperator::_moAddr) operands[0] = nullptr;  // its address, not its value
  auto indirect = [&](size_t i) { return operands[i] && *operands[i] && (*operands[i])->PointerBase; };
  for (size_t i = 0; i < 2; ++i) {
    if (!indirect(i)) continue;
    for (size_t j = i + 1; j < 3; ++j) {
      if (!indirect(j) || FTraits.IndirectSlot[j] != FTraits.IndirectSlot[i]) continue;
      if (SameLocation((*operands[i])->PointerBase, (*operands[j])->PointerBase)) continue;
      CopyIndirectToWorkRegister(*operands[i], FTraits.IndirectSlot[i]);
      break;
    }
  }
  for (size_t i = 0; i < 3; ++i)
    if (indirect(i)) ReachThrough(*operands[i], (*operands[i])->PointerBase, ReachingSlot(operands, i));
}

// The slot of the operand's position; on the enhanced PIC16 the first register itself when the
// operand is reached through it and no other operand is reached through another pointer.
int32_t TVirtualCodeGen::ReachingSlot(const std::array<TSymbol**, 3>& operands, size_t i) {
  const int32_t slot = FTraits.IndirectSlot[i];
  TSymbol* first = PointerRegister(0);
  if (FTraits.Family != TPicFamily::PIC16_Enh || slot == 0 ||
      !SameLocation((*operands[i])->PointerBase, first))
    return slot;
  for (TSymbol** other : operands)
    if (other && *other && (*other)->PointerBase && !SameLocation((*other)->PointerBase, first)) return slot;
  return 0;
}

void TVirtualCodeGen::CopyIndirectToWorkRegister(TSymbol*& operand, int32_t slot) {
  TSymbol* source = operand;
  TSymbol* temp = IsBitKind(source->TypeKind) ? nullptr : FreeWorkRegister(SizeOf(source));
  if (!temp) {
    ReportInternalError("no free working register for \"" + source->AsmName + "\"");
    return;
  }
  temp->SetTypeKind(source->TypeKind);
  UpdateStorageType(*temp);
  ReachThrough(source, source->PointerBase, slot);
  CopyValue(temp, source);
  ResetIndirect();
  operand = temp;
}

// ---- Initialisation runs ----

int32_t ZeroInitBytes(const TSymbol* variable) {
  if (!variable->InitValues || variable->InitValues->empty()) return 0;
  if (!IsAggregateKind(variable->TypeKind))
    return variable->InitValues->front()->Value == 0 ? variable->Size : 0;
  int32_t zeros = 0;
  for (const TSymbol* e : *variable->InitValues)
    if (e->TypeKind == K::_tkNone || e->Value == 0) zeros += e->Size;
  return zeros;
}

int32_t BlockCopyCount(int32_t total) {
  const int32_t low = total % 256;
  const int32_t high = total / 256 + (low != 0 ? 1 : 0);
  return high << 8 | low;
}

void TVirtualCodeGen::GenInitialise() {
  TMirList& list = *FInstrs;
  std::vector<TSymbol*> run;
  int32_t total = 0, zeros = 0;
  size_t i = static_cast<size_t>(FInstrIndex);
  for (; i < list.size(); ++i) {
    TinstMIR& instr = *list[i];
    if (instr.Kind == TMirInstKind::_mkBoundary || instr.Kind == TMirInstKind::_mkTrailer) continue;
    if (instr.Kind != TMirInstKind::_mkInitialize) break;
    TSymbol* dest = instr.Dest;
    if (!dest || dest->TypeKind == K::_tkNone) continue;
    if (!run.empty()) {
      TSymbol* previous = run.back();
      const bool joins = ResolveAliasTarget(dest)->MemorySpace == TMemorySpace::_msRx
                             ? ResolveAliasTarget(previous)->MemorySpace == TMemorySpace::_msRx &&
                                   int64_t{previous->Address} + previous->Size == dest->Address
                             : previous->MemorySpace == dest->MemorySpace;
      if (!joins) break;
    }
    run.push_back(dest);
    total += dest->Size;
    zeros += ZeroInitBytes(dest);
    instr.Kind = TMirInstKind::_mkInitDone;
  }
  FInstrIndex = static_cast<int32_t>(i) - 1;
  if (run.empty()) return;
  if (UsesBlockCopy(total, zeros))
    InitBlockCopy(run.front(), total);
  else
    InitOneByOne(run);
}

void TVirtualCodeGen::InitOneByOne(std::span<TSymbol* const> run) {
  for (TSymbol* variable : run) {
    if (IsAggregateKind(variable->TypeKind))
      InitAggregate(variable);
    else if (variable->InitValues && !variable->InitValues->empty())
      CopyValue(variable, variable->InitValues->front());
  }
}

// Element by element into a view of the variable; an untyped element is a gap of zero bytes.
void TVirtualCodeGen::InitAggregate(TSymbol* variable) {
  if (!variable->InitValues) return;
  TSymbol* element = NewTempSymbol();
  element->SetKind(TSymbolKind::_skVariable);
  element->Owner = variable;
  element->StorageClass = variable->StorageClass;
  int32_t offset = 0;
  for (TSymbol* e : *variable->InitValues) {
    if (e->TypeKind != K::_tkNone) {
      element->SetTypeKind(e->TypeKind);
      UpdateStorageType(*element);
      element->Size = e->Size;
      element->MemberOffset = offset;
      CopyValue(element, e);
      offset += e->Size;
      continue;
    }
    element->SetTypeKind(K::_tkByte);
    UpdateStorageType(*element);
    element->Size = 1;
    for (int32_t k = 0; k < e->Size; ++k, ++offset) {
      element->MemberOffset = offset;
      CopyValue(element, FConstZero);
    }
  }
}

}  // namespace vel
