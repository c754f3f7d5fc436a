// The objects unit of a TFT project: the event and pointer types, the constants, the record types
// of the used object kinds and of the screens, and the screen IDs.
#pragma once

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorAbstract;
class TCodeGeneratorBase;

// The whole unit. Reads the generator's screens and used kinds (FillUsedObjectTypes has run);
// recounts the const and dynamic screens first.
TStringList GenerateTftObjectsUnit(TCodeGeneratorBase& generator);

// With const screens: an empty line, "  const <screen>ScreenID<padded to 22> = <ID>;" for each
// screen in list order, an empty line. Nothing without const screens.
void AddScreenIDConstants(TStringList& lines, const TCodeGeneratorAbstract& generator);

}  // namespace vel::designer
