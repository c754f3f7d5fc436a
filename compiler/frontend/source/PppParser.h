// Evaluates the directives of one text (and of the files it includes) against a state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "compiler/frontend/source/PppLexer.h"
#include "platform/StringList.h"

namespace vel {

class TPppState;

// Line at which the include directive ended in the including text; line feeds in the included text.
using TIncludeFileEvent = std::function<void(int32_t directiveLine, int32_t includedLines)>;

class TPppParser {
 public:
  // Deeper include nesting is an error: a file that includes itself would never end.
  static constexpr int MaxIncludeDepth = 32;

  TPppParser(std::string text, TPppState& state);

  TIncludeFileEvent OnIncludeFile;
  TStringList IncludePaths;       // each entry is joined directly to the file name
  std::string LastIncludeFolder;  // tried after IncludePaths
  std::string BaseFolder;

  // Preprocesses the whole text; raises EPppLexerError on bad input.
  std::string ParseAll();

 private:
  std::string ParseBlock();
  std::string SkipBranch(bool toElse);
  std::string ParseInclude();
  std::string ResolveInclude(std::string_view name) const;

  std::unique_ptr<TPppLexer> FLexer;  // replaced by a nested lexer while an include runs
  TPppState& FState;
  int FIncludeDepth = 0;
};

// Every byte but tab, line feed and carriage return becomes a blank.
std::string BlankText(std::string_view text);

}  // namespace vel
