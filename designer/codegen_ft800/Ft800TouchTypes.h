// Object types as the touch routines of the FT8xx driver walk them.
#pragma once

#include <vector>

#include "designer/codegen/ObjTypes.h"

namespace vel::designer {

// Check boxes, radio buttons and toggles react to a click by themselves.
inline bool HasIntrinsicClickEffect(TObjTypes type) {
  using enum TObjTypes;
  return type == _otCheckBox || type == _otRadioButton || type == _otEveToggle;
}

inline bool UsesIntrinsicClickEffects(TObjTypesSet used) {
  for (int32_t i = 1; i < ObjTypeCount; ++i)
    if (const auto type = static_cast<TObjTypes>(i); used.Contains(type) && HasIntrinsicClickEffect(type))
      return true;
  return false;
}

// The members of `used` with touch events, in ascending order; polygons and audio objects, which
// the driver leaves out, are never touched.
inline std::vector<TObjTypes> TouchObjTypes(TObjTypesSet used) {
  std::vector<TObjTypes> types;
  for (int32_t i = 1; i < ObjTypeCount; ++i)
    if (const auto type = static_cast<TObjTypes>(i);
        used.Contains(type) && IsDrawnObjType(type) && ObjTypeHasEvents(type))
      types.push_back(type);
  return types;
}

}  // namespace vel::designer
