// The board definitions and configuration schemes beside the program, as the designer lists them.
#pragma once

#include <memory>
#include <string_view>

#include "platform/StringList.h"

namespace vel::designer {

// Sets the board-definition folder to the program's folder followed by "Board Defs/" and lists
// the names, without extension, of its "*.XML" files except the two controller catalogues
// (compared without regard to case), sorted. A missing folder gives an empty list.
std::unique_ptr<TStringList> GetBoardDefinitionFiles(std::string_view programFolder);
// "Default", then the names without extension of the "*.cfgsch" files of the program's folder
// "Schemes", each name once (without regard to case), sorted.
std::unique_ptr<TStringList> GetConfigSchemeNames(std::string_view programFolder);
// A name a new pattern may take: not starting with "xml", a letter or "_" first, then letters,
// digits, "_", "." and "-" (all without regard to case).
bool IsValidPatternName(std::string_view name);

}  // namespace vel::designer
