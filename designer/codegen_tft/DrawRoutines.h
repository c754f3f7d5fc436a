// The draw procedures of the used kinds: the hit test and accessors, then buttons, rounded buttons, labels,
// images, circles, circle buttons, boxes, rounded boxes, lines, check boxes, radio buttons and progress bars.
#pragma once

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;

void AddDrawRoutines(TStringList& lines, const TCodeGeneratorBase& generator);

}  // namespace vel::designer
