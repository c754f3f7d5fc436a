// The watch look-ups of the editor while debugging: adding the variable under the caret, down the
// member path written after it, to the watch list; and the value hint's watches of members and
// dereferenced pointers, with the hint texts of variables and constants. The watch window answers
// through IWatchValues.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/WatchClass.h"

namespace vel::ide {

// What the watch window gives the look-ups: its variables, its list of watches as nodes, and the
// texts it shows for a watch.
class IWatchValues {
 public:
  using TNode = int32_t;  // a node of the watch list; NoNode for none
  static constexpr TNode NoNode = -1;

  virtual ~IWatchValues() = default;
  // The variables of the session by second name.
  virtual const TVarStringList& Variables() const = 0;
  // Selects the variable and adds it to the watch list; its new node.
  virtual TNode AddWatch(TWatchClass& variable) = 0;
  virtual void Expand(TNode node) = 0;
  virtual TNode FirstChild(TNode node) const = 0;
  virtual TNode NextSibling(TNode node) const = 0;
  virtual const TWatchClass* NodeWatch(TNode node) const = 0;
  virtual std::string ValueText(const TWatchClass& watch) const = 0;
  virtual std::string AddressText(const TWatchClass& watch) const = 0;
};

// The variable's entry among the watch window's variables: by second name, or without one by
// declaration line and name.
TWatchClass* FindVariableWatch(const IWatchValues& watches, const TSymbol& symbol);

// A record, union or bit field with a member of that name, anonymous unions searched too.
bool MemberInBitFields(TSymbol* symbol, std::string_view name);

// Adds the symbol's variable and expands it down the parts (last to first, the symbol's own name
// already taken); the last node reached, NoNode when the variable is not watchable.
IWatchValues::TNode AddToWatchList(IWatchValues& watches, const TSymbol& symbol,
                                   std::vector<std::string> parts);

// The watches of one value hint and the symbol copies they show, freed together.
class TWatchLookup {
 public:
  TWatchClass* MakeChildWatch(TSymbol* member, TWatchClass* parent);
  TWatchClass* MemberWatch(TWatchClass* watch, std::string_view name);
  TWatchClass* DereferenceWatch(TWatchClass* watch, std::string_view name);

 private:
  std::vector<std::unique_ptr<TSymbol>> FSymbols;
  std::vector<std::unique_ptr<TWatchClass>> FWatches;
};

// The hint texts.
std::string VariableHintText(std::string_view name, std::string_view address, std::string_view value);
std::string ConstantHintText(const TSymbol& constant);

}  // namespace vel::ide
