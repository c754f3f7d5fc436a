// The fonts of a generation: one entry per font (name, size, style) whose character range covers
// every widget using it, converted by Fontmera into source lines under an identifier.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "designer/codegen/FontConverter.h"
#include "designer/codegen/GenerationReport.h"

namespace vel::designer {

struct TFontSpec {
  std::string Name;
  int32_t Size = 0;
  int32_t Style = 0;  // bold 1, italic 2, underline 4, strike-out 8
  int32_t StartChar = 0, EndChar = 0;
  bool SystemFont = false;
};

// Same name, size and style.
bool SameFontSpec(const TFontSpec& a, const TFontSpec& b);
// The range covering both when the widget's font is the entry's and the ranges differ; the result
// is never a system font.
std::optional<TFontSpec> MergeFontRange(const TFontSpec& widget, const TFontSpec& entry);

// Breaks a line longer than `maximum` after its last comma outside quotes that keeps a piece
// within `maximum`; the pieces after the first begin with three blanks.
std::vector<std::string> WrapSourceLine(const std::string& line, std::size_t maximum = 300);

using TFontConvertFunction = std::function<bool(const TFontConversion&, std::string& text, std::string& error)>;

struct TFontTarget {
  bool Eve = false;  // FT8xx fonts, converted from the character before the first
  bool OnePixelSpace = false;
  TFontConvertFunction Convert;
};

// The identifier ("" when the conversion failed, with `error` saying why); `lines` get the font
// data, the declaration first.
std::string ConvertFont(const TFontSpec& font, const TFontTarget& target, std::vector<std::string>& lines,
                        std::string& error);

struct TFontUse {
  TFontSpec Font;
  std::string Screen, Object;  // where the widget is, for the report
};

struct TFontEntry {
  TFontSpec Font;
  std::string Identifier;
  std::vector<std::string> Lines;
  // Name, size, style name and identifier, comma-separated.
  std::string Text() const;
};

// In the order of the uses; system fonts left out, sorted by their text without regard to case.
// A font that cannot be converted is a report error naming it and a widget using it.
std::vector<TFontEntry> CollectFontEntries(const std::vector<TFontUse>& uses, const TFontTarget& target,
                                           TGenerationReport& report);

}  // namespace vel::designer
