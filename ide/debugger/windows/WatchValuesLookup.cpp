/*
 * Walks the watch window's tree by number and gives the value and address text of a watch.
 * AddWatch starts a new walk at a variable's top node; FirstChild and NextSibling then number
 * further nodes as they are reached, all through Register and the shared FEntries. A number is an
 * index into that list, so it holds only until the next AddWatch. The text look-ups take a watch
 * instead of a number and also work for one whose node has left the window.
 */
#include "ide/debugger/windows/WatchValuesLookup.h"

#include <QTreeWidgetItem>

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/AbstractDebuger.h"
#include "ide/debugger/WatchTree.h"
#include "ide/debugger/windows/WatchValues.h"
#include "platform/Text.h"

namespace vel::ide {

const TVarStringList& TWatchValuesLookup::Variables() const {
  // The result is a reference, so the empty list for a missing session has to outlive the call.
  static const TVarStringList none;
  const TAbstractDebuger* session = FWindow.Tree().Session();
  return session != nullptr && session->Watches != nullptr ? *session->Watches : none;
}

// A node met again keeps its number. The top node comes with the session's own variable; a member
// gets a new TWatchClass owned by its entry, linked to its parent's watch so that Text can climb
// from it to the variable.
IWatchValues::TNode TWatchValuesLookup::Register(TWatchNode& node, TWatchClass* variable) const {
  if (const TNode known = Number(&node); known != NoNode) return known;
  TEntry entry{&node, nullptr, variable};
  if (variable == nullptr) {
    entry.Watch = std::make_unique<TWatchClass>(node.Symbol);
    if (const TNode parent = Number(node.Parent); parent != NoNode) {
      TEntry& above = FEntries[static_cast<std::size_t>(parent)];
      // Points at the heap object, not into the entry, so it stays valid when FEntries grows and
      // moves its entries.
      entry.Watch->Parent = above.Watch != nullptr ? above.Watch.get() : above.Variable;
    }
  }
  FEntries.push_back(std::move(entry));
  return static_cast<TNode>(FEntries.size()) - 1;
}

IWatchValues::TNode TWatchValuesLookup::Number(TWatchNode* node) const {
  for (std::size_t k = 0; k < FEntries.size(); ++k)
    if (FEntries[k].Node == node) return static_cast<TNode>(k);
  return NoNode;
}

IWatchValues::TNode TWatchValuesLookup::AddWatch(TWatchClass& variable) {
  // Also destroys the member watches of the previous walk, so pointers from NodeWatch to them end
  // here.
  FEntries.clear();
  const TVarStringList& variables = Variables();
  int32_t index = -1;
  for (int k = 0; k < variables.Count() && index < 0; ++k)
    if (variables.Watch(k) == &variable) index = k;
  TWatchNode* node = FWindow.AddVariable(index);
  return node != nullptr ? Register(*node, &variable) : NoNode;
}

void TWatchValuesLookup::Expand(TNode node) {
  if (node == NoNode) return;
  if (QTreeWidgetItem* item = FWindow.ItemOf(FEntries[static_cast<std::size_t>(node)].Node))
    item->setExpanded(true);
}

IWatchValues::TNode TWatchValuesLookup::FirstChild(TNode node) const {
  if (node == NoNode) return NoNode;
  TWatchNode& parent = *FEntries[static_cast<std::size_t>(node)].Node;
  return parent.Children.empty() ? NoNode : Register(*parent.Children.front(), nullptr);
}

IWatchValues::TNode TWatchValuesLookup::NextSibling(TNode node) const {
  if (node == NoNode) return NoNode;
  const TWatchNode* current = FEntries[static_cast<std::size_t>(node)].Node;
  if (current->Parent == nullptr) return NoNode;
  const auto& siblings = current->Parent->Children;
  // With three siblings k takes 0 and 1; the last one matches nothing and ends the walk with
  // NoNode.
  for (std::size_t k = 0; k + 1 < siblings.size(); ++k)
    if (siblings[k].get() == current) return Register(*siblings[k + 1], nullptr);
  return NoNode;
}

const TWatchClass* TWatchValuesLookup::NodeWatch(TNode node) const {
  if (node == NoNode) return nullptr;
  const TEntry& entry = FEntries[static_cast<std::size_t>(node)];
  return entry.Watch != nullptr ? entry.Watch.get() : entry.Variable;
}

namespace {

// Compares addresses only and never reads through node, which may already be deleted.
bool Contains(const std::vector<std::unique_ptr<TWatchNode>>& nodes, const TWatchNode* node) {
  for (const auto& candidate : nodes)
    if (candidate.get() == node || Contains(candidate->Children, node)) return true;
  return false;
}

}  // namespace

// A node of this look-up still in the window is shown as it is; any other watch is found again
// from its variable down its members' names in a tree of its own.
template <typename TText>
std::string TWatchValuesLookup::Text(const TWatchClass& watch, TText text) const {
  for (const TEntry& entry : FEntries)
    if ((entry.Watch.get() == &watch || entry.Variable == &watch) &&
        Contains(FWindow.Tree().Nodes(), entry.Node))
      return text(FWindow.Tree(), *entry.Node);
  // Runs from the watch up to its variable: for c in b in a the path is c, b, a, so back() is the
  // one to find in the session's list.
  std::vector<const TWatchClass*> path;
  for (const TWatchClass* step = &watch; step != nullptr; step = step->Parent) path.push_back(step);
  const TVarStringList& variables = Variables();
  int32_t index = -1;
  for (int k = 0; k < variables.Count() && index < 0; ++k)
    if (variables.Watch(k) == path.back()) index = k;
  TWatchTree tree;
  tree.SetSession(FWindow.Tree().Session());
  tree.SetVariables(FWindow.Tree().Variables());
  const TWatchNode* node = tree.AddWatch(index);
  // Goes down from the variable's member, here b then c; a name without a match leaves node null
  // and the text empty.
  for (auto step = path.rbegin() + 1; node != nullptr && step != path.rend(); ++step) {
    const TWatchNode* found = nullptr;
    for (const auto& child : node->Children)
      if ((*step)->Symbol != nullptr && SameText(child->Name, (*step)->Symbol->Name)) found = child.get();
    node = found;
  }
  return node != nullptr ? text(tree, *node) : std::string();
}

std::string TWatchValuesLookup::ValueText(const TWatchClass& watch) const {
  return Text(watch, [](const TWatchTree& tree, const TWatchNode& node) { return tree.ValueText(node); });
}

std::string TWatchValuesLookup::AddressText(const TWatchClass& watch) const {
  return Text(watch, [](const TWatchTree& tree, const TWatchNode& node) { return tree.AddressText(node); });
}

}  // namespace vel::ide
