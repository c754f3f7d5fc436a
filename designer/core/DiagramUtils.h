// Routines the designer's parts share on object names, palette classes, font styles and colour
// texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

// The identifier an object may be named: a reserved name (for an FT8xx project also an FT8xx
// widget type) gets "_" in front; then only letters, digits, underscores and blanks stay, each
// blank becoming "_"; a leading digit gets "_" in front; nothing left gives "_".
std::string MakeObjectName(std::string_view name, bool eveProject);
// The widget class of a palette caption (compared exactly); empty for any other caption.
std::string_view ClassNameFromPaletteName(std::string_view caption);
// The screen cursor number of a palette caption (compared exactly), or of the caption of a
// widget class (without regard to case); -1 for any other.
int32_t PaletteCursorNumber(std::string_view caption);
int32_t PaletteCursorOfClass(std::string_view className);

// Each style whose word ("bold", "italic", "underline", "strikeout") the text contains
// (case-sensitive).
TFontStyles FontStyleFromText(std::string_view text);
// "bold,", "italic,", "underline," and "strikeout" for the styles set, in this order.
std::string FontStyleToText(TFontStyles styles);

// The colour the text names or holds as a number, limited to 24 bits; white ($FFFFFF) for a
// text that is no colour.
TColor ColorFromTextOrWhite(std::string_view text);

}  // namespace vel::designer
