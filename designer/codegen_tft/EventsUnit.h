// The events-code unit of a TFT project: a new head with the handler declarations, the user's
// declarations and code kept between their markers, and the user's handler code kept after
// "// Event Handlers" or a stub for each handler.
#pragma once

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;

// `oldText` is the unit as the editor holds it (empty for a new project). Handlers named by the
// generator that have no body in the kept code get a stub before its "end.". An old text whose
// handler code cannot be told apart is returned unchanged, with an error in the generator's report.
TStringList WriteEventsUnit(TCodeGeneratorBase& generator, const TStringList& oldText);

}  // namespace vel::designer
