/*
 * Runs and steps a program on the target by turning the debug records' addresses into breakpoints
 * and address lists for the library. A step finds the address range of the current line,
 * collecting its branches and calls, then either sets breakpoints around the line or leaves the
 * stepping to the library. Commands return while the target runs; CheckAfterHalt later takes the
 * halt address, refreshes RAM and decides whether the step goes on. That decision rests on
 * ReenterStep, its range and ReenterAtEnd, left behind by the step commands. Line ranges are byte
 * addresses, converted by LibraryAddress on the way out.
 */
#include "ide/debugger/icd/IcdSession.h"

#include <algorithm>

#include "compiler/frontend/symbols/Symbol.h"
#include "ide/debugger/icd/FormDbg.h"
#include "platform/FileNames.h"

namespace vel::icd {

namespace {

// A line this many bytes long is stepped with breakpoints even without loops or calls.
constexpr int64_t kLongLine = 512;
// Only the first rows of the breakpoints window reach the target.
constexpr std::size_t kBreakpointRows = 16;

}  // namespace

// An address without a record gives -1, so callers may ask about gaps in the code as well.
int32_t TIcdSession::KindAt(int64_t address) const {
  const TDebugCodeStruct* r = RecordAt(address);
  return r == nullptr ? -1 : r->Opcode;
}

// Addresses without a record are passed over. If a two-word instruction at 0x10 leaves 0x12 empty,
// NextInstruction(0x10) answers 0x14, and this one takes 0x14 back to 0x10. -1 means that the
// search ran off the code.
int64_t TIcdSession::PrevInstruction(int64_t address) const {
  for (int64_t a = address - 2; a >= 0; a -= 2)
    if (RecordAt(a) != nullptr) return a;
  return -1;
}

int64_t TIcdSession::NextInstruction(int64_t address) const {
  for (int64_t a = address + 2; a < static_cast<int64_t>(AddressMap.size()); a += 2)
    if (RecordAt(a) != nullptr) return a;
  return -1;
}

bool TIcdSession::IsInFile(const TDebugCodeStruct& record, const std::string& fileName) const {
  return record.FileIndex < UnitNames.size() &&
         SameFileName(ExtractFileName(UnitNames[record.FileIndex]), ExtractFileName(fileName));
}

bool TIcdSession::SameLine(int64_t address, const TDebugCodeStruct& line) const {
  const TDebugCodeStruct* r = RecordAt(address);
  return r != nullptr && r->FileIndex == line.FileIndex && r->Line == line.Line;
}

TSymbol* TIcdSession::RoutineAt(int64_t byteAddress) {
  return FindRoutineAt(FPCInBytes ? byteAddress : byteAddress / 2);
}

// Size is in the same unit as Address. In bytes, 0x100 with size 0x20 ends at 0x120 and gives
// 0x11E; in words, 0x80 with size 0x10 gives 2 * 0x8F, the same byte address.
int64_t TIcdSession::LastInstruction(const TSymbol& routine) const {
  const int64_t end = int64_t{routine.Address} + routine.Size;
  return FPCInBytes ? end - 2 : 2 * (end - 1);
}

void TIcdSession::ShowRecord(const TDebugCodeStruct* record) {
  CurrentRecord = record;
  // Without a record the file and line last shown stay.
  if (record == nullptr) return;
  CurrentFile = record->FileIndex < UnitNames.size() ? UnitNames[record->FileIndex] : "";
  CurrentLine = record->Line;
}

void TIcdSession::Classify(const TDebugCodeStruct* record, int64_t address) {
  if (record == nullptr) return;
  if (IsBranchKind(record->Opcode)) BranchList.push_back({record, address});
  if (IsCallKind(record->Opcode)) CallList.push_back({record, address});
}

void TIcdSession::ClearLists() {
  BranchList.clear();
  CallList.clear();
}

void TIcdSession::ClearLibraryLists() {
  Form->RemoveAllBuff1();
  Form->RemoveAllBuff2();
  Form->RemoveAllStdBreakpoints();
}

void TIcdSession::AddBreakpoint(int64_t byteAddress) {
  Form->AddStdBreakpoint(LibraryAddress(byteAddress));
}

// Grows from PC in both directions until an instruction belongs to another line, so a line whose
// code lies in separate pieces yields only the piece around PC. The instruction at PC is not
// classified here; the step commands do that beforehand.
std::pair<int64_t, int64_t> TIcdSession::LineRange() {
  const TDebugCodeStruct* here = RecordAt(Here());
  if (here == nullptr) return {Here(), Here()};
  int64_t low = Here();
  for (int64_t a = PrevInstruction(low); a >= 0 && SameLine(a, *here); a = PrevInstruction(a)) {
    Classify(RecordAt(a), a);
    low = a;
  }
  int64_t high = Here();
  for (int64_t a = NextInstruction(high); a >= 0 && SameLine(a, *here); a = NextInstruction(a)) {
    Classify(RecordAt(a), a);
    high = a;
  }
  return {low, high};
}

// An upper estimate of the breakpoints AddLineBreakpoints sets: a row counts even if its line has
// no code.
int32_t TIcdSession::EnabledRowCount() const {
  if (FBreakpoints == nullptr) return 0;
  const std::size_t rows = std::min(FBreakpoints->size(), kBreakpointRows);
  return static_cast<int32_t>(std::count_if(FBreakpoints->begin(),
                                            FBreakpoints->begin() + static_cast<std::ptrdiff_t>(rows),
                                            [](const TBreakPoint& b) { return b.Enabled && b.Type != 2; }));
}

// Called for its side effect, after the standard breakpoints have been cleared; otherwise the same
// ones would be added again.
bool TIcdSession::IsBreakpointHit() {
  AddLineBreakpoints();
  AddReturnBreakpoints();
  return false;
}

void TIcdSession::AddLineBreakpoints() {
  if (FBreakpoints == nullptr) return;
  const std::size_t rows = std::min(FBreakpoints->size(), kBreakpointRows);
  for (std::size_t i = 0; i < rows; ++i) {
    const TBreakPoint& b = (*FBreakpoints)[i];
    if (!b.Enabled || b.Type != 0) continue;
    for (std::size_t a = 0; a < AddressMap.size(); a += 2) {
      const TDebugCodeStruct* r = AddressMap[a];
      if (r != nullptr && r->Line == b.Line && IsInFile(*r, b.FileName)) {
        AddBreakpoint(static_cast<int64_t>(a));
        // One breakpoint per row, at the line's lowest address, as the hardware has few of them.
        break;
      }
    }
  }
  // Address rows already hold the unit PC uses, so they go to the library without conversion.
  for (std::size_t i = 0; i < rows; ++i) {
    const TBreakPoint& b = (*FBreakpoints)[i];
    if (b.Enabled && b.Type == 1) Form->AddStdBreakpoint(static_cast<int32_t>(b.Address));
  }
}

// The simulator stops on a breakpoint line again where a call on it returns within the line; the
// target stops there too while it has breakpoints to spare.
void TIcdSession::AddReturnBreakpoints() {
  // The list outlives this call: CheckAfterHalt looks the halt address up in it to tell a stop for
  // the user from one inside a step.
  ReturnBreakpoints.clear();
  if (FBreakpoints == nullptr) return;
  const std::size_t rows = std::min(FBreakpoints->size(), kBreakpointRows);
  for (std::size_t i = 0; i < rows; ++i) {
    const TBreakPoint& b = (*FBreakpoints)[i];
    if (!b.Enabled || b.Type != 0) continue;
    for (int64_t a = 0; a < static_cast<int64_t>(AddressMap.size()); a += 2) {
      const TDebugCodeStruct* r = RecordAt(a);
      if (r == nullptr || r->Line != b.Line || !IsCallKind(r->Opcode) || !IsInFile(*r, b.FileName)) continue;
      const int64_t back = NextInstruction(a);
      // A call that ends its line returns to another line and needs no stop. With a call at 0x20
      // and the next instruction at 0x24 on the same line, 0x24 is added.
      if (back >= 0 && SameLine(back, *r)) ReturnBreakpoints.push_back(back);
    }
  }
  for (const int64_t a : ReturnBreakpoints) AddBreakpoint(a);
}

void TIcdSession::ReadRamRanges(const std::vector<std::pair<int32_t, int32_t>>& ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const auto [lower, upper] = ranges[i];
    // A range with equal ends is widened by one, so (5, 5) is requested as 5 to 6.
    Form->Exchange.ReadRequest =
        TReadRequest{static_cast<uint8_t>(i == 0 ? 1 : 0), 0, 0, lower, upper == lower ? lower + 1 : upper};
    Form->Exchange.ReadRam();
  }
}

// A routine with a return before its last instruction may never reach that instruction, so LineEnd
// and CanLeaveRoutine must not wait for it there.
void TIcdSession::MarkEarlyReturns() {
  EarlyReturn.clear();
  for (int64_t a = 0; a < static_cast<int64_t>(AddressMap.size()); a += 2) {
    if (!IsReturnKind(KindAt(a))) continue;
    TSymbol* r = RoutineAt(a);
    if (r == nullptr || LastInstruction(*r) == a) continue;
    EarlyReturn.insert(r);
    // One early return is enough, so the scan goes on after the routine.
    a = LastInstruction(*r);
  }
}

// Order matters: the build is checked before the library is touched, old breakpoints are cleared
// before initialisation, and the start breakpoint is set once the debugger has started. Negative
// codes from StartDebugger, such as -6 for a busy programmer, are passed through.
int32_t TIcdSession::Reset() {
  HardwareActive = true;
  ReenterStep = false;
  ReenterAtEnd = -1;
  Stepping = false;
  PrepareStart();
  if (!IcdBuild) return 2;
  PC = 0;
  CycleTotal = 0;
  MarkEarlyReturns();
  const int32_t start = FindStart();
  Ram.Clear();
  PreviousRam.Clear();
  ClearLibraryLists();
  std::string name = McuName;
  // The library gets the full device name: "P18F4520" becomes "PIC18F4520".
  if (const std::size_t p = name.find_first_of("Pp"); p != std::string::npos) name.replace(p, 1, "PIC");
  if (!Form->InitDebugger(name)) return 1;
  Form->WaitSeconds(0.1);
  if (const int32_t started = Form->StartDebugger(); started < 0) return started;
  Form->WaitSeconds(0.1);
  Form->AddStdBreakpoint(start);
  Form->RunPause(true);
  return Started();
}

int32_t TIcdSession::Started() {
  Running = true;
  return 0;
}

bool TIcdSession::HasBackwardBranch(int64_t low, int64_t high) const {
  return std::any_of(BranchList.begin(), BranchList.end(), [&](const TDebugAndPC& b) {
    const int64_t t = TargetOf(*b.Record, b.PC);
    return t >= low && t <= high && t <= b.PC;
  });
}

// Places outside the line that its branches can reach. An unknown target is given as 0, on which
// both breakpoint steps give up.
std::vector<int64_t> TIcdSession::ExitTargets(int64_t low, int64_t high) const {
  std::vector<int64_t> targets;
  for (const TDebugAndPC& b : BranchList) {
    const int64_t t = TargetOf(*b.Record, b.PC);
    if (t < low || t > high) targets.push_back(t);
  }
  return targets;
}

int64_t TIcdSession::LineEnd(int64_t high, bool intoCalls) {
  const int64_t before = PrevInstruction(high);
  // The last instruction may be skipped, and a breakpoint on it would then be missed, so the stop
  // goes past it.
  if (before >= Here() && before != high && IsSkipKind(KindAt(before))) return high + 2;
  if (IsBranchKind(KindAt(high))) return high + 2;
  if (intoCalls) return IntoEndsOnLine() ? high : high + 2;
  if (!IsCallKind(KindAt(high))) return OverEndsOnLine() ? high : high + 2;
  if (!OverEndsOnLine()) return high + 2;
  const TDebugAndPC& last = CallList.back();
  TSymbol* routine = RoutineAt(TargetOf(*last.Record, last.PC));
  // Without a routine that surely reaches its last instruction, the stop goes behind the line.
  if (routine == nullptr || EarlyReturn.contains(routine)) return high + 2;
  // The target halts inside the called routine, just before it returns; CheckAfterHalt recognises
  // the address and steps on to the caller.
  ReenterAtEnd = LastInstruction(*routine);
  return ReenterAtEnd;
}

// Answers false when the line is better left to the library or needs too many breakpoints; true
// means that the target is already running. It is chosen for lines that loop, call or have at
// least kLongLine bytes left.
bool TIcdSession::BreakpointStepOver(int64_t low, int64_t high) {
  if (high < Here()) return false;
  if (!HasBackwardBranch(low, high) && CallList.empty() && high - Here() < kLongLine) return false;
  if (high == Here() && !IsCallKind(KindAt(high))) return false;
  ClearLibraryLists();
  const std::vector<int64_t> exits = ExitTargets(low, high);
  // The user's breakpoints are set as well, whether or not the line calls anything.
  const int32_t needed = static_cast<int32_t>(exits.size()) + EnabledRowCount();
  // One breakpoint must stay free for the line's end: with three in hardware, one exit and one
  // user row fit, but one exit and two rows do not.
  if (needed >= Form->GetHwBreakpointCount()) return false;
  AddLineBreakpoints();
  for (const int64_t t : exits) {
    // The breakpoints added so far are harmless, as StepOver clears them before it falls back to
    // the library's lists.
    if (t == 0) return false;
    AddBreakpoint(t);
  }
  AddBreakpoint(LineEnd(high, false));
  AddReturnBreakpoints();
  // A step resumed by CheckAfterHalt keeps the range of the line it began on.
  if (!ReenterStep) {
    ReenterStep = true;
    ReenterLow = low;
    ReenterHigh = high;
  }
  Form->RunPause(false);
  Started();
  return true;
}

// Breakpoints are tried first; otherwise the range goes to the library as two Buff2 entries and
// its calls as Buff1 entries. CheckAfterHalt calls this again to continue a step, so ReenterStep
// is left alone at the start.
int32_t TIcdSession::StepOver() {
  Stepping = true;
  ReenterAtEnd = -1;
  ClearLists();
  int64_t low = Here();
  int64_t high = Here();
  int64_t s = Here();
  if (RecordAt(s) != nullptr)
    Classify(RecordAt(s), s);
  else
    s += 2;
  Form->RemoveAllBuff2();
  if (DisassemblyMode) {
    if (IsCallKind(KindAt(Here()))) {
      ClearLibraryLists();
      if (BreakpointStepOver(Here(), Here())) return 0;
    }
  } else {
    std::tie(low, high) = LineRange();
    ClearLibraryLists();
    if (BreakpointStepOver(low, high)) return 0;
  }
  Form->RemoveAllBuff2();
  Form->AddBuff2(LibraryAddress(low));
  const int64_t next = NextInstruction(high);
  const auto isFlow = [this](int32_t k) {
    return IsSkipKind(k) || IsBranchKind(k) || IsCallKind(k) || IsReturnKind(k);
  };
  if (high == Here() || !IsRelativeCall(KindAt(high))) {
    Form->AddBuff2(LibraryAddress(high));
  } else if (next >= 0 && next == high + 2 && isFlow(KindAt(next))) {
    // The library runs an RCALL followed by a jump past the jump: stop before the call instead.
    Form->AddBuff2(LibraryAddress(high - 2));
    // With the call at 0x4A and a branch at 0x4C, the library's range ends at 0x48. The halt at
    // 0x4A then lies in the re-entry range, and the next StepOver starts on the call itself, where
    // this case no longer applies.
    ReenterStep = true;
    ReenterLow = ReenterHigh = high;
    high -= 2;
  } else {
    Form->AddBuff2(LibraryAddress(high));
  }
  Form->RemoveAllBuff1();
  Form->RemoveAllStdBreakpoints();
  // If PC has no record, s lies two bytes past the range and the loop below would miss it.
  if (IsCallKind(KindAt(s))) Form->AddBuff1(LibraryAddress(s));
  for (int64_t a = low; a <= high; a += 2)
    if (IsCallKind(KindAt(a))) Form->AddBuff1(LibraryAddress(a));
  IsBreakpointHit();
  const int32_t kind = KindAt(s);
  if (!IsCallKind(kind))
    Form->StepOver();
  else
    Form->RunToFirstAfter(IsRelativeCall(kind));
  return Started();
}

// Calls alone are no reason for breakpoints here: a short line without a loop is left to the
// library.
bool TIcdSession::BreakpointStepInto(int64_t low, int64_t high) {
  if (!HasBackwardBranch(low, high) && high - Here() < kLongLine) return false;
  if (high == Here() && !IsCallKind(KindAt(high))) return false;
  ClearLibraryLists();
  std::vector<int64_t> targets;
  for (const TDebugAndPC& c : CallList) targets.push_back(TargetOf(*c.Record, c.PC));
  const std::vector<int64_t> exits = ExitTargets(low, high);
  targets.insert(targets.end(), exits.begin(), exits.end());
  // The count leaves out the breakpoint at the line's end, so one must remain for it.
  if (static_cast<int32_t>(targets.size()) >= Form->GetHwBreakpointCount()) return false;
  AddBreakpoint(LineEnd(high, true));
  for (const int64_t t : targets) {
    if (t == 0) return false;
    AddBreakpoint(t);
  }
  Form->RunToCursor();
  Started();
  return true;
}

int32_t TIcdSession::StepInto() {
  // Keeps SyncDisplayMode from changing the view after this step.
  Stepping = false;
  ClearLists();
  const int64_t at = RecordAt(Here()) != nullptr ? Here() : Here() + 2;
  Classify(RecordAt(at), at);
  int64_t low = Here();
  int64_t high = Here();
  Form->RemoveAllBuff2();
  if (!DisassemblyMode) {
    std::tie(low, high) = LineRange();
    ClearLibraryLists();
    if (BreakpointStepInto(low, high)) return 0;
  }
  Form->AddBuff2(LibraryAddress(low));
  Form->AddBuff2(LibraryAddress(high));
  Form->StepInto();
  return Started();
}

bool TIcdSession::CanStepOut() {
  return Form->CanStepOut() || CanLeaveRoutine();
}

// Needs a known routine that surely reaches its last instruction, and one hardware breakpoint
// beyond the user's rows.
bool TIcdSession::CanLeaveRoutine() {
  TSymbol* routine = RoutineAt(Here());
  return routine != nullptr && !EarlyReturn.contains(routine) &&
         EnabledRowCount() < Form->GetHwBreakpointCount();
}

int32_t TIcdSession::StepOut() {
  const bool byBreakpoint = CanLeaveRoutine();
  TSymbol* routine = RoutineAt(Here());
  ClearLibraryLists();
  if (byBreakpoint) {
    ReenterStep = true;
    // No address matches -1, so only the halt at the routine's last instruction continues the
    // step. StepOver then executes the return and resets ReenterAtEnd, and the next halt, in the
    // caller, ends it.
    ReenterLow = ReenterHigh = -1;
    ReenterAtEnd = LastInstruction(*routine);
    AddBreakpoint(ReenterAtEnd);
    IsBreakpointHit();
    SteppingOut();
    Form->RunPause(false);
    return Started();
  }
  if (!Form->CanStepOut()) return 0;
  Stepping = false;
  IsBreakpointHit();
  Form->StepOut();
  return Started();
}

int32_t TIcdSession::Run() {
  // A run gives up a step still in progress; otherwise its next halt could be taken for part of
  // that step.
  ReenterStep = false;
  ReenterAtEnd = -1;
  if (Form->Exchange.ExchangeBusy) return 0;
  Stepping = true;
  // While the target runs, the breakpoints stay as they are and only the run/pause request goes
  // out.
  if (Running) {
    Form->RunPause(false);
    return 0;
  }
  BeforeRun();
  ClearLibraryLists();
  IsBreakpointHit();
  Form->RunPause(false);
  return Started();
}

int32_t TIcdSession::RunToCursor(const std::string& fileName, int32_t line) {
  Stepping = true;
  // In the listing, line already is an address in the library's unit; in the source it is looked
  // up in the debug records.
  int32_t target = line;
  if (!DisassemblyMode) {
    int64_t found = -1;
    for (int64_t a = NextInstruction(0); a >= 0 && found < 0; a = NextInstruction(a)) {
      const TDebugCodeStruct* r = RecordAt(a);
      if (r->Line == line && IsInFile(*r, fileName)) found = a;
    }
    if (found < 0) return 0;
    target = LibraryAddress(found);
  }
  ClearLibraryLists();
  // Set ahead of the user's breakpoints, so that it does not depend on what they leave free.
  Form->AddStdBreakpoint(target);
  IsBreakpointHit();
  Form->RunToCursor();
  return Started();
}

int32_t TIcdSession::Stop(int32_t result) {
  Form->StopDebugger();
  Running = false;
  return result;
}

// Does nothing unless a command left Running set. It finds the record for the halt, refreshes RAM,
// then either continues the step or ends it by clearing Running.
int32_t TIcdSession::CheckAfterHalt() {
  if (!Running) return 0;
  PC = Form->GetBreakAddress();
  if (Here() < 0 || Here() >= static_cast<int64_t>(AddressMap.size())) {
    Running = false;
    return 1;
  }
  const TDebugCodeStruct* record = RecordAt(Here());
  if (record == nullptr) {
    bool stepAgain = false;
    record = RecordBetweenWords(Here(), stepAgain);
    if (record == nullptr) {
      Running = false;
      return 1;
    }
    if (stepAgain) {
      CurrentRecord = record;
      Running = false;
      // StepInto sets Running again, so the halt that follows comes back here.
      StepInto();
      return 0;
    }
  }
  ShowRecord(record);
  ReadRamAfterHalt();
  // Saved before the new values go in, so that PreviousRam holds the state at the last halt.
  PreviousRam.CopyFrom(Ram);
  for (int32_t a = 0; a < RamCompareEnd(); ++a) {
    const uint8_t mirror = Form->Exchange.Mirrors.Ram[static_cast<std::size_t>(a)];
    if (Ram.ReadByte(a) != mirror) Ram.WriteByte(a, mirror);
  }
  const bool returned =
      std::find(ReturnBreakpoints.begin(), ReturnBreakpoints.end(), Here()) != ReturnBreakpoints.end();
  // With a range of 0x40..0x4A, a halt at 0x46 steps again and one at 0x4C ends the step. A halt
  // at a return breakpoint ends it even inside the range.
  if (ReenterStep && !returned &&
      ((Here() >= ReenterLow && Here() <= ReenterHigh) || Here() == ReenterAtEnd)) {
    StepOver();
    return 0;
  }
  ReenterStep = false;
  ReenterAtEnd = -1;
  Running = false;
  return 0;
}

void TIcdSession::SyncDisplayMode() {
  if (!Stepping) return;
  Form->Exchange.ReadDebugRecord();
  const int64_t unit = FPCInBytes ? 2 : 1;
  // A breakpoint matches at PC or one instruction word before it: 2 in byte addresses, 1 in word
  // addresses.
  auto here = [this, unit](int64_t address) { return address == PC || address == PC - unit; };
  const bool listingRow = FBreakpoints != nullptr &&
                          std::any_of(FBreakpoints->begin(), FBreakpoints->end(),
                                      [&](const TBreakPoint& b) { return b.Type == 1 && here(b.Address); });
  if (!DisassemblyMode) {
    DisassemblyMode = listingRow;
    return;
  }
  const auto& group = Form->Exchange.DebugRecord.Groups[0];
  if (!listingRow &&
      std::any_of(group.begin(), group.end(), [&](const TBreakRec& b) { return here(b.Address); }))
    DisassemblyMode = false;
}

}  // namespace vel::icd
