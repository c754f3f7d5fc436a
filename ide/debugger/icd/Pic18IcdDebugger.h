// The PIC18 session on the target: the simulator interface over the in-circuit-debugger library.
// Lines are stepped with the library's address lists, or with hardware breakpoints where a line
// loops or runs long; after each halt the watched RAM ranges are read back into the RAM image.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "compiler/simulator/PicSimulator.h"

namespace vel {
class TMcuInfoPIC18;
}

namespace vel::icd {

class TForm_Dbg;

// One instruction of the current line: its debug record and program address.
struct TDebugAndPC {
  const TDebugCodeStruct* Record = nullptr;
  int64_t PC = 0;
};

class TPic18ICDDebugger : public TPicSimulator {
 public:
  explicit TPic18ICDDebugger(const TMcuInfoPIC18* mcu);

  void WriteRam(int32_t address, uint8_t value) override;
  int32_t Step() override { return 0; }
  // Adds the user's breakpoints to the library; never reports a hit itself.
  bool IsBreakpointHit() override;
  // After a stepping command: a halt on a listing-line breakpoint shows the listing, a halt at
  // one of the library's own breakpoints in listing mode the source again.
  void SyncDisplayMode() override;
  // Start: 0, 1 when the library does not initialise, 2 without an in-circuit build, or the
  // library's negative start code.
  int32_t Reset() override;
  int32_t StepOver() override;
  int32_t StepInto() override;
  int32_t StepOut() override;
  int32_t Run() override;
  int32_t RunToCursor(const std::string& fileName, int32_t line) override;
  int32_t Stop(int32_t result) override;
  // After the library's halt: 1 when the target stopped outside the program.
  int32_t CheckAfterHalt() override;
  int64_t ReadProgramByte(int64_t index) override;
  int32_t GetCallDepth() const override { return 0; }
  bool CanStepOut();

  TForm_Dbg* Form = nullptr;  // set by the owner before Start
  std::vector<TDebugAndPC> BranchList;
  std::vector<TDebugAndPC> CallList;
  bool ReenterStep = false;
  int64_t ReenterLow = 0;
  int64_t ReenterHigh = 0;
  // The target halts before the instruction at a breakpoint: Step Out, or Step Over of a line
  // ending in a call, stops at the routine's last instruction, and a step over it reaches the caller.
  int64_t ReenterAtEnd = -1;
  std::vector<std::pair<int32_t, int32_t>> RamRanges;
  std::set<const TSymbol*> EarlyReturn;  // routines returning before their last instruction
  bool Stepping = false;

  static constexpr int32_t PclAddress = 0xFF9;

 protected:
  TExecSlot DecodeRecord(const TDebugCodeStruct&, int64_t) const override { return {}; }
  int64_t ExecuteSlots(int64_t, const TStops&) override { return 0; }
  void ClearFamilyState() override {}
  void SkipStartupJumps() override {}
  bool IsCounterDecrement(int64_t, int, int) const override { return false; }
  bool IsBranchBackTo(int64_t, int) const override { return false; }
  int32_t FindCounterInit(int64_t, int) const override { return -1; }

 private:
  const TDebugCodeStruct* RecordAt(int64_t address) const;
  int32_t KindAt(int64_t address) const;
  int64_t PrevInstruction(int64_t address) const;
  int64_t NextInstruction(int64_t address) const;
  // Unit names and the names given compare by their bare file names.
  bool IsInFile(const TDebugCodeStruct& record, const std::string& fileName) const;
  bool SameLine(int64_t address, const TDebugCodeStruct& line) const;
  void Classify(const TDebugCodeStruct* record, int64_t address);
  void ClearLists();
  void ClearLibraryLists();
  // [L, R] of the line at PC, classifying its instructions.
  std::pair<int64_t, int64_t> LineRange();
  int32_t EnabledRowCount() const;
  bool HasBackwardBranch(int64_t low, int64_t high) const;
  std::vector<int64_t> ExitTargets(int64_t low, int64_t high) const;
  // The end breakpoint of a line whose calls are stepped over or into.
  int64_t LineEnd(int64_t high, bool intoCalls);
  bool BreakpointStepOver(int64_t low, int64_t high);
  bool BreakpointStepInto(int64_t low, int64_t high);
  void MarkEarlyReturns();
  void BuildRamRanges();
  int32_t Started();
};

// Where a branch, call or GOTO goes; 0 when the instruction does not say.
int64_t Pic18Target(const TDebugCodeStruct& record, int64_t address);

}  // namespace vel::icd
