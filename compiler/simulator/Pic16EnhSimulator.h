// Enhanced mid-range PIC16 simulator: 32 banks selected by BSR, FSR0/FSR1 over banked, linear
// and program memory, a 16-level return stack seen through STKPTR and TOS, interrupt shadows.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "compiler/simulator/DataMap.h"
#include "compiler/simulator/PicSimulator.h"

namespace vel {

class TMcuInfoPIC16;
struct TEnhCore;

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
  // A push onto the full stack and a pop from the empty one reset the chip (StackReset).
  void PushReturnAddress();
  void PopReturnAddress();
  // STKPTR, or -1 when the stack is empty.
  int32_t GetStackDepth() const;
  void ReloadPCFromPCL();
  // Enters the interrupt routine as an interrupt would (return address pushed, the context in
  // the shadows, GIE cleared, PC at the vector, two cycles) and moves on to its first source
  // line.
  void JumpToInterrupt();
  // Linear data address (0x2000-0x29AF) to its banked address: 80 bytes a bank from 0x20.
  static int32_t LinearToBanked(int32_t address);
  // Address of a debug-file variable; -1 when there is none.
  int32_t SymbolAddress(std::string_view name) const { return GetVariableAddress(name); }

  // Core registers.
  static constexpr int32_t kIndf0 = 0x00, kIndf1 = 0x01, kPcl = 0x02, kStatus = 0x03, kFsr0L = 0x04,
                           kFsr0H = 0x05, kFsr1L = 0x06, kFsr1H = 0x07, kBsr = 0x08, kWreg = 0x09,
                           kPclath = 0x0A, kIntcon = 0x0B, kOptionReg = 0x95, kTmr0 = 0x15, kPcon = 0x96,
                           kTrisA = 0x8C, kStatusShad = 0xFE4, kStkptr = 0xFED, kTosL = 0xFEE, kTosH = 0xFEF;
  // The registers the shadows from STATUS_SHAD on keep, in their order.
  static constexpr std::array<int32_t, 8> kShadowed = {kStatus, kWreg,  kBsr,   kPclath,
                                                       kFsr0L,  kFsr0H, kFsr1L, kFsr1H};
  static constexpr int64_t kInterruptVector = 4;
  static constexpr int32_t kLinearFirst = 0x2000, kLinearLast = 0x29AF, kProgramWindow = 0x8000;
  // STATUS bits.
  static constexpr int kC = 0, kDC = 1, kZ = 2, kPD = 3, kTO = 4;
  // PCON bits of the stack resets.
  static constexpr uint8_t kStkovf = 0x80, kStkunf = 0x40;
  static constexpr int32_t kStackSize = 16, kStackEmpty = 31;
  static constexpr int32_t kTrisError = 14;         // TRIS of a port the core lacks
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
  friend struct TEnhCore;

  // Special registers of the data maps; kCodeZero: a pointer at INDF0 or INDF1.
  enum TRegisterCode : uint8_t {
    kCodeIndf0 = 1,
    kCodeIndf1,
    kCodePcl,
    kCodeStatus,
    kCodeBsr,
    kCodeWreg,
    kCodePclath,
    kCodeStkptr,
    kCodeZero,
    kCodeTmr0,
    kCodeTimerControl  // may start a timer or request an interrupt
  };
  static constexpr int32_t kDataSize = 0x8000;

  void BuildDataMaps();
  void PowerOn();
  int32_t Fsr(int n) const;
  void SetFsr(int n, int32_t value);
  // Through an FSR value: program memory from 0x8000, linear memory, or a data address.
  uint8_t ReadIndirect(int32_t pointer);
  void WriteIndirect(int32_t pointer, uint8_t value);
  uint8_t ProgramWordLow(int32_t pointer) const;
  uint8_t BsrMask() const { return FBsrMask; }
  // Stack operations on the images; false on an overflow or underflow. STKPTR has five bits and
  // is 31 on the empty stack, so a push moves it to 0. A push onto the full stack (the sixteen
  // entries taken, or a program set STKPTR past them) overflows; a return takes its address
  // from TOSH:TOSL, which a program may rewrite.
  bool Push(uint8_t* ram, uint8_t* previous, int64_t pc) {
    const uint8_t p = ram[kStkptr];
    const uint32_t next = (p + 1u) & 0x1F;
    if (next >= kStackSize) return false;
    FStack[next] = static_cast<uint16_t>(pc & 0xFFFF);
    previous[kStkptr] = p;
    ram[kStkptr] = static_cast<uint8_t>(next);
    std::memcpy(previous + kTosL, ram + kTosL, 2);  // TOSL and TOSH
    ram[kTosL] = static_cast<uint8_t>(pc & 0xFF);
    ram[kTosH] = static_cast<uint8_t>((pc >> 8) & 0xFF);
    return true;
  }
  bool Pop(uint8_t* ram, uint8_t* previous, int64_t& pc) {
    const uint8_t p = ram[kStkptr];
    if (p == kStackEmpty) return false;
    pc = int64_t{ram[kTosH]} << 8 | ram[kTosL];
    SetStackPointer(ram, previous, static_cast<uint8_t>((p - 1u) & 0x1F));
    return true;
  }
  // TOSH:TOSL show the stack entry STKPTR points at.
  void SetStackPointer(uint8_t* ram, uint8_t* previous, uint8_t p) {
    previous[kStkptr] = ram[kStkptr];
    ram[kStkptr] = p;
    if (p >= kStackSize) return;
    std::memcpy(previous + kTosL, ram + kTosL, 2);
    ram[kTosL] = static_cast<uint8_t>(FStack[p] & 0xFF);
    ram[kTosH] = static_cast<uint8_t>(FStack[p] >> 8);
  }
  // Execution restarts at 0 with the return stack empty, BSR, PCLATH and INTCON at their reset
  // values and PCON's STKOVF or STKUNF set.
  void StackReset(uint8_t pconBit);

  const TMcuInfoPIC16* FMcu16 = nullptr;
  const uint8_t FBsrMask;           // BSR has five bits, six with more than 32 banks
  TDataMap FMap{kDataSize};         // direct addresses
  std::vector<uint32_t> FIndirect;  // FSR values below 0x8000
  std::array<uint16_t, kStackSize> FStack{};
};

}  // namespace vel
