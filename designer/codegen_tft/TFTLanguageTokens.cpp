/*
 * Starts from the default tokens of the struct and overrides the routine keyword and tail for a
 * TSC2006.
 */
#include "designer/codegen_tft/TFTLanguageTokens.h"

#include "designer/hardware/Board.h"

namespace vel::designer {

TPascalTokens MakePascalTokens(const TBoard* board) {
  TPascalTokens tokens;
  if (board != nullptr && board->IsTSC2006()) {
    tokens.RoutineKeyword = "procedure ";
    tokens.RoutineTail = ";";
  }
  return tokens;
}

}  // namespace vel::designer
