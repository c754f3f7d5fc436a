// The Tag every widget keeps, whatever its class derives from.
#pragma once

#include <cstdint>

namespace vel::designer {

class TDiagramControl;

// The object's Tag; nullptr for an object that has none.
int32_t* WidgetTag(TDiagramControl& object);

}  // namespace vel::designer
