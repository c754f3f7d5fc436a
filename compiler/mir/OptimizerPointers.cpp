// Pointer temporaries held in the hardware pointer registers, and dereferences folded into the
// instruction that uses their value.
#include <algorithm>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/mir/OptimizerPIC.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

// A hardware register that can hold a pointer. Both addresses are inclusive, and FsrBit is what
// MakePointerRegister adds to the routine's FsrMask.
struct TPointerRegister {
  const char* Name;
  int32_t Low;   // first address the register occupies
  int32_t High;  // last address
  int32_t FsrBit;
};

namespace {

using O = TMirOperator;

// Pointer registers by family and use.
constexpr TPointerRegister Pic16Fsr{.Name = "FSR", .Low = 4, .High = 4, .FsrBit = 1};
constexpr TPointerRegister EnhFsr0{.Name = "FSR0L", .Low = 4, .High = 5, .FsrBit = 1};
constexpr TPointerRegister EnhFsr1{.Name = "FSR1L", .Low = 6, .High = 7, .FsrBit = 2};
constexpr TPointerRegister Pic18Fsr0{.Name = "FSR0L", .Low = 0xFE9, .High = 0xFEA, .FsrBit = 1};
constexpr TPointerRegister Pic18Fsr1{.Name = "FSR1L", .Low = 0xFE1, .High = 0xFE2, .FsrBit = 2};
constexpr TPointerRegister Pic18Fsr2{.Name = "FSR2L", .Low = 0xFD9, .High = 0xFDA, .FsrBit = 4};
// Reads program memory and is three bytes wide; it is no FSR, so it adds nothing to the mask.
constexpr TPointerRegister Pic18TablePointer{.Name = "TBPTRL", .Low = 0xFF6, .High = 0xFF8, .FsrBit = 0};

// PIC18 register symbols carry the upper address bits of the top RAM page, so only the low 12 bits
// are compared: 0x3FE9 becomes 0xFE9.
int32_t LowAddress(int32_t address, bool pic18) {
  return pic18 ? address & 0xFFF : address;
}

bool IsPointerStore(const TinstMIR& i) {
  return IsOperation(i) && ThroughPointer(i.Dest);
}

}  // namespace

// Tests whether an operand's bytes overlap the range. A two-byte symbol at 0xFE8 ends at 0xFE9 and
// so touches FSR0, while symbols without an address are skipped. A size of 0 counts as one byte.
bool ToptimizerPIC::NamesRegister(const TinstMIR& instr, int32_t low, int32_t high) const {
  for (const TSymbol* s : {instr.Dest, instr.Src1, instr.Src2}) {
    if (!s || s->Address < 0) continue;
    const int32_t at = LowAddress(s->Address, IsPic18());
    const int32_t end = at + std::max(1, s->Size) - 1;
    if (at <= high && end >= low) return true;
  }
  return false;
}

// Tells whether a pointer set at `from` survives in the register until `to`. Temporaries placed
// earlier already carry their register's address, so NamesRegister finds them too. The instruction
// at `to` is checked only for naming the register, since it is the store or dereference the
// pointer is meant for.
bool ToptimizerPIC::PlainRunBetween(int32_t from, int32_t to, const TPointerRegister& reg,
                                    bool derefAtEnd) const {
  for (int32_t k = from + 1; k <= to; ++k) {
    const TinstMIR& x = At(k);
    if (k < to) {
      if (!IsOperation(x) || IsPointerStore(x) || CallsCode(x)) return false;
      if (IsOp(x, O::_moDeref) && (derefAtEnd || Family() == 0)) return false;
    }
    if (NamesRegister(x, reg.Low, reg.High)) return false;
  }
  return true;
}

// Turns the temporary itself into the register, so the instructions naming it need no rewriting.
// Leaving the temporary scope also keeps it out of later placement and folding. On PIC18 with RAM
// ending at 0x3FFF, FSR0L gets address 0x3FE9.
void ToptimizerPIC::MakePointerRegister(TSymbol* temp, const TPointerRegister& reg) {
  const int32_t high = IsPic18() && Mcu ? Mcu->GetRamEnd() & ~0xFFF : 0;
  temp->ScopeClass = TScopeClass::_scpGlobal;
  temp->Name = reg.Name;
  temp->AsmName = reg.Name;
  temp->Address = reg.Low | high;
  if (CurRoutine && CurRoutine->FuncPart) CurRoutine->FuncPart->FsrMask |= reg.FsrBit;
}

void ToptimizerPIC::PlaceForStore(TTempRecord& record) {
  TSymbol* t = record.Sym;
  const TinstMIR& def = At(record.DU.DefIndex);
  const TinstMIR& user = *record.DU.Uses[0];
  const int32_t useIndex = record.DU.Positions[0];
  if (PointsToConst(t) || !IsPointerStore(user) || user.Dest->PointerBase != t || IsOp(def, O::_moDeref))
    return;
  const TPointerRegister& reg = Family() == 0 ? Pic16Fsr : Family() == 1 ? EnhFsr1 : Pic18Fsr1;
  // Dereferences may lie between on families 1 and 2, where they need not use FSR1; on family 0
  // they share the only register and end the run.
  if (!PlainRunBetween(record.DU.DefIndex, useIndex, reg, false)) return;
  MakePointerRegister(t, reg);
}

void ToptimizerPIC::PlaceForDereference(TTempRecord& record) {
  TSymbol* t = record.Sym;
  const TinstMIR& user = *record.DU.Uses[0];
  const int32_t useIndex = record.DU.Positions[0];
  if (!IsOp(user, O::_moDeref) || user.Src1 != t || IsOp(At(record.DU.DefIndex), O::_moDeref)) return;
  const bool constants = PointsToConst(t);
  const TPointerRegister* reg = nullptr;
  if (Family() == 0) {
    reg = &Pic16Fsr;
  } else if (Family() == 1) {
    reg = &EnhFsr0;
  } else if (constants) {
    reg = &Pic18TablePointer;
  } else {
    // The last use of the value read decides the register: as a second operand it calls for FSR2,
    // otherwise FSR0. This matches the bits MarkPointerRegisters sets for operands through
    // pointers.
    const TTempRecord* result = FTemps.Find(user.Dest);
    const bool secondOperand =
        result && !result->DU.Uses.empty() &&
        result->DU
                .Uses[static_cast<size_t>(std::distance(
                    result->DU.Positions.begin(),
                    std::max_element(result->DU.Positions.begin(), result->DU.Positions.end())))]
                ->Src2 == user.Dest;
    reg = secondOperand ? &Pic18Fsr2 : &Pic18Fsr0;
  }
  if (!PlainRunBetween(record.DU.DefIndex, useIndex, *reg, true)) {
    if (Family() != 2 || constants || !Fsr2RunBetween(record.DU.DefIndex, useIndex)) return;
    reg = &Pic18Fsr2;
  }
  MakePointerRegister(t, *reg);
}

// PIC18: a dereference through any register but FSR2 reads through FSR0, so FSR2 may hold a
// pointer across dereferences whose values are read only after it is used (a value read earlier
// could become an operand reached through FSR2).
bool ToptimizerPIC::Fsr2RunBetween(int32_t from, int32_t to) const {
  if (!PlainRunBetween(from, to, Pic18Fsr2, false)) return false;
  for (int32_t k = from + 1; k < to; ++k) {
    const TinstMIR& x = At(k);
    for (const TSymbol* s : {x.Dest, x.Src1, x.Src2})
      if (ThroughPointer(s)) return false;
    if (!IsOp(x, O::_moDeref)) continue;
    if (PointsToConst(x.Src1)) return false;
    // With the pointer used at 15, a value read at 14 rules FSR2 out, while one first read at 17
    // does not.
    if (const TTempRecord* value = FTemps.Find(x.Dest))
      for (const int32_t position : value->DU.Positions)
        if (position <= to) return false;
  }
  return true;
}

void ToptimizerPIC::PlacePointerRegisters(TOptimRoutine& routine) {
  BuildDefUse(routine);
  for (size_t k = FTemps.Records.size(); k-- > 0;) {
    TTempRecord& record = *FTemps.Records[k];
    TSymbol* t = record.Sym;
    if (t->ScopeClass != TScopeClass::_scpTemporary || record.DU.Uses.size() != 1 || record.MultiDef())
      continue;
    if (Family() == 0 && PointsToConst(t)) {
      PlaceForTableRead(record);
      continue;
    }
    if (!IsOperation(At(record.DU.DefIndex)) || At(record.DU.DefIndex).Dest != t) continue;
    if (record.DU.Positions[0] <= record.DU.DefIndex) continue;
    PlaceForStore(record);
    // A temporary that became a register for a store has lost its temporary scope and must not be
    // placed again.
    if (t->ScopeClass == TScopeClass::_scpTemporary) PlaceForDereference(record);
  }
}

// ---- Dereference folding ----

bool ToptimizerPIC::AcceptsPointerOperand(const TinstMIR& user, const TSymbol* t, const TSymbol* pointer,
                                          const TSymbol* object) const {
  const bool binary = ReadsSrc2(user);
  const int sourcesThrough =
      (ThroughPointer(user.Src1) ? 1 : 0) + (binary && ThroughPointer(user.Src2) ? 1 : 0);
  // Family 0 has one pointer register, so an instruction can reach one operand through a pointer.
  // Family 1 allows one source, with the destination through a second register.
  if (Family() == 0 && (sourcesThrough > 0 || ThroughPointer(user.Dest))) return false;
  if (Family() == 1 && sourcesThrough > 0) return false;
  // Folding replaces only operands that are `t` itself; a member of `t` or an object it points to
  // would still need the temporary.
  for (const TSymbol* s : {user.Dest, user.Src1, user.Src2})
    if (s && s != t && (HasOwner(s, t) || s->PointerBase == t)) return false;
  if (user.Kind == TMirInstKind::_mkCondGoto) {
    if (user.Op == O::_moNot || user.Op == O::_moCopy) return true;
    // The PIC16 families compare a byte read through the register in place.
    if (Family() == 2 || !IsComparison(user.Op)) return false;
  } else if (!IsOperation(user) || CallsCode(user)) {
    return false;
  }
  const int32_t index = user.GetMidx();
  const bool isShort = object->TypeKind == TSymbolTypeKind::_tkShort;
  const bool isInteger = object->TypeKind == TSymbolTypeKind::_tkInteger;
  switch (user.Op) {
    case O::_moCopy:
    case O::_moSetBit:
      if (user.Dest && user.Dest->PointerBase == pointer) return false;
      // Copying a signed value into a wider destination needs its sign extended, so the temporary
      // stays.
      if (user.Op == O::_moCopy && user.Dest &&
          ((isShort && user.Dest->Size >= 2) || (isInteger && user.Dest->Size >= 3)))
        return false;
      return true;
    case O::_moSub:
      if (index == RealTypeIndex) return false;
      [[fallthrough]];
    case O::_moAdd:
    case O::_moAnd:
    case O::_moOr:
    case O::_moXor:
      if (user.Src1 == user.Src2) return false;
      break;
    case O::_moEq:
    case O::_moNe:
    case O::_moGt:
    case O::_moLt:
    case O::_moGe:
    case O::_moLe:
      if (index != 0 && index != ShortTypeIndex) return false;
      break;
    case O::_moNot:
    case O::_moBitNot:
      break;
    default:
      return false;
  }
  if (isShort && index != ShortTypeIndex) return false;
  if (isInteger && index != IntegerTypeIndex) return false;
  return true;
}

// Measures how far an instruction between a dereference and its use competes for the pointer
// register. FoldDereference allows 1 on PIC18 and 0 elsewhere. For t := *a; u := *b; r := t + u on
// PIC18, with b used once, the read of u weighs 0 and t can fold; on family 1 it weighs 1 and t
// keeps its temporary.
int32_t ToptimizerPIC::DereferenceWeight(const TinstMIR& x, const TTempRecord& folded) const {
  if (IsPointerStore(x)) return 2;
  if (!IsOp(x, O::_moDeref)) return 0;
  if (Family() != 2) return 1;
  const TinstMIR& user = *folded.DU.Uses[0];
  const bool first = user.Src1 == folded.Sym;
  if (!first) return 0;
  const TTempRecord* result = FTemps.Find(x.Dest);
  if (!result) return 2;  // into a variable
  const TTempRecord* pointer = FTemps.Find(x.Src1);
  int32_t weight = pointer && pointer->DU.Uses.size() > 1 ? 2 : 0;
  for (const TinstMIR* use : result->DU.Uses)
    if (use->Src1 == x.Dest) weight += 2;
  return weight;
}

bool ToptimizerPIC::FoldDereference(TTempRecord& record) {
  TSymbol* t = record.Sym;
  const int32_t defIndex = record.DU.DefIndex;
  TinstMIR& def = At(defIndex);
  if (!IsOp(def, O::_moDeref) || def.Dest != t || !def.PtrSym || IsVolatileSymbol(t) || record.MultiDef() ||
      record.DU.Uses.size() != 1)
    return false;
  TSymbol* p = def.Src1;
  const TSymbol* definition = FindTypeDefinition(p);
  const TSymbol* target = definition ? definition->TypeLink : nullptr;
  if (!target || target->TypeKind == TSymbolTypeKind::_tkRecord ||
      target->TypeKind == TSymbolTypeKind::_tkUnion || PointsToConst(p))
    return false;
  TinstMIR& user = *record.DU.Uses[0];
  const int32_t useIndex = record.DU.Positions[0];
  if (useIndex <= defIndex) return false;
  int32_t weight = 0;
  for (int32_t k = defIndex + 1; k < useIndex; ++k) {
    const TinstMIR& x = At(k);
    if (x.Kind == TMirInstKind::_mkCall || x.Kind == TMirInstKind::_mkAsm || CallsCode(x) ||
        IsPointerStore(x))
      return false;
    // Folding delays the read until the use, so the pointer must not change in between, whether by
    // name or through another symbol at its address.
    if (IsOperation(x) && x.Dest &&
        (SameAlias(x.Dest, p) || (p->Address >= 0 && x.Dest->Address == p->Address)))
      return false;
    weight += DereferenceWeight(x, record);
  }
  if (weight > (IsPic18() ? 1 : 0)) return false;
  const bool pic18 = IsPic18();
  if (user.Dest && user.Dest->Address >= 0) {
    const int32_t at = LowAddress(user.Dest->Address, pic18);
    if (at == 4 || (pic18 && (at == 0xFD9 || at == 0xFE9))) return false;
  }
  // In p := *p with a two-byte pointer, writing the first byte would change the address before the
  // second is read.
  if (user.Dest && user.Dest->Size > 1 && SameAlias(user.Dest, p)) return false;
  if (!AcceptsPointerOperand(user, t, p, def.PtrSym)) return false;
  // The view occupies no storage of its own; it stands for the object reached through `p`, with
  // the type the dereference gave it.
  TSymbol* view = NewTemp();
  view->CopyTypeFrom(*def.PtrSym);
  view->ScopeClass = TScopeClass::_scpNone;
  view->PointerBase = p;
  if (user.Src1 == t) user.Src1 = view;
  if (user.Src2 == t) user.Src2 = view;
  // Deletion waits until every record is handled, since the remaining records still refer to
  // instructions by index.
  DeleteIndexes.push_back(defIndex);
  return true;
}

void ToptimizerPIC::FoldDereferences(TOptimRoutine& routine) {
  BuildDefUse(routine);
  for (const auto& record : FTemps.Records)
    if (record->Sym->ScopeClass == TScopeClass::_scpTemporary) FoldDereference(*record);
  DeleteNoted();
  Refresh(routine);
}

}  // namespace vel
