// Small tests and list steps the link passes share.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/symbols/Symbol.h"

namespace vel {

// A code record that encodes to an instruction: the generator's or inline assembly's.
inline bool IsCodeInstruction(const TCodeStruct* record) {
  return record->RecordKind == TCodeRecordKind::_crInstruction ||
         record->RecordKind == TCodeRecordKind::_crAsmInstruction;
}

// The first record after `index` that is code or a label; the size of the list when none is.
inline std::size_t NextCodeOrLabel(const std::vector<TCodeStruct*>& code, std::size_t index) {
  for (std::size_t k = index + 1; k < code.size(); ++k)
    if (IsCodeInstruction(code[k]) || code[k]->RecordKind == TCodeRecordKind::_crLabel) return k;
  return code.size();
}

// The last record before `index` that is code or a label; the size of the list when none is.
inline std::size_t PreviousCodeOrLabel(const std::vector<TCodeStruct*>& code, std::size_t index) {
  for (std::size_t k = std::min(index, code.size()); k-- > 0;)
    if (IsCodeInstruction(code[k]) || code[k]->RecordKind == TCodeRecordKind::_crLabel) return k;
  return code.size();
}

// A routine's "ilevel", 0 or 1; -1 for an ordinary routine or one without a routine part.
inline int32_t InterruptLevel(const TSymbol* routine) {
  return routine->FuncPart ? routine->FuncPart->InterruptLevel : -1;
}

inline void AddOnce(TSymbolList& list, TSymbol* symbol) {
  if (std::find(list.begin(), list.end(), symbol) == list.end()) list.push_back(symbol);
}

}  // namespace vel
