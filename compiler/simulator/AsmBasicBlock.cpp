#include "compiler/simulator/AsmBasicBlock.h"

namespace vel {

int32_t TasmBasicBlock::GetBankDifference() const {
  if (FirstBank < 0) return 0;
  return FirstBank ^ SecondBank ^ 3;
}

void TasmBasicBlock::SetBanks(const std::array<int32_t, 2>& banks) {
  FirstBank = banks[0];
  SecondBank = banks[1];
  if (GetBankDifference() != 0) State = 0;
}

}  // namespace vel
