/*
 * Parses integer and real texts and formats integers, and rounds long doubles to 64-bit integers
 * without leaving that type's range. Both integer parsers share one routine that takes the width
 * in bits, and the Def variants wrap the Try functions to put a fallback in place of a failure. A
 * failed parse leaves the caller's output variable as it was, and no state is kept between calls.
 */
#include "platform/Numbers.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace vel {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

namespace {

// Tests the bounds before the cast, because converting an out-of-range long double to int64_t is
// undefined. NaN becomes 0, and values past either end, infinities included, become the nearest
// limit.
int64_t ClampToInt64(long double x) {
  if (std::isnan(x)) return 0;
  if (x >= 9223372036854775807.0L) return std::numeric_limits<int64_t>::max();
  if (x <= -9223372036854775808.0L) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(x);
}

// Parses an integer text into a value of `bits` bits. Decimal texts must fit the signed range;
// hex texts may use every bit (up to bits/4 digits) and wrap into the signed range.
bool ParseInteger(std::string_view s, int bits, int64_t& value) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  bool hex = false;
  // The marker follows the sign, so "-$10" is read as -16. A marker with no digits after it fails
  // at the size check below.
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= s.size()) return false;
  uint64_t magnitude = 0;
  if (hex) {
    const std::size_t maxDigits = static_cast<std::size_t>(bits / 4);
    std::size_t digits = 0;
    for (; i < s.size(); ++i) {
      const int d = HexDigit(s[i]);
      if (d < 0) return false;
      if (magnitude == 0 && d == 0) continue;  // leading zeros do not count
      if (++digits > maxDigits) return false;
      magnitude = (magnitude << 4) | static_cast<uint64_t>(d);
    }
    // Negation is done on the unsigned pattern, where wrapping is defined. For 32 bits only the
    // low half is kept and then sign-extended, so "$FFFFFFFF" gives -1.
    uint64_t pattern = negative ? (~magnitude + 1) : magnitude;
    if (bits == 32) {
      value = static_cast<int32_t>(static_cast<uint32_t>(pattern));
    } else {
      value = static_cast<int64_t>(pattern);
    }
    return true;
  }
  // The negative range reaches one further than the positive one: for 32 bits the limit is
  // 2147483647, or 2147483648 after a minus sign.
  const uint64_t limit = (uint64_t{1} << (bits - 1)) - (negative ? 0 : 1);
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    const auto d = static_cast<uint64_t>(s[i] - '0');
    // Checks before multiplying, so magnitude never passes the limit. For "2147483648" the last
    // digit is 8 and (2147483647 - 8) / 10 is 214748363, less than the 214748364 gathered so far,
    // so it fails; with a minus sign the quotient is 214748364 and it passes.
    if (magnitude > (limit - d) / 10) return false;
    magnitude = magnitude * 10 + d;
  }
  value = negative ? static_cast<int64_t>(~magnitude + 1) : static_cast<int64_t>(magnitude);
  return true;
}

}  // namespace

int64_t Round(long double x) {
  const long double f = std::floor(x);
  const long double diff = x - f;
  long double r = f;
  if (diff > 0.5L) {
    r = f + 1;
  } else if (diff == 0.5L) {
    // On a tie the even neighbour is taken. For -2.5 the floor is -3, fmod gives -1, so the result
    // is -3 + 1 = -2.
    r = std::fmod(f, 2.0L) == 0 ? f : f + 1;
  }
  return ClampToInt64(r);
}

int64_t Trunc(long double x) {
  return ClampToInt64(std::trunc(x));
}

bool TryStrToInt(std::string_view s, int32_t& value) {
  int64_t v = 0;
  if (!ParseInteger(s, 32, v)) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool TryStrToInt64(std::string_view s, int64_t& value) {
  return ParseInteger(s, 64, value);
}

int32_t StrToIntDef(std::string_view s, int32_t fallback) {
  int32_t v = 0;
  return TryStrToInt(s, v) ? v : fallback;
}

int64_t StrToInt64Def(std::string_view s, int64_t fallback) {
  int64_t v = 0;
  return TryStrToInt64(s, v) ? v : fallback;
}

// Copies the checked characters into a buffer for from_chars. The form check comes first because
// from_chars would also take words such as "inf" and "nan". A leading plus is dropped, since
// from_chars refuses it. Both "5." and ".5" pass, as digits on either side of the point count.
bool TryStrToFloat(std::string_view s, long double& value) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  const std::string_view t = s.substr(b, e - b);
  // Checks the form: [sign] digits [. digits] [E [sign] digits], with at least one mantissa digit.
  std::size_t i = 0;
  std::string text;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '-') text += '-';
    ++i;
  }
  std::size_t mantissaDigits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    text += t[i++];
    ++mantissaDigits;
  }
  if (i < t.size() && t[i] == '.') {
    text += t[i++];
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      text += t[i++];
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    text += 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) text += t[i++];
    std::size_t expDigits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      text += t[i++];
      ++expDigits;
    }
    if (expDigits == 0) return false;
  }
  if (i != t.size()) return false;
  long double v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // A well-formed number outside the range of long double fails here too.
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  value = v;
  return true;
}

long double StrToFloatDef(std::string_view s, long double fallback) {
  long double v = 0;
  return TryStrToFloat(s, v) ? v : fallback;
}

std::string IntToStr(int64_t value) {
  return std::to_string(value);
}

std::string IntToHex(int64_t value, int digits) {
  uint64_t pattern = static_cast<uint64_t>(value);
  // Drops the sign extension of values that fit in 32 bits; -2147483649 does not fit and keeps all
  // 16 digits.
  if (value < 0 && value >= std::numeric_limits<int32_t>::min()) pattern &= 0xFFFFFFFFu;
  static constexpr char Hex[] = "0123456789ABCDEF";
  char buffer[16];  // a 64-bit pattern's digits, the last first
  char* first = std::end(buffer);
  // Runs at least once, so zero gives "0" and not an empty text.
  do {
    *--first = Hex[pattern & 0xF];
    pattern >>= 4;
  } while (pattern != 0);
  const auto length = static_cast<std::size_t>(std::end(buffer) - first);
  std::string r;
  if (digits > 0 && length < static_cast<std::size_t>(digits))
    r.assign(static_cast<std::size_t>(digits) - length, '0');
  r.append(first, length);
  return r;
}

}  // namespace vel
