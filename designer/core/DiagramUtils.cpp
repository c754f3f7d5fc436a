/*
 * Lookups and text conversions without state of their own. Object names are checked against the
 * reserved lists and reduced to identifiers; palette data comes from linear searches of one table;
 * font styles and colours are turned from text to values, and styles also back to text.
 */
#include "designer/core/DiagramUtils.h"

#include <algorithm>

#include "designer/core/GlobalUtil.h"
#include "designer/core/PaletteClasses.h"
#include "designer/core/ReservedNames.h"
#include "platform/Text.h"

namespace vel::designer {
namespace {

template <std::size_t N>
bool IsIn(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [name](std::string_view n) { return SameText(n, name); });
}

// Compares ASCII ranges, independent of the locale, so the bytes of a multi-byte UTF-8 character
// match none of them and MakeObjectName drops them.
bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

struct TStyleWord {
  TFontStyle Style;
  std::string_view Word;
};
// The order here is the order FontStyleToText writes. Strikeout must stay last: it gets no comma,
// so a word after it would run into it.
constexpr TStyleWord StyleWords[] = {
    {TFontStyle::fsBold, "bold"},
    {TFontStyle::fsItalic, "italic"},
    {TFontStyle::fsUnderline, "underline"},
    {TFontStyle::fsStrikeOut, "strikeout"},
};

}  // namespace

// Works in steps: prefix a reserved name, filter the characters, then guard the first one. "2
// Gauge-A" is filtered to "2_GaugeA" and ends as "_2_GaugeA".
std::string MakeObjectName(std::string_view name, bool eveProject) {
  std::string text(name);
  if (IsIn(PascalReservedNames, name) || IsIn(CommonReservedNames, name) || IsIn(ProgramReservedNames, name) ||
      (eveProject && IsIn(EveReservedNames, name)))
    text.insert(text.begin(), '_');
  std::string result;
  for (char c : text) {
    if (c == ' ')
      result += '_';
    else if (IsLetterOrDigit(c) || c == '_')
      result += c;
  }
  if (!result.empty() && result[0] >= '0' && result[0] <= '9') result.insert(result.begin(), '_');
  return result.empty() ? "_" : result;
}

std::string_view ClassNameFromPaletteName(std::string_view caption) {
  for (const TPaletteClass& entry : PaletteClasses)
    if (entry.Caption == caption) return entry.ClassName;
  return {};
}

int32_t PaletteCursorNumber(std::string_view caption) {
  for (const TPaletteClass& entry : PaletteClasses)
    if (entry.Caption == caption) return entry.Cursor;
  return -1;
}

int32_t PaletteCursorOfClass(std::string_view className) {
  for (const TPaletteClass& entry : PaletteClasses)
    if (SameText(entry.ClassName, className)) return entry.Cursor;
  return -1;
}

// Looks for each word anywhere in the text, so separators and order do not matter and the output
// of FontStyleToText reads back to the same styles.
TFontStyles FontStyleFromText(std::string_view text) {
  TFontStyles styles;
  for (const TStyleWord& entry : StyleWords)
    if (text.find(entry.Word) != std::string_view::npos) styles.Include(entry.Style);
  return styles;
}

// Bold and underline give "bold,underline,": the trailing comma stays unless strikeout ends the
// text.
std::string FontStyleToText(TFontStyles styles) {
  std::string text;
  for (const TStyleWord& entry : StyleWords)
    if (styles.Contains(entry.Style))
      text += std::string(entry.Word) + (entry.Style == TFontStyle::fsStrikeOut ? "" : ",");
  return text;
}

TColor ColorFromTextOrWhite(std::string_view text) {
  const TColor color = TGlobalUtil::ColorFromText(text);
  // -1 marks a text that is no colour and must be tested before the mask. The mask drops the top
  // byte, so 0x1FFFFFFF (clNone) also ends as white.
  return color == -1 ? 0xFFFFFF : (color & 0xFFFFFF);
}

}  // namespace vel::designer
