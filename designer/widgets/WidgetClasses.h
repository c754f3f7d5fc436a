// Registers the widget classes so that component text of screens can name them.
#pragma once

#include "designer/componenttext/ClassRegistry.h"

namespace vel::designer {

void RegisterWidgetClasses(TClassRegistry& classes = ComponentClasses());

}  // namespace vel::designer
