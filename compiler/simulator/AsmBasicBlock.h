// Per-block state kept by the linker's bank-selection pass.
#pragma once

#include <cstdint>

namespace vel {

class TasmBasicBlock {
 public:
  // The bank-select bits that a partial select from SwitchFrom to SwitchTo did not write; 0 while
  // SwitchFrom is unknown (negative).
  int32_t GetBankDifference() const;
  // Records the two banks; bits left unwritten put the block into EntryState 0 (partial).
  void SetBanks(int32_t from, int32_t to);

  uint8_t ExitRecorded = 0;
  int32_t SwitchFrom = 0;
  int32_t SwitchTo = 0;
  uint8_t StartsWithLabel = 0;
  int32_t Label = -1;
  // 2 undetermined, 1 settled, 3 assumed, 0 partial select (PIC16).
  uint8_t EntryState = 2;
  int32_t EntryBank = -1;
  // 1 transparent, 0 exit bank recorded, 2 ends with a return.
  uint8_t ExitState = 1;
  int32_t ExitBank = -1;
  uint8_t Returns = 0;
  int32_t FirstIndex = 0;
  int32_t LastIndex = -1;
};

}  // namespace vel
