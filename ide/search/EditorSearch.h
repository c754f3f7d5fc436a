// Search and replace over the text of an editor control: the plain engine and the
// regular-expression engine, steered by the options byte of a search.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ide/editor/ReplacePrompt.h"

namespace vel::ide {

class TEditorControl;

struct TSearchRequest {
  std::string Text;
  uint8_t Options = 0;             // TSearchOption bits
  bool RegularExpression = false;  // else the plain engine
};

// A match: byte offset in the text and length.
struct TTextMatch {
  int Start = 0;
  int Length = 0;
};

// The match nearest to `from` inside [scopeStart, scopeEnd): the first that starts at or after
// it, or (backwards) the last that ends at or before it.
std::optional<TTextMatch> FindTextMatch(const std::string& text, const TSearchRequest& request, int from,
                                        int scopeStart, int scopeEnd);

// The replacement of a match; a regular expression's "$0" .. "$9" stand for its groups.
std::string ReplacementText(const std::string& text, const TSearchRequest& request, const TTextMatch& match,
                            const std::string& replacement);

// Asked for every match of a prompting replace, the match selected: found text, line, column.
using TReplacePrompt = std::function<TReplaceAction(const std::string& found, int32_t line, int32_t column)>;

struct TReplaceCounts {
  int Found = 0;
  int Replaced = 0;
};

// Finds the next match from the caret (from the scope's start or end with ssoEntireScope) and
// selects it, the caret at its end (backwards at its start). False when there is none.
bool SearchEditor(TEditorControl& control, const TSearchRequest& request);

// Replaces matches as the options and the prompt say, as one undo step.
TReplaceCounts ReplaceInEditor(TEditorControl& control, const TSearchRequest& request,
                               const std::string& replacement, const TReplacePrompt& prompt);

// The caret to the selection's start (backwards) or end; the selection goes.
void CollapseSelection(TEditorControl& control, bool backwards);

}  // namespace vel::ide
