// Finds a symbol of a growing list by its asm name through a hash: the answer of a search from
// the last entry back that ignores ASCII case.
#pragma once

#include <string_view>

#include "compiler/frontend/symbols/MyHashedStringList.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "platform/StringList.h"

namespace vel {

class TAsmNameIndex {
 public:
  // The latest symbol of `list` with the asm name; entries appended since the last call are
  // indexed first. The asm names of indexed symbols must not change; a list that got shorter is
  // indexed anew.
  TSymbol* Find(const TStringList& list, std::string_view asmName);
  void Clear();

 private:
  static constexpr int MaxChains = 1 << 20;
  TStringHash FLatest{MaxChains, true};  // each asm name with its last index
  int FIndexed = 0;
};

}  // namespace vel
