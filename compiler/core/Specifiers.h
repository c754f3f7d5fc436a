// The declaration specifiers collected for one declaration.
#pragma once

#include <cstdint>

#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

class TSymbol;

class TSpecifiers {
 public:
  // Restores the initial values: storage type unset, the other qualifier bytes 0, no "at"
  // target, bit number and width unset, not forward.
  void Clear() { *this = TSpecifiers(); }

  TQualifierRecord Qualifiers;  // the six qualifier bytes, in a symbol's order
  TSymbol* AtTarget = nullptr;  // the variable named by an "at" clause; not owned
  int32_t BitNumber = -1;
  int32_t BitWidth = -1;
  bool Forward = false;
};

}  // namespace vel
