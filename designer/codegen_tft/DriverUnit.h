// The driver unit of a TFT project: its head (uses, the user's handlers as externals, the routine
// declarations, the board's external memory interface, the global variables, the current screen).
#pragma once

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;

// The head of the driver unit, up to and with the current-screen variable and its empty line.
void AddDriverHead(TStringList& lines, const TCodeGeneratorBase& generator);

}  // namespace vel::designer
