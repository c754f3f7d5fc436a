// Per-block state kept by the linker's bank-selection pass.
#pragma once

#include <array>
#include <cstdint>

namespace vel {

class TasmBasicBlock {
 public:
  // A mask over the two bank-select bits that differ between the recorded banks; 0 while the
  // first bank is unknown (negative).
  int32_t GetBankDifference() const;
  // Records the two banks; a difference puts the block back into state 0.
  void SetBanks(const std::array<int32_t, 2>& banks);

  int32_t Field0 = 0;
  int32_t FirstBank = 0;
  int32_t SecondBank = 0;
  int32_t Field3 = 0;
  int32_t Field4 = -1;
  int32_t State = 2;
  int32_t Field6 = -1;
  uint8_t Flag7 = 1;
  int32_t Field8 = -1;
  uint8_t Flag9 = 0;
  int32_t Field10 = 0;
  int32_t Field11 = -1;
};

}  // namespace vel
