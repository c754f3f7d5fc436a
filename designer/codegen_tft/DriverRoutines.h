// The driver's routine section in its fixed order: screen selection and drawing, the draw procedures, touch
// dispatch and polling, the set-up routines and Start_TP.
#pragma once

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;

void AddDriverRoutines(TStringList& lines, const TCodeGeneratorBase& generator);

}  // namespace vel::designer
