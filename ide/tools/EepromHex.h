// The EEPROM image as Intel HEX, in the layout a programmer's HEX file gives a device's data
// EEPROM: at the family's base, one byte per EEPROM byte (P18 and others), the low byte of a
// word (P16, P12) or two bytes of every double word (P30, P24, P33).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ide/tools/EepromImage.h"

namespace vel::ide {

class IEepromPrompts;

struct THexLayout {
  uint32_t Base = 0;  // byte address in the HEX file of EEPROM address 0
  int Spread = 1;     // HEX bytes per EEPROM byte: 1, 2 (word) or 4 per EEPROM word (double word)
};

// At least 5 characters, the last 4 an integer number.
bool HasNumericSuffix(std::string_view device);
// The layout of a device's EEPROM ("Custom" and unknown families: one byte each at minAddr).
THexLayout EepromHexLayout(std::string_view device, int64_t minAddr);

// The whole image: an extended address record, 16 data bytes a record, a new extended address
// record at every 64 KiB crossing, the end record.
std::string FormatIntelHex(const TEepromEditImage& image, const THexLayout& layout);

enum class THexLoad { Missing, Refused, Loaded };
// A missing file is ignored; a malformed one (digits, count, checksum, no end record) changes
// nothing; the others replace the inputs and place their records. Messages only when interactive.
THexLoad LoadIntelHexFile(TEepromEditImage& image, const std::string& file, const THexLayout& layout,
                          bool interactive, IEepromPrompts& prompts);

// EEPROM/MIN_ADDR and EEPROM/MAX_ADDR of a device definition (decimal, or hexadecimal after
// "0x" or "$"); nothing when either is missing or no number.
std::optional<std::pair<int64_t, int64_t>> ReadEepromRange(const std::string& definition);

}  // namespace vel::ide
