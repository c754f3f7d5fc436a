// PIC18 simulator: byte-addressed program memory, access bank, BSR banks, FSR0-FSR2 with their
// indirect registers, 31-level return stack seen through STKPTR and TOS, table reads.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "compiler/simulator/DataMap.h"
#include "compiler/simulator/PicSimulator.h"

namespace vel {

class TMcuInfoPIC18;
struct TPic18Core;

class TPic18Simulator : public TPicSimulator {
 public:
  // The description gives the start of the access bank's upper part; kept, not owned.
  explicit TPic18Simulator(const TMcuInfoPIC18* mcu = nullptr);

  void WriteRam(int32_t address, uint8_t value) override;
  uint8_t ReadRam(int32_t address) override;
  // Side-effect free: the image byte, whatever register lies there.
  uint8_t ReadRamForInstruction(int32_t address) override;
  int32_t StepInto() override;
  // The byte inside the instruction record covering the address; -1 where there is none.
  int64_t ReadProgramByte(int64_t index) override;
  int32_t GetCallDepth() const override { return GetStackDepth(); }

  uint8_t GetWREG() { return ReadRam(SfrBase + kWreg); }
  int32_t GetSignedWREG();
  int32_t GetBankOffset() { return ReadRam(SfrBase + kBsr) * 256; }
  bool GetStatusBit(int bit) { return (ReadRam(SfrBase + kStatus) >> bit) & 1; }
  void SetStatusBit(int bit, bool value);
  int32_t GetStackDepth() const { return Ram.ReadByte(SfrBase + kStkptr) & 0x1F; }
  const TDebugCodeStruct* GetRecordAt(int64_t byteAddress) const { return RecordAtByte(byteAddress); }
  void PushReturnAddress() { Push(StackRow(), PreviousStackRow(), PC); }
  void PopReturnAddress(bool setPC);
  void ReloadPCFromPCL();
  // Enters an interrupt routine as an interrupt would (WREG, STATUS and BSR in the fast
  // shadows, GIEH or GIEL cleared, return address pushed, two cycles): through the vector table
  // slot of source `vector` on a device in vector-table mode, else through the vector at that
  // address (0x08 or 0x18), moving on to the routine's first source line.
  void JumpToInterrupt(int64_t vector);
  // The device dispatches its interrupts through a vector table: it has more than one vector
  // of the table and is in vector-table mode.
  static bool UsesVectorTable(const TMcuInfoPIC18* mcu);
  bool HasVectorTable() const { return UsesVectorTable(FMcu18); }

  // Shows "Flash write ignored." and other notes that do not stop a run.
  std::function<void(const std::string&)> OnInformation;

  // Base of the core registers: 0, or the 4 KB block holding them on devices with a larger
  // data space (taken from the debug file's BSR variable at Reset).
  int32_t SfrBase = 0;
  int32_t AccessSplit = 128;            // first address of the access bank's upper part
  std::array<uint8_t, 3> FastShadow{};  // WREG, STATUS, BSR saved by CALL FAST

  // Core register offsets from SfrBase.
  static constexpr int32_t kStatus = 0xFD8, kFsr2L = 0xFD9, kFsr2H = 0xFDA, kPlusw2 = 0xFDB, kPreinc2 = 0xFDC,
                           kPostdec2 = 0xFDD, kPostinc2 = 0xFDE, kIndf2 = 0xFDF, kBsr = 0xFE0, kFsr1L = 0xFE1,
                           kFsr1H = 0xFE2, kPlusw1 = 0xFE3, kPreinc1 = 0xFE4, kPostdec1 = 0xFE5,
                           kPostinc1 = 0xFE6, kIndf1 = 0xFE7, kWreg = 0xFE8, kFsr0L = 0xFE9, kFsr0H = 0xFEA,
                           kPlusw0 = 0xFEB, kPreinc0 = 0xFEC, kPostdec0 = 0xFED, kPostinc0 = 0xFEE,
                           kIndf0 = 0xFEF, kT0con = 0xFD5, kTmr0L = 0xFD6, kIntcon = 0xFF2, kProdL = 0xFF3,
                           kProdH = 0xFF4, kTablat = 0xFF5, kTblptrL = 0xFF6, kTblptrH = 0xFF7,
                           kTblptrU = 0xFF8, kPcl = 0xFF9, kPclath = 0xFFA, kPclatu = 0xFFB, kStkptr = 0xFFC,
                           kTosL = 0xFFD, kTosH = 0xFFE, kTosU = 0xFFF;
  static constexpr std::array<int32_t, 3> kFsrLow = {kFsr0L, kFsr1L, kFsr2L};
  static constexpr std::array<int32_t, 3> kPlusw = {kPlusw0, kPlusw1, kPlusw2};
  // STATUS bits.
  static constexpr int kC = 0, kDC = 1, kZ = 2, kOV = 3, kN = 4;
  static constexpr int kStackDepth = 31;
  static constexpr uint8_t kPclatuBits = 0x1F;  // PC<20:16>, all a jump through PCL takes

 protected:
  TExecSlot DecodeRecord(const TDebugCodeStruct& record, int64_t slot) const override;
  int64_t ExecuteSlots(int64_t limit, const TStops& stops) override;
  void ReportNote() override;
  void ClearFamilyState() override;
  void SkipStartupJumps() override;
  bool IsCounterDecrement(int64_t at, int slot, int counter) const override;
  bool IsBranchBackTo(int64_t at, int slot) const override;
  int32_t FindCounterInit(int64_t at, int counter) const override;

 private:
  friend struct TPic18Core;

  // Special registers of the data map. The indirect registers of FSRn are kCodeIndirect +
  // 8 × n + their distance from PLUSWn (0 PLUSW, 1 PREINC, 2 POSTDEC, 3 POSTINC, 4 INDF).
  enum TRegisterCode : uint8_t {
    kCodePcl = 1,
    kCodeStatus,
    kCodeWreg,
    kCodeBsr,
    kCodeStkptr,
    kCodeTos,
    kCodeFsrHigh,
    kCodeZero,
    kCodeTmr0,
    kCodeTimerControl,  // may start a timer or request an interrupt
    kCodeIndirect = 0x20
  };
  static constexpr int32_t kDataSize = 0x8000;
  static constexpr int32_t kLastAddress = 0x7FFE;

  // The data map follows SfrBase and AccessSplit; the slots depend on them too.
  void PrepareFamily() override;
  void BuildDataMap();
  uint32_t Route(int32_t address) const { return FMap.Route(address); }
  static bool IsIndirectCode(uint8_t code) { return (code & ~0x1F) == kCodeIndirect; }
  static int IndirectFsr(uint8_t code) { return (code >> 3) & 3; }
  static int IndirectKind(uint8_t code) { return code & 7; }
  // 12-bit pointers, 14-bit ones with the core registers in a higher block.
  int32_t FsrMask() const { return SfrBase != 0 ? 0x3FFF : 0x0FFF; }
  uint8_t BsrMask() const { return SfrBase != 0 ? 0x3F : 0x0F; }
  int32_t Fsr(int n) const;
  void SetFsr(int n, int32_t value);
  // Target of the indirect register `code` after its pre-increment; -1 when FSRn points at an
  // indirect register itself. Outside an instruction every access is one: its post steps
  // (PostStep) follow at once.
  int32_t IndirectTarget(uint8_t code);
  void PostStep(uint8_t code);
  // Four bytes of the image in a row as one number, the first its lowest byte.
  static uint32_t LoadRow(const uint8_t* p) {
    uint32_t v = 0;
    if constexpr (std::endian::native == std::endian::little)
      std::memcpy(&v, p, 4);
    else
      v = p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    return v;
  }
  static void StoreRow(uint8_t* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(p, &v, 4);
    } else {
      for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
  }
  // The stack row: STKPTR, TOSL, TOSH and TOSU in the image (`row`, holding `old`) and in the
  // previous image (`previous`), STKPTR first. STKPTR set to `value`, a depth above 0, and
  // TOSU:TOSH:TOSL to the entry there, `top`: the row changes as one block.
  static void SetStackTop(uint8_t* row, uint8_t* previous, uint32_t old, uint8_t value, uint64_t top) {
    StoreRow(previous, old);
    StoreRow(row, value | static_cast<uint32_t>(top & 0xFFFFFF) << 8);
  }
  // At depth 0 TOS keeps its bytes.
  static void SetStackPointer(uint8_t* row, uint8_t* previous, uint32_t old, uint8_t value, uint64_t top) {
    if ((value & 0x1F) != 0) return SetStackTop(row, previous, old, value, top);
    *previous = static_cast<uint8_t>(old);
    *row = value;
  }
  uint8_t* StackRow() { return Ram.DirectBytes() + SfrBase + kStkptr; }
  uint8_t* PreviousStackRow() { return PreviousRam.DirectBytes() + SfrBase + kStkptr; }
  void SetStackPointer(uint8_t value) {
    SetStackPointer(StackRow(), PreviousStackRow(), LoadRow(StackRow()), value,
                    static_cast<uint64_t>(FStack[value & 0x1Fu]));
  }
  // A full stack keeps its 31 entries and refuses the push (STKFUL set). Below the last entry
  // the push counts the depth up alone; bit 5 reads 0.
  void Push(uint8_t* row, uint8_t* previous, int64_t pc) {
    const uint32_t old = LoadRow(row), stkptr = old & 0xFF;
    const uint32_t depth = stkptr & 0x1Fu;
    const auto top = static_cast<uint64_t>(pc);
    if (depth >= kStackDepth - 1) [[unlikely]] {
      if (depth == kStackDepth) return;
      FStack[kStackDepth] = pc;
      return SetStackTop(row, previous, old, static_cast<uint8_t>((stkptr & 0xC0) | 0x9F), top);
    }
    FStack[depth + 1] = pc;
    SetStackTop(row, previous, old, static_cast<uint8_t>((stkptr & 0xDF) + 1), top);
  }
  // Stack bookkeeping of a return: false on an empty stack (STKUNF set; PC then restarts at
  // 0). PC's bit 0 is always clear on the chip.
  bool Pop(uint8_t* row, uint8_t* previous, int64_t& pc, bool setPC) {
    const uint32_t old = LoadRow(row), stkptr = old & 0xFF;
    if ((stkptr & 0x1F) == 0) {
      SetStackPointer(row, previous, old, static_cast<uint8_t>(stkptr | 0x40), 0);
      return false;
    }
    if (setPC) pc = (old >> 8) & 0xFFFFFE;
    const auto value = static_cast<uint8_t>(stkptr - 1);
    SetStackPointer(row, previous, old, value, static_cast<uint64_t>(FStack[value & 0x1Fu]));
    return true;
  }

  const TMcuInfoPIC18* FMcu18 = nullptr;
  TDataMap FMap{kDataSize};
  int32_t FMapSfrBase = -1;  // the SfrBase and AccessSplit the map and the slots stand for
  int32_t FMapAccessSplit = -1;
  // Entry n is the return address at depth n (1..31); entry 0 is never used.
  std::array<int64_t, kStackDepth + 1> FStack{};
};

}  // namespace vel
