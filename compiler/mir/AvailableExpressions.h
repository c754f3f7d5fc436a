// The operations of a basic block whose results still hold, for subexpression sharing. Indexed by
// operator and operands for the look-up and by the symbols they use for the stores that end
// them: a long block costs what it holds, not its length squared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "compiler/mir/Mir.h"

namespace vel {

class TAvailableExpressions {
 public:
  void Clear();
  // The operation added last that computes what `instr` computes and still holds; nullptr when
  // none does.
  const TinstMIR* Latest(const TinstMIR& instr);
  // Makes `instr` available; an address operation is also kept among the addresses.
  void Add(TinstMIR& instr);
  // Drops what a store into `dest` may change.
  void Invalidate(TSymbol* dest);

 private:
  struct TEntry {
    TinstMIR* Op = nullptr;
    bool Listed = true;    // among the operations a look-up finds
    bool Address = false;  // among the addresses (address operations only)
  };
  struct TKey {
    TMirOperator Op;
    const TSymbol* First;
    const TSymbol* Second;
    bool operator==(const TKey&) const = default;
  };
  struct TKeyHash {
    std::size_t operator()(const TKey& key) const;
  };
  using TIds = std::vector<uint32_t>;

  bool IsListed(const TEntry& entry, uint32_t id) const;
  bool IsLive(uint32_t id) const;
  // The latest entry under the key that matches `instr`; -1 when none. Drops dead entries from
  // the key's end.
  int64_t LatestUnder(const TKey& key, const TinstMIR& instr);
  void Index(const TSymbol* operand, uint32_t id);
  // Runs `drop` over the entries under the symbol, then keeps those still live.
  template <class F>
  void Visit(std::unordered_map<const TSymbol*, TIds>& index, const TSymbol* symbol, F drop);
  void StoreThroughPointer(bool aggregate);

  std::vector<TEntry> FEntries;  // in the order added; an entry's id is its index
  // Operations other than addresses before this id left the look-up at a store through a pointer.
  uint32_t FCutoff = 0;
  std::unordered_map<TKey, TIds, TKeyHash> FByOperands;
  std::unordered_map<const TSymbol*, TIds> FBySymbol;  // the operation's operands and result
  std::unordered_map<const TSymbol*, TIds> FByOwner;   // their owners, all the way out
  TIds FAddresses;                                     // address operations listed or kept
  TIds FDerefs;                                        // reads through pointers
};

}  // namespace vel
