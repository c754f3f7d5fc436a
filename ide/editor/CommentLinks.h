// The links written in a Pascal text's comments: web links ("http://", "https://"), image links
// ("img://") and active comments ("ac:"), as the Pascal tokenizer marks them.
#pragma once

#include <string>
#include <string_view>

#include "platform/StringList.h"

namespace vel::ide {

// Each list holds the token text (marker included) with its symbol, which it owns.
struct TCommentLinks {
  TStringList WebLinks{true};
  TStringList ImageLinks{true};
  TStringList ActiveComments{true};
};

// Empties the lists and fills them from the text, line by line. A symbol carries the token's
// text as its name, its line and column (from 1) and `fileName`.
void ScanCommentLinks(std::string_view text, const std::string& fileName, TCommentLinks& links);

}  // namespace vel::ide
