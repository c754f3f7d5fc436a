// The driver unit of a TFT project: its head (uses, the user's handlers as externals, the routine
// declarations, the board's external memory interface, the pin connections, the global variables,
// the current screen).
#pragma once

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;

// The head of the driver unit, up to and with the current-screen variable and its empty line. The
// board's undefined pins go to the generator's report.
void AddDriverHead(TStringList& lines, TCodeGeneratorBase& generator);

}  // namespace vel::designer
