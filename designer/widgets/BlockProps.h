// The published properties of the diagram block itself, as the widgets list them.
#pragma once

#include <string_view>

#include "designer/componenttext/PropertyTable.h"

namespace vel::designer {

// One of "Left", "Top", "Width", "Height", "Color", "SelColor", "Transparent", "Transparency",
// "Shadow", "Pen", "MinWidth", "MinHeight", "Layer", "LayerName", "Hint"; throws for another.
TPropInfo BlockProp(std::string_view name);

}  // namespace vel::designer
