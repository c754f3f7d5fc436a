// Small texts of the generated Pascal sources that need no generator.
#pragma once

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>

#include "designer/properties/PropertyTypes.h"
#include "platform/StringList.h"

namespace vel::designer {

// Appends a fixed run of lines.
inline void AddLines(TStringList& lines, std::initializer_list<std::string> texts) {
  for (const std::string& text : texts) lines.Add(text);
}

// The text as a Pascal expression: runs of ordinary characters quoted, each quote character
// written as "Chr(<q>)", the pieces joined with " + ".
std::string QuoteStringWithChr(std::string_view text, char quote = '\'');
inline std::string QuoteStringLiteral(std::string_view text) {
  return QuoteStringWithChr(text, '\'');
}
// The time's day in the short date format of the system's locale, as a main program's header
// dates its creation.
std::string CreationDateText(std::chrono::system_clock::time_point time);
// Every "%FILE_NAME", without regard to case, replaced by the file name.
std::string ReplaceFileNameMark(std::string_view line, std::string_view fileName);
// Puts eight blanks + "Check_TP();" (or "//Check_TP();" when not enabled) over the first line but
// the last that calls Check_TP(), or after the lines when none does and one calls Start_TP().
void AddCheckTPCall(bool enabled, TStringList& lines);
// "_" + prefix + the brush constant of the widget's gradient direction (top to bottom for the
// directions without one of their own).
std::string GetGradientStyleName(TGradientKind direction, std::string_view prefix);
inline std::string BoolToDigit(bool value) {
  return value ? "1" : "0";
}
inline std::string GetBitmapFormatName(bool large) {
  return large ? "_BITMAP_FORMAT_L8" : "_BITMAP_FORMAT_L1";
}
inline std::string GetFontIdentifierOfName(const std::string& name) {
  return name;
}

}  // namespace vel::designer
