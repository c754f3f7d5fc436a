// Text-to-text pass run on every source before tokenizing: defines, conditionals, includes.
#pragma once

#include <string>
#include <string_view>

#include "compiler/frontend/source/PppParser.h"
#include "platform/StringList.h"

namespace vel {

class TPascalPreprocessor {
 public:
  bool ProcessIncludes = true;
  bool ProcessConditionals = true;
  bool StripComments = true;
  TIncludeFileEvent OnIncludeFile;
  TStringList Defines;            // symbols defined before processing starts
  std::string ResultText;         // output of the last Process
  TStringList IncludePaths;       // folders ending with "/"; joined directly to the file name
  std::string LastIncludeFolder;  // ending with "/": tried after IncludePaths
  std::string BaseFolder;         // tried last

  // Adds the trimmed name unless it is empty or already present.
  void AddDefine(std::string_view name);
  // Preprocesses the text into ResultText. Raises EPppLexerError (or EPppState) on bad input,
  // leaving ResultText empty. Every surviving byte keeps its line and column; an included file
  // is framed by the line comments "//:ps:" + name and "//:pe:" + name.
  void Process(std::string_view input);
};

}  // namespace vel
