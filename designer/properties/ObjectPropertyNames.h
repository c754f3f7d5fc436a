// The names of the inspector's property identifiers as the selection lists them ("_opLeft").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "designer/properties/ObjectProperties.h"

namespace vel::designer {

inline constexpr int ObjectPropertyCount = 121;

// "_opLeft" for _opLeft.
std::string_view ObjectPropertyValueName(TObjectProperty p);
// The name without its three-character prefix: "Left" for _opLeft.
std::string_view ObjectPropertyName(TObjectProperty p);
// The identifier of a value name (compared exactly); none for a name that is no identifier.
std::optional<TObjectProperty> ObjectPropertyFromName(std::string_view name);

}  // namespace vel::designer
