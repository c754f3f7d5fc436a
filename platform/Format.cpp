/*
 * Turns numbers and strings into text under "%" specifiers. Format gives its text and arguments to
 * a TFormatter, whose Run copies plain characters and leaves what follows a "%" to Spec; both
 * advance the same position, so Run resumes right behind the specifier. Spec draws arguments
 * through the shared FNext, so index, width, precision and value have to be read in that order.
 * Floating-point values pass through ToDecimal and RoundDigits first, and the fixed, exponent and
 * general forms are then built from those decimal digits. FloatToStr goes straight to GeneralForm.
 */
#include "platform/Format.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/Text.h"

namespace vel {

namespace {

// A finite value as decimal digits: value = 0.Digits * 10^Exponent (Digits without leading zero;
// empty for zero).
struct TDecimal {
  // Taken from the sign bit, so it is set for -0.0 too and stays set when a value rounds to zero;
  // the text forms test Digits before they write "-".
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};

constexpr int MaxDigits = 18;

// Needs a finite value. 1234.5 prints as "1.23450000000000000e+03" and becomes Digits "12345" with
// Exponent 4.
TDecimal ToDecimal(long double v) {
  TDecimal d;
  d.Negative = std::signbit(v);
  if (v == 0) return d;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*Le", MaxDigits - 1, std::fabs(v));
  const std::string_view text(buf);
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.Digits += text[i];
  }
  // The printed form has one digit before the point and 0.Digits has none, hence the + 1.
  d.Exponent = std::atoi(buf + e + 1) + 1;
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  return d;
}

// Keeps `keep` digits, rounding half away from zero on the decimal digits.
void RoundDigits(TDecimal& d, int keep) {
  // The cut lies left of the first digit's neighbour, so nothing can round up: 0.05 to no decimals
  // has Exponent -1 and gives zero.
  if (keep < 0) {
    d.Digits.clear();
    return;
  }
  if (keep >= static_cast<int>(d.Digits.size())) return;
  // With keep 0 the first digit decides: 0.5 to no decimals keeps nothing, rounds up and becomes
  // "1" with Exponent 1, which is 1.
  const bool up = d.Digits[static_cast<std::size_t>(keep)] >= '5';
  d.Digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    // 9.996 to two decimals keeps "999" and rounds up; the carry runs off the front and leaves "1"
    // with Exponent 2, shown as "10.00".
    while (i >= 0 && d.Digits[static_cast<std::size_t>(i)] == '9') {
      d.Digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.Digits[static_cast<std::size_t>(i)];
    } else {
      d.Digits.assign(1, '1');  // every kept digit was a 9: all of them carry into one more
      ++d.Exponent;
    }
  }
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
}

// Indexes outside Digits read as '0'. That restores the dropped trailing zeros and, with a
// negative index, supplies the zeros after the point: 0.05 has Exponent -1, so its decimals are
// read at -1 and 0.
char DigitAt(const TDecimal& d, int index) {
  return index >= 0 && index < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<std::size_t>(index)]
                                                                 : '0';
}

std::string Special(long double v) {
  if (std::isnan(v)) return "NAN";
  return v < 0 ? "-INF" : "INF";
}

std::string ExponentText(int exponent, int minDigits, bool plusSign) {
  std::string r = "E";
  if (exponent < 0) {
    r += '-';
  } else if (plusSign) {
    r += '+';
  }
  std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (static_cast<int>(digits.size()) < minDigits)
    digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  return r + digits;
}

std::string FixedText(long double v, int decimals) {
  if (!std::isfinite(v)) return Special(v);
  TDecimal d = ToDecimal(v);
  // Exponent digits stand before the point, so this keeps the whole part and the wanted decimals.
  RoundDigits(d, d.Exponent + decimals);
  std::string r;
  // Tested after rounding, so -0.001 with two decimals gives "0.00" and not "-0.00".
  if (d.Negative && !d.Digits.empty()) r += '-';
  if (d.Digits.empty() || d.Exponent <= 0) {
    r += '0';
  } else {
    for (int i = 0; i < d.Exponent; ++i) r += DigitAt(d, i);
  }
  if (decimals > 0) {
    r += '.';
    for (int j = 0; j < decimals; ++j) r += d.Digits.empty() ? '0' : DigitAt(d, d.Exponent + j);
  }
  return r;
}

// "1234567.5" -> "1,234,567.5".
std::string GroupThousands(std::string fixed) {
  const std::size_t start = !fixed.empty() && fixed[0] == '-' ? 1 : 0;
  std::size_t end = fixed.find('.');
  if (end == std::string::npos) end = fixed.size();
  // Works from right to left, so an insertion does not shift the places still to come. Counting
  // from start keeps a comma from following the sign: "-123" stays as it is.
  for (std::size_t at = end; at > start + 3; at -= 3) fixed.insert(at - 3, 1, ',');
  return fixed;
}

std::string ExponentForm(long double v, int precision, int expDigits) {
  if (!std::isfinite(v)) return Special(v);
  TDecimal d = ToDecimal(v);
  RoundDigits(d, precision);
  std::string r;
  if (d.Negative && !d.Digits.empty()) r += '-';
  r += DigitAt(d, 0);
  if (precision > 1) {
    r += '.';
    for (int i = 1; i < precision; ++i) r += DigitAt(d, i);
  }
  // One digit stands before the point here, so the exponent is one less than in 0.Digits; 1000 has
  // Exponent 4 and shows E+003.
  return r + ExponentText(d.Digits.empty() ? 0 : d.Exponent - 1, expDigits, true);
}

std::string GeneralForm(long double v, int precision, int expDigits) {
  if (!std::isfinite(v)) return Special(v);
  TDecimal d = ToDecimal(v);
  RoundDigits(d, precision);
  if (d.Digits.empty()) return "0";
  std::string r = d.Negative ? "-" : "";
  const int n = static_cast<int>(d.Digits.size());
  // With precision 15, 1E14 has Exponent 15 and is still written out, while 1E15 changes form; at
  // the small end 0.0001 stays fixed and 0.00001 becomes an exponent.
  if (d.Exponent > precision || d.Exponent < -3) {
    r += d.Digits[0];
    if (n > 1) r += '.' + d.Digits.substr(1);
    return r + ExponentText(d.Exponent - 1, expDigits, false);
  }
  if (d.Exponent <= 0) {
    r += "0.";
    r.append(static_cast<std::size_t>(-d.Exponent), '0');
    return r + d.Digits;
  }
  for (int i = 0; i < d.Exponent; ++i) r += DigitAt(d, i);
  if (n > d.Exponent) r += '.' + d.Digits.substr(static_cast<std::size_t>(d.Exponent));
  return r;
}

// Negative values that fit in 32 bits show their 32-bit pattern, as the class library's
// Integer arguments do.
uint64_t UnsignedPattern(int64_t v) {
  // -1 gives 4294967295, or FFFFFFFF in hex; values below the 32-bit range keep their 64-bit
  // pattern.
  if (v < 0 && v >= std::numeric_limits<int32_t>::min()) return static_cast<uint32_t>(v);
  return static_cast<uint64_t>(v);
}

std::string UnsignedDigits(uint64_t v, unsigned base) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string r;
  // Runs at least once, so that zero yields "0".
  do {
    r.insert(r.begin(), Hex[v % base]);
    v /= base;
  } while (v != 0);
  return r;
}

class TFormatter {
 public:
  // Keeps a view and a reference, so text and arguments must outlive the formatter.
  TFormatter(std::string_view fmt, const std::vector<TFormatArg>& args) : FFmt(fmt), FArgs(args) {}

  std::string Run() {
    std::string out;
    std::size_t i = 0;
    while (i < FFmt.size()) {
      const char c = FFmt[i++];
      if (c != '%') {
        out += c;
        continue;
      }
      if (i < FFmt.size() && FFmt[i] == '%') {
        out += '%';
        ++i;
        continue;
      }
      out += Spec(i);
    }
    return out;
  }

 private:
  [[noreturn]] void Invalid() const {
    throw EConvertError("Format '" + std::string(FFmt) + "' invalid or incompatible with argument");
  }

  const TFormatArg& NextArg() {
    if (FNext >= FArgs.size()) throw EConvertError("No argument for format '" + std::string(FFmt) + "'");
    return FArgs[FNext++];
  }

  // Kinds are not converted: a floating-point argument for an integer specifier raises the error.
  int64_t IntArg() {
    const auto* v = std::get_if<int64_t>(&NextArg().Value());
    if (!v) Invalid();
    return *v;
  }

  // Digits or "*" at `i`; -1 when there is neither.
  int Number(std::size_t& i) {
    if (i < FFmt.size() && FFmt[i] == '*') {
      ++i;
      const int64_t v = IntArg();
      // A negative "*" counts as not given.
      return v < 0 ? -1 : static_cast<int>(v > 100000 ? 100000 : v);
    }
    if (i >= FFmt.size() || FFmt[i] < '0' || FFmt[i] > '9') return -1;
    long n = 0;
    while (i < FFmt.size() && FFmt[i] >= '0' && FFmt[i] <= '9') {
      // Digits past this bound are consumed but not added, so a long run of them cannot overflow
      // n.
      if (n < 100000) n = n * 10 + (FFmt[i] - '0');
      ++i;
    }
    return static_cast<int>(n);
  }

  std::string Spec(std::size_t& i) {
    // Index: digits or "*" followed by ":".
    std::size_t j = i;
    // Looks ahead with j, because digits may be an index or a width and the ":" behind them tells
    // which.
    if (j < FFmt.size() && FFmt[j] == '*') {
      ++j;
    } else {
      while (j < FFmt.size() && FFmt[j] >= '0' && FFmt[j] <= '9') ++j;
    }
    if (j > i && j < FFmt.size() && FFmt[j] == ':') {
      const int index = Number(i);
      if (index < 0) Invalid();
      // Later specifiers go on from here: "%1:s %s" takes arguments 1 and 2. NextArg checks the
      // range.
      FNext = static_cast<std::size_t>(index);
      ++i;  // ':'
    }
    bool left = false;
    bool zero = false;
    while (i < FFmt.size() && (FFmt[i] == '-' || FFmt[i] == '0')) {
      (FFmt[i] == '-' ? left : zero) = true;
      ++i;
    }
    int width = Number(i);
    int precision = -1;
    if (i < FFmt.size() && FFmt[i] == '.') {
      ++i;
      const bool star = i < FFmt.size() && FFmt[i] == '*';
      precision = Number(i);
      if (precision < 0 && !star) precision = 0;  // "." alone is precision 0
    }
    if (i >= FFmt.size()) Invalid();
    const char type = UpCase(FFmt[i++]);
    std::string body;
    std::string sign;
    bool numeric = true;
    switch (type) {
      case 'D': {
        const int64_t v = IntArg();
        // Negated as unsigned, since the lowest int64_t has no positive counterpart.
        body = UnsignedDigits(v < 0 ? ~static_cast<uint64_t>(v) + 1 : static_cast<uint64_t>(v), 10);
        if (v < 0) sign = "-";
        break;
      }
      case 'U':
        body = UnsignedDigits(UnsignedPattern(IntArg()), 10);
        break;
      case 'X':
        body = UnsignedDigits(UnsignedPattern(IntArg()), 16);
        break;
      case 'F':
      case 'N':
      case 'E':
      case 'G': {
        const auto* v = std::get_if<long double>(&NextArg().Value());
        if (!v) Invalid();
        if (type == 'F' || type == 'N') {
          body = FixedText(*v, precision < 0 ? 2 : (precision > MaxDigits ? MaxDigits : precision));
          if (type == 'N' && std::isfinite(*v)) body = GroupThousands(body);
        } else {
          // A precision above MaxDigits falls back to 15 here, whereas the fixed forms cap it at
          // 18.
          const int p = precision < 0 || precision > MaxDigits ? 15 : (precision == 0 ? 1 : precision);
          body = type == 'E' ? ExponentForm(*v, p, 3) : GeneralForm(*v, p, 3);
        }
        // The sign is split off so that zero padding can go behind it: "%08.2f" of -3.5 gives
        // "-0003.50".
        if (!body.empty() && body[0] == '-') {
          sign = "-";
          body.erase(0, 1);
        }
        // Already used for the decimals or digits; left set, it would be taken as a minimum length
        // below.
        precision = -1;
        break;
      }
      case 'S': {
        const auto* v = std::get_if<std::string>(&NextArg().Value());
        if (!v) Invalid();
        body = *v;
        if (precision >= 0 && static_cast<std::size_t>(precision) < body.size())
          body.resize(static_cast<std::size_t>(precision));
        numeric = false;
        precision = -1;
        break;
      }
      default:
        Invalid();
    }
    if (numeric && precision > static_cast<int>(body.size())) {
      body.insert(0, static_cast<std::size_t>(precision) - body.size(), '0');
    }
    const std::size_t size = sign.size() + body.size();
    // Width is a minimum, so longer text is not cut.
    if (width < 0 || static_cast<std::size_t>(width) <= size) return sign + body;
    const std::size_t pad = static_cast<std::size_t>(width) - size;
    // Tested before zero, so "-" wins when both flags are given.
    if (left) return sign + body + std::string(pad, ' ');
    if (zero && numeric) return sign + std::string(pad, '0') + body;
    return std::string(pad, ' ') + sign + body;
  }

  std::string_view FFmt;
  const std::vector<TFormatArg>& FArgs;
  std::size_t FNext = 0;
};

}  // namespace

std::string Format(std::string_view fmt, const std::vector<TFormatArg>& args) {
  return TFormatter(fmt, args).Run();
}

// Fifteen digits hide the binary remainder of a double: 0.1 + 0.2 gives "0.3".
std::string FloatToStr(long double value) {
  return GeneralForm(value, 15, 0);
}

}  // namespace vel
