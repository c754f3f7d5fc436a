// The hash by which the merge compares lines: blanks, tabs and letter case do not count.
#pragma once

#include <cstdint>
#include <string_view>

namespace vel::designer {

// CRC-32 of the line without blanks and tabs, lower-cased; 0 for what is then empty.
uint32_t LineHash(std::string_view line);

}  // namespace vel::designer
