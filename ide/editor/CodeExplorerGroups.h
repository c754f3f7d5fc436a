// What the code explorer shows, as plain nodes: the groups of a Pascal source after an analysis,
// or the labels of an assembly or listing file. Icons are indexes of the explorer's image list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel {
class TSymbol;
}

namespace vel::ide {

class TNoEmitCompilerDovra;
struct TAsmContainer;
struct TCommentLinks;

enum TExplorerIcon : int {
  ciNone = -1,
  ciConstant = 7,
  ciVariable = 8,
  ciUnit = 9,        // also a value parameter and the error
  ciReference = 10,  // a parameter by reference; an active comment
  ciProcedure = 11,
  ciFunction = 12,
  ciImageLink = 13,  // also a label
  ciWebLink = 14,    // also a type
  ciAsmLabel = 15,
  ciErrorGroup = 16,
};

struct TExplorerNode {
  std::string Caption;
  TSymbol* Symbol = nullptr;  // not owned
  int Icon = ciNone;
  std::vector<TExplorerNode> Children;
};

using TExplorerNodes = std::vector<TExplorerNode>;

inline constexpr std::array<std::string_view, 10> ExplorerGroupCaptions{
    "Web links", "Image links", "Active Comments", "Uses",      "Externs",
    "Forwards",  "Types",       "Globals",         "Functions", "Error",
};

// The nine groups in order, and "Error" tenth while `errorCount` >= 1. Names beginning with "?"
// and a unit's body routine stay out; routines under "Functions" come in name order.
TExplorerNodes CodeExplorerGroups(const TNoEmitCompilerDovra& compiler, const TCommentLinks& links,
                                  int32_t errorCount, TSymbol* errorSymbol);

// One top-level node per label, in the order found.
TExplorerNodes AsmLabelNodes(const TAsmContainer& labels);

}  // namespace vel::ide
