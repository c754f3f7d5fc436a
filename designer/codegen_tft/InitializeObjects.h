// The procedure InitializeObjects: the dynamic screens' fields and the dynamic objects' values.
#pragma once

#include <cstdint>

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;
class TDiagramControl;
class TQnScreen;

// "    <object>.<event>Ptr := @<handler>;" for each event the object handles.
void AddEventPointerAssignments(TStringList& lines, TDiagramControl& object);
// An empty line and the assignments of one dynamic object: owner, Order, the record's fields (the
// caption buffer after Caption), the event pointers. Nothing for a static object or a polygon.
void AddDynamicObjectInit(TStringList& lines, const TCodeGeneratorBase& generator, const TQnScreen& screen,
                          TDiagramControl& object, int32_t order);
void AddInitializeObjects(TStringList& lines, const TCodeGeneratorBase& generator);

}  // namespace vel::designer
