// The tools' one 8-bit character table: Windows-1252 as browsers decode it (the five bytes the
// code page leaves undefined stand for the control characters of the same code, so every byte
// has a character and comes back from it), and the names of the control characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vel::ide {

// The character of a byte.
char32_t CodePageChar(uint8_t byte);
// The byte of a character; nothing for a character the table does not hold.
std::optional<uint8_t> CodePageByte(char32_t character);
// The bytes as UTF-8 text.
std::string CodePageToUtf8(std::string_view bytes);
// UTF-8 text as bytes; nothing when a character has no byte or the text is no UTF-8.
std::optional<std::string> Utf8ToCodePage(std::string_view utf8);

// "NUL" to "US" for 0 to 31, "DEL" for 127; empty for every other code.
std::string_view CodeToName(int code);
// The code of a control name, without regard to case; -1 for anything else (the empty name too).
int NameToCode(std::string_view name);

}  // namespace vel::ide
