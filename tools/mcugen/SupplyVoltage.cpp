#include "tools/mcugen/SupplyVoltage.h"

#include <string_view>

namespace vel {

namespace {

struct TVoltageRule {
  std::string_view Pattern;  // the whole device name: "#" a digit, "%" one or more digits,
                             // "[..]" one of the characters, "*" any rest
  TSupplyVoltage Voltage;
};

// The operating range of the data sheets' standard parts, by family; the first match counts.
// Low-voltage ("LF") parts run up to 3.6 V; "J" parts are 3.3 V parts.
constexpr TVoltageRule VoltageRules[] = {
    {"P16LF1###*", {"1.8", "3.6", "3.3"}},      {"P18LF%K%*", {"1.8", "3.6", "3.3"}},
    {"P18F%J%*", {"2.0", "3.6", "3.3"}},        {"P18F%K20", {"1.8", "3.6", "3.3"}},
    {"P18F%K22", {"2.3", "5.5", "5.0"}},        {"P18F%K40", {"2.3", "5.5", "5.0"}},
    {"P18F%K42", {"2.3", "5.5", "5.0"}},        {"P18F%K83", {"2.3", "5.5", "5.0"}},
    {"P18F[24][456]20", {"4.2", "5.5", "5.0"}}, {"P16F18###", {"2.3", "5.5", "5.0"}},
    {"P16F1###", {"1.8", "5.5", "5.0"}},        {"P16F87[34567]A", {"4.0", "5.5", "5.0"}},
    {"P16F88[234567]", {"2.0", "5.5", "5.0"}},
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool Matches(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  switch (pattern.front()) {
    case '*':
      return true;
    case '#':
      return !name.empty() && IsDigit(name.front()) && Matches(pattern.substr(1), name.substr(1));
    case '%':
      for (std::size_t digits = 1; digits <= name.size() && IsDigit(name[digits - 1]); ++digits)
        if (Matches(pattern.substr(1), name.substr(digits))) return true;
      return false;
    case '[': {
      const std::size_t close = pattern.find(']');
      return !name.empty() && pattern.substr(1, close - 1).find(name.front()) != std::string_view::npos &&
             Matches(pattern.substr(close + 1), name.substr(1));
    }
    default:
      return !name.empty() && name.front() == pattern.front() && Matches(pattern.substr(1), name.substr(1));
  }
}

}  // namespace

std::optional<TSupplyVoltage> SupplyVoltageOf(std::string_view device) {
  for (const TVoltageRule& rule : VoltageRules)
    if (Matches(rule.Pattern, device)) return rule.Voltage;
  return std::nullopt;
}

}  // namespace vel
