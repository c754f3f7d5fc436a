// The draw procedures of rectangular buttons (dynamic and const), check boxes and radio buttons.
#pragma once

#include <string_view>

#include "designer/codegen_tft/DrawPieces.h"

namespace vel::designer {

// DrawButton, or DrawCButton with `c` the const text prefix.
void AddDrawButton(TStringList& lines, const TDrawNames& names, bool isConst, std::string_view c);
void AddDrawCheckBox(TStringList& lines, const TDrawNames& names);
void AddDrawRadioButton(TStringList& lines, const TDrawNames& names);

}  // namespace vel::designer
