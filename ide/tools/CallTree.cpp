/*
 * Turns an indented list of routines into a tree and measures its depth and how often each routine
 * occurs. Nodes live in one vector and refer to each other by index. Once all lines are read, the
 * first node with children is recorded for each caption, and measuring uses that record to let a
 * childless occurrence stand for the full subtree. Heights and counts are kept per caption, so a
 * repeated subtree is worked out once and then reused.
 */
#include "ide/tools/CallTree.h"

#include <algorithm>

#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel::ide {

int CallTreeLineDepth(const std::string& line) {
  if (line.size() < 2) return 0;
  // The search skips the last character, so a tab ending the line does not count. For two tabs
  // followed by "Main" the last tab is at index 1, giving depth 2.
  const std::size_t tab = line.find_last_of('\t', line.size() - 2);
  return tab == std::string::npos ? 0 : static_cast<int>(tab) + 1;
}

bool TCallTree::LoadFromFile(const std::string& fileName) {
  TStringList lines;
  if (!lines.LoadFromFile(fileName)) {
    LoadFromLines({});
    return false;
  }
  std::vector<std::string> all;
  for (int i = 0; i < lines.Count(); ++i) all.push_back(lines[i]);
  LoadFromLines(all);
  return true;
}

void TCallTree::LoadFromLines(const std::vector<std::string>& lines) {
  FNodes.clear();
  FExpanded.clear();
  FHeights.clear();
  FBelow.clear();
  FCounts.clear();
  FMaxDepth = 0;
  std::vector<int> lastAt;  // the last node read at each depth
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The first line is taken as a top-level node whatever its tabs.
    const int depth = i == 0 ? 0 : CallTreeLineDepth(lines[i]);
    TCallNode node;
    node.Caption = Trim(lines[i]);
    // When no node has been read one level up, the line becomes a top-level node: depth 2 directly
    // after a first line at depth 0 finds no parent.
    if (depth >= 1 && static_cast<std::size_t>(depth - 1) < lastAt.size() && lastAt[depth - 1] >= 0) {
      node.Parent = lastAt[depth - 1];
      node.Level = FNodes[node.Parent].Level + 1;
    }
    const int index = static_cast<int>(FNodes.size());
    if (node.Parent >= 0) FNodes[node.Parent].Children.push_back(index);
    FNodes.push_back(std::move(node));
    if (lastAt.size() <= static_cast<std::size_t>(depth)) lastAt.resize(depth + 1, -1);
    lastAt[depth] = index;
  }
  // emplace keeps an existing entry, so the first occurrence with children wins. This must precede
  // Measure, which looks captions up here.
  for (std::size_t i = 0; i < FNodes.size(); ++i)
    if (!FNodes[i].Children.empty()) FExpanded.emplace(UpperCase(FNodes[i].Caption), static_cast<int>(i));
  Measure();
}

std::vector<int> TCallTree::TopLevel() const {
  std::vector<int> top;
  for (std::size_t i = 0; i < FNodes.size(); ++i)
    if (FNodes[i].Parent < 0) top.push_back(static_cast<int>(i));
  return top;
}

std::vector<std::string> TCallTree::Callees(const std::string& caption) const {
  std::vector<std::string> callees;
  const auto found = FExpanded.find(UpperCase(caption));
  if (found == FExpanded.end()) return callees;
  for (int child : FNodes[found->second].Children) callees.push_back(FNodes[child].Caption);
  return callees;
}

int64_t TCallTree::CallCount(const std::string& caption) const {
  const auto found = FCounts.find(UpperCase(caption));
  return found == FCounts.end() ? 0 : found->second;
}

// A node's height below it; a leaf that occurs with callees elsewhere has that subtree's.
int TCallTree::NodeHeight(int node) {
  const TCallNode& n = FNodes[node];
  if (n.Children.empty()) return CaptionHeight(UpperCase(n.Caption));
  int height = 0;
  for (int child : n.Children) height = std::max(height, NodeHeight(child) + 1);
  return height;
}

// A routine that (through others) calls itself counts as a leaf where it comes round again.
int TCallTree::CaptionHeight(const std::string& key) {
  const auto expanded = FExpanded.find(key);
  if (expanded == FExpanded.end()) return 0;
  const auto known = FHeights.find(key);
  // The -1 mark of a height still being measured becomes 0 here, which ends the recursion for
  // routines that call themselves.
  if (known != FHeights.end()) return std::max(known->second, 0);
  FHeights[key] = -1;
  const int height = NodeHeight(expanded->second);
  FHeights[key] = height;
  return height;
}

// The occurrences under a routine's subtree, by upper-cased caption.
const std::map<std::string, int64_t>& TCallTree::Below(const std::string& key) {
  static const std::map<std::string, int64_t> none;
  const auto expanded = FExpanded.find(key);
  if (expanded == FExpanded.end()) return none;
  const auto known = FBelow.find(key);
  if (known != FBelow.end()) return known->second;
  FBelow[key];  // empty while counted: a routine coming round again adds nothing more
  std::map<std::string, int64_t> counts;
  for (int child : FNodes[expanded->second].Children) AddBelow(child, counts);
  return FBelow[key] = std::move(counts);
}

// Example: Main calls Init and Delay, and Delay's callee Wait is written only under Init. The bare
// Delay under Main adds the counts below "DELAY", so Delay and Wait both end at 2.
void TCallTree::AddBelow(int node, std::map<std::string, int64_t>& counts) {
  const TCallNode& n = FNodes[node];
  const std::string key = UpperCase(n.Caption);
  ++counts[key];
  if (!n.Children.empty()) {
    for (int child : n.Children) AddBelow(child, counts);
    return;
  }
  for (const auto& [caption, count] : Below(key)) counts[caption] += count;
}

// The depth is the maximum over the top-level nodes, while the counts add up across them. A lone
// routine has depth 0.
void TCallTree::Measure() {
  for (int top : TopLevel()) {
    FMaxDepth = std::max(FMaxDepth, NodeHeight(top));
    AddBelow(top, FCounts);
  }
}

}  // namespace vel::ide
