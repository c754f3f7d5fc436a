// A one-byte temporary that W carries to its only read: the store of the instruction that
// computes it is held back while at most a pointer step follows; the read's load of it is then
// left out with the store, and anything else stores it first.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "compiler/frontend/library/VLBFile.h"

namespace vel {

class TSymbol;

struct TWCarry {
  TSymbol* Temp = nullptr;  // nullptr: nothing carried
  int32_t Def = -1;         // MIR index of the instruction that computes it
  int32_t Use = -1;         // MIR index of its one read
  bool Held = false;        // its store is held back in Store
  bool Taken = false;       // the read's load was left out: the register is never written
  TCodeStruct Store;
  // References of each symbol in the routine being generated.
  std::unordered_map<const TSymbol*, int32_t> References;
};

}  // namespace vel
