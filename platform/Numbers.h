// Rounding and integer texts as the class library does them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vel {

// Ties to even: Round(0.5) = 0, Round(1.5) = 2, Round(2.5) = 2, Round(-2.5) = -2.
int64_t Round(long double x);
// Toward zero.
int64_t Trunc(long double x);

// The value of a hexadecimal digit; -1 for any other character.
int HexDigit(char c);

// Integer text: leading blanks, an optional sign, then decimal digits or hex digits after
// "$", "0x", "0X", "x" or "X". Nothing may follow. Overflow of the type fails.
bool TryStrToInt(std::string_view s, int32_t& value);
bool TryStrToInt64(std::string_view s, int64_t& value);
int32_t StrToIntDef(std::string_view s, int32_t fallback);
int64_t StrToInt64Def(std::string_view s, int64_t fallback);

// Real text with "." as the decimal separator (optional exponent); leading/trailing blanks allowed.
bool TryStrToFloat(std::string_view s, long double& value);
long double StrToFloatDef(std::string_view s, long double fallback);

std::string IntToStr(int64_t value);
// Upper-case hex, at least `digits` digits. Negative values that fit in 32 bits show their
// 32-bit pattern (as IntToHex on Integer: -1 -> "FFFFFFFF"), others their 64-bit pattern.
std::string IntToHex(int64_t value, int digits);

}  // namespace vel
