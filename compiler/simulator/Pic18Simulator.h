// PIC18 simulator: byte-addressed program memory, access bank, BSR banks, FSR0-FSR2 with their
// indirect registers, 31-level return stack seen through STKPTR and TOS, table reads.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "compiler/simulator/PicSimulator.h"

namespace vel {

class TMcuInfoPIC18;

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
  const TDebugCodeStruct* GetRecordAt(int64_t byteAddress) const;
  // x and y are the operands before any carry or borrow is folded in.
  void UpdateFlags(int32_t x, int32_t y, int operation);
  void PushReturnAddress();
  void PopReturnAddress(bool setPC);
  void ReloadPCFromPCL();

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
                           kIndf0 = 0xFEF, kIntcon = 0xFF2, kProdL = 0xFF3, kProdH = 0xFF4, kTablat = 0xFF5,
                           kTblptrL = 0xFF6, kTblptrH = 0xFF7, kTblptrU = 0xFF8, kPcl = 0xFF9,
                           kPclath = 0xFFA, kPclatu = 0xFFB, kStkptr = 0xFFC, kTosL = 0xFFD, kTosH = 0xFFE,
                           kTosU = 0xFFF;
  static constexpr std::array<int32_t, 3> kFsrLow = {kFsr0L, kFsr1L, kFsr2L};
  // STATUS bits.
  static constexpr int kC = 0, kDC = 1, kZ = 2, kOV = 3, kN = 4;
  // UpdateFlags operations.
  static constexpr int kOpAdd = 0, kOpSub = 1, kOpOr = 2, kOpXor = 3, kOpAnd = 4, kOpAddCarry = 5,
                       kOpSubBorrow = 8, kOpRlcf = 21, kOpRlncf = 22, kOpRrcf = 23, kOpRrncf = 24,
                       kOpComf = 29, kOpClrf = 31, kOpMovf = 33;
  static constexpr int kStackDepth = 31;
  // Handler statuses of the table writes: reported as a note, the run goes on.
  static constexpr int32_t kFirstTableWriteStatus = 73, kLastTableWriteStatus = 76;

 protected:
  int64_t GetPCByteAddress() const override { return PC; }
  void NextInstructionSlot() override { PC += 2; }
  int32_t ExecuteRecord(const TDebugCodeStruct& record) override;
  void AfterInstruction() override;
  void ClearFamilyState() override;
  void SkipStartupJumps() override;
  bool IsCounterDecrement(int slot, std::string_view counterName) const override;
  bool IsBranchBackToPC(int slot) const override;
  int32_t FindCounterInit(int counter) const override;
  void AdvanceInstructions(int count) override { PC += 2 * int64_t{count}; }

 private:
  using ExecHandler = int32_t (TPic18Simulator::*)(const TDebugCodeStruct&);
  static const std::array<ExecHandler, 79> FHandlers;

  // Offset of a core register when the address lies in the core register block, else -1.
  int32_t CoreRegister(int32_t address) const;
  int32_t Fsr(int n) const;
  void SetFsr(int n, int32_t value);
  // Target of an indirect register of FSRn; -1 when FSRn points at an indirect register itself.
  int32_t IndirectTarget(int n, int32_t offset);
  void PreIncrement(int n);
  void ApplyPendingFsrUpdates();
  int32_t FileAddress(uint32_t w);
  TFileOperand Fetch(const TDebugCodeStruct& r);
  // The result to the register (d = 1) or to WREG (d = 0).
  void Store(const TFileOperand& o, int32_t value);
  uint32_t TablePointer();
  void SetTablePointer(uint32_t value);
  // Skips the next instruction (one or two words) when `skip`; status 2 when there is none.
  int32_t SkipIf(bool skip);
  int32_t Branch(bool taken, uint32_t w);

  int32_t ExecAddwf(const TDebugCodeStruct& r);
  int32_t ExecAddwfc(const TDebugCodeStruct& r);
  int32_t ExecAndwf(const TDebugCodeStruct& r);
  int32_t ExecClrf(const TDebugCodeStruct& r);
  int32_t ExecComf(const TDebugCodeStruct& r);
  int32_t ExecCpfseq(const TDebugCodeStruct& r);
  int32_t ExecCpfsgt(const TDebugCodeStruct& r);
  int32_t ExecCpfslt(const TDebugCodeStruct& r);
  int32_t ExecDecf(const TDebugCodeStruct& r);
  int32_t ExecDecfsz(const TDebugCodeStruct& r);
  int32_t ExecDcfsnz(const TDebugCodeStruct& r);
  int32_t ExecIncf(const TDebugCodeStruct& r);
  int32_t ExecIncfsz(const TDebugCodeStruct& r);
  int32_t ExecInfsnz(const TDebugCodeStruct& r);
  int32_t ExecIorwf(const TDebugCodeStruct& r);
  int32_t ExecMovf(const TDebugCodeStruct& r);
  int32_t ExecMovff(const TDebugCodeStruct& r);
  int32_t ExecMovwf(const TDebugCodeStruct& r);
  int32_t ExecMulwf(const TDebugCodeStruct& r);
  int32_t ExecNegf(const TDebugCodeStruct& r);
  int32_t ExecRlcf(const TDebugCodeStruct& r);
  int32_t ExecRlncf(const TDebugCodeStruct& r);
  int32_t ExecRrcf(const TDebugCodeStruct& r);
  int32_t ExecRrncf(const TDebugCodeStruct& r);
  int32_t ExecSetf(const TDebugCodeStruct& r);
  int32_t ExecSubfwb(const TDebugCodeStruct& r);
  int32_t ExecSubwf(const TDebugCodeStruct& r);
  int32_t ExecSubwfb(const TDebugCodeStruct& r);
  int32_t ExecSwapf(const TDebugCodeStruct& r);
  int32_t ExecTstfsz(const TDebugCodeStruct& r);
  int32_t ExecXorwf(const TDebugCodeStruct& r);
  int32_t ExecBcf(const TDebugCodeStruct& r);
  int32_t ExecBsf(const TDebugCodeStruct& r);
  int32_t ExecBtfsc(const TDebugCodeStruct& r);
  int32_t ExecBtfss(const TDebugCodeStruct& r);
  int32_t ExecBtg(const TDebugCodeStruct& r);
  int32_t ExecBc(const TDebugCodeStruct& r);
  int32_t ExecBn(const TDebugCodeStruct& r);
  int32_t ExecBnc(const TDebugCodeStruct& r);
  int32_t ExecBnn(const TDebugCodeStruct& r);
  int32_t ExecBnov(const TDebugCodeStruct& r);
  int32_t ExecBnz(const TDebugCodeStruct& r);
  int32_t ExecBov(const TDebugCodeStruct& r);
  int32_t ExecBra(const TDebugCodeStruct& r);
  int32_t ExecBz(const TDebugCodeStruct& r);
  int32_t ExecCall(const TDebugCodeStruct& r);
  int32_t ExecClrwdt(const TDebugCodeStruct& r);
  int32_t ExecDaw(const TDebugCodeStruct& r);
  int32_t ExecGoto(const TDebugCodeStruct& r);
  int32_t ExecNop(const TDebugCodeStruct& r);
  int32_t ExecPop(const TDebugCodeStruct& r);
  int32_t ExecPush(const TDebugCodeStruct& r);
  int32_t ExecRcall(const TDebugCodeStruct& r);
  int32_t ExecReset(const TDebugCodeStruct& r);
  int32_t ExecRetfie(const TDebugCodeStruct& r);
  int32_t ExecRetlw(const TDebugCodeStruct& r);
  int32_t ExecReturn(const TDebugCodeStruct& r);
  int32_t ExecSleep(const TDebugCodeStruct& r);
  int32_t ExecAddlw(const TDebugCodeStruct& r);
  int32_t ExecAndlw(const TDebugCodeStruct& r);
  int32_t ExecIorlw(const TDebugCodeStruct& r);
  int32_t ExecLfsr(const TDebugCodeStruct& r);
  int32_t ExecMovlb(const TDebugCodeStruct& r);
  int32_t ExecMovlw(const TDebugCodeStruct& r);
  int32_t ExecMullw(const TDebugCodeStruct& r);
  int32_t ExecSublw(const TDebugCodeStruct& r);
  int32_t ExecXorlw(const TDebugCodeStruct& r);
  int32_t ExecTblrd(const TDebugCodeStruct& r);
  int32_t ExecTblrdPostinc(const TDebugCodeStruct& r);
  int32_t ExecTblrdPostdec(const TDebugCodeStruct& r);
  int32_t ExecTblrdPreinc(const TDebugCodeStruct& r);
  int32_t ExecTblwt(const TDebugCodeStruct& r);
  int32_t ExecTblwtPostinc(const TDebugCodeStruct& r);
  int32_t ExecTblwtPostdec(const TDebugCodeStruct& r);
  int32_t ExecTblwtPreinc(const TDebugCodeStruct& r);
  int32_t ExecMovffl(const TDebugCodeStruct& r);

  const TMcuInfoPIC18* FMcu18 = nullptr;
  // Entry n is the return address at depth n (1..31); entry 0 is never used.
  std::array<int64_t, kStackDepth + 1> FStack{};
  std::array<bool, 3> FPostIncrement{};
  std::array<bool, 3> FPostDecrement{};
  std::array<bool, 3> FPreIncremented{};
  bool FPclLatch = false;    // reading PCL copies PC's upper bytes into PCLATH and PCLATU
  bool FPclWritten = false;  // the instruction wrote PCL: one more cycle
  bool FRestarting = false;  // executing the instruction at 0 after a jump there
};

}  // namespace vel
