/*
 * Converts between single bytes and QChar: a table lookup, or a search of that table going back,
 * covers 0x80 to 0x9F, and the other bytes keep their value.
 */
#include "ide/tools/Cp1252.h"

#include <array>

namespace vel::ide {

namespace {

// 0x80 to 0x9F; the other bytes are their own code point.
constexpr std::array<char16_t, 32> HighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QChar Cp1252ToChar(uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return QChar(HighControls[byte - 0x80u]);
  return QChar(static_cast<char16_t>(byte));
}

std::optional<uint8_t> CharToCp1252(QChar character) {
  const char16_t code = character.unicode();
  for (std::size_t i = 0; i < HighControls.size(); ++i)
    if (HighControls[i] == code) return static_cast<uint8_t>(0x80 + i);
  // U+0080 is refused, since byte 0x80 means U+20AC, while U+0081 was already found above at index
  // 1 and gave 0x81.
  if (code <= 0xFF && (code < 0x80 || code > 0x9F)) return static_cast<uint8_t>(code);
  return std::nullopt;
}

}  // namespace vel::ide
