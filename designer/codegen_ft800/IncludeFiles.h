// The include files of the FT8xx units: the external declarations of a unit's public data.
#pragma once

#include <string>
#include <string_view>

namespace vel::designer {

// The declaration with its first " = (" (letter case kept) replaced by "; <qualifier> external;";
// a declaration without one unchanged.
std::string ExternalDeclaration(std::string_view declaration, std::string_view qualifier);

}  // namespace vel::designer
