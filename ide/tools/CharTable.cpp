/*
 * Converts between bytes, the code points of one 8-bit table and UTF-8, and between control codes
 * and their names. The string conversions work one character at a time: to UTF-8, a byte gets its
 * code point and is then encoded; the way back decodes a code point and looks up its byte, giving
 * up on the whole text at the first failure.
 */
#include "ide/tools/CharTable.h"

#include <array>

#include "platform/Text.h"

namespace vel::ide {

namespace {

// 0x80 to 0x9F; the rest of the table is the byte's own code point.
constexpr std::array<char32_t, 32> HighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The position is the code, so the order must stay: "CR" at index 13 is byte 13.
constexpr std::array<std::string_view, 32> ControlNames{
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// Three bytes are enough because no code point in the table exceeds 0xFFFF; 0x20AC becomes E2 82
// AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code point starting at `i`, which moves past it; nothing for malformed UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  // The number of continuation bytes; -1 marks a continuation byte, 0x80 to 0xBF, standing where a
  // lead byte must be.
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8 || i + static_cast<std::size_t>(extra) > text.size()) return std::nullopt;
  // Keeps the lead's payload bits: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3 continuation
  // bytes.
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i++]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  return c;
}

}  // namespace

char32_t CodePageChar(uint8_t byte) {
  return byte >= 0x80 && byte < 0xA0 ? HighControls[byte - 0x80U] : byte;
}

std::optional<uint8_t> CodePageByte(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character < 0x100)) return static_cast<uint8_t>(character);
  // Also finds 0x81 and the other codes in this range that stand for themselves.
  for (std::size_t i = 0; i < HighControls.size(); ++i)
    if (HighControls[i] == character) return static_cast<uint8_t>(0x80 + i);
  return std::nullopt;
}

std::string CodePageToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) AppendUtf8(out, CodePageChar(static_cast<uint8_t>(b)));
  return out;
}

std::optional<std::string> Utf8ToCodePage(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> c = NextCodePoint(utf8, i);
    if (!c) return std::nullopt;
    const std::optional<uint8_t> byte = CodePageByte(*c);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

std::string_view CodeToName(int code) {
  if (code == 127) return "DEL";
  return code >= 0 && code < 32 ? ControlNames[static_cast<std::size_t>(code)] : std::string_view();
}

int NameToCode(std::string_view name) {
  if (SameText(name, "DEL")) return 127;
  for (std::size_t i = 0; i < ControlNames.size(); ++i)
    if (SameText(name, ControlNames[i])) return static_cast<int>(i);
  return -1;
}

}  // namespace vel::ide
