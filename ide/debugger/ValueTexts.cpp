/*
 * Converts watched values to decimal and grouped binary text, and binary text back to a number.
 * The functions are independent and keep no state.
 */
#include "ide/debugger/ValueTexts.h"

#include "platform/Text.h"

namespace vel::ide {

EInvalidBinaryNumber::EInvalidBinaryNumber(std::string_view text)
    : std::runtime_error(Joined("Not a valid binary number: 0b", text)) {}

int64_t BinaryTextToInt64(std::string_view text) {
  uint64_t value = 0;
  std::size_t position = 0;
  for (auto c = text.rbegin(); c != text.rend(); ++c, ++position) {
    // Zeros pass before the position check, so leading zeros beyond 64 digits are accepted.
    if (*c == '0') continue;
    if (*c != '1' || position >= 64) throw EInvalidBinaryNumber(text);
    value |= uint64_t{1} << position;
  }
  return static_cast<int64_t>(value);
}

std::string UInt64ToDecimalText(uint64_t value) {
  return std::to_string(value);
}

std::string WatchDecimalText(int64_t value, int32_t size, bool isSigned) {
  if (size == 8) return isSigned ? std::to_string(value) : UInt64ToDecimalText(static_cast<uint64_t>(value));
  if (!isSigned || (size != 1 && size != 2 && size != 4)) return std::to_string(value);
  const int bits = 8 * size;
  const uint64_t mask = (uint64_t{1} << bits) - 1;
  const uint64_t v = static_cast<uint64_t>(value) & mask;
  if (v < uint64_t{1} << (bits - 1)) return std::to_string(v);
  // Size 1 with value 0xFE: the mask is 255 and v is 254, not below 128, so (255 - 254) + 1 = 2
  // gives "-2".
  return Joined("-", std::to_string((mask - v) + 1));
}

std::string BinaryGroupsText(uint64_t value, int bits) {
  std::string text;
  for (int i = bits - 1; i >= 0; --i) {
    // Shifting a 64-bit value by 64 or more is undefined, so higher positions print as 0.
    text += i < 64 && ((value >> i) & 1) != 0 ? '1' : '0';
    if (i > 0 && i % 4 == 0) text += ' ';
  }
  return text;
}

}  // namespace vel::ide
