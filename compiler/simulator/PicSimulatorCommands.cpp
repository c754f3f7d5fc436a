// Debugger commands of the simulators, their stop rules and the breakpoint tests.
#include "compiler/simulator/PicSimulator.h"

#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

bool TPicSimulator::IsOnLine(int32_t unit, int32_t line) const {
  return CurrentRecord != nullptr && CurrentRecord->FileIndex == unit && CurrentRecord->Line == line;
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
  for (int count = 1;; ++count) {
    Step();
    if (DisassemblyMode) return 0;
    if (count > kStepIntoQuota) return 1;
    if (!Running || IsBreakpointHit()) return 0;
    if (IsOnLine(FLeaveUnit, FLeaveLine) && CurrentRecord->Flags != 256) continue;
    return 0;
  }
}

int32_t TPicSimulator::StepOver() {
  BeginCommand();
  for (int count = 1;; ++count) {
    if (count > 1 && IsAddressBreakpointHit()) return FinishCommand();
    Step();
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
  for (int count = 1;; ++count) {
    if (count > 1 && IsAddressBreakpointHit()) return FinishCommand();
    Step();
    if (count > kStepOverQuota) return 1;
    if (!Running || IsBreakpointHit()) return FinishCommand();
    if (GetCallDepth() < StartDepth) return FinishCommand();
  }
}

int32_t TPicSimulator::Run() {
  BeginCommand();
  for (int count = 1;; ++count) {
    if (count > 1 && IsAddressBreakpointHit()) return FinishCommand();
    Step();
    if (count > kRunQuota) return 1;
    if (IsBreakpointHit() || !Running) return FinishCommand();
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
  for (int count = 1;; ++count) {
    if (DisassemblyMode && PC == line) return FinishCommand();
    if (count > 1 && IsAddressBreakpointHit()) return FinishCommand();
    if (onTarget) onTarget = IsOnLine(targetUnit, line);
    const bool wasOnTarget = onTarget;
    Step();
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
