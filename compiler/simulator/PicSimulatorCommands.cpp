// Debugger commands of the simulators, their stop rules and the breakpoint tests. A command runs
// stretches of instructions through the family loop, which stops wherever the command's own
// tests could end it (a mark, a left line, a changed call depth); the tests then run as they
// would after every single step.
#include "compiler/simulator/PicSimulator.h"

#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

bool TPicSimulator::IsOnLine(int32_t unit, int32_t line) const {
  return CurrentRecord != nullptr && CurrentRecord->FileIndex == unit && CurrentRecord->Line == line;
}

uint32_t TPicSimulator::CurrentPos() const {
  return CurrentRecord == nullptr ? ~uint32_t{0}
                                  : uint32_t{CurrentRecord->FileIndex} << 16 | CurrentRecord->Line;
}

// While the start line is still to be left, every change of line must meet IsBreakpointHit,
// which forgets the start line there (when breakpoints are attached).
TStops TPicSimulator::CommandStops(uint8_t marks, bool watchLine) const {
  TStops stops;
  stops.Marks = marks;
  stops.WatchPos = watchLine || (StepStartLine != -1 && FBreakpoints != nullptr);
  stops.Pos = CurrentPos();
  stops.Leave = kEventError | kEventHalt | kEventNote;
  return stops;
}

void TPicSimulator::BeginCommand() {
  SessionActive = true;
  if (!FreshCommand) return;
  StartDepth = GetCallDepth();
  FreshCommand = false;
  StepStartLine = CurrentLine;
  StepStartUnit = CurrentUnitIndex();
  FLeaveUnit = CurrentUnitIndex();
  FLeaveLine = CurrentRecord == nullptr ? -1 : CurrentRecord->Line;
}

int32_t TPicSimulator::FinishCommand() {
  FreshCommand = true;
  return 0;
}

int32_t TPicSimulator::StepInto() {
  FLeaveUnit = CurrentUnitIndex();
  FLeaveLine = CurrentRecord == nullptr ? -1 : CurrentRecord->Line;
  StepStartLine = CurrentLine;
  StepStartUnit = FLeaveUnit;
  for (int64_t count = 1;; ++count) {
    const TStops stops = CommandStops(kMarkLineBreak | kMarkLineStart | kMarkNoRecord, true);
    count += RunInstructions(DisassemblyMode ? 1 : kStepIntoQuota + 1 - count + 1, stops) - 1;
    if (DisassemblyMode) return 0;
    if (count > kStepIntoQuota) return 1;
    if (!Running || IsBreakpointHit()) return 0;
    if (IsOnLine(FLeaveUnit, FLeaveLine) && CurrentRecord->Flags != 256) continue;
    return 0;
  }
}

int32_t TPicSimulator::StepOver() {
  BeginCommand();
  for (int64_t count = 1;; ++count) {
    if (count > 1 && IsAddressBreakpointHit()) return FinishCommand();
    // Inside a called routine only breakpoints and the return matter; on the start level every
    // change of line does, and in DisassemblyMode every instruction.
    const bool inside = GetCallDepth() > StartDepth;
    TStops stops = CommandStops(kMarkAddressBreak | kMarkLineBreak, !inside);
    stops.Leave |= kEventDepth;
    const int64_t limit = DisassemblyMode && !inside ? 1 : kStepOverQuota + 1 - count + 1;
    count += RunInstructions(limit, stops) - 1;
    if (count > kStepOverQuota) return 1;
    if (!Running || IsBreakpointHit()) return FinishCommand();
    const int32_t depth = GetCallDepth();
    if (DisassemblyMode && depth <= StartDepth) return FinishCommand();
    if (depth > StartDepth) continue;  // inside a called routine
    if (!IsOnLine(FLeaveUnit, FLeaveLine)) return FinishCommand();
  }
}

int32_t TPicSimulator::StepOut() {
  BeginCommand();
  for (int64_t count = 1;; ++count) {
    if (count > 1 && IsAddressBreakpointHit()) return FinishCommand();
    TStops stops = CommandStops(kMarkAddressBreak | kMarkLineBreak, false);
    stops.Leave |= kEventDepth;
    count += RunInstructions(kStepOverQuota + 1 - count + 1, stops) - 1;
    if (count > kStepOverQuota) return 1;
    if (!Running || IsBreakpointHit()) return FinishCommand();
    if (GetCallDepth() < StartDepth) return FinishCommand();
  }
}

int32_t TPicSimulator::Run() {
  BeginCommand();
  for (int64_t count = 1;; ++count) {
    if (count > 1 && IsAddressBreakpointHit()) return FinishCommand();
    count +=
        RunInstructions(kRunQuota + 1 - count + 1, CommandStops(kMarkAddressBreak | kMarkLineBreak, false)) -
        1;
    // A pause at the end of a slice ends the run as well.
    if (!Running) return FinishCommand();
    if (count > kRunQuota) return 1;
    if (IsBreakpointHit()) return FinishCommand();
  }
}

// A run that starts on the target line first leaves it, then runs until it comes back.
int32_t TPicSimulator::RunToCursor(const std::string& fileName, int32_t line) {
  int32_t targetUnit = -1;
  const std::string name = ExtractFileName(fileName);
  for (std::size_t i = 0; i < UnitNames.size(); ++i) {
    if (SameFileName(name, ExtractFileName(UnitNames[i]))) {
      targetUnit = static_cast<int32_t>(i);
      break;
    }
  }
  bool onTarget = IsOnLine(targetUnit, line);
  BeginCommand();
  for (int64_t count = 1;; ++count) {
    if (DisassemblyMode && PC == line) return FinishCommand();
    if (count > 1 && IsAddressBreakpointHit()) return FinishCommand();
    if (onTarget) onTarget = IsOnLine(targetUnit, line);
    const bool wasOnTarget = onTarget;
    // On the target line every instruction is tested until the line is left.
    MarkCursor(targetUnit, line);
    const uint8_t cursor = DisassemblyMode || !onTarget ? kMarkCursor : 0;
    const TStops stops = CommandStops(kMarkAddressBreak | kMarkLineBreak | cursor, false);
    count += RunInstructions(onTarget ? 1 : kStepOverQuota + 1 - count + 1, stops) - 1;
    if (count > kStepOverQuota) return 1;
    if (!Running || IsBreakpointHit()) return FinishCommand();
    if (IsOnLine(targetUnit, line) && !wasOnTarget) return FinishCommand();
  }
}

bool TPicSimulator::IsBreakpointHit() {
  if (FBreakpoints == nullptr) return false;
  bool result = false;
  for (const TBreakPoint& bp : *FBreakpoints)
    if (bp.Enabled && bp.Type == 0 && bp.Line == CurrentLine && SameText(bp.FileName, CurrentFile))
      result = true;
  if (StepStartLine != -1) {
    if (StepStartLine == CurrentLine && CurrentUnitIndex() == StepStartUnit) {
      result = false;  // no stop on the line the command started from
    } else {
      StepStartLine = -1;
      StepStartUnit = -1;
    }
  }
  if (result && DisassemblyMode) DisassemblyMode = false;
  return result;
}

bool TPicSimulator::IsAddressBreakpointAtPC() const {
  if (FBreakpoints == nullptr) return false;
  for (const TBreakPoint& bp : *FBreakpoints)
    if (bp.Enabled && bp.Type == 1 && bp.Address == PC) return true;
  return false;
}

bool TPicSimulator::IsAddressBreakpointHit() {
  const bool hit = IsAddressBreakpointAtPC();
  if (hit && !DisassemblyMode) DisassemblyMode = true;
  return hit;
}

bool TPicSimulator::IsLineBreakpointAtLine() const {
  if (FBreakpoints == nullptr || IsAddressBreakpointAtPC()) return false;
  const bool startUnitValid =
      StepStartUnit >= 0 && static_cast<std::size_t>(StepStartUnit) < UnitNames.size();
  for (const TBreakPoint& bp : *FBreakpoints) {
    if (!bp.Enabled || bp.Type != 0 || bp.Line != CurrentLine || !SameText(bp.FileName, CurrentFile))
      continue;
    if (bp.Line == StepStartLine && startUnitValid && SameText(bp.FileName, UnitNames[StepStartUnit]))
      return false;
    return true;
  }
  return false;
}

void TPicSimulator::SyncDisplayMode() {
  if (!SessionActive) return;
  if (DisassemblyMode) {
    if (IsLineBreakpointAtLine()) DisassemblyMode = false;
  } else if (IsAddressBreakpointAtPC()) {
    DisassemblyMode = true;
  }
}

}  // namespace vel
