// A watch window for the tests of the watch look-ups: its nodes are made when they are expanded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ide/debugger/WatchLookup.h"

namespace vel::ide {

// A watch window whose nodes are made when they are expanded, from the members of the watch's
// symbol (a pointer's from its target's).
class TFakeWatchValues final : public IWatchValues {
 public:
  // A TNode is the index into Nodes, so entries may be appended but not removed or reordered.
  struct TFakeNode {
    const TWatchClass* Watch = nullptr;
    TNode Parent = NoNode;
    std::vector<TNode> Children;
    bool Expanded = false;
  };

  void AddVariable(TSymbol* symbol) { FVariables.AddObject(symbol->AsmName, new TWatchClass(symbol)); }
  const TVarStringList& Variables() const override { return FVariables; }
  // The node keeps the address of the variable, which must therefore outlive it.
  TNode AddWatch(TWatchClass& variable) override {
    Nodes.push_back({&variable, NoNode, {}, false});
    return static_cast<TNode>(Nodes.size()) - 1;
  }
  void Expand(TNode node) override {
    TFakeNode& n = Nodes[static_cast<std::size_t>(node)];
    // A second expansion would append the members again.
    if (n.Expanded) return;
    n.Expanded = true;
    TSymbol* symbol = n.Watch->Symbol;
    // The target may be null, which is why the symbol is tested again below.
    if (symbol->TypeKind == TSymbolTypeKind::_tkPointer) symbol = symbol->TypeLink;
    const TSymbolList* members = symbol != nullptr ? GetMemberList(symbol) : nullptr;
    if (members == nullptr) return;
    for (TSymbol* member : *members) {
      // Held by pointer, so the watches keep their addresses when this vector grows.
      FChildWatches.push_back(std::make_unique<TWatchClass>(member));
      Nodes.push_back({FChildWatches.back().get(), node, {}, false});
      // Looked up again by index because push_back may have moved the nodes and left n dangling.
      Nodes[static_cast<std::size_t>(node)].Children.push_back(static_cast<TNode>(Nodes.size()) - 1);
    }
  }
  // Gives NoNode until Expand has run, and afterwards too if there are no members.
  TNode FirstChild(TNode node) const override {
    const TFakeNode& n = Nodes[static_cast<std::size_t>(node)];
    return n.Children.empty() ? NoNode : n.Children.front();
  }
  TNode NextSibling(TNode node) const override {
    const TFakeNode& n = Nodes[static_cast<std::size_t>(node)];
    // Watches added at the top level are not linked as siblings.
    if (n.Parent == NoNode) return NoNode;
    const std::vector<TNode>& siblings = Nodes[static_cast<std::size_t>(n.Parent)].Children;
    for (std::size_t i = 0; i + 1 < siblings.size(); ++i)
      if (siblings[i] == node) return siblings[i + 1];
    return NoNode;
  }
  const TWatchClass* NodeWatch(TNode node) const override {
    // Accepts NoNode, so the result of FirstChild or NextSibling can be passed on untested.
    return node == NoNode ? nullptr : Nodes[static_cast<std::size_t>(node)].Watch;
  }
  std::string ValueText(const TWatchClass& /*watch*/) const override { return "7"; }
  std::string AddressText(const TWatchClass& /*watch*/) const override { return "0x20"; }

  std::vector<TFakeNode> Nodes;

 private:
  TVarStringList FVariables;
  std::vector<std::unique_ptr<TWatchClass>> FChildWatches;
};

}  // namespace vel::ide
