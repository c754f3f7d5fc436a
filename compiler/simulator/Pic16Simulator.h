// Mid-range PIC16 simulator: banked registers, FSR/INDF, 8-level stack, PCLATH pages.
#pragma once

#include <array>
#include <cstdint>

#include "compiler/simulator/DataMap.h"
#include "compiler/simulator/PicSimulator.h"

namespace vel {

class TMcuInfoPIC16;
struct TPic16Core;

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
  void PushReturnAddress() { Push(PC); }
  void PopReturnAddress() { PC = Pop(); }
  void ReloadPCFromPCL();
  // Enters the interrupt routine as an interrupt would (return address pushed, GIE cleared, PC
  // at the vector, two cycles) and moves on to its first source line.
  void JumpToInterrupt();

  // Register addresses.
  static constexpr int32_t kIndf = 0x00, kPcl = 0x02, kStatus = 0x03, kFsr = 0x04, kPclath = 0x0A,
                           kIntcon = 0x0B, kTmr0 = 0x01, kOptionReg = 0x81, kW = 0x7FFF;
  static constexpr int64_t kInterruptVector = 4;
  // STATUS bits.
  static constexpr int kC = 0, kDC = 1, kZ = 2, kPD = 3, kTO = 4, kRP0 = 5, kRP1 = 6, kIRP = 7;
  static constexpr int kStackSize = 8;
  static constexpr uint8_t kPclathBits = 0x1F;      // PC<12:8>; the upper bits read 0
  static constexpr uint8_t kPowerOnStatus = 0x18;   // TO and PD set
  static constexpr uint8_t kReadOnlyStatus = 0x18;  // TO and PD change only by power events

 protected:
  TExecSlot DecodeRecord(const TDebugCodeStruct& record, int64_t slot) const override;
  int64_t ExecuteSlots(int64_t limit, const TStops& stops) override;
  void ClearFamilyState() override;
  void SkipStartupJumps() override;
  bool IsCounterDecrement(int64_t at, int slot, int counter) const override;
  bool IsBranchBackTo(int64_t at, int slot) const override;
  int32_t FindCounterInit(int64_t at, int counter) const override;

 private:
  friend struct TPic16Core;

  // Special registers of the data map.
  // kCodeTimerControl: a register that may start a timer or request an interrupt.
  enum TRegisterCode : uint8_t {
    kCodeIndf = 1,
    kCodePcl,
    kCodeStatus,
    kCodePclath,
    kCodeTmr0,
    kCodeTimerControl
  };
  static constexpr int32_t kDataSize = 0x200;  // four banks

  // The return stack is a circular buffer of eight entries, as on the chip: the ninth push
  // overwrites the oldest entry and a return always takes the entry below the pointer. The
  // count only measures the call depth for the commands.
  static_assert((kStackSize & (kStackSize - 1)) == 0, "the stack index wraps by a mask");
  void Push(int64_t pc) {
    FStack[static_cast<std::size_t>(FStackIndex)] = pc;
    FStackIndex = (FStackIndex + 1) & (kStackSize - 1);
    if (FStackCount < kStackSize) ++FStackCount;
  }
  int64_t Pop() {
    FStackIndex = (FStackIndex - 1) & (kStackSize - 1);
    if (FStackCount > 0) --FStackCount;
    return FStack[static_cast<std::size_t>(FStackIndex)];
  }
  void BuildDataMap();
  void PowerOn();
  int32_t IndirectAddress() const;

  const TMcuInfoPIC16* FMcu16 = nullptr;
  TDataMap FMap{kDataSize};
  std::array<int64_t, kStackSize> FStack{};
  int32_t FStackIndex = 0;  // next free slot
  int32_t FStackCount = 0;  // entries pushed and not yet returned, at most kStackSize
};

}  // namespace vel
