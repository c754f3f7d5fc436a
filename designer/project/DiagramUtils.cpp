/*
 * Converts between the texts the designer shows or stores and its identifiers, class names, font
 * styles and colours. The functions keep no state and search fixed tables, but whether a name
 * counts as reserved also depends on the current project being an EVE project.
 */
#include "designer/project/DiagramUtils.h"

#include <array>

#include "designer/core/GlobalUtil.h"
#include "designer/project/ObjectNameWords.h"
#include "designer/project/PaletteClasses.h"
#include "designer/project/ProjectKinds.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

template <std::size_t N>
bool IsIn(const std::array<std::string_view, N>& words, std::string_view name) {
  for (std::string_view word : words)
    if (SameText(word, name)) return true;
  return false;
}

bool IsReservedName(std::string_view name) {
  return IsIn(PascalReservedNames, name) || IsIn(CommonReservedNames, name) ||
         (IsIn(EveReservedNames, name) && IsEveProject());
}

bool IsLetter(char c) {
  return (UpCase(c) >= 'A' && UpCase(c) <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

struct TStyleWord {
  TFontStyle Style;
  std::string_view Word;
};
constexpr TStyleWord StyleWords[] = {
    {TFontStyle::fsBold, "bold"},
    {TFontStyle::fsItalic, "italic"},
    {TFontStyle::fsUnderline, "underline"},
    {TFontStyle::fsStrikeOut, "strikeout"},
};

constexpr TColor White = 0xFFFFFF;

}  // namespace

// The name is tested against the reserved words first, then cleaned, and the leading digit is
// checked last because dropping characters can bring one to the front: "(2nd Box)" becomes
// "2nd_Box" and then "_2nd_Box".
std::string MakeObjectName(std::string_view name) {
  std::string result = IsReservedName(name) ? Joined("_", name) : std::string(name);
  std::string kept;
  for (char c : result)
    if (c == ' ')
      kept += '_';
    else if (IsLetter(c) || IsDigit(c) || c == '_')
      kept += c;
  if (!kept.empty() && IsDigit(kept[0])) kept.insert(kept.begin(), '_');
  return kept.empty() ? std::string("_") : kept;
}

std::string_view ClassNameFromPaletteName(std::string_view caption) {
  for (const TPaletteClass& entry : PaletteClasses)
    if (entry.Caption == caption) return entry.ClassName;
  return {};
}

TFontStyles FontStyleFromText(std::string_view text) {
  TFontStyles styles;
  for (const TStyleWord& entry : StyleWords)
    if (text.find(entry.Word) != std::string_view::npos) styles.Include(entry.Style);
  return styles;
}

std::string FontStyleToText(TFontStyles styles) {
  std::string text;
  for (const TStyleWord& entry : StyleWords)
    if (styles.Contains(entry.Style))
      text += std::string(entry.Word) + (entry.Style == TFontStyle::fsStrikeOut ? "" : ",");
  return text;
}

TColor ColorFromTextOrWhite(std::string_view text) {
  const TColor color = TGlobalUtil::ColorFromText(text);
  // -1 marks a text that is no colour and has to be tested before masking, which would turn it
  // into 0xFFFFFF. Otherwise the top byte is cut off: 0x01FF8000 becomes 0xFF8000.
  return color == -1 ? White : static_cast<TColor>(static_cast<uint32_t>(color) & 0xFFFFFFu);
}

}  // namespace vel::designer
