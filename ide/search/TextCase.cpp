/*
 * Changes case byte by byte without the locale, so bytes outside the ASCII letters pass through
 * unchanged.
 */
#include "ide/search/TextCase.h"

namespace vel::ide {

namespace {

constexpr std::string_view WordStarters = "\t\n\r \"(),./:;[\\]{}";

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string AsciiUpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = Upper(c);
  return result;
}

std::string AsciiLowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = Lower(c);
  return result;
}

std::string TitleCaseText(std::string_view text) {
  std::string result = AsciiLowerCase(text);
  // The separator test looks at the character before, so "a_b c" becomes "A_b C": the underscore
  // does not start a word, the blank does.
  for (std::size_t i = 0; i < result.size(); ++i)
    if (i == 0 || WordStarters.find(result[i - 1]) != std::string_view::npos) result[i] = Upper(result[i]);
  return result;
}

}  // namespace vel::ide
