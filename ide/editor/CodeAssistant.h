// What the "Code Assistant" list and the parameter hint show at a caret, and the identifier words
// a unit's symbols give the project's identifier checker. Built on demand from the symbol search.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/symbols/Symbol.h"

namespace vel {
class TStringList;
}

namespace vel::ide {

class TSymbolSearch;

// The texts inserted and the display texts (completion mark-up), in the same order.
struct TProposalLists {
  std::vector<std::string> Insert;
  std::vector<std::string> Display;
  void Add(std::string insert, std::string display);
};

// Fills the lists for the caret at `caretColumn` of the line (1-based); false when the list is
// refused (right after "^").
bool BuildCodeAssistant(const TSymbolSearch& search, std::string_view lineText, int32_t caretLine,
                        int32_t caretColumn, TProposalLists& lists);

// The parameter hint: the routine's quoted parameter strings and the 0-based parameter the caret
// is in.
struct TParamHint {
  bool Shown = false;
  std::string Params;
  int32_t Index = 0;
};
TParamHint ParamHintAt(const TSymbolSearch& search, std::string_view lineText, int32_t caretColumn);

// The double-quoted strings of a parameter text, in order.
std::vector<std::string> SplitParamStrings(std::string_view params);

// A directive symbol whose text is a "#define" line.
bool IsDefineLine(const TSymbol& symbol);
// Adds the words a symbol declares: its name, members, "result" and parameters; a define line
// its defined name, which becomes the symbol's second name.
void CollectSymbolWords(TSymbol* symbol, TStringList& words);

}  // namespace vel::ide
