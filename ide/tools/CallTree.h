// The linker's call-tree file ("<project>_callertable.txt"): one routine a line, one more leading
// tab a call level. The linker writes a routine's callees under its first occurrence only; a later
// occurrence stands for the same subtree.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vel::ide {

struct TCallNode {
  std::string Caption;
  int Parent = -1;  // index; -1 for a top-level node
  int Level = 0;    // 0 at the top
  std::vector<int> Children;
};

class TCallTree {
 public:
  // False when the file cannot be read; the tree is empty then.
  bool LoadFromFile(const std::string& fileName);
  void LoadFromLines(const std::vector<std::string>& lines);

  const std::vector<TCallNode>& Nodes() const { return FNodes; }
  std::vector<int> TopLevel() const;
  // The routine's callees as written under its first occurrence with callees (captions compared
  // without regard to case); empty for a leaf.
  std::vector<std::string> Callees(const std::string& caption) const;
  // The deepest level of the tree with every later occurrence standing for its subtree.
  int MaxStackDepth() const { return FMaxDepth; }
  // How often the routine occurs in that whole tree, without regard to case; 0 when never.
  int64_t CallCount(const std::string& caption) const;

 private:
  int NodeHeight(int node);
  int CaptionHeight(const std::string& key);
  const std::map<std::string, int64_t>& Below(const std::string& key);
  void AddBelow(int node, std::map<std::string, int64_t>& counts);
  void Measure();

  std::vector<TCallNode> FNodes;
  std::map<std::string, int> FExpanded;  // upper-cased caption -> first node with children
  std::map<std::string, int> FHeights;   // by upper-cased caption; -1 while measured
  std::map<std::string, std::map<std::string, int64_t>> FBelow;  // counts under a caption's subtree
  std::map<std::string, int64_t> FCounts;
  int FMaxDepth = 0;
};

// The level of a line: the position (from 1) of its last tab among all characters but the last.
int CallTreeLineDepth(const std::string& line);

}  // namespace vel::ide
