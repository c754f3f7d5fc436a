// A routine's call list entry, and the index that finds a symbol in the list without a walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vel {

class TSymbol;

// A routine the caller calls, or a global or a constant it uses. An entry of a function part read
// from a compiled library holds the raw record index instead (negative: complement of an extern).
struct TCallItem {
  TSymbol* Symbol = nullptr;
  int32_t Index = 0;
};

// Where each symbol first stands in a call list. It takes in what was appended since the last
// look-up by itself; whoever replaces or removes entries calls Forget.
class TCallIndex {
 public:
  // Position of the symbol's first entry; -1 when the list has none.
  int32_t Find(const std::vector<TCallItem>& calls, const TSymbol* symbol);
  void Forget();

 private:
  void TakeIn(const std::vector<TCallItem>& calls);

  std::unordered_map<const TSymbol*, int32_t> FFirst;
  std::size_t FIndexed = 0;  // entries taken in
};

}  // namespace vel
