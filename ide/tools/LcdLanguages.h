// The three compilers the LCD tools write code for, in the order their choices show them.
#pragma once

#include <array>

namespace vel::ide {

enum class TLcdLanguage { C, Pascal, Basic };

inline constexpr std::array<const char*, 3> LcdLanguageCaptions{"Corvant PRO", "Velloran PRO", "Bramlet PRO"};

}  // namespace vel::ide
