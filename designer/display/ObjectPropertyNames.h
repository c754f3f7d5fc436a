// The value names of the inspector's property identifiers, as the selection lines and the
// inspector's rows name them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "designer/properties/ObjectProperties.h"

namespace vel::designer {

inline constexpr int32_t ObjectPropertyCount = 121;

std::string_view ObjectPropertyName(TObjectProperty p);
// The identifier whose value name equals the text exactly.
std::optional<TObjectProperty> ObjectPropertyFromName(std::string_view name);

}  // namespace vel::designer
