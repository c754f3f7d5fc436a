// Element addresses stepped in the pointer register: on the PIC16 families an element of an array
// kept in one 256-byte block is addressed by its base plus a byte index, added without carry. When
// the pointer register still holds an element of the same array at the same index, the next
// element's address is that register stepped by the distance between the two, as a byte add.
// On the enhanced PIC16 an element copied onto its neighbour through the second register, which
// nothing reads afterwards, is moved through the first: read, step by one, write, step back.
#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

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

// Instruction `i` gives the second pointer register (`registers[1]`) an element address and the
// next copies one byte through the first register into it; from then on the second register is
// loaded again before anything reads it.
bool ToptimizerPIC::CopiesOnlyThroughSecond(int32_t i, int32_t end,
                                            const std::array<int32_t, 2>& registers) const {
  const auto slot = [&registers](const TSymbol* s) {
    if (!s || s->Address < 0) return -1;
    for (int32_t k = 0; k < 2; ++k)
      if (s->Address < registers[k] + 2 && s->Address + std::max(1, s->Size) > registers[k]) return k;
    return -1;
  };
  const auto through = [&slot](const TSymbol* s) { return ThroughPointer(s) ? slot(s->PointerBase) : -1; };
  if (i + 1 >= end) return false;
  const TinstMIR& copy = At(i + 1);
  if (!IsCopy(copy) || !copy.Dest || !copy.Src1 || copy.Src1Type || copy.Dest->Size != 1 ||
      copy.Src1->Size != 1 || through(copy.Dest) != 1 || copy.Dest->PointerBase != At(i).Dest ||
      through(copy.Src1) != 0 || PointsToConst(copy.Src1->PointerBase))
    return false;
  constexpr int32_t Horizon = 8;
  for (int32_t j = i + 2; j < end && j < i + 2 + Horizon; ++j) {
    const TinstMIR& x = At(j);
    if (x.Kind == TMirInstKind::_mkBoundary || x.Kind == TMirInstKind::_mkInitDone) continue;
    if (x.Kind != TMirInstKind::_mkOperation && x.Kind != TMirInstKind::_mkCondGoto) return false;
    if (CallsCode(x)) return false;
    for (const TSymbol* s : {x.Src1, ReadsSrc2(x) ? x.Src2 : nullptr})
      if (slot(s) == 1 || through(s) == 1) return false;
    if (x.Kind != TMirInstKind::_mkOperation || !x.Dest) continue;
    if (through(x.Dest) == 1) return false;
    if (slot(x.Dest) == 1) return x.Dest->Address == registers[1] && x.Dest->Size == 2;
  }
  return false;
}

// The lowest working register the routine leaves unused, or -1.
int32_t ToptimizerPIC::UnusedWorkRegister() const {
  if (!CurRoutine || !CurRoutine->FuncPart) return -1;
  const uint32_t used = CurRoutine->FuncPart->RxMask;
  for (int32_t n = 0; n <= LastRx - FirstRx && n < 32; ++n)
    if ((used & (1u << n)) == 0) return FirstRx + n;
  return -1;
}

void ToptimizerPIC::StepElementAddresses(TOptimRoutine& routine) {
  if (Family() == 2) return;  // PIC18 reads through post-incrementing registers
  const std::array<int32_t, 2>& registers = Family() == 0 ? Pic16Registers : EnhancedRegisters;
  const int32_t pointerSize = Family() == 0 ? 1 : 2;
  std::array<TSteppedAddress, 2> held{};
  std::vector<std::pair<int32_t, std::unique_ptr<TinstMIR>>> moves;  // steps to insert after an index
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
      const TSteppedAddress& first = held[0];
      const int32_t across = now.Offset - first.Offset;
      if (Family() == 1 && slot == 1 && first.Register && first.Base == now.Base &&
          first.Index == now.Index && (across == 1 || across == -1) &&
          CopiesOnlyThroughSecond(i, routine.EndIndex, registers)) {
        const int32_t start = UnusedWorkRegister();
        if (start >= 0) {
          MoveThroughFirst(i, across, first.Register, start, moves);
          held[1] = {};
          continue;
        }
      }
      if (before.Register && before.Base == now.Base && before.Index == now.Index) {
        const int32_t step = now.Offset - before.Offset;
        if (step == 0) {
          DeleteIndexes.push_back(i);
        } else {
          TSymbol* low = LowByteOf(x.Dest);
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
  if (moves.empty()) {
    DeleteNoted();
  } else {
    // One pass puts the steps in and closes the gaps.
    std::sort(DeleteIndexes.begin(), DeleteIndexes.end());
    TMirList merged;
    merged.reserve(Code->size() + moves.size());
    std::size_t deleted = 0, moved = 0;
    for (std::size_t k = 0; k < Code->size(); ++k) {
      bool drop = false;
      while (deleted < DeleteIndexes.size() && static_cast<std::size_t>(DeleteIndexes[deleted]) <= k)
        drop = drop || static_cast<std::size_t>(DeleteIndexes[deleted++]) == k;
      if (!drop) merged.push_back(std::move((*Code)[k]));
      while (moved < moves.size() && static_cast<std::size_t>(moves[moved].first) == k)
        merged.push_back(std::move(moves[moved++].second));
    }
    *Code = std::move(merged);
    DeleteIndexes.clear();
  }
  Refresh(routine);
}

TSymbol* ToptimizerPIC::LowByteOf(TSymbol* pointer) {
  if (pointer->Size == 1) return pointer;
  TSymbol* low = NewTemp();
  low->Assign(*pointer);
  low->SetTypeKind(TSymbolTypeKind::_tkByte);
  UpdateStorageType(*low);
  low->Size = 1;
  return low;
}

// `FSR1 := element; [FSR1] := [FSR0]` becomes `T := [FSR0]; FSR0 := FSR0 +- 1; [FSR0] := T;
// FSR0 := FSR0 -+ 1`, T in the working register at `start`, which the code generator keeps in W;
// the first register ends where it was, for the reads after that take it as loaded.
void ToptimizerPIC::MoveThroughFirst(int32_t i, int32_t step, TSymbol* first, int32_t start,
                                     std::vector<std::pair<int32_t, std::unique_ptr<TinstMIR>>>& moves) {
  TinstMIR& read = At(i);
  TinstMIR& write = At(i + 1);
  TSymbol* value = NewTemp();
  value->SetTypeKind(TSymbolTypeKind::_tkByte);
  UpdateStorageType(*value);
  value->Size = 1;
  NameRegister(value, start);
  read.Op = O::_moCopy;
  read.Dest = value;
  read.Src1 = write.Src1;
  read.Src2 = nullptr;
  read.Src1Type = nullptr;
  read.Src2Type = nullptr;
  read.PtrSym = nullptr;
  read.Midx = 0;
  TSymbol* low = LowByteOf(first);
  const auto stepBy = [&](bool up) {
    auto advance = std::make_unique<TinstMIR>();
    advance->Kind = TMirInstKind::_mkOperation;
    advance->FileIndex = read.FileIndex;
    advance->Line = read.Line;
    advance->Op = up ? O::_moAdd : O::_moSub;
    advance->Dest = low;
    advance->Src1 = low;
    advance->Src2 = NewIntConst(read, 1);
    advance->Midx = 0;
    return advance;
  };
  moves.emplace_back(i, stepBy(step > 0));
  moves.emplace_back(i + 1, stepBy(step < 0));
  write.Dest = write.Src1;
  write.Src1 = value;
}

}  // namespace vel
