// Element addresses stepped in the pointer register: on the PIC16 families an element of an array
// kept in one 256-byte block is addressed by its base plus a byte index, added without carry. When
// the pointer register still holds an element of the same array at the same index, the next
// element's address is that register stepped by the distance between the two, as a byte add.
#include <array>

#include "compiler/frontend/mcu/RamPlacement.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/OptimizerPIC.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

using O = TMirOperator;

// What a pointer register holds: the address of `Base` + `Offset` + `Index` (the add without carry
// of the byte index).
struct TSteppedAddress {
  TSymbol* Register = nullptr;  // the register's symbol; nullptr when the content is unknown
  const TSymbol* Base = nullptr;
  int32_t Offset = 0;
  const TSymbol* Index = nullptr;
};

// The pointer registers' first addresses, by slot: the code generators read through slot 0 and
// store through the last slot.
constexpr std::array<int32_t, 2> Pic16Registers{4, -1};
constexpr std::array<int32_t, 2> EnhancedRegisters{4, 6};

// The slot the code generators use for an operand reached through a pointer, by position.
int32_t SlotOf(int family, bool dest) {
  return family == 1 && dest ? 1 : 0;
}

// A global read as an index: a plain unsigned byte, not a temporary or local whose register
// others may share.
bool IsIndexVariable(const TSymbol* s) {
  return s && s->Size == 1 && !IsConstant(s) && !IsSignedType(s) && !ThroughPointer(s) &&
         !IsBitKind(s->TypeKind) && !IsVolatileSymbol(s) && s->Address < 0 &&
         s->Kind == TSymbolKind::_skVariable && s->ScopeClass == TScopeClass::_scpGlobal && !s->Owner;
}

// The object and offset of an address constant, as the code generators take them.
bool AddressOf(const TSymbol* literal, const TSymbol*& base, int32_t& offset) {
  if (!literal || literal->Kind != TSymbolKind::_skLiteralConstant ||
      literal->TypeKind != TSymbolTypeKind::_tkPointer || !literal->TypeLink || literal->Address >= 0)
    return false;
  const TSymbol* definition = FindTypeDefinition(const_cast<TSymbol*>(literal));
  const TSymbol* element = definition && definition->TypeLink ? definition->TypeLink : literal->TypeLink;
  const TSymbol* object = element;
  for (int steps = 0; object->Owner && !IsFunctionSymbol(object->Owner) && steps < AliasWalkLimit; ++steps)
    object = object->Owner;
  if (object->Address >= 0) return false;
  base = object;
  offset = element->MemberOffset + (object != element ? object->MemberOffset : 0);
  return true;
}

// A write to `dest` may change `index`.
bool MayWrite(const TSymbol* dest, const TSymbol* index) {
  return SameAlias(dest, index) || HasOwner(dest, index) || HasOwner(index, dest);
}

// Operators the code generators translate without a pointer register of their own.
bool KeepsPointerRegisters(TMirOperator op) {
  return op <= O::_moDeref || op == O::_moCopy || op == O::_moNeg || op == O::_moSetBit;
}

}  // namespace

void ToptimizerPIC::StepElementAddresses(TOptimRoutine& routine) {
  if (Family() == 2) return;  // PIC18 reads through post-incrementing registers
  const std::array<int32_t, 2>& registers = Family() == 0 ? Pic16Registers : EnhancedRegisters;
  const int32_t pointerSize = Family() == 0 ? 1 : 2;
  std::array<TSteppedAddress, 2> held{};
  const auto forgetAll = [&held] { held = {}; };
  const auto slotAt = [&registers, pointerSize](const TSymbol* s) {
    for (std::size_t k = 0; k < registers.size(); ++k)
      if (s && s->Address >= 0 && registers[k] >= 0 && s->Address < registers[k] + pointerSize &&
          s->Address + std::max(1, s->Size) > registers[k])
        return static_cast<int32_t>(k);
    return -1;
  };
  // An operand reached through a pointer leaves the registers as they are when it is one byte
  // reached through the register of its own slot; any other loads that slot's register.
  const auto reaches = [&](const TSymbol* pointer, int32_t bytes, int32_t slot) {
    const int32_t at = slotAt(pointer);
    if (at != slot || pointer->Size != pointerSize || bytes != 1) forgetAll();
  };
  for (int32_t i = routine.BeginIndex + 1; i < routine.EndIndex; ++i) {
    TinstMIR& x = At(i);
    if (x.Kind == TMirInstKind::_mkBoundary || x.Kind == TMirInstKind::_mkInitDone) continue;  // no code
    if (x.Kind != TMirInstKind::_mkOperation && x.Kind != TMirInstKind::_mkCondGoto) {
      forgetAll();
      continue;
    }
    if (CallsCode(x) || (IsOperation(x) && !KeepsPointerRegisters(x.Op))) {
      forgetAll();
      continue;
    }
    bool plain = true;
    for (const TSymbol* s : {x.Dest, x.Src1, ReadsSrc2(x) ? x.Src2 : nullptr})
      if (s && (IsAggregateSymbol(s) || s->Size > 4 || s->EffectiveSize == PostIncrementCopyMark))
        plain = false;
    if (!plain) {
      forgetAll();
      continue;
    }
    // A register given an element address.
    const int32_t slot = IsOp(x, O::_moAdd) && !ThroughPointer(x.Dest) ? slotAt(x.Dest) : -1;
    if (slot >= 0) {
      TSteppedAddress now{};
      const bool firstIsBase = AddressOf(x.Src1, now.Base, now.Offset);
      const bool secondIsBase = !firstIsBase && AddressOf(x.Src2, now.Base, now.Offset);
      now.Index = firstIsBase ? x.Src2 : x.Src1;
      const bool element = x.Dest->Size == pointerSize && x.Dest->Address == registers[slot] &&
                           (firstIsBase || secondIsBase) && IsIndexVariable(now.Index) && now.Offset >= 0 &&
                           now.Offset < now.Base->Size &&
                           KeptInOneAddressBlock(static_cast<TPicFamily>(Family()), *now.Base);
      if (!element) {
        held[static_cast<std::size_t>(slot)] = {};
        continue;
      }
      const TSteppedAddress& before = held[static_cast<std::size_t>(slot)];
      if (before.Register && before.Base == now.Base && before.Index == now.Index) {
        const int32_t step = now.Offset - before.Offset;
        if (step == 0) {
          DeleteIndexes.push_back(i);
        } else {
          TSymbol* low = x.Dest;
          if (low->Size != 1) {
            low = NewTemp();
            low->Assign(*x.Dest);
            low->SetTypeKind(TSymbolTypeKind::_tkByte);
            UpdateStorageType(*low);
            low->Size = 1;
          }
          x.Op = step > 0 ? O::_moAdd : O::_moSub;
          x.Dest = low;
          x.Src1 = low;
          x.Src2 = NewIntConst(x, step > 0 ? step : -step);
          x.Src1Type = nullptr;
          x.Src2Type = nullptr;
          x.Midx = 0;
        }
      }
      now.Register = x.Dest;
      held[static_cast<std::size_t>(slot)] = now;
      continue;
    }
    if (IsOp(x, O::_moDeref)) {
      reaches(x.Src1, x.PtrSym && !x.Src1Type ? x.PtrSym->Size : 0, 0);
      if (PointsToConst(x.Src1)) forgetAll();
    }
    for (const bool second : {false, true}) {
      const TSymbol* s = second ? (ReadsSrc2(x) ? x.Src2 : nullptr) : x.Src1;
      const TSymbol* readAs = second ? x.Src2Type : x.Src1Type;
      if (ThroughPointer(s))
        reaches(s->PointerBase, readAs && readAs->Size != s->Size ? 0 : s->Size, SlotOf(Family(), false));
    }
    if (x.Kind != TMirInstKind::_mkOperation || !x.Dest) continue;
    if (ThroughPointer(x.Dest)) {
      // A store through a pointer may reach any variable.
      forgetAll();
      continue;
    }
    if (const int32_t written = slotAt(x.Dest); written >= 0) held[static_cast<std::size_t>(written)] = {};
    if (x.Dest->Address >= 0 && slotAt(x.Dest) < 0 &&
        !(x.Dest->Address >= FirstRx && x.Dest->Address <= LastRx))
      forgetAll();
    for (TSteppedAddress& h : held)
      if (h.Register && MayWrite(x.Dest, h.Index)) h = {};
  }
  DeleteNoted();
  Refresh(routine);
}

}  // namespace vel
