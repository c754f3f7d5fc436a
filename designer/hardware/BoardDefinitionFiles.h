// The board definitions beside the program and in the user's configuration, and the
// configuration schemes beside the program, as the designer lists them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/StringList.h"

namespace vel::designer {

class TBoard;

// The user's board-definition folder (a "/" is added): the patterns the user makes while the
// program's folder cannot be written. Empty: the user has none.
void SetUserBoardDefinitionFolder(std::string folder);

// Sets the board-definition folder to the program's folder followed by "Board Defs/" and lists
// the names, without extension, of its "*.XML" files and the user's, except the two controller
// catalogues (compared without regard to case), each name once, sorted. Missing folders give
// no names.
std::unique_ptr<TStringList> GetBoardDefinitionFiles(std::string_view programFolder);
// The file of a pattern: the user's when there is one, else the program's.
std::string BoardDefinitionFile(std::string_view pattern);
// Writes the board as the pattern of its name: into the program's folder while that folder can
// be written (a folder marked read-only cannot, whoever runs the program), else into the user's.
// The file written; empty when neither took it.
std::string SaveBoardDefinition(const TBoard& board);
// "Default", then the names without extension of the "*.cfgsch" files of the program's folder
// "Schemes", each name once (without regard to case), sorted.
std::unique_ptr<TStringList> GetConfigSchemeNames(std::string_view programFolder);
// A name a new pattern may take: not starting with "xml", a letter or "_" first, then letters,
// digits, "_", "." and "-" (all without regard to case).
bool IsValidPatternName(std::string_view name);

}  // namespace vel::designer
