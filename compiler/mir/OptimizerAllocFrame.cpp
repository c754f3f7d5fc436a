// The allocation's frame part (temporaries that live across calls or find no register), bit
// temporaries in the carry, in free register bits or in frame bits, and the locals of leaf
// routines in free working registers.
#include <algorithm>
#include <map>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/OptimizerAllocation.h"
#include "compiler/mir/OptimizerSymbols.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

namespace {

constexpr int32_t Pic16Status = 3;
constexpr int32_t Pic18Status = 0xFD8;
constexpr int32_t Pic18BigRamStatus = 0x3FD8;
constexpr int32_t SmallRamEnd = 4096;
constexpr std::string_view CarryName = "STATUS.C";
// Routines of these units keep their locals out of the working registers; see PlaceLocals.
constexpr std::string_view ExcludedUnits[] = {"__Lib_System", "__Lib_Math", "__Lib_MathDouble"};

// Covers both ways into the frame: the local class for values that live across a call, the memory
// class for those that found no register and for aggregates.
bool IsFrameClass(const TSymbol* s) {
  return s->ScopeClass == TScopeClass::_scpLocal || s->ScopeClass == TScopeClass::_scpMemoryTemporary;
}

// Colours the temporaries chosen by `take` from the last to the first: each gets the smallest
// slot that none of the chosen temporaries it interferes with has.
void ColourAmong(std::vector<TLiveTemp>& temps, const std::vector<size_t>& chosen) {
  for (size_t k = chosen.size(); k-- > 0;) {
    TLiveTemp& t = temps[chosen[k]];
    int32_t slot = 0;
    // Slots of temporaries outside `chosen` may stem from another colouring, such as the register
    // slots, and mean nothing here, hence the membership test. Stale slots of chosen ones would
    // block their neighbours, so callers reset them to -1 beforehand.
    while (std::any_of(t.Interferes.begin(), t.Interferes.end(), [&](size_t u) {
      return temps[u].Slot == slot && std::find(chosen.begin(), chosen.end(), u) != chosen.end();
    }))
      ++slot;
    t.Slot = slot;
  }
}

// The mnemonic numbers come from a separate table for each family, so a number can be compared
// only with the table of its own family.
bool IsAsmCall(int family, int32_t mnemonic) {
  switch (family) {
    case 0:
      return mnemonic == static_cast<int32_t>(TP16Op::CALL);
    case 1:
      return mnemonic == static_cast<int32_t>(TP16EnhOp::CALL) ||
             mnemonic == static_cast<int32_t>(TP16EnhOp::CALLW);
    default:
      return mnemonic == static_cast<int32_t>(TP18Op::CALL) ||
             mnemonic == static_cast<int32_t>(TP18Op::RCALL);
  }
}

}  // namespace

// Gives the number of the register a symbol starts in, or -1. The address decides first; the name
// "R<n>" serves symbols bound without an address, as BindToRegister leaves them. A number taken
// from the name is not checked against the register range, so PlaceLocals tests it before shifting
// by it.
int32_t ToptimizerPIC::RegisterNumber(const TSymbol* s) const {
  if (!s) return -1;
  if (s->Address >= FirstRx && s->Address <= LastRx) return s->Address - FirstRx;
  int32_t n = -1;
  if (s->Name.size() > 1 && (s->Name[0] == 'R' || s->Name[0] == 'r') &&
      TryStrToIntLiteral(s->Name.substr(1), n))
    return n;
  return -1;
}

std::string ToptimizerPIC::FrameName() const {
  return IsStatic(CurRoutine) ? CurRoutine->AsmName : CurRoutine->Name;
}

// Sums the bytes of the locals that need frame space and packs those of size 0 as bits, eight to a
// byte: locals of 2 and 4 bytes plus nine bits give 6 + 2 = 8. It runs before the frame array
// joins the locals, so the temporaries are not counted.
int32_t ToptimizerPIC::LocalsFrameSize() const {
  int32_t bytes = 0;
  int32_t bits = 0;
  for (const TSymbol* local : *CurRoutine->FuncPart->Locals) {
    if (local->Kind != TSymbolKind::_skVariable || local->Address >= 0 || local->IsConst() ||
        IsStatic(local) || IsExtern(local) || local->TypeKind == TSymbolTypeKind::_tkNone)
      continue;
    if (local->Size == 0)
      ++bits;
    else
      bytes += local->Size;
  }
  return bytes + (bits + 7) / 8;
}

// Creates the byte array that holds the routine's frame temporaries, or enlarges it, and raises
// the routine's size by the same amount. If PlaceFrame asks for 3 bytes and PlaceFrameBits then
// for 1, one array of 4 bytes with upper bound 3 results. Without growth it returns the present
// array, which is null if none was made.
TSymbol* ToptimizerPIC::FrameArray(TAllocation& alloc, int32_t growth) {
  if (growth <= 0) return alloc.Frame;
  alloc.FrameGrowth += growth;
  CurRoutine->Size += growth;
  if (alloc.Frame) {
    alloc.Frame->Size = alloc.FrameGrowth;
    alloc.Frame->ArrayPart->SetHigh(alloc.FrameGrowth - 1);
    return alloc.Frame;
  }
  TSymbol* element = Own(std::make_unique<TSymbol>());
  element->SetTypeKind(TSymbolTypeKind::_tkByte);
  element->Size = 1;
  element->StorageType = TStorageType::_stChar;
  element->Signedness = TSignedness::_sgUnsigned;
  TSymbol* frame = Own(std::make_unique<TSymbol>());
  frame->SetKind(TSymbolKind::_skVariable);
  frame->SetTypeKind(TSymbolTypeKind::_tkArray);
  frame->ArrayPart = std::make_unique<TArrayContent>();
  frame->ArrayPart->SetLow(0);
  frame->ArrayPart->SetHigh(growth - 1);
  frame->TypeLink = element;
  frame->Size = growth;
  frame->DeclFile = CurRoutine->DeclFile;
  frame->Name = "?FLOC_" + CurRoutine->AsmName;
  frame->AsmName = "FLOC_" + CurRoutine->AsmName;
  frame->StorageClass = TStorageClass::_scAuto;
  frame->MemorySpace = TMemorySpace::_msData;
  frame->ScopeClass = TScopeClass::_scpLocal;
  frame->Owner = CurRoutine;
  CurRoutine->FuncPart->Locals->push_back(frame);
  alloc.Frame = frame;
  return frame;
}

// Places byte temporaries in the frame. Those that do not interfere share a slot, which is as wide
// as its widest member, and a slot begins after all lower ones: with widths 2, 4 and 1, slot 2
// lies at base + 6.
void ToptimizerPIC::PlaceFrame(TAllocation& alloc) {
  std::vector<size_t> chosen;
  for (size_t k = 0; k < alloc.Temps.size(); ++k) {
    TSymbol* s = alloc.Temps[k].Sym();
    if (!IsFrameClass(s)) continue;
    if (IsAggregateSymbol(s)) s->ScopeClass = TScopeClass::_scpLocal;
    // The register slot is void now; left in place it would disturb the colouring below.
    alloc.Temps[k].Slot = -1;
    chosen.push_back(k);
  }
  if (chosen.empty()) return;
  ColourAmong(alloc.Temps, chosen);
  std::vector<int32_t> widths;
  for (size_t k : chosen) {
    const TLiveTemp& t = alloc.Temps[k];
    if (static_cast<size_t>(t.Slot) >= widths.size()) widths.resize(static_cast<size_t>(t.Slot) + 1, 0);
    widths[static_cast<size_t>(t.Slot)] = std::max(widths[static_cast<size_t>(t.Slot)], t.Size());
  }
  // Taken before FrameArray raises FrameGrowth, so that the new slots begin behind the bytes
  // already handed out.
  const int32_t base = alloc.FrameGrowth;
  int32_t growth = 0;
  for (int32_t w : widths) growth += w;
  FrameArray(alloc, growth);
  for (size_t k : chosen) {
    int32_t offset = base;
    for (int32_t slot = 0; slot < alloc.Temps[k].Slot; ++slot) offset += widths[static_cast<size_t>(slot)];
    PutInFrame(alloc, alloc.Temps[k].Sym(), offset);
  }
}

// The two names count from different points. Name holds the offset within the temporaries, AsmName
// adds the size of the locals in front of them: with 6 bytes of locals, offset 2 gives "+2" and
// "+8". The frame array must exist already.
void ToptimizerPIC::PutInFrame(const TAllocation& alloc, TSymbol* s, int32_t offset) const {
  const std::string routine = FrameName();
  s->MemberOffset = offset;
  s->Name = "?FLOC_" + routine + "+" + std::to_string(offset);
  s->AsmName = "FLOC_" + routine + "+" + std::to_string(alloc.LocalsSize + offset);
  s->StorageClass = TStorageClass::_scAuto;
  s->Address = -1;
  s->Owner = alloc.Frame;
  s->MemorySpace = alloc.Frame->MemorySpace;
}

// A view of a temporary (a type cast of it, a field of it) is a member of the temporary, at an
// offset within it. The code generators address and compare a member through its outermost
// owner, which no longer tells where a placed temporary lies: its views take the place of the
// bytes they view, in the working registers or in the frame.
void ToptimizerPIC::PlaceViews(const TAllocation& alloc) {
  std::map<const TSymbol*, const TLiveTemp*> placed;
  for (const TLiveTemp& t : alloc.Temps) placed[t.Sym()] = &t;
  auto place = [&](TSymbol* view) {
    const auto found = view && view->Owner ? placed.find(view->Owner) : placed.end();
    if (found == placed.end()) return;
    const TLiveTemp& t = *found->second;
    // Either branch replaces the view's owner, by the frame array or by null. A view that occurs
    // in several instructions is therefore not found in `placed` again, and its offset is added
    // only once. A view at offset 1 of a temporary in R4 becomes R5.
    if (alloc.Frame && t.Sym()->Owner == alloc.Frame) {
      PutInFrame(alloc, view, t.Sym()->MemberOffset + view->MemberOffset);
    } else if (t.Address >= 0) {
      const int32_t start = t.Address + view->MemberOffset;
      view->Owner = nullptr;
      view->MemberOffset = 0;
      NameRegister(view, start);
    }
  };
  for (int32_t i = alloc.Routine->BeginIndex + 1; i < alloc.Routine->EndIndex; ++i) {
    TinstMIR& instr = At(i);
    for (TSymbol* s : {instr.Dest, instr.Src1, instr.Src2, instr.PtrSym}) {
      place(s);
      if (s) place(s->PointerBase);
    }
    for (TSymbol* s : instr.PhiArgs) place(s);
  }
}

// Saves call results that must outlive R0: directly after the defining instruction a copy from R0
// into the temporary's frame place is inserted.
void ToptimizerPIC::InsertReloads(TAllocation& alloc) {
  for (const TLiveTemp& t : alloc.Temps) {
    if (t.ReloadAt < 0 || t.ReloadAt >= CodeCount()) continue;
    TinstMIR& at = At(t.ReloadAt);
    const TinstMIR& before = At(t.ReloadAt - 1);
    at.FileIndex = before.FileIndex;
    at.Line = before.Line;
    TSymbol* r0 = Own(std::make_unique<TSymbol>());
    // R0 takes the temporary's type, so the copy has the same type on both sides.
    r0->CopyTypeFrom(*t.Sym());
    r0->SetKind(TSymbolKind::_skVariable);
    r0->Name = "R0";
    r0->AsmName = "R0";
    r0->ScopeClass = TScopeClass::_scpGlobal;
    r0->MemorySpace = TMemorySpace::_msRx;
    if (Family() == 0)
      BindToRegister(r0, 0);
    else
      r0->Address = FirstRx;
    auto copy = std::make_unique<TinstMIR>();
    copy->Kind = TMirInstKind::_mkOperation;
    copy->Op = TMirOperator::_moCopy;
    copy->Dest = t.Sym();
    copy->Src1 = r0;
    copy->FileIndex = before.FileIndex;
    copy->Line = before.Line;
    auto item = std::make_unique<TInsertItem>();
    item->Item = std::move(copy);
    item->Position = t.ReloadAt;
    alloc.Reloads.Add(std::move(item));
  }
  // All copies go in together at the end. ReloadAt counts in the code as it was before any
  // insertion, and inserting one by one would shift the later positions.
  alloc.Reloads.InsertIntoMIR(*Code);
  alloc.Reloads.Clear();
}

// Makes the bit an alias of bit 0 of STATUS. On PIC18 it becomes a member of the STATUS symbol if
// that can be found; otherwise a fixed address is used, chosen by whether RAM ends above
// SmallRamEnd, with the ordinary one when no MCU data is present.
void ToptimizerPIC::MakeCarry(TSymbol* bit) {
  bit->ScopeClass = TScopeClass::_scpGlobal;
  bit->AsmName = std::string(CarryName);
  bit->SetTypeKind(TSymbolTypeKind::_tkSbit);
  bit->BitNumber = 0;
  if (!IsPic18()) {
    bit->Address = Pic16Status;
  } else if (TSymbol* status = FindSymbol ? FindSymbol("STATUS") : nullptr) {
    bit->Owner = status;
  } else {
    bit->Address = Mcu && Mcu->GetRamEnd() > SmallRamEnd ? Pic18BigRamStatus : Pic18Status;
  }
}

// Gives each bit temporary one of three homes: the carry, a bit of a register that RxMask shows as
// free, or a bit in the frame. It relies on PlaceRegisters having marked its registers before.
void ToptimizerPIC::PlaceBits(TAllocation& alloc) {
  auto& bits = alloc.Bits;
  bits = MakeLiveTemps(FBits);
  ConnectInterference(
      bits, [this](int32_t at, const TSymbol*) { return At(at).Kind != TMirInstKind::_mkCondGoto; });
  for (TLiveTemp& b : bits) {
    TSymbol* s = b.Sym();
    const TinstMIR& def = At(b.Record->DU.DefIndex);
    const auto& positions = b.Record->DU.Positions;
    // An instruction that reads the carry itself does not get its result put there too. MakeCarry
    // sets this name, so bits placed earlier in the loop are recognised.
    const bool carryOperand = (def.Src1 && def.Src1->AsmName == CarryName) ||
                              (ReadsSrc2(def) && def.Src2 && def.Src2->AsmName == CarryName);
    // The carry holds a value only until the next instruction changes it, so the bit must have one
    // definition and a single use in the instruction right after it.
    if (positions.size() == 1 && positions[0] == b.Record->DU.DefIndex + 1 && !b.Record->MultiDef() &&
        !carryOperand) {
      MakeCarry(s);
      continue;
    }
    if (std::any_of(CallPoints.begin(), CallPoints.end(),
                    [&](int32_t cp) { return cp > b.Start && cp < b.End; }))
      s->ScopeClass = TScopeClass::_scpLocal;
  }
  std::vector<size_t> chosen;
  // Bits now in the carry or bound for the frame have changed class above and drop out here.
  for (size_t k = 0; k < bits.size(); ++k)
    if (bits[k].Sym()->ScopeClass == TScopeClass::_scpBitVariable) chosen.push_back(k);
  ColourAmong(bits, chosen);
  std::vector<int32_t> freeRegisters;
  const uint32_t mask = CurRoutine->FuncPart->RxMask;
  for (int32_t n = 0; n <= LastRx - FirstRx && n < 32; ++n)
    if (!(mask & (1u << n))) freeRegisters.push_back(n);
  for (size_t k : chosen) {
    TSymbol* s = bits[k].Sym();
    // Eight slots fill one free register: with R5 and R7 free, slot 10 becomes bit 2 of R7. Slots
    // beyond the free registers go to the frame.
    const auto reg = static_cast<size_t>(bits[k].Slot / 8);
    const int32_t bit = bits[k].Slot % 8;
    if (reg >= freeRegisters.size()) {
      s->ScopeClass = TScopeClass::_scpMemoryTemporary;
      s->Address = -1;
      continue;
    }
    const int32_t n = freeRegisters[reg];
    s->Name = Joined("R", std::to_string(n)) + ".B" + std::to_string(bit);
    s->AsmName = s->Name;
    s->Address = FirstRx + n;
    s->BitNumber = bit;
    s->SetTypeKind(TSymbolTypeKind::_tkSbit);
    s->MemorySpace = TMemorySpace::_msData;
    // Claims the whole register, so PlaceLocals will not put a local over the bits.
    CurRoutine->FuncPart->RxMask |= 1u << n;
  }
  std::vector<size_t> spilled;
  for (size_t k = 0; k < bits.size(); ++k)
    if (IsFrameClass(bits[k].Sym())) spilled.push_back(k);
  PlaceFrameBits(alloc, spilled);
}

// Packs the remaining bits into bytes added behind the frame's byte temporaries. Nine slots need
// two bytes; with base 4, slot 11 is bit 3 of offset 5, and with 6 bytes of locals its AsmName
// ends in "+11.B3".
void ToptimizerPIC::PlaceFrameBits(TAllocation& alloc, const std::vector<size_t>& spilled) {
  if (spilled.empty()) return;
  // These bits may still carry a slot from the colouring for registers.
  for (size_t k : spilled) alloc.Bits[k].Slot = -1;
  ColourAmong(alloc.Bits, spilled);
  int32_t slots = 0;
  for (size_t k : spilled) slots = std::max(slots, alloc.Bits[k].Slot + 1);
  const int32_t base = alloc.FrameGrowth;
  TSymbol* frame = FrameArray(alloc, (slots + 7) / 8);
  const std::string routine = FrameName();
  for (size_t k : spilled) {
    TSymbol* s = alloc.Bits[k].Sym();
    const int32_t offset = base + alloc.Bits[k].Slot / 8;
    const int32_t bit = alloc.Bits[k].Slot % 8;
    s->Name = "?FLOC_" + routine + "+" + std::to_string(offset);
    s->AsmName =
        "FLOC_" + routine + "+" + std::to_string(alloc.LocalsSize + offset) + ".B" + std::to_string(bit);
    s->StorageClass = TStorageClass::_scAuto;
    s->MemberOffset = offset;
    s->BitNumber = bit;
    s->SetTypeKind(TSymbolTypeKind::_tkSbit);
    s->MemorySpace = frame->MemorySpace;
    s->Address = -1;
    s->Owner = frame;
  }
}

// The copy of a function's Result into its return value in R0 just before the return, when no
// other operand of the routine lies in those registers: the Result can live there instead.
TinstMIR* ToptimizerPIC::ResultCopyIntoReturnRegisters(TAllocation& alloc) {
  TinstMIR* copy = nullptr;
  for (int32_t i = alloc.Routine->BeginIndex + 1; i < alloc.Routine->EndIndex; ++i) {
    if (At(i).Kind != TMirInstKind::_mkReturn) continue;
    // With a second return there is no single copy to drop, so the Result stays where it is.
    if (copy) return nullptr;
    copy = &At(i - 1);
  }
  // The destination must already be placed at R0, so this works only after PlaceRegisters.
  if (!copy || !IsCopy(*copy) || copy->Src1Type || !IsTempSymbol(copy->Dest) ||
      RegisterNumber(copy->Dest) != 0)
    return nullptr;
  TSymbol* result = copy->Src1;
  if (!result || result->ByReference || result->Owner != CurRoutine || result->Size != copy->Dest->Size ||
      !IsResultVariable(*result, *CurRoutine))
    return nullptr;
  // The Result would begin at R0, so an operand overlaps it exactly when its first register lies
  // below the Result's size: for 2 bytes, R1 overlaps and R2 does not.
  auto overlaps = [&](const TSymbol* s) {
    const int32_t n = RegisterNumber(s);
    return n >= 0 && n < result->Size;
  };
  for (int32_t i = alloc.Routine->BeginIndex + 1; i < alloc.Routine->EndIndex; ++i) {
    const TinstMIR& instr = At(i);
    if (&instr == copy || instr.Kind == TMirInstKind::_mkReturn) continue;
    // A pointer kept in these registers would be destroyed as well, so the base of an indirect
    // operand is tested too.
    for (const TSymbol* s : {instr.Dest, instr.Src1, instr.Src2})
      if (s && (overlaps(s) || overlaps(s->PointerBase))) return nullptr;
    if (instr.AsmOpnds)
      for (const TAsmOpnd* op : {&instr.AsmOpnds->First, &instr.AsmOpnds->Second})
        if (overlaps(op->Symbol)) return nullptr;
  }
  return copy;
}

// Moves automatic locals into registers nothing else uses. Their live ranges are not examined: a
// local keeps its registers for the whole routine, so no two locals share. A call of any kind,
// including one in inline assembly, ends the attempt, since the called code may use the same
// registers.
void ToptimizerPIC::PlaceLocals(TAllocation& alloc) {
  TFuncContent& part = *CurRoutine->FuncPart;
  const std::string unit = ExtractFileName(ChangeFileExt(CurRoutine->DeclFile, ""));
  for (std::string_view excluded : ExcludedUnits)
    if (SameText(unit, excluded)) return;
  const int32_t count = std::min(32, LastRx - FirstRx + 1);
  uint32_t used = part.RxMask;
  for (int32_t i = alloc.Routine->BeginIndex + 1; i < alloc.Routine->EndIndex; ++i) {
    const TinstMIR& instr = At(i);
    if (instr.Kind == TMirInstKind::_mkCall || CallsCode(instr)) return;
    if (instr.Kind != TMirInstKind::_mkAsm) continue;
    if (IsAsmCall(Family(), instr.Value)) return;
    // Registers that inline assembly names (delay loop counters) are in use.
    if (instr.AsmOpnds)
      for (const TAsmOpnd* op : {&instr.AsmOpnds->First, &instr.AsmOpnds->Second})
        if (const int32_t n = RegisterNumber(op->Symbol); n >= 0 && n < count) used |= 1u << n;
  }
  TinstMIR* resultCopy = ResultCopyIntoReturnRegisters(alloc);
  // The Result can move even when every register is marked, because it takes over those of the
  // return value.
  bool anyFree = resultCopy != nullptr;
  for (int32_t n = 0; n < count; ++n) anyFree |= !(used & (1u << n));
  if (!anyFree) return;
  auto isFree = [&](int32_t n) { return n < count && !(used & (1u << n)); };
  // Initialised by its declaration: it carries initial values (the ResultUsed mark is set on every
  // assigned variable too, so it cannot tell).
  for (TSymbol* local : *part.Locals) {
    if (local->StorageClass != TStorageClass::_scAuto || local->Address >= 1 || local->InitValues ||
        local->TypeKind == TSymbolTypeKind::_tkNone || local->Size <= 0 || local == alloc.Frame)
      continue;
    const bool inReturnRegisters = resultCopy && local == resultCopy->Src1;
    // Source and destination of the copy now coincide. The start is set to R0 directly, since the
    // search would find those registers occupied by the return value.
    if (inReturnRegisters) resultCopy->Kind = TMirInstKind::_mkInitDone;  // generates nothing
    int32_t start = inReturnRegisters ? 0 : -1;
    // First fit: the lowest run of free registers that holds the whole local. A local without such
    // a run stays in the frame, and smaller ones after it may still fit.
    for (int32_t n = 0; n + local->Size <= count && start < 0; ++n) {
      bool fits = true;
      for (int32_t k = 0; k < local->Size && fits; ++k) fits = isFree(n + k);
      if (!fits) continue;
      if (local->Size == 2 && n == 1 && SameText(local->Name, "su_addr")) continue;
      start = n;
    }
    if (start < 0) continue;
    for (int32_t k = 0; k < local->Size; ++k) used |= 1u << (start + k), part.RxMask |= 1u << (start + k);
    local->MemorySpace = TMemorySpace::_msRx;
    // Family 2 reaches the register by its address; the others go through the register's own
    // symbol, for which BindToRegister clears the address.
    if (Family() == 2) {
      local->Address = FirstRx + start;
      local->StorageClass = TStorageClass::_scNone;
    } else {
      BindToRegister(local, start);
      local->StorageClass = TStorageClass::_scExtern;
    }
  }
}

// Runs the whole allocation for one routine, in an order the steps depend on. Call crossings and
// hints settle classes before colouring; registers come before the frame, which takes what did not
// fit; bits and locals use only registers still unmarked; views follow their placed owners.
// Reloads come last, as inserting them shifts the positions the other steps work with.
void ToptimizerPIC::AllocateTemporaries(TOptimRoutine& routine) {
  if (!CurRoutine || !CurRoutine->FuncPart) return;
  BuildDefUse(routine);
  // Deleting instructions moves the positions recorded in the def-use tables, so these are built
  // again before any live range is taken from them.
  if (!DeleteIndexes.empty()) {
    DeleteNoted();
    Refresh(routine);
    BuildDefUse(routine);
  }
  TAllocation alloc;
  alloc.Routine = &routine;
  alloc.LocalsSize = LocalsFrameSize();
  // The size starts with the locals alone; FrameArray adds the temporaries as they are placed.
  CurRoutine->Size = alloc.LocalsSize;
  BuildInterference(alloc);
  MarkCallCrossings(alloc);
  SetRuntimeHints(alloc);
  ColourSlots(alloc);
  PlaceRegisters(alloc);
  PlaceFrame(alloc);
  PlaceBits(alloc);
  PlaceViews(alloc);
  if (Level1 >= 0) PlaceLocals(alloc);
  InsertReloads(alloc);
  Refresh(routine);
}

}  // namespace vel
