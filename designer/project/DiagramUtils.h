// Names and texts the designer's windows share: object names, palette classes, font styles and
// colours.
#pragma once

#include <string>
#include <string_view>

#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

// An identifier from a name: a reserved word (without regard to case; the FT8xx widget names only
// in an EVE project) gets "_" in front; characters other than letters, digits, "_" and blanks are
// dropped and blanks become "_"; a leading digit gets "_" in front; nothing left gives "_".
std::string MakeObjectName(std::string_view name);
// The widget class of a palette caption (compared exactly); empty for any other caption.
std::string_view ClassNameFromPaletteName(std::string_view caption);

// Each style whose word ("bold", "italic", "underline", "strikeout") the text contains
// (case-sensitive).
TFontStyles FontStyleFromText(std::string_view text);
// "bold,", "italic,", "underline," and "strikeout" for the styles set, in this order.
std::string FontStyleToText(TFontStyles styles);
// The colour named or written in the text, limited to 24 bits; white ($FFFFFF) for a text that is
// no colour.
TColor ColorFromTextOrWhite(std::string_view text);

}  // namespace vel::designer
