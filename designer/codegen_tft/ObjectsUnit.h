// Pieces of the objects unit of a TFT project.
#pragma once

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorAbstract;

// With const screens: an empty line, "  const <screen>ScreenID<padded to 22> = <ID>;" for each
// screen in list order, an empty line. Nothing without const screens.
void AddScreenIDConstants(TStringList& lines, const TCodeGeneratorAbstract& generator);

}  // namespace vel::designer
