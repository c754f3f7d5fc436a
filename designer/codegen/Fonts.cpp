/*
 * Turns the fonts that widgets use into a sorted list of converted source texts, one entry per
 * name, size and style. CollectFontEntries walks the uses, widens an entry's character range
 * through MergeFontRange and converts it again whenever the range grows. ConvertFont calls the
 * target's converter, takes the font's name out of the text it returns, builds the identifier and
 * wraps the long lines. Failures go to the report while the collection goes on.
 */
#include "designer/codegen/Fonts.h"

#include <algorithm>

#include "designer/codegen/ObjTypes.h"
#include "designer/resources/ResourceCollection.h"
#include "designer/codegen/ProjectUtilities.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// The converter's attribute bits: italic 1, bold 2, underline 4, strike-out 8.
int ConverterAttributes(int32_t style) {
  // The two low bits change places and the others stay: bold and underline, style 5, becomes 2 + 4
  // = 6.
  return ((style & 2) ? 1 : 0) | ((style & 1) ? 2 : 0) | (style & 4) | (style & 8);
}

// Blank lines are kept because ConvertFont finds its lines by position; a final line break adds no
// empty line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool IsIdentifier(const std::string& name) {
  return !name.empty() && MakeIdentifier(name) == name;
}

}  // namespace

bool SameFontSpec(const TFontSpec& a, const TFontSpec& b) {
  return a.Name == b.Name && a.Size == b.Size && a.Style == b.Style;
}

// nullopt means either another font or an equal range; in both cases the entry needs no new
// conversion. Overlapping ranges 32-126 and 48-200 give 32-200, and separate ranges also take in
// the characters between them.
std::optional<TFontSpec> MergeFontRange(const TFontSpec& widget, const TFontSpec& entry) {
  if (!SameFontSpec(widget, entry)) return std::nullopt;
  if (widget.StartChar == entry.StartChar && widget.EndChar == entry.EndChar) return std::nullopt;
  TFontSpec merged;
  if (widget.StartChar <= entry.StartChar && widget.EndChar >= entry.EndChar) {
    merged = widget;
  } else if (entry.StartChar <= widget.StartChar && entry.EndChar >= widget.EndChar) {
    merged = entry;
  } else {
    merged = widget;
    merged.StartChar = std::min(widget.StartChar, entry.StartChar);
    merged.EndChar = std::max(widget.EndChar, entry.EndChar);
  }
  merged.SystemFont = false;
  return merged;
}

// With a maximum of 10, "aaa,bbb,ccc,ddd" is cut after its second comma, as the third would make
// 12 characters. The three leading blanks aren't counted, so a later piece may be three characters
// longer than the maximum.
std::vector<std::string> WrapSourceLine(const std::string& line, std::size_t maximum) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (line.size() - start > maximum) {
    std::size_t lastFit = std::string::npos, firstBeyond = std::string::npos;
    // Each piece can start outside quotes because cuts are made only there. A doubled quote closes
    // and reopens the string, which leaves the state right.
    char quote = 0;
    for (std::size_t i = start; i < line.size(); ++i) {
      const char c = line[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == ',') {
        if (i + 1 - start <= maximum) {
          lastFit = i;
        } else {
          firstBeyond = i;
          break;
        }
      }
    }
    const std::size_t at = lastFit != std::string::npos ? lastFit : firstBeyond;
    // With no usable comma the rest stays in one long piece; a cut after a comma that ends the
    // line would only add an empty piece.
    if (at == std::string::npos || at + 1 >= line.size()) break;
    pieces.push_back((pieces.empty() ? "" : "   ") + line.substr(start, at + 1 - start));
    start = at + 1;
  }
  pieces.push_back((pieces.empty() ? "" : "   ") + line.substr(start));
  return pieces;
}

std::string ConvertFont(const TFontSpec& font, const TFontTarget& target, std::vector<std::string>& lines,
                        std::string& error) {
  // Cleared first because CollectFontEntries converts an entry again into the same lines; after a
  // failure they stay empty.
  lines.clear();
  error.clear();
  TFontConversion conversion{.Family = font.Name, .Size = font.Size, .Attributes = ConverterAttributes(font.Style),
                             .First = font.StartChar, .Last = font.EndChar, .OnePixelSpace = target.OnePixelSpace,
                             .Eve = target.Eve};
  // A first character of 32 is converted from 31, while 0 stays 0 rather than turning negative.
  // Only the request changes, not the font's own range.
  if (target.Eve && conversion.First > 0) --conversion.First;
  std::string text;
  if (!target.Convert || !target.Convert(conversion, text, error)) {
    if (error.empty()) error = "no font converter";
    return {};
  }
  std::vector<std::string> produced = SplitLines(text);
  // The name follows the colon in the sixth line. Asking for more than eight lines also covers the
  // ninth, which is read below as the declaration.
  const std::size_t colon = produced.size() > 8 ? produced[5].find(':') : std::string::npos;
  const std::string name = colon == std::string::npos ? std::string() : Trim(produced[5].substr(colon + 1));
  if (name.empty()) {
    error = "the font converter's text names no font";
    return {};
  }
  const std::string_view style = FontStyleToStr(font.Style);
  const std::string identifier =
      (IsIdentifier(name) ? name : MakeIdentifier(name)) + "_" + (style.empty() ? "Regular" : std::string(style));
  // The declaration must carry the identifier the caller gets, so the converter's name is replaced
  // in it, at its first occurrence only.
  if (const std::size_t at = produced[8].find(name); at != std::string::npos)
    produced[8].replace(at, name.size(), identifier);
  // The first eight lines are a heading that doesn't reach the output.
  for (auto line = produced.begin() + 8; line != produced.end(); ++line)
    for (std::string& piece : WrapSourceLine(*line)) lines.push_back(std::move(piece));
  return identifier;
}

std::string TFontEntry::Text() const {
  return Font.Name + "," + std::to_string(Font.Size) + "," + std::string(FontStyleToStr(Font.Style)) + "," +
         Identifier;
}

std::vector<TFontEntry> CollectFontEntries(const std::vector<TFontUse>& uses, const TFontTarget& target,
                                           TGenerationReport& report) {
  std::vector<TFontEntry> entries;
  std::vector<const TFontUse*> firstUse;
  auto convert = [&](TFontEntry& entry, const TFontUse& use) {
    std::string error;
    entry.Identifier = ConvertFont(entry.Font, target, entry.Lines, error);
    if (entry.Identifier.empty())
      report.AddError("The font " + entry.Font.Name + " " + std::to_string(entry.Font.Size) + " used by " +
                          use.Object + " cannot be converted: " + error,
                      use.Screen, use.Object);
  };
  for (const TFontUse& use : uses) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                     [&use](const TFontEntry& e) { return SameFontSpec(e.Font, use.Font); });
    if (found == entries.end()) {
      entries.emplace_back().Font = use.Font;
      convert(entries.back(), use);
    } else if (const std::optional<TFontSpec> merged = MergeFontRange(use.Font, found->Font)) {
      // The range has to be replaced before converting, as convert reads it from the entry. A
      // failed entry stays in the list with an empty identifier.
      found->Font = *merged;
      convert(*found, use);
    }
  }
  // Done after the loop because a system font merged with another range has lost its flag and must
  // stay.
  std::erase_if(entries, [](const TFontEntry& e) { return e.Font.SystemFont; });
  // Sizes compare as text here, so size 10 of a font comes before size 9.
  std::stable_sort(entries.begin(), entries.end(), [](const TFontEntry& a, const TFontEntry& b) {
    return LowerCase(a.Text()) < LowerCase(b.Text());
  });
  return entries;
}

}  // namespace vel::designer
