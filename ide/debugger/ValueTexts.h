// Number texts of watched values, shared by the watch window and the value editor.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vel::ide {

// Raised by BinaryTextToInt64 with "Not a valid binary number: 0b" and the text.
struct EInvalidBinaryNumber : std::runtime_error {
  explicit EInvalidBinaryNumber(std::string_view text);
};

// Binary digits, the last one of weight 1: "0" adds nothing, "1" its power of two; any other
// character, or a "1" beyond 64 bits, raises EInvalidBinaryNumber. An empty text is 0.
int64_t BinaryTextToInt64(std::string_view text);

// Decimal digits without leading zeros, "0" for zero: the whole unsigned 64-bit range.
std::string UInt64ToDecimalText(uint64_t value);

// Decimal text of a value of `size` bytes: signed sizes 1, 2 and 4 as two's complement of that
// width, signed size 8 as a signed and unsigned size 8 as an unsigned 64-bit value; other
// values as they are.
std::string WatchDecimalText(int64_t value, int32_t size, bool isSigned);

// The low `bits` binary digits in groups of four counted from the right: 0x12 with 8 bits gives
// "0001 0010", 5 with 10 bits "00 0000 0101".
std::string BinaryGroupsText(uint64_t value, int bits);

}  // namespace vel::ide
