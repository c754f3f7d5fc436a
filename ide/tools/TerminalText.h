// The terminal's texts: a byte in each display format, "#hh" codes, the part of a typed text
// that is new, and the new-line bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vel::ide {

// The item orders of "Data Format" and "New Line Settings".
enum class TDataFormat { Ascii, Hex, Dec, Bin };
enum class TNewLineMode { CrLf, Lf, Cr };

// A byte as a line shows it: ASCII the byte itself (nothing for NUL; CR doubled while `lineHasCr`
// is false), else "0x41 ", "065 " or "0b01000001 ".
std::string ByteText(TDataFormat format, uint8_t byte, bool lineHasCr);
// The length of one byte's text in the format (ASCII 1).
std::size_t ByteTextLength(TDataFormat format);
// Each "#" with two hexadecimal digits after it becomes the byte they give.
std::string ExpandAsciiCodes(std::string_view text);
// What typing turned `before` into `after` added; empty when it only deleted.
std::string TypingDelta(std::string_view before, std::string_view after);
std::string_view NewLineBytes(TNewLineMode mode);
// "hh:mm:ss" of a second of the day.
std::string TimeText(int secondOfDay);

}  // namespace vel::ide
