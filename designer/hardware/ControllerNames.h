// Tests of display and touch controller names, and the architecture a name stands for. Names
// compare without regard to case, except where a test says "contains" and is case-sensitive.
#pragma once

#include <string_view>

#include "designer/hardware/Constants.h"

namespace vel::designer {

bool IsFT800Or801Name(std::string_view name);
bool IsFT810Or811Name(std::string_view name);
bool IsFT812Or813Name(std::string_view name);
// The display controllers with the resistive ("FT80x") and the capacitive ("FT81x") touch engine.
bool IsFT80xTouchModelName(std::string_view name);
bool IsFT81xTouchModelName(std::string_view name);
bool IsEveDisplayName(std::string_view name);      // contains "FT8" after upper-casing
bool IsEveTouchEngineName(std::string_view name);  // "FT80x" or "FT81x"
bool IsTIVAName(std::string_view name);
bool IsTSC2006Name(std::string_view name);
bool IsSTMPE610Name(std::string_view name);
bool IsDefaultTouchControllerName(std::string_view name);
bool IsFT5XName(std::string_view name);  // contains "FT5"
bool IsHX8347DName(std::string_view name);
bool IsSSD1963Name(std::string_view name);       // contains "SSD1963"
bool IsSSD1963_8BitName(std::string_view name);  // contains "SSD1963_8Bit"

// The first of "DSPIC", "PIC32", "PIC", "AVR", "8051", "FT90x", "ARM" that the name contains
// (without regard to case); _arUnknown for none.
TArchitecture ArchitectureFromName(std::string_view name);

}  // namespace vel::designer
