// The Pascal tokens the TFT emitters build their statements from.
#pragma once

#include <string>

namespace vel::designer {

class TBoard;

struct TPascalTokens {
  std::string Indent = "    ";  // one statement level
  std::string BlockOpen = "begin";
  std::string BlockClose = "end";
  std::string Terminator = ";";
  std::string Or = " or ";
  std::string Assign = ":=";
  std::string Equal = "=";
  std::string NotEqual = "<>";
  std::string Then = " then";
  std::string LineComment = "//";
  std::string AddressOf = "@";
  std::string DwordPointerCast = "^dword";
  std::string WordPointerCast = "^word";
  std::string EndIf;
  // The touch controller's set-up routines: procedures for a TSC2006, else functions of a byte.
  std::string RoutineKeyword = "function ";
  std::string RoutineTail = " : byte;";
  std::string ResultAssign = "Result := ";
  std::string Dereference = "^.";
};

// The tokens for the board's touch controller; none is a controller other than the TSC2006.
TPascalTokens MakePascalTokens(const TBoard* board);

}  // namespace vel::designer
