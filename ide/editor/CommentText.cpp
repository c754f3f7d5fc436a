/*
 * Adds and removes comment marks in plain strings: for blocks of lines, for a text in an enclosing
 * style and for a single line. The block functions split the text into views, edit each line and
 * join the results with the caller's `eol`. RemoveCommentMarks and UncommentLine return nullopt
 * when they find no marks to take off.
 */
#include "ide/editor/CommentText.h"

#include <vector>

#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr std::string_view LineCommentMark = "//";

// Lines split at CR LF, LF or CR.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // The views point into `text`, which must outlive them. "a\r\n\r\nb" gives "a", "" and "b"; a
  // break at the end adds no empty line.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string JoinedLines(const std::vector<std::string>& lines, std::string_view eol) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += eol;
  }
  return TrimRight(text);
}

std::string WithoutFirstMark(std::string_view text) {
  std::string result(text);
  const std::size_t at = result.find(LineCommentMark);
  if (at != std::string::npos) result.erase(at, LineCommentMark.size());
  return result;
}

}  // namespace

TCommentStyle CommentStyleOf(int style) {
  switch (style) {
    case 1:
      return {.Style = 1, .Open = "//", .Close = ""};
    case 2:
      return {.Style = 2, .Open = "(*", .Close = "*)"};
    default:
      return {};
  }
}

std::string CommentLines(std::string_view text, std::string_view eol) {
  std::vector<std::string> lines;
  for (std::string_view line : SplitLines(text)) lines.push_back(Joined(LineCommentMark, line));
  return JoinedLines(lines, eol);
}

std::string EncloseInComment(std::string_view text, const TCommentStyle& style) {
  std::string inner = Trim(text);
  const std::size_t nul = inner.find('\0');
  if (nul != std::string::npos) inner.resize(nul);
  return style.Open + inner + style.Close;
}

std::string UncommentLines(std::string_view text, std::string_view eol) {
  std::vector<std::string> lines;
  // Only a mark in the first column counts, and one goes per line: "////a" becomes "//a", while "
  // //a" stays.
  for (std::string_view line : SplitLines(text))
    lines.push_back(line.starts_with(LineCommentMark) ? std::string(line.substr(LineCommentMark.size()))
                                                      : std::string(line));
  return JoinedLines(lines, eol);
}

std::optional<std::string> RemoveCommentMarks(std::string_view text, const TCommentStyle& style) {
  const std::size_t open = text.find(style.Open);
  if (open == std::string_view::npos || style.Close.empty()) return std::nullopt;
  // Searching past the opening mark keeps the two from sharing a character: "(*)" has no closing
  // mark.
  const std::size_t close = text.find(style.Close, open + style.Open.size());
  if (close == std::string_view::npos) return std::nullopt;
  std::string result(text);
  // The later mark goes first so that `open` stays valid: in "a (*b*) c" the marks are at 5 and 2,
  // and "a b c" remains.
  result.erase(close, style.Close.size());
  result.erase(open, style.Open.size());
  return result;
}

std::optional<std::string> UncommentLine(std::string_view line) {
  const std::string trimmed = Trim(line);
  if (!trimmed.starts_with(LineCommentMark)) return std::nullopt;
  return WithoutFirstMark(trimmed);
}

std::string ToggledLineComment(std::string_view line) {
  // Trim serves the test alone, so indentation survives: " //a" becomes " a", where UncommentLine
  // returns "a". A new mark goes before the indentation.
  if (Trim(line).starts_with(LineCommentMark)) return WithoutFirstMark(line);
  return Joined(LineCommentMark, line);
}

}  // namespace vel::ide
