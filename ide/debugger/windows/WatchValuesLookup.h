// The watch window as the editor's look-ups see it: its session's variables, the watches it
// adds and unfolds, and the texts it shows for a variable or one of its members.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ide/debugger/WatchLookup.h"

namespace vel::ide {

class TfrmWatchValues;
struct TWatchNode;

class TWatchValuesLookup final : public IWatchValues {
 public:
  explicit TWatchValuesLookup(TfrmWatchValues& window) : FWindow(window) {}

  const TVarStringList& Variables() const override;
  // The node numbers of an earlier watch are forgotten.
  TNode AddWatch(TWatchClass& variable) override;
  void Expand(TNode node) override;
  TNode FirstChild(TNode node) const override;
  TNode NextSibling(TNode node) const override;
  const TWatchClass* NodeWatch(TNode node) const override;
  // The texts of a variable, or of a member reached from it by name ("[value]" behind a
  // pointer); empty when the session has no such watch.
  std::string ValueText(const TWatchClass& watch) const override;
  std::string AddressText(const TWatchClass& watch) const override;

 private:
  struct TEntry {
    TWatchNode* Node;
    std::unique_ptr<TWatchClass> Watch;  // made for a member
    TWatchClass* Variable = nullptr;     // the session's, for a variable
  };
  TNode Number(TWatchNode* node) const;
  TNode Register(TWatchNode& node, TWatchClass* variable) const;
  template <typename TText>
  std::string Text(const TWatchClass& watch, TText text) const;

  TfrmWatchValues& FWindow;
  mutable std::vector<TEntry> FEntries;
};

}  // namespace vel::ide
