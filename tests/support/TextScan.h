// Test helpers: numbers read out of tools' text output (gpsim, tallix messages, definition units).
#pragma once

#include <cctype>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vel::testing {

// The number in `base` (10 or 16) at `at`, moving `at` past its digits; nullopt without a digit.
inline std::optional<int64_t> ReadNumber(std::string_view text, std::size_t& at, int base) {
  int64_t value = 0;
  const std::size_t start = at;
  for (; at < text.size(); ++at) {
    const auto c = static_cast<unsigned char>(text[at]);
    const int digit = std::isdigit(c)                  ? c - '0'
                      : base == 16 && std::isxdigit(c) ? std::tolower(c) - 'a' + 10
                                                       : -1;
    if (digit < 0) break;
    value = value * base + digit;
  }
  if (at == start) return std::nullopt;
  return value;
}

// The number in `base` right after the first `marker` in `text`.
inline std::optional<int64_t> NumberAfter(std::string_view text, std::string_view marker, int base) {
  std::size_t at = text.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  at += marker.size();
  return ReadNumber(text, at, base);
}

// True when `text` holds only white space from `at` on.
inline bool OnlySpaceFrom(std::string_view text, std::size_t at) {
  for (; at < text.size(); ++at)
    if (!std::isspace(static_cast<unsigned char>(text[at]))) return false;
  return true;
}

// True when `text` holds `expected` at `at`, moving `at` past it.
inline bool Skip(std::string_view text, std::size_t& at, std::string_view expected) {
  if (at > text.size() || !text.substr(at).starts_with(expected)) return false;
  at += expected.size();
  return true;
}

// The number in `base` at `at` of `text` when `prefix` comes before it and `suffix` after it.
inline std::optional<int64_t> NumberBetween(std::string_view text, std::size_t at, std::string_view prefix,
                                            int base, std::string_view suffix) {
  if (!Skip(text, at, prefix)) return std::nullopt;
  const std::optional<int64_t> value = ReadNumber(text, at, base);
  if (!value || !Skip(text, at, suffix)) return std::nullopt;
  return value;
}

// One gpsim "dump" row: "0100:  12 34 ..." (three or four address digits, sixteen cells, "--"
// where nothing is implemented) stored into `ram` within its size; false for other lines.
inline bool ReadGpsimDumpRow(std::string_view line, std::vector<int>& ram) {
  std::size_t at = 0;
  const std::optional<int64_t> base = ReadNumber(line, at, 16);
  if (!base || at < 3 || at > 4 || !Skip(line, at, ":  ")) return false;
  std::istringstream cells{std::string(line.substr(at))};
  std::string cell;
  const auto size = static_cast<int64_t>(ram.size());
  for (int64_t i = 0; i < 16 && cells >> cell && *base + i < size; ++i)
    if (cell != "--") ram[static_cast<std::size_t>(*base + i)] = std::stoi(cell, nullptr, 16);
  return true;
}

}  // namespace vel::testing
