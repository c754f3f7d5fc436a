/*
 * Cuts a source text into tokens for the preprocessor. Next looks at the bytes at the current
 * position, finds the end of the token and moves the position there, so the token sources laid end
 * to end give back the text. A comment that opens with a dollar sign goes on to ReadDirective,
 * which turns it into a directive kind with its argument. Call Reset first, as it makes the first
 * token current.
 */
#include "compiler/frontend/source/PppLexer.h"

#include <array>

#include "platform/Format.h"
#include "platform/Text.h"

namespace vel {

namespace {

struct TDirectiveName {
  std::string_view Name;
  TPppTokenKind Kind;
};

// The names are unique, so the lookup needs no early exit. A directive whose name is missing here
// stays ptText.
constexpr std::array<TDirectiveName, 8> DirectiveTable{{
    {.Name = "i", .Kind = TPppTokenKind::ptInclude},
    {.Name = "include", .Kind = TPppTokenKind::ptInclude},
    {.Name = "ifdef", .Kind = TPppTokenKind::ptIfdef},
    {.Name = "ifndef", .Kind = TPppTokenKind::ptIfndef},
    {.Name = "else", .Kind = TPppTokenKind::ptElse},
    {.Name = "endif", .Kind = TPppTokenKind::ptEndif},
    {.Name = "define", .Kind = TPppTokenKind::ptDefine},
    {.Name = "undef", .Kind = TPppTokenKind::ptUndef},
}};

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9');
}
// Zero is no blank, nor are bytes above 127, whether char is signed or not.
bool IsBlank(char c) {
  return c >= 1 && c <= 32;
}
// The cast keeps bytes above 127 inside a file name; as negative values they would compare below
// 32 and end it.
bool IsNameEnd(char c) {
  return static_cast<unsigned char>(c) <= 32 || c == '*' || c == '}';
}

// A CR LF pair counts once, a lone CR not at all.
int32_t CountLineFeeds(std::string_view s) {
  int32_t n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

}  // namespace

EPppLexerError::EPppLexerError(int32_t line, std::string_view message)
    : std::runtime_error(Format("(Line: %d): %s", {line, message})) {}

void TPppLexer::Reset() {
  FPos = 0;
  Line = 1;
  Next();
}

void TPppLexer::Next() {
  FTokenStart = FPos;
  Token.clear();
  const std::string_view rest = std::string_view(Text).substr(FPos);
  // FPos stays at the end, so further calls keep giving ptEof.
  if (rest.empty()) {
    TokenKind = TPppTokenKind::ptEof;
  } else if (rest.starts_with("(*")) {
    // The search starts behind the opener, so its star cannot also close the comment: "(*)" is
    // still open. An unclosed comment runs to the end of the text.
    std::size_t close = Text.find("*)", FPos + 2);
    ReadComment(close == std::string::npos ? Text.size() : close + 2);
  } else if (rest.starts_with("//")) {
    // The line feed is left to the text run that follows, which counts it.
    std::size_t lf = Text.find('\n', FPos);
    ReadComment(lf == std::string::npos ? Text.size() : lf);
  } else if (rest.front() == '{') {
    std::size_t close = Text.find('}', FPos + 1);
    ReadComment(close == std::string::npos ? Text.size() : close + 1);
  } else {
    ReadTextRun();
  }
}

void TPppLexer::ReadComment(std::size_t end) {
  FPos = end;
  RawText = Text.substr(FTokenStart, end - FTokenStart);
  // Line moves on before the directive is read, so an error in a directive names the line where
  // its comment ends.
  Line += CountLineFeeds(RawText);
  TokenKind = TPppTokenKind::ptComment;
  Token = RawText;
  if ((RawText.size() > 1 && RawText[1] == '$') || RawText.starts_with("(*$")) ReadDirective();
}

// Next calls this only where no comment starts, so a run takes at least one byte.
void TPppLexer::ReadTextRun() {
  std::size_t p = FPos;
  int32_t lines = 0;
  while (p < Text.size()) {
    const char c = Text[p];
    if (c == '{' || (c == '(' && p + 1 < Text.size() && Text[p + 1] == '*') ||
        (c == '/' && p + 1 < Text.size() && Text[p + 1] == '/'))
      break;
    // Comment openers inside a literal are plain text, as the brace in 'a{b'. A doubled quote ends
    // one literal and starts another, which leads to the same end.
    if (c == '\'') {
      for (++p;; ++p) {
        if (p >= Text.size() || Text[p] == '\n') {
          // Adding the line feeds met so far makes the error name the line of the literal itself.
          Line += lines;
          FPos = p;
          throw EPppLexerError(Line, "String not terminated");
        }
        if (Text[p] == '\'') break;
      }
    } else if (c == '\n') {
      ++lines;
    }
    ++p;
  }
  FPos = p;
  Line += lines;
  TokenKind = TPppTokenKind::ptText;
  Token = Text.substr(FTokenStart, p - FTokenStart);
}

// RawText is a comment with "$" as its second byte, or "(*$...".
void TPppLexer::ReadDirective() {
  const std::string& s = RawText;
  std::size_t p = s.find('$') + 1;
  const std::size_t nameStart = p;
  while (p < s.size() && IsLetter(s[p])) ++p;
  const std::string_view name = std::string_view(s).substr(nameStart, p - nameStart);
  const TDirectiveName* entry = nullptr;
  for (const TDirectiveName& d : DirectiveTable)
    if (SameText(d.Name, name)) entry = &d;
  if (!entry) {
    // Token still holds the whole comment, set by ReadComment.
    TokenKind = TPppTokenKind::ptText;
    return;
  }
  TokenKind = entry->Kind;
  Token.clear();
  switch (TokenKind) {
    case TPppTokenKind::ptDefine:
    case TPppTokenKind::ptUndef:
    case TPppTokenKind::ptIfdef:
    case TPppTokenKind::ptIfndef: {
      while (p < s.size() && IsBlank(s[p])) ++p;
      const std::size_t start = p;
      while (p < s.size() && IsIdentChar(s[p])) ++p;
      Token = s.substr(start, p - start);
      break;
    }
    case TPppTokenKind::ptInclude: {
      while (p < s.size() && IsBlank(s[p])) ++p;
      if (p < s.size() && s[p] == '"') {
        const std::size_t start = ++p;
        while (p < s.size() && s[p] != '"' && s[p] != '\r' && s[p] != '\n') ++p;
        if (p >= s.size() || s[p] != '"') throw EPppLexerError(Line, "Unterminated string");
        Token = s.substr(start, p - start);
      } else {
        // For "{$I+}" the directive name stops at the plus sign, so Token becomes "+" here.
        const std::size_t start = p;
        while (p < s.size() && !IsNameEnd(s[p])) ++p;
        // Both "}" and "*" stop the name, so reaching the end means that the comment was never
        // closed.
        if (p >= s.size()) throw EPppLexerError(Line, "Unterminated string");
        Token = s.substr(start, p - start);
      }
      break;
    }
    default:
      Token = RawText;
      break;
  }
}

}  // namespace vel
