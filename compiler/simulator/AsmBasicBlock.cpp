/*
 * Computes which bank-select bits agree between two banks, and marks a block partial when any
 * does.
 */
#include "compiler/simulator/AsmBasicBlock.h"

namespace vel {

int32_t TasmBasicBlock::GetBankDifference() const {
  if (SwitchFrom < 0) return 0;
  // Equal bits come out as 1: from 1 to 3 gives 1 ^ 3 ^ 3 = 1, bit 0.
  return SwitchFrom ^ SwitchTo ^ 3;
}

void TasmBasicBlock::SetBanks(int32_t from, int32_t to) {
  SwitchFrom = from;
  SwitchTo = to;
  if (GetBankDifference() != 0) EntryState = 0;
}

}  // namespace vel
