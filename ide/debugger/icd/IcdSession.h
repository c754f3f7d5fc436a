// A debugging session on the target: the simulator interface over the in-circuit-debugger
// library. Lines are stepped with the library's address lists, or with hardware breakpoints where
// a line loops or runs long; after each halt the RAM image is brought up to date from the target.
// The families differ in their instruction kinds, jump targets, address unit and RAM reads.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compiler/simulator/PicSimulator.h"
#include "ide/debugger/IcdExchange.h"
#include "ide/debugger/TargetImages.h"

namespace vel::icd {

class TForm_Dbg;

// One instruction of the current line: its debug record and program byte address.
struct TDebugAndPC {
  const TDebugCodeStruct* Record = nullptr;
  int64_t PC = 0;
};

class TIcdSession : public TPicSimulator {
 public:
  using TPicSimulator::TPicSimulator;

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
  int32_t GetCallDepth() const override { return 0; }
  // A breakpoint or the library's own step out can take the session out of the routine at PC.
  bool CanStepOut();
  // The target's EEPROM into EepromImage, marked as read; EepromImage back to the target.
  void ReadEeprom() override;
  int32_t WriteEeprom() override;
  // Program memory in the range of the read request into CodeImage.
  void ReadCodeMemory() override;
  // Kept in the debug record; the library is told at the next run.
  void SetPeripheralFreeze(bool freeze) override;

  TForm_Dbg* Form = nullptr;  // set by the owner before Start
  // The EEPROM and code windows' data; unset, reads and writes have nowhere to go.
  TEepromImage* EepromImage = nullptr;
  TCodeImage* CodeImage = nullptr;
  std::vector<TDebugAndPC> BranchList;
  std::vector<TDebugAndPC> CallList;
  bool ReenterStep = false;
  int64_t ReenterLow = 0;  // byte addresses
  int64_t ReenterHigh = 0;
  // The target halts before the instruction at a breakpoint: Step Out, or Step Over of a line
  // ending in a call, stops at the routine's last instruction, and a step over it reaches the caller.
  int64_t ReenterAtEnd = -1;
  std::set<const TSymbol*> EarlyReturn;  // routines returning before their last instruction
  // Byte addresses on breakpoint lines that calls on them return to, set as breakpoints.
  std::vector<int64_t> ReturnBreakpoints;
  bool Stepping = false;

 protected:
  TExecSlot DecodeRecord(const TDebugCodeStruct&, int64_t) const override { return {}; }
  int64_t ExecuteSlots(int64_t, const TStops&) override { return 0; }
  void ClearFamilyState() override {}
  void SkipStartupJumps() override {}
  bool IsCounterDecrement(int64_t, int, int) const override { return false; }
  bool IsBranchBackTo(int64_t, int) const override { return false; }
  int32_t FindCounterInit(int64_t, int) const override { return -1; }

  // The family's request for the target's EEPROM.
  virtual TReadRequest EepromRequest() const { return TReadRequest{0, 1, 0, 0, 0}; }

  // The family's instruction kinds.
  virtual bool IsBranchKind(int32_t kind) const = 0;
  virtual bool IsCallKind(int32_t kind) const = 0;
  virtual bool IsSkipKind(int32_t kind) const = 0;
  virtual bool IsReturnKind(int32_t kind) const = 0;
  // PIC18's RCALL, which the library runs to its end with the relative flag.
  virtual bool IsRelativeCall(int32_t) const { return false; }
  // Byte address a branch, call or GOTO at `address` goes to; 0 when the instruction does not say.
  virtual int64_t TargetOf(const TDebugCodeStruct& record, int64_t address) const = 0;
  // Sets PC and the current position to the program's start; answers the library address of
  // the breakpoint the start runs to.
  virtual int32_t FindStart() = 0;
  // The family's state at Start.
  virtual void PrepareStart() {}
  virtual void BeforeRun() {}
  // The record to show for a halt at a byte address without one; nil: outside the program.
  // `stepAgain` asks for one more step into.
  virtual const TDebugCodeStruct* RecordBetweenWords(int64_t, bool&) const { return nullptr; }
  // Brings the mirror up to date after a halt; then RAM below RamCompareEnd() is compared.
  virtual void ReadRamAfterHalt() = 0;
  virtual int32_t RamCompareEnd() const = 0;
  // The end breakpoint of a line's breakpoint step may lie on the line's last instruction.
  virtual bool OverEndsOnLine() const { return true; }
  virtual bool IntoEndsOnLine() const { return true; }
  // Step Out ran to the routine's last instruction.
  virtual void SteppingOut() {}

  const TDebugCodeStruct* RecordAt(int64_t address) const { return RecordAtByte(address); }
  int32_t KindAt(int64_t address) const;
  // PC as a byte address.
  int64_t Here() const { return GetPCByteAddress(); }
  // The library takes byte addresses on PIC18 and word addresses on the PIC16 families.
  int32_t LibraryAddress(int64_t byteAddress) const {
    return static_cast<int32_t>(FPCInBytes ? byteAddress : byteAddress / 2);
  }
  void ShowRecord(const TDebugCodeStruct* record);
  // Routines are placed in PC's unit: bytes on PIC18, words on the PIC16 families.
  TSymbol* RoutineAt(int64_t byteAddress);
  // Byte address of the routine's last instruction word.
  int64_t LastInstruction(const TSymbol& routine) const;
  // Reads the given RAM ranges into the mirror, the first of a series flagged.
  void ReadRamRanges(const std::vector<std::pair<int32_t, int32_t>>& ranges);
  void ClearLibraryLists();
  int32_t Started();

 private:
  int64_t PrevInstruction(int64_t address) const;
  int64_t NextInstruction(int64_t address) const;
  // Unit names and the names given compare by their bare file names.
  bool IsInFile(const TDebugCodeStruct& record, const std::string& fileName) const;
  bool SameLine(int64_t address, const TDebugCodeStruct& line) const;
  void Classify(const TDebugCodeStruct* record, int64_t address);
  void ClearLists();
  void AddBreakpoint(int64_t byteAddress);
  // [L, R] of the line at PC, classifying its instructions.
  std::pair<int64_t, int64_t> LineRange();
  int32_t EnabledRowCount() const;
  // The user's line and address breakpoints; then the return points on breakpoint lines, which
  // come last as the hardware may run out of breakpoints before them.
  void AddLineBreakpoints();
  void AddReturnBreakpoints();
  // EEPROM indexes exchanged: the window's buffer, within the exchange's mirror.
  int32_t EepromExtent() const;
  bool HasBackwardBranch(int64_t low, int64_t high) const;
  std::vector<int64_t> ExitTargets(int64_t low, int64_t high) const;
  // The end breakpoint of a line whose calls are stepped over or into.
  int64_t LineEnd(int64_t high, bool intoCalls);
  bool BreakpointStepOver(int64_t low, int64_t high);
  bool BreakpointStepInto(int64_t low, int64_t high);
  void MarkEarlyReturns();
  bool CanLeaveRoutine();
};

}  // namespace vel::icd
