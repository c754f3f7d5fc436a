// Enhanced mid-range PIC16 simulator: 32 banks selected by BSR, FSR0/FSR1 over banked, linear
// and program memory, a 16-level return stack seen through STKPTR and TOS, interrupt shadows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "compiler/simulator/PicSimulator.h"

namespace vel {

class TMcuInfoPIC16;

class TPIC16_Enh_Simulator : public TPicSimulator {
 public:
  // The description gives the mapped-memory ranges and the number of RAM banks; kept, not owned.
  explicit TPIC16_Enh_Simulator(const TMcuInfoPIC16* mcu = nullptr);

  void WriteRam(int32_t address, uint8_t value) override;
  uint8_t ReadRam(int32_t address) override;
  // Linear addresses read their banked location; nothing changes.
  uint8_t ReadRamForInstruction(int32_t address) override;
  bool IsRamChanged(int32_t address) const override;
  int32_t Reset() override;
  int64_t ReadProgramByte(int64_t index) override;
  int32_t GetCallDepth() const override { return GetStackDepth(); }

  uint8_t GetW() { return ReadRam(kWreg); }
  bool GetStatusBit(int bit) { return (ReadRam(kStatus) >> bit) & 1; }
  void SetStatusBit(int bit, bool value);
  int32_t GetBankBase() { return ReadRam(kBsr) * 128; }
  // x and y are the operands before a carry or borrow is folded in.
  void UpdateFlags(int32_t x, int32_t y, int operation);
  void PushReturnAddress();
  void PopReturnAddress();
  // STKPTR, or -1 when the stack is empty.
  int32_t GetStackDepth() const;
  void ReloadPCFromPCL();
  // Linear data address (0x2000-0x29AF) to its banked address: 80 bytes a bank from 0x20.
  static int32_t LinearToBanked(int32_t address);
  // Address of a debug-file variable; -1 when there is none.
  int32_t SymbolAddress(std::string_view name) const { return GetVariableAddress(name); }

  // Core registers.
  static constexpr int32_t kIndf0 = 0x00, kIndf1 = 0x01, kPcl = 0x02, kStatus = 0x03, kFsr0L = 0x04,
                           kFsr0H = 0x05, kFsr1L = 0x06, kFsr1H = 0x07, kBsr = 0x08, kWreg = 0x09,
                           kPclath = 0x0A, kIntcon = 0x0B, kOptionReg = 0x95, kTrisA = 0x8C,
                           kStatusShad = 0xFE4, kStkptr = 0xFED, kTosL = 0xFEE, kTosH = 0xFEF;
  static constexpr int32_t kLinearFirst = 0x2000, kLinearLast = 0x29AF, kProgramWindow = 0x8000;
  // STATUS bits.
  static constexpr int kC = 0, kDC = 1, kZ = 2;
  // UpdateFlags operations.
  static constexpr int kOpAdd = 0, kOpAddCarry = 1, kOpSub = 2, kOpSubBorrow = 3, kOpLogic = 4, kOpClear = 5,
                       kOpShiftLeft = 6, kOpShiftRight = 7, kOpRotateLeft = 8, kOpRotateRight = 9;
  static constexpr int32_t kStackSize = 16, kStackEmpty = 31;
  static constexpr int32_t kTrisError = 14;  // TRIS of a port the core lacks

 protected:
  int64_t GetPCByteAddress() const override { return PC * 2; }
  void NextInstructionSlot() override { ++PC; }
  int32_t ExecuteRecord(const TDebugCodeStruct& record) override;
  void AfterInstruction() override;
  void ClearFamilyState() override;
  void SkipStartupJumps() override;
  bool IsCounterDecrement(int slot, std::string_view counterName) const override;
  bool IsBranchBackToPC(int slot) const override;
  int32_t FindCounterInit(int counter) const override;
  void AdvanceInstructions(int count) override { PC += count; }

 private:
  using ExecHandler = int32_t (TPIC16_Enh_Simulator::*)(const TDebugCodeStruct&);
  static const std::array<ExecHandler, 53> FHandlers;

  TFileOperand Fetch(const TDebugCodeStruct& r);
  // The result to the register (d = 1) or to W (d = 0).
  void Store(const TFileOperand& o, int32_t value);
  int32_t Fsr(int n) const;
  void SetFsr(int n, int32_t value);
  // The pre (`before`) or post step of MOVIW/MOVWI's FSR, as the mode bits of `w` ask; gives n.
  int StepFsr(uint32_t w, bool before);
  // Through an FSR value: program memory from 0x8000, linear memory, or a data address; a
  // pointer at INDF0 or INDF1 reads 0 and writes nothing.
  uint8_t ReadIndirect(int32_t pointer);
  void WriteIndirect(int32_t pointer, uint8_t value);
  int32_t SkipIf(bool skip);
  int32_t PageTarget(uint32_t w);
  void BuildMirrorTable();

  int32_t ExecAddwf(const TDebugCodeStruct& r);
  int32_t ExecAddwfc(const TDebugCodeStruct& r);
  int32_t ExecAndwf(const TDebugCodeStruct& r);
  int32_t ExecAsrf(const TDebugCodeStruct& r);
  int32_t ExecLslf(const TDebugCodeStruct& r);
  int32_t ExecLsrf(const TDebugCodeStruct& r);
  int32_t ExecClrf(const TDebugCodeStruct& r);
  int32_t ExecClrw(const TDebugCodeStruct& r);
  int32_t ExecComf(const TDebugCodeStruct& r);
  int32_t ExecDecf(const TDebugCodeStruct& r);
  int32_t ExecIncf(const TDebugCodeStruct& r);
  int32_t ExecIorwf(const TDebugCodeStruct& r);
  int32_t ExecMovf(const TDebugCodeStruct& r);
  int32_t ExecMovwf(const TDebugCodeStruct& r);
  int32_t ExecRlf(const TDebugCodeStruct& r);
  int32_t ExecRrf(const TDebugCodeStruct& r);
  int32_t ExecSubwf(const TDebugCodeStruct& r);
  int32_t ExecSubwfb(const TDebugCodeStruct& r);
  int32_t ExecSwapf(const TDebugCodeStruct& r);
  int32_t ExecXorwf(const TDebugCodeStruct& r);
  int32_t ExecDecfsz(const TDebugCodeStruct& r);
  int32_t ExecIncfsz(const TDebugCodeStruct& r);
  int32_t ExecBcf(const TDebugCodeStruct& r);
  int32_t ExecBsf(const TDebugCodeStruct& r);
  int32_t ExecBtfsc(const TDebugCodeStruct& r);
  int32_t ExecBtfss(const TDebugCodeStruct& r);
  int32_t ExecAddlw(const TDebugCodeStruct& r);
  int32_t ExecAndlw(const TDebugCodeStruct& r);
  int32_t ExecIorlw(const TDebugCodeStruct& r);
  int32_t ExecMovlb(const TDebugCodeStruct& r);
  int32_t ExecMovlp(const TDebugCodeStruct& r);
  int32_t ExecMovlw(const TDebugCodeStruct& r);
  int32_t ExecSublw(const TDebugCodeStruct& r);
  int32_t ExecXorlw(const TDebugCodeStruct& r);
  int32_t ExecBra(const TDebugCodeStruct& r);
  int32_t ExecBrw(const TDebugCodeStruct& r);
  int32_t ExecCall(const TDebugCodeStruct& r);
  int32_t ExecCallw(const TDebugCodeStruct& r);
  int32_t ExecGoto(const TDebugCodeStruct& r);
  int32_t ExecRetfie(const TDebugCodeStruct& r);
  int32_t ExecRetlw(const TDebugCodeStruct& r);
  int32_t ExecReturn(const TDebugCodeStruct& r);
  int32_t ExecNop(const TDebugCodeStruct& r);
  int32_t ExecOption(const TDebugCodeStruct& r);
  int32_t ExecReset(const TDebugCodeStruct& r);
  int32_t ExecSleep(const TDebugCodeStruct& r);
  int32_t ExecTris(const TDebugCodeStruct& r);
  int32_t ExecAddfsr(const TDebugCodeStruct& r);
  int32_t ExecMoviw(const TDebugCodeStruct& r);
  int32_t ExecMoviwIndexed(const TDebugCodeStruct& r);
  int32_t ExecMovwi(const TDebugCodeStruct& r);
  int32_t ExecMovwiIndexed(const TDebugCodeStruct& r);

  const TMcuInfoPIC16* FMcu16 = nullptr;
  std::array<uint16_t, kStackSize> FStack{};
  // Per data address below 0x1000: the banks its value is mirrored into.
  std::vector<uint32_t> FMirrors;
  bool FPclWritten = false;
  bool FProgramRead = false;  // the instruction read program memory through an FSR: one more cycle
};

}  // namespace vel
