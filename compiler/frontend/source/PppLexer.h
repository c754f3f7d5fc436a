// Splits a source text into text runs, comments and preprocessor directives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vel {

// Text "(Line: n): message".
struct EPppLexerError : std::runtime_error {
  EPppLexerError(int32_t line, std::string_view message);
};

enum class TPppTokenKind : uint8_t {
  ptEof = 0,
  ptComment = 1,  // a comment that is not a directive
  ptText = 2,     // a text run, or a directive not in the table
  ptDefine = 3,
  ptUndef = 4,
  ptIfdef = 5,
  ptIfndef = 6,
  ptElse = 7,
  ptEndif = 8,
  ptInclude = 9,
};

class TPppLexer {
 public:
  explicit TPppLexer(std::string text) : Text(std::move(text)) {}

  std::string Text;
  int32_t Line = 1;  // line feeds consumed, plus one
  TPppTokenKind TokenKind = TPppTokenKind::ptEof;
  // The token's text; for a recognised directive its argument.
  std::string Token;
  // The complete text of the last comment, directive included.
  std::string RawText;

  void Reset();
  void Next();
  // The current token exactly as it stands in the text.
  std::string_view TokenSource() const {
    return std::string_view(Text).substr(FTokenStart, FPos - FTokenStart);
  }

 private:
  void ReadComment(std::size_t end);
  void ReadTextRun();
  void ReadDirective();

  std::size_t FPos = 0;
  std::size_t FTokenStart = 0;
};

}  // namespace vel
