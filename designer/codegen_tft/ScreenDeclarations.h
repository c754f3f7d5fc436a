// The driver's declarations of every screen and object, the object arrays and the screen tables; ends the
// interface part with "implementation".
#pragma once

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;

void AddScreenDeclarations(TStringList& lines, const TCodeGeneratorBase& generator);

}  // namespace vel::designer
