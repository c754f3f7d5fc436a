// The object types that the FT8xx driver's screen routines walk, and the resource types that the
// screen loader brings into graphics RAM.
#pragma once

#include <cstdint>

#include "designer/codegen/ObjTypes.h"

namespace vel::designer {

class TCodeGeneratorFT800_Pascal;

// Calls f for each type of the set in ascending order; _otUnknown (group blocks) is never visited.
template <typename F>
void ForEachFt800ObjType(TObjTypesSet types, F&& f) {
  for (int32_t i = 1; i < ObjTypeCount; ++i)
    if (const auto type = static_cast<TObjTypes>(i); types.Contains(type)) f(type);
}

// The used types the driver declares, counts and draws: polygons and audio objects have no part
// in the FT8xx driver.
TObjTypesSet Ft800DrawnObjTypes(TObjTypesSet used);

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
