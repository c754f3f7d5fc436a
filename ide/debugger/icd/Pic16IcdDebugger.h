// The PIC16 and enhanced PIC16 sessions on the target: PC counts program words, the library
// takes word addresses, GOTO and CALL take their page from PCLATH.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ide/debugger/icd/IcdSession.h"

namespace vel {
class TMcuInfoPIC16;
}

namespace vel::icd {

class TPic16ICDDebugger : public TIcdSession {
 public:
  explicit TPic16ICDDebugger(const TMcuInfoPIC16* mcu);

  void WriteRam(int32_t address, uint8_t value) override;
  int64_t ReadProgramByte(int64_t index) override { return ReadWordProgramByte(index); }

  static constexpr int32_t PclAddress = 2;
  static constexpr int32_t PclathAddress = 10;

 protected:
  // The first 256 addresses.
  TReadRequest EepromRequest() const override { return TReadRequest{0, 0, 0, 0, 255}; }
  bool IsBranchKind(int32_t kind) const override;
  bool IsCallKind(int32_t kind) const override;
  bool IsSkipKind(int32_t kind) const override;
  bool IsReturnKind(int32_t kind) const override;
  int64_t TargetOf(const TDebugCodeStruct& record, int64_t address) const override;
  int32_t FindStart() override;
  // One read with the request the last read left.
  void ReadRamAfterHalt() override;
  int32_t RamCompareEnd() const override { return 512; }
};

class TPIC16EnhICDDebugger : public TIcdSession {
 public:
  explicit TPIC16EnhICDDebugger(const TMcuInfoPIC16* mcu);

  // Linear data memory (0x2000-0x29AF) reaches the image and the mirror at its banked address.
  void WriteRam(int32_t address, uint8_t value) override;
  uint8_t ReadRam(int32_t address) override;
  uint8_t ReadRamForInstruction(int32_t address) override;
  bool IsRamChanged(int32_t address) const override;
  int64_t ReadProgramByte(int64_t index) override;
  int32_t CheckAfterHalt() override;

  static int32_t Banked(int32_t address);

  // Banked RAM ranges of the watched variables, read after each halt.
  std::vector<std::pair<int32_t, int32_t>> RamRanges;
  bool StepIntoAfterHalt = false;
  bool RamWindowVisible = false;  // set by the owner: the whole RAM is read after a halt

 protected:
  // The device's EEPROM range.
  TReadRequest EepromRequest() const override;
  bool IsBranchKind(int32_t kind) const override;
  bool IsCallKind(int32_t kind) const override;
  bool IsSkipKind(int32_t kind) const override;
  bool IsReturnKind(int32_t kind) const override;
  int64_t TargetOf(const TDebugCodeStruct& record, int64_t address) const override;
  int32_t FindStart() override;
  void PrepareStart() override;
  void BeforeRun() override { StepIntoAfterHalt = false; }
  void ReadRamAfterHalt() override;
  int32_t RamCompareEnd() const override { return 4096; }
  bool OverEndsOnLine() const override;
  bool IntoEndsOnLine() const override;
  void SteppingOut() override;

 private:
  void BuildRamRanges();
};

}  // namespace vel::icd
