// Mid-range PIC16 simulator: banked registers, FSR/INDF, 8-level stack, PCLATH pages.
#pragma once

#include <array>
#include <cstdint>

#include "compiler/simulator/PicSimulator.h"

namespace vel {

class TMcuInfoPIC16;

class TPic16Simulator : public TPicSimulator {
 public:
  // The description gives the registers mirrored into other banks; kept, not owned.
  explicit TPic16Simulator(const TMcuInfoPIC16* mcu = nullptr);

  void WriteRam(int32_t address, uint8_t value) override;
  uint8_t ReadRam(int32_t address) override;
  uint8_t ReadRamForInstruction(int32_t address) override { return ReadRam(address); }
  int32_t Reset() override;
  int64_t ReadProgramByte(int64_t index) override;
  int32_t GetCallDepth() const override { return FStackCount; }

  uint8_t GetW() { return ReadRam(kW); }
  bool GetStatusBit(int bit) { return (ReadRam(kStatus) >> bit) & 1; }
  void SetStatusBit(int bit, bool value);
  int32_t GetBankOffset() { return ((ReadRam(kStatus) >> 5) & 3) * 128; }
  void UpdateFlags(int32_t x, int32_t y, int operation);
  void PushReturnAddress();
  void PopReturnAddress();
  void ReloadPCFromPCL();

  // Register addresses.
  static constexpr int32_t kIndf = 0x00, kPcl = 0x02, kStatus = 0x03, kFsr = 0x04, kPclath = 0x0A,
                           kIntcon = 0x0B, kW = 0x7FFF;
  // STATUS bits.
  static constexpr int kC = 0, kDC = 1, kZ = 2, kRP0 = 5, kRP1 = 6, kIRP = 7;
  // UpdateFlags operations.
  static constexpr int kOpAdd = 0, kOpSub = 1, kOpOr = 2, kOpXor = 3, kOpAnd = 4, kOpRotateLeft = 21,
                       kOpRotateRight = 23, kOpIncrement = 25, kOpDecrement = 27, kOpComplement = 29,
                       kOpClear = 31, kOpMove = 33;
  static constexpr int kStackSize = 8;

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
  using ExecHandler = int32_t (TPic16Simulator::*)(const TDebugCodeStruct&);
  static const std::array<ExecHandler, 35> FHandlers;

  int32_t FileAddress(uint32_t w);
  void StoreResult(uint32_t w, int32_t value);
  int32_t PageOf();

  int32_t ExecAddwf(const TDebugCodeStruct& r);
  int32_t ExecAndwf(const TDebugCodeStruct& r);
  int32_t ExecClrf(const TDebugCodeStruct& r);
  int32_t ExecClrw(const TDebugCodeStruct& r);
  int32_t ExecComf(const TDebugCodeStruct& r);
  int32_t ExecDecf(const TDebugCodeStruct& r);
  int32_t ExecDecfsz(const TDebugCodeStruct& r);
  int32_t ExecIncf(const TDebugCodeStruct& r);
  int32_t ExecIncfsz(const TDebugCodeStruct& r);
  int32_t ExecIorwf(const TDebugCodeStruct& r);
  int32_t ExecMovf(const TDebugCodeStruct& r);
  int32_t ExecMovwf(const TDebugCodeStruct& r);
  int32_t ExecNop(const TDebugCodeStruct& r);
  int32_t ExecRlf(const TDebugCodeStruct& r);
  int32_t ExecRrf(const TDebugCodeStruct& r);
  int32_t ExecSubwf(const TDebugCodeStruct& r);
  int32_t ExecSwapf(const TDebugCodeStruct& r);
  int32_t ExecXorwf(const TDebugCodeStruct& r);
  int32_t ExecBcf(const TDebugCodeStruct& r);
  int32_t ExecBsf(const TDebugCodeStruct& r);
  int32_t ExecBtfsc(const TDebugCodeStruct& r);
  int32_t ExecBtfss(const TDebugCodeStruct& r);
  int32_t ExecAddlw(const TDebugCodeStruct& r);
  int32_t ExecAndlw(const TDebugCodeStruct& r);
  int32_t ExecCall(const TDebugCodeStruct& r);
  int32_t ExecClrwdt(const TDebugCodeStruct& r);
  int32_t ExecGoto(const TDebugCodeStruct& r);
  int32_t ExecIorlw(const TDebugCodeStruct& r);
  int32_t ExecMovlw(const TDebugCodeStruct& r);
  int32_t ExecRetfie(const TDebugCodeStruct& r);
  int32_t ExecRetlw(const TDebugCodeStruct& r);
  int32_t ExecReturn(const TDebugCodeStruct& r);
  int32_t ExecSleep(const TDebugCodeStruct& r);
  int32_t ExecSublw(const TDebugCodeStruct& r);
  int32_t ExecXorlw(const TDebugCodeStruct& r);

  const TMcuInfoPIC16* FMcu16 = nullptr;
  // Circular return stack as on the chip: the ninth push overwrites the oldest entry.
  std::array<int64_t, kStackSize> FStack{};
  int32_t FStackIndex = 0;  // next free slot
  int32_t FStackCount = 0;  // entries held, at most kStackSize
  bool FPclWritten = false;
};

}  // namespace vel
