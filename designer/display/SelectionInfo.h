// What the inspector is told of a screen's selection: the single object it shows, the properties
// the selected objects share with their common value texts, and the number selected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "designer/canvas/SetObject.h"
#include "designer/properties/ObjectProperties.h"
#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

class TatDiagram;
class TDiagramControl;

// clWhite and the other colour names, else "$" and eight hexadecimal digits 00BBGGRR.
std::string ColorText(TColor color);
// The property's text as the object holds it; "nil" when the object lacks its interface.
std::string PropertyValueText(TDiagramControl& object, TObjectProperty property);
// The value the selected objects share; empty when they differ ("100" for opacity and volumes),
// "nil" when nothing outside groups is selected.
std::string CommonPropertyValue(const TatDiagram& diagram, TObjectProperty property);
// Also remembers the first selected object's name as the diagram's LastSelControl.
TSetObject SelectionInfo(TatDiagram& diagram);

}  // namespace vel::designer
