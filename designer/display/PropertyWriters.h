// The writers of the inspector's rows: one entry a property, naming the interface an object
// carries the property by and how the row's value passes the design's rules into it.
#pragma once

#include "designer/properties/ObjectProperties.h"

namespace vel::designer {

class TDiagramControl;
class TQnScreen;
class TScreenPager;
struct TInspectorItem;

// The edit being written: the screen the objects are on, the pager that makes names unique
// (nullptr for the screen alone) and the row's item, whose value becomes what the object took.
struct TPropertyEdit {
  TQnScreen& Screen;
  TScreenPager* Pager;
  TInspectorItem& Item;
};

// False for the rows the inspector never writes into widgets (the font as a whole, orientation,
// buffer size, right, bottom, the screen's gestures) and for the picture path, which the display
// loads as a picture.
bool HasPropertyWriter(TObjectProperty p);
// Whether the object carries the interface the property is written through.
bool CarriesProperty(TDiagramControl& o, TObjectProperty p);
// Writes the item's value into an object that carries the property; false when the value is
// refused (not a number where one is needed, a value the rules turn away).
bool WriteProperty(TDiagramControl& o, TObjectProperty p, TPropertyEdit& edit);

}  // namespace vel::designer
