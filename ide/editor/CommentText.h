// The text side of the editor's comment commands: comment styles and their marks, and how a line
// or a selected text is commented and uncommented. No widget involved.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vel::ide {

// 0 "{" "}", 1 "//", 2 "(*" "*)"; any other style falls back to 0.
struct TCommentStyle {
  int Style = 0;
  std::string Open = "{";
  std::string Close = "}";
};
TCommentStyle CommentStyleOf(int style);

// Style 1: "//" before each line, trailing blanks and line breaks removed; lines joined with `eol`.
std::string CommentLines(std::string_view text, std::string_view eol);
// Styles 0 and 2: the text without surrounding blanks, cut at its first NUL, between the marks.
std::string EncloseInComment(std::string_view text, const TCommentStyle& style);
// Style 1: the first "//" removed from each line that begins with it; joined as CommentLines.
std::string UncommentLines(std::string_view text, std::string_view eol);
// Styles 0 and 2: the first open mark and the first close mark after it removed, the rest kept;
// nothing when the text lacks either.
std::optional<std::string> RemoveCommentMarks(std::string_view text, const TCommentStyle& style);
// A line without a selection: the line without surrounding blanks when it begins with "//",
// its first "//" removed; nothing otherwise.
std::optional<std::string> UncommentLine(std::string_view line);
// Ctrl+/: the first "//" removed when the line without surrounding blanks begins with it, else
// "//" put in front.
std::string ToggledLineComment(std::string_view line);

}  // namespace vel::ide
