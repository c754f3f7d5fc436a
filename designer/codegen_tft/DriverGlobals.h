// The global variables of the driver unit: touch position and state, the pressed object, the
// display size, and the objects the touch routines look at.
#pragma once

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;

// Nothing for a board without display or touch controller.
void AddDriverGlobals(TStringList& lines, const TCodeGeneratorBase& generator);

}  // namespace vel::designer
