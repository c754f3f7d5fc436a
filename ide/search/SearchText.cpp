/*
 * Finds text in lines, keeps search histories and renders matches as HTML, in functions that work
 * on their arguments alone. Positions come back 1-based so that 0 can mean no match. FindInLine
 * hands whole-word searches to FindWholeWord, which asks IsWordChar about both neighbours.
 * MatchContext sends each line it shows through MarkOccurrences, which escapes the pieces with
 * HtmlEscaped.
 */
#include "ide/search/SearchText.h"

#include <algorithm>
#include <cctype>

#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Every position of `pattern` in `text`, without regard to case; the text as typed.
std::string MarkOccurrences(std::string_view line, std::string_view searchText) {
  // Positions found in the upper-case copy are used to cut the original line, so UpperCase must
  // keep the length.
  const std::string upperLine = UpperCase(line);
  const std::string upperText = UpperCase(searchText);
  const std::string mark = Joined(R"(<FONT color="red"><B>)", HtmlEscaped(searchText)) + "</B></FONT>";
  std::string marked;
  std::size_t from = 0;
  // An empty search text would be found at `from` again and again without advancing, so it skips
  // the loop.
  while (!upperText.empty()) {
    const std::size_t at = upperLine.find(upperText, from);
    if (at == std::string::npos) break;
    marked += HtmlEscaped(line.substr(from, at - from)) + mark;
    from = at + upperText.size();
  }
  return marked + HtmlEscaped(line.substr(std::min(from, line.size())));
}

}  // namespace

bool IsWordChar(char c) {
  // isalnum is undefined for negative values, which a plain char above 127 can have; hence the
  // cast.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

void UpdateHistory(std::vector<std::string>& history, const std::string& text) {
  // Erasing first means a known text keeps a full history at 20 entries, while a new one makes 21
  // and pushes out the last.
  std::erase(history, text);
  history.insert(history.begin(), text);
  if (history.size() > HistoryCapacity) history.resize(HistoryCapacity);
}

int FindWholeWord(std::string_view pattern, std::string_view text, bool caseSensitive, int start) {
  if (text.empty()) return 0;
  if (pattern.empty()) return 1;
  const std::string p = caseSensitive ? std::string(pattern) : LowerCase(pattern);
  const std::string t = caseSensitive ? std::string(text) : LowerCase(text);
  // A rejected hit moves on by one character, not by the pattern's length: "a a" in "xa a a" fails
  // at index 1 but fits at index 3, giving 4.
  for (std::size_t at = t.find(p, static_cast<std::size_t>(std::max(start, 1) - 1)); at != std::string::npos;
       at = t.find(p, at + 1)) {
    const std::size_t after = at + p.size();
    if ((at == 0 || !IsWordChar(t[at - 1])) && (after >= t.size() || !IsWordChar(t[after])))
      return static_cast<int>(at) + 1;
  }
  return 0;
}

int FindInLine(std::string_view pattern, std::string_view line, bool caseSensitive, bool wholeWords) {
  if (wholeWords) return FindWholeWord(pattern, line, caseSensitive);
  const std::size_t at = caseSensitive ? line.find(pattern) : UpperCase(line).find(UpperCase(pattern));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int EditorColumn(std::string_view line, int column, int tabBlanks) {
  // Only tabs before the column shift it: column 2 of "\tx" with 4 blanks becomes 2 + 1 * 3 = 5.
  const std::string_view before = line.substr(0, std::min<std::size_t>(std::max(column - 1, 0), line.size()));
  return column + static_cast<int>(std::count(before.begin(), before.end(), '\t')) * (tabBlanks - 1);
}

bool MatchesFileMask(std::string_view fileName, std::string_view mask) {
  // The mask is compared as a whole, so "a*.vrsc" does not match "a.vrsc", which yields "*.vrsc".
  return mask == "*.*" || SameText(Joined("*", ExtractFileExt(std::string(fileName))), mask);
}

std::string HtmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::vector<std::string> MatchContext(const std::vector<std::string>& lines, int index,
                                      std::string_view searchText) {
  const int count = static_cast<int>(lines.size());
  // `index` must be a valid line. For index 1 of 2 lines, `before` is 1 and `after` is 0.
  const int before = std::min(index, 5);
  const int after = std::min(5, count - 1 - index);
  std::vector<std::string> html{"<P>"};
  for (int j = index - before; j <= index + after; ++j) {
    std::string number = std::to_string(j + 1);
    if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
    html.push_back(Joined(R"(<FONT style="background-color:silver"><B>)", number) + "</B></FONT>   " +
                   MarkOccurrences(lines[static_cast<std::size_t>(j)], searchText) + "<BR>");
  }
  html.emplace_back("</P>");
  return html;
}

std::string MatchCountText(int count) {
  if (count == 0) return "No matches";
  if (count == 1) return "1 match";
  return std::to_string(count) + " matches";
}

}  // namespace vel::ide
