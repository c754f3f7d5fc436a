// File kinds by extension, as the editor chooses its highlighter. Each test lower-cases the
// extension and looks for it as a substring of a fixed list, so a partial extension such as
// ".p" also matches ".pas"; an empty extension matches nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace vel::ide {

bool IsPascalSourceExt(std::string_view extension);
bool IsBasicSourceExt(std::string_view extension);
bool IsCSourceExt(std::string_view extension);
bool IsHtmlFileExt(std::string_view extension);
bool IsDefinitionFileExt(std::string_view extension);  // the MCU definition file
bool IsAsmFileExt(std::string_view extension);
bool IsListingFileExt(std::string_view extension);

enum class THighlighterKind : uint8_t { None, Pascal, Basic, Cpp, Html, Xml, PicAsm };

// The highlighter of an extension: the first test above that holds, in that order.
THighlighterKind HighlighterKindOf(std::string_view extension);

}  // namespace vel::ide
