// The FT8xx driver's screen IDs, screen tables, globals and routine declarations, in the
// screen-ID form (a const screen exists, or no dynamic one) or the screen-pointer form.
#pragma once

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorAbstract;

// The generator's screens, used kinds and FT8xx family name; ProcessVistelStack only with the touch
// panel enabled.
void AddScreenDeclarations(TStringList& lines, bool external, const TCodeGeneratorAbstract& generator,
                           bool touchEnabled);

}  // namespace vel::designer
