// The object types that the FT8xx driver's screen routines walk, and the resource types that the
// screen loader brings into graphics RAM.
#pragma once

#include <cstdint>
#include <vector>

#include "designer/codegen/ObjTypes.h"

namespace vel::designer {

class TCodeGeneratorFT800_Pascal;
class TDiagramControl;
class TQnDiagram;

// Calls f for each type of the set in ascending order; _otUnknown (group blocks) is never visited.
template <typename F>
void ForEachFt800ObjType(TObjTypesSet types, F&& f) {
  for (int32_t i = 1; i < ObjTypeCount; ++i)
    if (const auto type = static_cast<TObjTypes>(i); types.Contains(type)) f(type);
}

// The used types the driver declares, counts and draws: polygons and audio objects have no part
// in the FT8xx driver.
TObjTypesSet Ft800DrawnObjTypes(TObjTypesSet used);

// An object the driver draws and its Order number on its screen.
struct TFt800DrawnObject {
  TDiagramControl* Object = nullptr;
  int32_t Order = 0;
};
// The diagram's objects of drawn types in diagram order; the others take no Order number.
std::vector<TFt800DrawnObject> Ft800DrawnObjects(const TQnDiagram& diagram);

// The types whose resources the screen loader loads: the static part (from the plan's addresses)
// and the dynamic part (after the screen's DynResStart). Fonts take part only when a screen places
// a font of its own in graphics RAM.
struct TFt800LoadSets {
  TObjTypesSet Static, Dynamic;
  bool DynamicFontsLoaded = false;

  explicit TFt800LoadSets(const TCodeGeneratorFT800_Pascal& generator);
  bool Empty() const { return Static.Empty() && Dynamic.Empty(); }
};

}  // namespace vel::designer
