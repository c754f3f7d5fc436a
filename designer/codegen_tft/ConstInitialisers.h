// The values of a static object's const record: "(", one line a field with its name as a
// comment, the event pointers, and ");" with the code-memory qualifier.
#pragma once

#include <cstdint>

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;
class TDiagramControl;
class TQnScreen;

// Nothing for a kind without a const record (and for polygons, which the program does not draw).
void AddConstObjectInitializer(TStringList& lines, const TCodeGeneratorBase& generator,
                               const TQnScreen& screen, TDiagramControl& object, int32_t order);

}  // namespace vel::designer
