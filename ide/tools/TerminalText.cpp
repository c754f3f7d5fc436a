#include "ide/tools/TerminalText.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "ide/common/Utils.h"
#include "platform/Numbers.h"

namespace vel::ide {

std::string ByteText(TDataFormat format, uint8_t byte, bool lineHasCr) {
  switch (format) {
    case TDataFormat::Ascii:
      if (byte == 0) return {};
      if (byte == '\r') return lineHasCr ? "\r" : "\r\r";
      return std::string(1, static_cast<char>(byte));
    case TDataFormat::Hex: {
      std::array<char, 8> text{};
      std::snprintf(text.data(), text.size(), "0x%02X ", byte);
      return text.data();
    }
    case TDataFormat::Dec:
      return IntToStrZeroPad(byte, 3) + " ";
    case TDataFormat::Bin: {
      std::string digits = IntToBinGrouped(byte, 8);
      std::erase(digits, ' ');
      return "0b" + digits + " ";
    }
  }
  return {};
}

std::size_t ByteTextLength(TDataFormat format) {
  switch (format) {
    case TDataFormat::Ascii:
      return 1;
    case TDataFormat::Hex:
      return 5;
    case TDataFormat::Dec:
      return 4;
    case TDataFormat::Bin:
      return 11;
  }
  return 1;
}

// A "#" among the last two characters ends the scan.
std::string ExpandAsciiCodes(std::string_view text) {
  std::string result;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '#') {
      result += text[i++];
      continue;
    }
    if (i + 2 >= text.size()) break;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) {
      result += text[i++];
      continue;
    }
    result += static_cast<char>(high * 16 + low);
    i += 3;
  }
  result.append(text.substr(std::min(i, text.size())));
  return result;
}

std::string TypingDelta(std::string_view before, std::string_view after) {
  if (before.empty()) return std::string(after);
  if (after.empty() || after == before) return {};
  if (after.starts_with(before)) return std::string(after.substr(before.size()));
  if (const std::size_t at = after.find(before);
      at != std::string_view::npos && at + before.size() == after.size())
    return std::string(after.substr(0, at));
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t prefix = 0;
  while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  return std::string(after.substr(prefix, after.size() - prefix - suffix));
}

std::string_view NewLineBytes(TNewLineMode mode) {
  switch (mode) {
    case TNewLineMode::CrLf:
      return "\r\n";
    case TNewLineMode::Lf:
      return "\n";
    case TNewLineMode::Cr:
      return "\r";
  }
  return {};
}

std::string TimeText(int secondOfDay) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%02d:%02d:%02d", secondOfDay / 3600 % 24, secondOfDay / 60 % 60,
                secondOfDay % 60);
  return text.data();
}

}  // namespace vel::ide
