// Texts of the RAM window's grid: its rows by device, the character column and typed bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vel {
class TMcuInfoPIC;
}

namespace vel::ide {

// Rows of 16 bytes: 32 on the PIC16 family; 256 on the others, or up to the end of the last
// RAM bank when that lies above 0xFFF.
int32_t RamRowCount(const TMcuInfoPIC& mcu);
// "." for 0, the control names "<SOH>" .. "<US>", "<SPC>" for 32, else the byte itself.
std::string CharacterName(uint8_t byte);
// A blank and the character name of each byte.
std::string RamAsciiText(const uint8_t* bytes, int count);
// A typed cell as hexadecimal; the byte it leaves (1FF keeps FF), none when it is no number.
std::optional<uint8_t> ParseRamCell(std::string_view text);

}  // namespace vel::ide
