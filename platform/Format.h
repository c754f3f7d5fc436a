// Format for the forms message tables and listings use, as the class library's:
//   "%" [index ":"] ["-"] ["0"] [width] ["." precision] type, width/precision may be "*".
//   d u x (upper-case hex, as %X): precision is the minimum number of digits;
//   s: precision truncates; f: precision decimals (default 2); n: as f with the thousands
//   separated by ",";
//   e: precision significant digits (default 15), "1.00000000000000E+003";
//   g: shortest of fixed and exponent form with precision significant digits (default 15).
// Width pads with blanks on the left ("-": on the right; "0": zeros after the sign for numbers).
// "." is always the decimal separator; %% is a literal "%".
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vel {

struct EConvertError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TFormatArg {
 public:
  TFormatArg(int v) : FValue(int64_t{v}) {}
  TFormatArg(long v) : FValue(int64_t{v}) {}
  TFormatArg(long long v) : FValue(int64_t{v}) {}
  TFormatArg(unsigned v) : FValue(int64_t{v}) {}
  TFormatArg(unsigned long v) : FValue(static_cast<int64_t>(v)) {}
  TFormatArg(unsigned long long v) : FValue(static_cast<int64_t>(v)) {}
  TFormatArg(double v) : FValue(static_cast<long double>(v)) {}
  TFormatArg(long double v) : FValue(v) {}
  TFormatArg(const char* v) : FValue(std::string(v)) {}
  TFormatArg(std::string v) : FValue(std::move(v)) {}
  TFormatArg(std::string_view v) : FValue(std::string(v)) {}
  TFormatArg(char v) : FValue(std::string(1, v)) {}

  const std::variant<int64_t, long double, std::string>& Value() const { return FValue; }

 private:
  std::variant<int64_t, long double, std::string> FValue;
};

// Too few arguments, or an argument of the wrong kind for its specifier, raise EConvertError.
// Extra arguments are ignored.
std::string Format(std::string_view fmt, const std::vector<TFormatArg>& args);

// 15 significant digits, fixed or exponent form, no trailing zeros ("0.1", "1E20", "1.5E-7").
std::string FloatToStr(long double value);

}  // namespace vel
