// The language's built-in types and routines as code completion offers them, their parameter
// texts for the parameter hint and the words the identifier checker always accepts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vel {
class TStringList;
}

namespace vel::ide {

// One built-in entry of the "Code Assistant": the text inserted and the display text (mark-up).
struct TBuiltinProposal {
  std::string Insert;
  std::string Display;
};

// The types, then the routines, in the list's order.
const std::vector<TBuiltinProposal>& BuiltinProposals();

// The quoted parameter strings of a built-in routine (name without regard to case), separated
// by commas; "* no parameters expected *" quoted for any other name.
std::string BuiltinParamHint(std::string_view name);

// Appends the built-in routine names the identifier checker accepts.
void AddBuiltinWords(TStringList& words);

}  // namespace vel::ide
