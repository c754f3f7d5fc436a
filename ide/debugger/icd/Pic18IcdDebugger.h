// The PIC18 session on the target: byte addresses throughout, the watched RAM read back in the
// ranges the program's variables occupy.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ide/debugger/icd/IcdSession.h"

namespace vel {
class TMcuInfoPIC18;
}

namespace vel::icd {

class TPic18ICDDebugger : public TIcdSession {
 public:
  explicit TPic18ICDDebugger(const TMcuInfoPIC18* mcu);

  void WriteRam(int32_t address, uint8_t value) override;
  int64_t ReadProgramByte(int64_t index) override;

  std::vector<std::pair<int32_t, int32_t>> RamRanges;

  static constexpr int32_t PclAddress = 0xFF9;

 protected:
  bool IsBranchKind(int32_t kind) const override;
  bool IsCallKind(int32_t kind) const override;
  bool IsSkipKind(int32_t kind) const override;
  bool IsReturnKind(int32_t kind) const override;
  bool IsRelativeCall(int32_t kind) const override;
  int64_t TargetOf(const TDebugCodeStruct& record, int64_t address) const override;
  int32_t FindStart() override;
  void PrepareStart() override;
  void BeforeRun() override;
  // A halt on the second word of a two-word instruction.
  const TDebugCodeStruct* RecordBetweenWords(int64_t address, bool& stepAgain) const override;
  void ReadRamAfterHalt() override { ReadRamRanges(RamRanges); }
  int32_t RamCompareEnd() const override { return 4096; }

 private:
  void BuildRamRanges();
};

// Where a branch, call or GOTO goes; 0 when the instruction does not say.
int64_t Pic18Target(const TDebugCodeStruct& record, int64_t address);

}  // namespace vel::icd
