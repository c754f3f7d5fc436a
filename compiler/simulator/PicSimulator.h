// The simulator core shared by the PIC families: stepping, commands, breakpoints, delay loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/simulator/AbstractDebuger.h"
#include "compiler/simulator/ExecSlot.h"
#include "compiler/simulator/PicTimers.h"

namespace vel {

template <class Core>
struct TMidrangeSteps;

class TPicSimulator : public TAbstractDebuger {
 public:
  using TAbstractDebuger::TAbstractDebuger;

  // Family program memory, one byte per call.
  virtual int64_t ReadProgramByte(int64_t index) = 0;

  // The shared load, then the watch symbols' addresses, frames and scopes, then the slots.
  void LoadDebugModel(const TVLBFile& file, const std::vector<std::string>& unitNames) override;
  int32_t Step() override;
  bool IsBreakpointHit() override;
  void SyncDisplayMode() override;
  int32_t Reset() override;
  int32_t StepOver() override;
  int32_t StepInto() override;
  int32_t StepOut() override;
  int32_t Run() override;
  int32_t RunToCursor(const std::string& fileName, int32_t line) override;
  int32_t Stop(int32_t result) override;
  int32_t CheckAfterHalt() override { return 0; }

  // An enabled address breakpoint at PC; switches DisassemblyMode on when hit.
  bool IsAddressBreakpointHit();
  // The record's instruction bytes, little-endian.
  static int32_t GetOpcode(const TDebugCodeStruct& record);
  static uint32_t GetOpcodeUnsigned(const TDebugCodeStruct& record);
  // `width` bits of the instruction bytes from bit `shift` on.
  static int32_t GetOpcodeField(const TDebugCodeStruct& record, int shift, int width);
  // The program counter as after an interrupt through the vector: the position follows PC, and
  // code at the vector that is no source line's start (a context save) runs up to the routine's
  // first line.
  void StepToRoutineLine();
  // Address of the watched variable with that second name; -1 when none.
  int32_t GetVariableAddress(std::string_view name) const;
  // Call depth as the commands measure it.
  virtual int32_t GetCallDepth() const = 0;
  // AddressMap index of PC; PIC18 counts PC in bytes (FPCInBytes), the PIC16 families in words.
  int64_t GetPCByteAddress() const { return FPCInBytes ? PC : PC * 2; }

  const TDebugCodeStruct* CurrentRecord = nullptr;  // the record at PC after the last step
  int32_t StartDepth = 0;
  bool FreshCommand = true;         // the next multi-call command starts anew
  TPicTimers Timers{kPic16Timers};  // the family sets its own layout

  // Instructions per call of each command before it returns 1.
  static constexpr int kStepIntoQuota = 800;
  static constexpr int kStepOverQuota = 1800;
  static constexpr int kRunQuota = 400;

 protected:
  // Slot of a program counter value; -1 for an odd PIC18 address.
  int64_t SlotOfPC(int64_t pc) const { return !FPCInBytes ? pc : (pc & 1) != 0 ? -1 : pc / 2; }
  // The family's operation and operands of the instruction in slot `slot` (AddressMap entry
  // 2 × slot) and its value; the base adds the marks and the source position.
  virtual TExecSlot DecodeRecord(const TDebugCodeStruct& record, int64_t slot) const = 0;
  // Runs the family's loop over the slots (RunSlots) from PC, leaving the registers in the image
  // and the events to report in FEvents and FStatus; returns the instructions run.
  virtual int64_t ExecuteSlots(int64_t limit, const TStops& stops) = 0;
  // The slots must be decoded again (a family parameter they depend on changed).
  void InvalidateSlots() { FSlotsValid = false; }
  // Brings family tables up to date before instructions run (the data map follows registers
  // such as PIC18's SfrBase); may invalidate the slots.
  virtual void PrepareFamily() {}
  // Shows a note that does not stop the run (kEventNote).
  virtual void ReportNote() {}
  // Family parts of Reset.
  virtual void ClearFamilyState() = 0;
  virtual void SkipStartupJumps() = 0;

  // Delay-loop patterns; slot s is the s-th instruction after slot `at` (negative: before).
  virtual bool IsCounterDecrement(int64_t at, int slot, int counter) const = 0;
  // The instruction jumps back to `at` (PIC16 families: as far as the page leaves it open).
  virtual bool IsBranchBackTo(int64_t at, int slot) const = 0;
  virtual int32_t FindCounterInit(int64_t at, int counter) const = 0;
  // Slot of the MOVLW that loads counter Rn before its loop, no bank selection between:
  // R13 -2, R12 -4, R11 -6, R10 -8.
  static int CounterInitSlot(int counter) {
    return counter == 13 ? -2 : counter == 12 ? -4 : counter == 11 ? -6 : -8;
  }
  // Nested levels (1-4) of a compiler delay loop whose innermost DECFSZ R13 is at `slot`, the
  // counters R13 ... R10 loaded right before it; 0 when the code there is no such loop.
  int DelayLevelsAt(int64_t slot) const;
  // Cycles the loop has left with the counters' current values (innermost first; 0 counts 256).
  static int64_t DelayCycles(const int32_t* counters, int levels);
  template <class Core>
  friend struct TMidrangeSteps;
  template <class Core>
  friend void PassDelayLoop(Core& c, int levels);
  // Linear data memory: 80 bytes of each bank from 0x20 on, mapped from 0x2000.
  static int32_t ToLinearAddress(int32_t address);

  int32_t CurrentUnitIndex() const { return CurrentRecord == nullptr ? -1 : CurrentRecord->FileIndex; }
  // The record at a byte address of the AddressMap; nil outside it.
  const TDebugCodeStruct* RecordAtByte(int64_t byteAddress) const;
  // Record of the instruction `slot` instructions after slot `at`; nil when there is none.
  const TDebugCodeStruct* RecordAtSlot(int64_t at, int slot) const { return RecordAtByte(2 * (at + slot)); }
  // The current record is the start-up code's (unit 0) and of that instruction kind.
  bool IsStartupInstruction(int32_t opcode) const {
    return CurrentRecord != nullptr && CurrentRecord->FileIndex == 0 && CurrentRecord->Opcode == opcode;
  }
  // Program memory of 14-bit words: odd bytes are the high byte of the word at the even
  // address; erased words read 0x3FFF.
  int64_t ReadWordProgramByte(int64_t index) const;

  // CurrentRecord, CurrentFile and CurrentLine follow PC where a record lies there.
  void FollowPC();

  // The program in slots, one per instruction word, and kSlotPadding empty slots past its end
  // (where a quiet stretch stepping past the last instruction stops); valid after PrepareSlots.
  std::vector<TExecSlot> FSlots;
  // Each slot's own operation; the size is the program's slot count.
  std::vector<uint8_t> FOps;
  static constexpr std::size_t kSlotPadding = 4;
  // What the last run of slots leaves to report (TExecEvent bits) and its handler status;
  // kNoHandlerStatus for an instruction kind without handler.
  uint32_t FEvents = 0;
  int32_t FStatus = 0;
  static constexpr int32_t kNoHandlerStatus = -1;
  bool FPCInBytes = false;

 private:
  // Runs instructions through the family loop: slots prepared, events reported, CurrentRecord
  // following PC. Returns how many ran, at least 1 (a failed step counts).
  int64_t RunInstructions(int64_t limit, const TStops& stops);
  void PrepareSlots(uint8_t marks);
  void DecodeSlots();
  // The slots' operations stop a quiet stretch at these marks (RunSlots).
  void ApplyQuietStops(uint8_t marks);
  void MarkBreakpoints();
  // Marks the cursor target: the slot of a program address in DisassemblyMode, else the slots
  // of a unit and line.
  void MarkCursor(int32_t unit, int32_t line);
  void ReportEvents();
  // Stops of a command: the marks given, and the current position watched while the start
  // line is still to be left (or always, with `watchLine`).
  TStops CommandStops(uint8_t marks, bool watchLine) const;
  uint32_t CurrentPos() const;
  bool IsOnLine(int32_t unit, int32_t line) const;
  bool IsAddressBreakpointAtPC() const;
  bool IsLineBreakpointAtLine() const;
  void BeginCommand();
  int32_t FinishCommand();
  void ReportOutOfScope();
  void PrepareWatchSymbols();
  void LayOutFrame(const TSymbol& routine);

  int32_t FLeaveUnit = -1;  // the line to leave
  int32_t FLeaveLine = -1;
  bool FSlotsValid = false;
  // The breakpoints the marks were set from.
  bool FBreakMarksValid = false;
  const TBreakPointList* FMarkedList = nullptr;
  TBreakPointList FMarkedBreakpoints;
  uint64_t FCursorKey = kNoCursor;  // what the cursor marks stand for
  uint8_t FQuietStops = 0;          // the marks the slots' operations stop at; 0 none yet
  static constexpr uint64_t kNoCursor = ~uint64_t{0};
  int32_t FStepResult = 0;
};

}  // namespace vel
