// The EEPROM editor's typed values: their validation rules and status texts, their little-endian
// encodings into the image with an input each, and an input's description.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ide/tools/EepromImage.h"

namespace vel::ide {

class IEepromPrompts;

inline constexpr std::string_view AddressHead = "Invalid address input.";
inline constexpr std::string_view DataHead = "Invalid data input.";
inline constexpr std::string_view OutOfGrid = "Input goes out of grid boundaries.";

// Each returns the reason a text is refused, empty when it is valid. Texts are UTF-8.
std::string ValidateAddress(std::string_view text, int eepromSize);
std::string ValidateDecValue(std::string_view text, int size, bool isSigned);
std::string ValidateHexValue(std::string_view text, int size);
std::string ValidateFloatValue(std::string_view text);
// `bytes` of the code page in character mode.
std::string ValidateStringValue(std::string_view text, bool hex);
// ": " + head + " " + reason.
std::string StatusError(std::string_view head, std::string_view reason);

// The writers take validated texts and a start address that leaves room for the value (see
// Fits); each places its bytes through PutBytes.
bool Fits(const TEepromEditImage& image, int address, int size);
void WriteDecValue(TEepromEditImage& image, int address, std::string_view text, int size, bool isSigned);
void WriteHexValue(TEepromEditImage& image, int address, std::string_view text, int size, bool createInput);
void WriteFloatValue(TEepromEditImage& image, int address, std::string_view text, bool ieee);
// Bytes of the code page in character mode, digits in hexadecimal mode.
void WriteStringValue(TEepromEditImage& image, int address, std::string_view text, bool createInput,
                      bool hex);
// The string's bytes with "<CR>" and the other control names decoded; a name that is none
// stays as typed after a warning.
std::string DecodeStringInput(std::string_view text, IEepromPrompts& prompts);
// The bytes a string of the code page (after DecodeStringInput) or of hex digits takes.
int StringSize(std::string_view text, bool hex);

// "HEX: 0x1234", "STR: Hi", "DEC_SGN: -1", ... read from the image's current bytes.
std::string GetInputDescription(const TEepromEditImage& image, const TEepromInput& input);

}  // namespace vel::ide
