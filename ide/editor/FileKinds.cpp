/*
 * Sorts file extensions into kinds and picks the editor's highlighter from them. Every kind test
 * passes its own list to one shared substring search, and HighlighterKindOf walks a table of these
 * tests and takes the first that holds. The order of the table therefore decides when an extension
 * fits several lists.
 */
#include "ide/editor/FileKinds.h"

#include <array>
#include <string>

#include "platform/Text.h"

namespace vel::ide {

namespace {

// The sources of this compiler and of its two sibling Pascal compilers, and of the family's
// Basic compilers.
constexpr std::string_view PascalExtensions = ".pas, .vrpp, .vrsc, .kpas, .mpas";
constexpr std::string_view BasicExtensions = ".bas, .vbas, .kbas, .mbas, .pbas";
constexpr std::string_view CExtensions = ".c, .h, .cpp";
constexpr std::string_view HtmlExtensions = ".htm, .html";
constexpr std::string_view DefinitionExtensions = ".vmlk";
constexpr std::string_view AsmExtensions = ".asm";
constexpr std::string_view ListingExtensions = ".lst";

// Only the extension is lower-cased, so the lists must be written in lower case. The empty test is
// needed because an empty text is found in any string and would match every list.
bool Listed(std::string_view extension, std::string_view list) {
  return !extension.empty() && list.find(LowerCase(extension)) != std::string_view::npos;
}

struct TKindTest {
  bool (*Test)(std::string_view);
  THighlighterKind Kind;
};

// C stands before HTML for a reason: ".h" is also part of ".htm", and the earlier row makes it
// Cpp. The size must equal the number of rows, as a missing row would leave a null Test for
// HighlighterKindOf to call.
constexpr std::array<TKindTest, 7> KindTests{{
    {.Test = IsPascalSourceExt, .Kind = THighlighterKind::Pascal},
    {.Test = IsBasicSourceExt, .Kind = THighlighterKind::Basic},
    {.Test = IsCSourceExt, .Kind = THighlighterKind::Cpp},
    {.Test = IsHtmlFileExt, .Kind = THighlighterKind::Html},
    {.Test = IsDefinitionFileExt, .Kind = THighlighterKind::Xml},
    {.Test = IsAsmFileExt, .Kind = THighlighterKind::PicAsm},
    {.Test = IsListingFileExt, .Kind = THighlighterKind::PicAsm},
}};

}  // namespace

bool IsPascalSourceExt(std::string_view extension) {
  return Listed(extension, PascalExtensions);
}
bool IsBasicSourceExt(std::string_view extension) {
  return Listed(extension, BasicExtensions);
}
bool IsCSourceExt(std::string_view extension) {
  return Listed(extension, CExtensions);
}
bool IsHtmlFileExt(std::string_view extension) {
  return Listed(extension, HtmlExtensions);
}
bool IsDefinitionFileExt(std::string_view extension) {
  return Listed(extension, DefinitionExtensions);
}
bool IsAsmFileExt(std::string_view extension) {
  return Listed(extension, AsmExtensions);
}
bool IsListingFileExt(std::string_view extension) {
  return Listed(extension, ListingExtensions);
}

// An extension that fits no list, the empty one included, gives None.
THighlighterKind HighlighterKindOf(std::string_view extension) {
  for (const TKindTest& t : KindTests)
    if (t.Test(extension)) return t.Kind;
  return THighlighterKind::None;
}

}  // namespace vel::ide
