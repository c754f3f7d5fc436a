// The text rules of the searches that need no editor: the option bits of a search, the dialogs'
// histories, the whole-word match and the file masks of Find In Files, and the HTML context of
// one of its results.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel::ide {

// The options byte of a search.
enum TSearchOption : uint8_t {
  ssoMatchCase = 0x01,
  ssoWholeWord = 0x02,
  ssoBackwards = 0x04,
  ssoEntireScope = 0x08,
  ssoSelectedOnly = 0x10,
  ssoReplace = 0x20,
  ssoReplaceAll = 0x40,
  ssoPrompt = 0x80,
};

inline constexpr std::size_t HistoryCapacity = 20;

// The text goes to the top (moved there when present, compared exactly); the oldest entries
// beyond the capacity are dropped.
void UpdateHistory(std::vector<std::string>& history, const std::string& text);

// A letter, a digit or "_": a character of a word.
bool IsWordChar(char c);

// The 1-based position of the first whole-word occurrence of `pattern` in `text` from the 1-based
// `start` on: neither neighbour may be a letter, a digit or "_". 0 when there is none; 1 for an
// empty pattern in a non-empty text.
int FindWholeWord(std::string_view pattern, std::string_view text, bool caseSensitive, int start = 1);

// The 1-based column of the first occurrence of `pattern` in `line` by the rules of Find In Files;
// 0 when there is none.
int FindInLine(std::string_view pattern, std::string_view line, bool caseSensitive, bool wholeWords);
// A column (from 1) of the line as it is on disk, counted as the editor counts it after it has
// turned each tab into `tabBlanks` blanks.
int EditorColumn(std::string_view line, int column, int tabBlanks);

// A file is searched when the mask is "*.*" or "*" + its extension (without regard to case).
bool MatchesFileMask(std::string_view fileName, std::string_view mask);

// `text` with "&", "<", ">" and '"' written as HTML entities.
std::string HtmlEscaped(std::string_view text);

// The HTML lines that show the match on line `index` (0-based) of `lines`: up to five lines
// before it and five after it, numbered, every occurrence of the text marked.
std::vector<std::string> MatchContext(const std::vector<std::string>& lines, int index,
                                      std::string_view searchText);

// The caption of the results' count: "No matches", "1 match", "n matches".
std::string MatchCountText(int count);

}  // namespace vel::ide
