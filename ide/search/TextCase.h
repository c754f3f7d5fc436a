// The case conversions of the Edit menu; only the ASCII letters change.
#pragma once

#include <string>
#include <string_view>

namespace vel::ide {

std::string AsciiUpperCase(std::string_view text);
std::string AsciiLowerCase(std::string_view text);
// Lower case, then the first character and every one after a word separator (blank, tab, line
// end, quote, brackets, braces and the punctuation ",./:;\") in upper case.
std::string TitleCaseText(std::string_view text);

}  // namespace vel::ide
