// The fonts a designer text widget can use: the system fonts built into FT8xx controllers, and
// the fonts installed on the machine, with the sizes offered for each.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vel::designer {

inline constexpr std::array<std::string_view, 3> SystemFontNames{"Helvetica", "Nouveau IBM", "Roboto"};

// The sizes of a system font: "Nouveau IBM" 10 and 12; "Helvetica" and "Roboto" 8, 10, 12, 14,
// 18 and 24; none for any other name.
std::vector<std::string> SystemFontSizes(std::string_view fontName);
// The character sets of a system font: "0 - 127", and for "Nouveau IBM" also "128 - 255"; none
// for any other name.
std::vector<std::string> SystemFontCharsets(std::string_view fontName);

inline constexpr std::array<std::string_view, 17> WindowsFontSizes{
    "8", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "32", "64", "72", "85", "100", "120"};

// The font families installed on the machine.
std::vector<std::string> InstalledFontNames();

}  // namespace vel::designer
