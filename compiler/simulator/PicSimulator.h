// The simulator core shared by the PIC families: stepping, commands, breakpoints, delay loops.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "compiler/simulator/AbstractDebuger.h"

namespace vel {

// An instruction that cannot be executed (for instance a kind without a handler).
struct ESimulatorError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TPicSimulator : public TAbstractDebuger {
 public:
  using TAbstractDebuger::TAbstractDebuger;

  // Family program memory, one byte per call.
  virtual int64_t ReadProgramByte(int64_t index) = 0;

  // The shared load, then the watch symbols' addresses, frames and scopes.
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
  // Address of the watched variable with that second name; -1 when none.
  int32_t GetVariableAddress(std::string_view name) const;
  // Call depth as the commands measure it.
  virtual int32_t GetCallDepth() const = 0;

  const TDebugCodeStruct* CurrentRecord = nullptr;  // the record at PC after the last step
  int32_t StartDepth = 0;
  bool FreshCommand = true;  // the next multi-call command starts anew

  // Instructions per call of each command before it returns 1.
  static constexpr int kStepIntoQuota = 800;
  static constexpr int kStepOverQuota = 1800;
  static constexpr int kRunQuota = 400;

 protected:
  // Family parts of a step.
  virtual int64_t GetPCByteAddress() const = 0;  // AddressMap index of PC
  virtual void NextInstructionSlot() = 0;        // PC past one empty AddressMap entry
  // Runs the handler of the record's kind; raises ESimulatorError when the kind has none.
  virtual int32_t ExecuteRecord(const TDebugCodeStruct& record) = 0;
  virtual void AfterInstruction() {}
  // Non-zero statuses that are not errors (PIC18 table writes).
  virtual bool IsQuietStatus(int32_t status) const { return status == 0; }
  // Family parts of Reset.
  virtual void ClearFamilyState() = 0;
  virtual void SkipStartupJumps() = 0;

  // Delay-loop patterns; slot s is the s-th instruction after PC (negative: before).
  virtual bool IsCounterDecrement(int slot, std::string_view counterName) const = 0;
  virtual bool IsBranchBackToPC(int slot) const = 0;
  virtual int32_t FindCounterInit(int counter) const = 0;
  // Slot of the MOVLW that loads counter Rn before its loop, no bank selection between:
  // R13 -2, R12 -4, R11 -6, R10 -8.
  static int CounterInitSlot(int counter) {
    return counter == 13 ? -2 : counter == 12 ? -4 : counter == 11 ? -6 : -8;
  }
  virtual void AdvanceInstructions(int count) = 0;
  // Passes a delay loop of the R13..R10 counters starting at PC in one step; false when the
  // code at PC is no such loop. Called by the family's DECFSZ handler.
  bool TryFastForwardDelay();
  // Linear data memory: 80 bytes of each bank from 0x20 on, mapped from 0x2000.
  static int32_t ToLinearAddress(int32_t address);

  // The operands of a byte-oriented instruction: its word, the register's address and value, W.
  struct TFileOperand {
    uint32_t W = 0;
    int32_t Address = 0;
    int32_t F = 0;
    int32_t Wreg = 0;
  };
  // The table's handler of the record's kind; raises ESimulatorError when the kind has none.
  template <typename THandler, std::size_t N>
  static THandler HandlerFor(const std::array<THandler, N>& handlers, const TDebugCodeStruct& record) {
    const THandler handler = record.Opcode < N ? handlers[record.Opcode] : nullptr;
    if (handler == nullptr)
      throw ESimulatorError("no handler for instruction kind " + std::to_string(record.Opcode));
    return handler;
  }
  // Sets or clears one bit of a register through WriteRam.
  void SetRegisterBit(int32_t address, int bit, bool value);
  // Counts a handler's cycles; status 0.
  int32_t Cycles(int n) {
    AddCycles(n);
    return 0;
  }

  int32_t CurrentUnitIndex() const { return CurrentRecord == nullptr ? -1 : CurrentRecord->FileIndex; }
  // The record at a byte address of the AddressMap; nil outside it.
  const TDebugCodeStruct* RecordAtByte(int64_t byteAddress) const;
  // Record of the instruction `slot` instructions after PC; nil when there is none.
  const TDebugCodeStruct* RecordAtSlot(int slot) const {
    return RecordAtByte(GetPCByteAddress() + 2 * int64_t{slot});
  }
  // The current record is the start-up code's (unit 0) and of that instruction kind.
  bool IsStartupInstruction(int32_t opcode) const {
    return CurrentRecord != nullptr && CurrentRecord->FileIndex == 0 && CurrentRecord->Opcode == opcode;
  }
  // Program memory of 14-bit words: odd bytes are the high byte of the word at the even
  // address; erased words read 0x3FFF.
  int64_t ReadWordProgramByte(int64_t index) const;

 private:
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
};

}  // namespace vel
