// The procedure InitializeObjects: the screens' fields and the dynamic objects' values.
#pragma once

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;

void AddInitializeObjects(TStringList& lines, const TCodeGeneratorBase& generator);

}  // namespace vel::designer
