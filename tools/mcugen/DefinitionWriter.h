// Text of the two files mcugen writes per device: the ".vdev" definition (XML) and the
// ".vrsc" definition unit that declares the registers in the language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/mcugen/DeviceModel.h"

namespace vel {

// `libraries`: the selectable libraries of the device's family, listed after its system libraries.
std::string DefinitionText(const TDevice& device, const std::vector<std::string>& libraries = {});
std::string UnitText(const TDevice& device);

/// The identifier a header name is declared under: names the language reserves (its
/// keywords, built-in types and built-in routines) get "_" appended.
std::string PascalName(std::string_view name);

}  // namespace vel
