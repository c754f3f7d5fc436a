/*
 * Drives a simulated PIC program independently of the device family. Debug records are decoded
 * into one execution slot per program word, stop conditions are marked on those slots, and
 * RunInstructions hands them to the family's ExecuteSlots, then reports its events and moves the
 * current record, file and line to the new PC. Slots and marks are cached: loading a model or a
 * change in the family's layout invalidates the slots, a changed breakpoint list or cursor only
 * the marks. Reset clears the memory images and runs through start-up code to a source line. The
 * rest lays out watched variables and computes the cost of delay loops.
 */
#include "compiler/simulator/PicSimulator.h"

#include <algorithm>
#include <cstdio>

#include "compiler/frontend/symbols/Symbol.h"
#include "platform/Text.h"

namespace vel {

int32_t TPicSimulator::GetOpcode(const TDebugCodeStruct& record) {
  return static_cast<int32_t>(GetOpcodeUnsigned(record));
}

uint32_t TPicSimulator::GetOpcodeUnsigned(const TDebugCodeStruct& record) {
  uint32_t w = 0;
  const int n = record.Count > 4 ? 4 : record.Count;
  // The first byte is the lowest: bytes 05 0E give 0x0E05. Bytes past the fourth are ignored.
  for (int i = n - 1; i >= 0; --i) w = (w << 8) | record.Bytes[static_cast<std::size_t>(i)];
  return w;
}

int32_t TPicSimulator::GetOpcodeField(const TDebugCodeStruct& record, int shift, int width) {
  if (shift < 0 || shift >= 32 || width <= 0) return 0;
  // Shifting a 32-bit value by 32 is undefined, so a full-width field gets its mask directly.
  const uint32_t mask = width >= 32 ? ~uint32_t{0} : (uint32_t{1} << width) - 1;
  return static_cast<int32_t>((GetOpcodeUnsigned(record) >> shift) & mask);
}

const TDebugCodeStruct* TPicSimulator::RecordAtByte(int64_t byteAddress) const {
  if (byteAddress < 0 || byteAddress >= static_cast<int64_t>(AddressMap.size())) return nullptr;
  return AddressMap[static_cast<std::size_t>(byteAddress)];
}

int64_t TPicSimulator::ReadWordProgramByte(int64_t index) const {
  const TDebugCodeStruct* r = RecordAtByte(index & ~int64_t{1});
  if (r != nullptr && r->Count > (index & 1)) return r->Bytes[static_cast<std::size_t>(index & 1)];
  // A word without a record reads as 0x3FFF, the erased state of 14-bit program memory: 0xFF at
  // the even address, 0x3F at the odd one.
  return (index & 1) != 0 ? 0x3F : 0xFF;
}

void TPicSimulator::ReportOutOfScope() {
  char hex[32];
  std::snprintf(hex, sizeof hex, "%06llX", static_cast<unsigned long long>(PC));
  ShowError(std::string("Simulator Error: PC out of scope [0x") + hex + "]");
  Running = false;
}

int32_t TPicSimulator::Step() {
  RunInstructions(1, TStops{});
  return FStepResult;
}

// An exception stops the run with its message instead of letting a command retry the same
// instruction for ever.
int64_t TPicSimulator::RunInstructions(int64_t limit, const TStops& stops) {
  FStepResult = 0;
  try {
    // Must precede ApplyQuietStops, which patches the slots: decoding them afresh would discard
    // the patches.
    PrepareSlots(stops.Marks);
    if (limit > 1) ApplyQuietStops(stops.Marks | kMarkNoRecord);
    FEvents = 0;
    FStatus = 0;
    const int64_t done = ExecuteSlots(limit, stops);
    if (FEvents != 0) ReportEvents();
    FollowPC();
    // Counting at least one instruction lets a caller's step limit, such as the one in Reset, run
    // out even when nothing was executed.
    return std::max<int64_t>(done, 1);
  } catch (const std::exception& e) {
    ShowError(std::string("Simulator Error: ") + e.what());
    Running = false;
    FStepResult = 1;
    return 1;
  }
}

void TPicSimulator::ReportEvents() {
  if ((FEvents & kEventError) != 0) {
    // Only a missing handler makes the step result 1; another status is shown and stops the run,
    // but leaves the result at 0.
    if (FStatus == kNoHandlerStatus) {
      const TDebugCodeStruct* r = RecordAtByte(GetPCByteAddress());
      ShowError("Simulator Error: no handler for instruction kind " + std::to_string(r ? r->Opcode : 0));
      FStepResult = 1;
    } else {
      ShowError("Simulator Error: " + std::to_string(FStatus));
    }
    Running = false;
  }
  if ((FEvents & kEventNote) != 0) ReportNote();
  if ((FEvents & kEventHalt) != 0) Running = false;
}

// A jump may land on an address without a record; the next step skips forward from there.
void TPicSimulator::FollowPC() {
  const int64_t index = GetPCByteAddress();
  if (index < 0 || index >= static_cast<int64_t>(AddressMap.size()) || SlotOfPC(PC) < 0) {
    ReportOutOfScope();
    return;
  }
  const TDebugCodeStruct* r = AddressMap[static_cast<std::size_t>(index)];
  // Without a record the previous record, file and line stay current.
  if (r == nullptr) return;
  CurrentRecord = r;
  if (r->FileIndex < UnitNames.size()) {
    const std::string& name = UnitNames[r->FileIndex];
    if (CurrentFile != name) CurrentFile = name;
  } else {
    CurrentFile.clear();
  }
  CurrentLine = r->Line;
}

void TPicSimulator::StepToRoutineLine() {
  const TDebugCodeStruct* r = RecordAtByte(GetPCByteAddress());
  FollowPC();
  // Flags 256 marks the first instruction of a source line, so the PC already stands where
  // StepInto would have to take it.
  if (r == nullptr || r->Flags == 256) return;
  Running = true;
  StepInto();
  Running = false;
}

void TPicSimulator::PrepareSlots(uint8_t marks) {
  // Comes before the validity test because the family may invalidate the slots here, as the PIC18
  // does when SfrBase or AccessSplit has changed.
  PrepareFamily();
  if (!FSlotsValid) DecodeSlots();
  if ((marks & (kMarkAddressBreak | kMarkLineBreak)) == 0) return;
  // Comparing the pointer alone would miss a list edited in place, so its contents are checked
  // against the copy taken at the last marking.
  const bool same = FBreakMarksValid && FMarkedList == FBreakpoints &&
                    (FBreakpoints == nullptr || *FBreakpoints == FMarkedBreakpoints);
  if (!same) MarkBreakpoints();
}

void TPicSimulator::DecodeSlots() {
  TExecSlot none;
  none.Mark = kMarkNoRecord;
  // One slot covers two bytes, rounded up: a map of 5 bytes gives 3 slots. The padding behind them
  // carries kMarkNoRecord.
  const std::size_t count = (AddressMap.size() + 1) / 2;
  FSlots.assign(count + kSlotPadding, none);
  FOps.assign(count, kOpEmpty);
  for (std::size_t i = 0; i < count; ++i) {
    const TDebugCodeStruct* r = AddressMap[2 * i];
    if (r == nullptr) continue;
    TExecSlot s = DecodeRecord(*r, static_cast<int64_t>(i));
    s.Mark = r->Flags == 256 ? kMarkLineStart : 0;
    s.Pos = uint32_t{r->FileIndex} << 16 | r->Line;
    FSlots[i] = s;
    // FOps keeps the decoded operation, from which ApplyQuietStops restores a slot it had emptied.
    FOps[i] = s.Op;
  }
  FSlotsValid = true;
  // The new slots carry no breakpoint or cursor marks and no emptied operations, so the caches
  // describing those are reset with them.
  FBreakMarksValid = false;
  FCursorKey = kNoCursor;
  FQuietStops = 0;
}

void TPicSimulator::ApplyQuietStops(uint8_t marks) {
  // Equal marks mean the slots are already patched. Code that changes a slot's marks must
  // therefore set FQuietStops to 0, or the old patches would remain.
  if (marks == FQuietStops) return;
  FQuietStops = marks;
  for (std::size_t i = 0; i < FOps.size(); ++i)
    FSlots[i].Op = (FSlots[i].Mark & marks) != 0 ? kOpEmpty : FOps[i];
}

// A record beyond the unit names counts as a file without a name.
void TPicSimulator::MarkBreakpoints() {
  FQuietStops = 0;
  for (TExecSlot& s : FSlots) s.Mark &= ~(kMarkAddressBreak | kMarkLineBreak);
  FMarkedList = FBreakpoints;
  FMarkedBreakpoints = FBreakpoints == nullptr ? TBreakPointList{} : *FBreakpoints;
  FBreakMarksValid = true;
  for (const TBreakPoint& bp : FMarkedBreakpoints) {
    if (!bp.Enabled) continue;
    if (bp.Type == 1) {
      const int64_t slot = SlotOfPC(bp.Address);
      // The bound is FOps, not FSlots, which keeps the mark off the padding.
      if (slot >= 0 && slot < static_cast<int64_t>(FOps.size()))
        FSlots[static_cast<std::size_t>(slot)].Mark |= kMarkAddressBreak;
      continue;
    }
    if (bp.Type != 0) continue;
    // There is a flag for each 16-bit unit number, so pos >> 16 needs no bounds check. The loop
    // below overwrites the flags of the known units, which leaves an empty file name matching
    // units that have no name.
    std::vector<bool> unitMatches(0x10000, bp.FileName.empty());
    for (std::size_t u = 0; u < UnitNames.size() && u < unitMatches.size(); ++u)
      unitMatches[u] = SameText(bp.FileName, UnitNames[u]);
    for (std::size_t i = 0; i < FSlots.size(); ++i) {
      const uint32_t pos = FSlots[i].Pos;
      if ((FSlots[i].Mark & kMarkNoRecord) == 0 && int64_t{pos & 0xFFFF} == bp.Line && unitMatches[pos >> 16])
        FSlots[i].Mark |= kMarkLineBreak;
    }
  }
}

void TPicSimulator::MarkCursor(int32_t unit, int32_t line) {
  const uint64_t key = DisassemblyMode
                           ? uint64_t{1} << 62 | static_cast<uint32_t>(line)
                           : uint64_t{static_cast<uint32_t>(unit)} << 32 | static_cast<uint32_t>(line);
  if (key == FCursorKey) return;
  FCursorKey = key;
  FQuietStops = 0;
  for (TExecSlot& s : FSlots) s.Mark &= ~kMarkCursor;
  if (DisassemblyMode) {
    const int64_t slot = SlotOfPC(line);
    if (slot >= 0 && slot < static_cast<int64_t>(FOps.size()))
      FSlots[static_cast<std::size_t>(slot)].Mark |= kMarkCursor;
    return;
  }
  // Pos has 16 bits for each part, so a larger value would match a wrong position. The old cursor
  // marks are already gone, and none replaces them.
  if (unit < 0 || unit > 0xFFFF || line < 0 || line > 0xFFFF) return;
  const uint32_t pos = static_cast<uint32_t>(unit) << 16 | static_cast<uint32_t>(line);
  for (std::size_t i = 0; i < FSlots.size(); ++i)
    if ((FSlots[i].Mark & kMarkNoRecord) == 0 && FSlots[i].Pos == pos) FSlots[i].Mark |= kMarkCursor;
}

void TPicSimulator::LoadDebugModel(const TVLBFile& file, const std::vector<std::string>& unitNames) {
  CurrentRecord = nullptr;  // it pointed into the records being replaced
  TAbstractDebuger::LoadDebugModel(file, unitNames);
  PrepareWatchSymbols();
  // The slots were decoded from the old records; the next PrepareSlots decodes the new ones.
  FSlotsValid = false;
}

int32_t TPicSimulator::ToLinearAddress(int32_t address) {
  // Each 128-byte bank contributes 80 bytes from offset 0x20 on: 0xA5 lies 5 bytes into the second
  // bank's part and becomes 0x2000 + 80 + 5 = 0x2055.
  return 0x2000 + (address - 0x20) / 128 * 80 + (address - 0x20) % 128;
}

void TPicSimulator::PrepareWatchSymbols() {
  for (TSymbol* s : Variables) {
    // The address is converted in place, so this may run only once per loaded model; a second pass
    // would convert it again.
    if (s->MemorySpace == TMemorySpace::_msLdm) s->Address = ToLinearAddress(s->Address);
    if (s->TypeKind == TSymbolTypeKind::_tkSbit && s->Owner != nullptr) s->Address = s->Owner->Address;
    if (s->TypeKind == TSymbolTypeKind::_tkFunction && s->FuncPart) LayOutFrame(*s);
  }
}

// Locals first, then parameters, each at the running offset; a local of size 0 is a bit, eight
// to a byte. A watched local or parameter is valid inside its routine's code.
void TPicSimulator::LayOutFrame(const TSymbol& routine) {
  int32_t offset = 0;
  int bits = 0;
  auto place = [&](TSymbol* v) {
    v->FrameOffset = offset;
    if (TWatchClass* w = Watches->FindEntry(v->AsmName)) {
      w->ScopeStart = routine.Address;
      // The end is inclusive: a routine at 0x100 of size 0x20 ends at 0x11F. Without an owner the
      // end falls below the start and the range is empty.
      w->ScopeEnd = int64_t{routine.Address} + (v->Owner == nullptr ? 0 : v->Owner->Size) - 1;
    }
    offset += v->Size;
  };
  for (TSymbol* v : *routine.FuncPart->Locals) {
    if (v->Kind != TSymbolKind::_skVariable || v->StorageClass != TStorageClass::_scAuto ||
        v->TypeKind == TSymbolTypeKind::_tkNone)
      continue;
    place(v);
    if (v->Size == 0) {
      // Consecutive bits share one offset until the eighth moves it on.
      if (bits == 7) ++offset;
      bits = (bits + 1) % 8;
    }
  }
  for (TSymbol* v : *routine.FuncPart->Params)
    if (v->Kind == TSymbolKind::_skVariable) place(v);
}

int32_t TPicSimulator::GetVariableAddress(std::string_view name) const {
  const TSymbol* s = FindWatch(name);
  return s == nullptr ? -1 : s->Address;
}

int32_t TPicSimulator::Stop(int32_t result) {
  Running = false;
  return result;
}

int32_t TPicSimulator::Reset() {
  HardwareActive = false;
  FreshCommand = true;
  PC = 0;
  Ram.Clear();
  PreviousRam.Clear();
  // After the images are cleared, so a family may give registers their power-on values.
  ClearFamilyState();
  // Follows ClearFamilyState, which may restart CycleTotal and choose the timers' set-up.
  Timers.Reset(CycleTotal);
  // Executes the instruction at address 0, which also gives CurrentRecord its first value.
  Step();
  SkipStartupJumps();
  if (CurrentRecord != nullptr && CurrentRecord->Flags != 256) {
    Running = true;
    SessionActive = true;
    const int32_t unit = CurrentRecord->FileIndex;
    // Start-up code may wait for something the simulator never does (a hardware flag).
    constexpr int64_t kResetStepLimit = 1000000;
    for (int64_t steps = 0; steps < kResetStepLimit;) {
      const int64_t limit = DisassemblyMode ? 1 : kResetStepLimit - steps;
      steps += RunInstructions(limit, CommandStops(kMarkLineBreak | kMarkLineStart, false));
      if (DisassemblyMode || !Running || IsBreakpointHit()) break;
      // A run also stops at line starts of other units; the loop goes on until one lies in the
      // unit where it began.
      if (CurrentRecord->FileIndex == unit && CurrentRecord->Flags == 256) break;
    }
    Running = false;
  }
  return 0;
}

// Delay loops of the compiler count down R13 (innermost) to R10; level k is the pair
// DECFSZ R(13-k),F / jump back at slots 2k and 2k+1 after the loop's start, each counter loaded
// by a MOVLW/MOVWF pair before it.
int TPicSimulator::DelayLevelsAt(int64_t slot) const {
  // Levels count from the innermost outwards and end at the first that does not fit, so 0 means no
  // delay loop starts here.
  int levels = 0;
  for (int k = 0; k < 4; ++k) {
    const int counter = 13 - k;
    if (!IsCounterDecrement(slot, 2 * k, counter) || !IsBranchBackTo(slot, 2 * k + 1) ||
        FindCounterInit(slot, counter) < 0)
      break;
    ++levels;
  }
  return levels;
}

int64_t TPicSimulator::DelayCycles(const int32_t* counters, int levels) {
  // Cost of one more pass at each level. The innermost takes 3 cycles, DECFSZ 1 and the jump 2.
  // Further out, the inner counters start again from 0 and run 256 passes: 255 * 3 + 2 for the
  // inner loop plus 3 gives 770.
  constexpr int64_t kLevelCycles[4] = {3, 770, 197122, 50463234};
  // The last DECFSZ of each level skips the jump and takes 2 cycles. Counters 5 and 2 give 4 + 3 *
  // 4 + 770 * 1 = 786.
  int64_t cycles = 2 * levels;
  for (int k = 0; k < levels; ++k) cycles += kLevelCycles[k] * ((counters[k] == 0 ? 256 : counters[k]) - 1);
  return cycles;
}

}  // namespace vel
