// The stand-in target's memory as the stand-in programmer leaves it: the programmed Intel HEX
// image, one file a device, in a folder of the user's session ($XDG_RUNTIME_DIR, else the temporary
// folder; VEL_ICD_TARGET_FLASH names another folder).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vel::standin {

// The image file of the device ("P18F4520", "PIC18F4520" and "18F4520" name the same).
std::string TargetFlashFile(std::string_view device);

// The bytes of an Intel HEX text by address; false, with the line, at the first record that is
// not well formed (syntax, length or checksum) or after an end record that never comes.
bool ReadHexImage(std::string_view text, std::map<int64_t, uint8_t>& image, std::string& error);

}  // namespace vel::standin
