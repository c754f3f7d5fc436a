/*
 * Cuts named blocks out of a list of text lines and turns them into "key=value" entries or raw
 * lines. GetSection empties the result, settles the end marker and hands over to one of the two
 * readers, which only append. Both readers find their markers by the same search and add nothing
 * when a marker is absent or the end does not lie after the start. Entries made in key mode are
 * what GetSectionValue later searches.
 */
#include "designer/hardware/SectionReader.h"

#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// Markers are whole lines, compared without regard to case; the first match of the lines counts.
int FindMarker(const TStringList& lines, std::string_view marker) {
  // One past the last line, so a loop that runs while i < end covers the last line too.
  if (marker == EndOfList) return lines.Count();
  for (int i = 0; i < lines.Count(); ++i)
    if (SameText(lines[i], marker)) return i;
  return -1;
}

// "NAME" of a line that reads (blanks allowed around it) NAME followed by `suffix`, NAME made of
// letters and underscores; empty when the line is no such marker.
std::string MarkerName(std::string_view line, std::string_view suffix) {
  // With the suffix "_START", "ADC_CODE_START" has 14 characters and loses 6, leaving "ADC_CODE".
  // A bare "_START" is refused by the size test, so an empty result can only mean "no marker".
  const std::string text = Trim(line);
  if (text.size() <= suffix.size() || !EndsText(suffix, text)) return {};
  const std::string name = text.substr(0, text.size() - suffix.size());
  for (char c : name)
    if (c != '_' && (UpCase(c) < 'A' || UpCase(c) > 'Z')) return {};
  return name;
}

// Splits a value line at its last "=" with a character after it; false for any other line.
bool SplitValueLine(std::string_view line, std::string& key, std::string& value) {
  // "A=B=C" gives the key "A=B" and the value "C"; a line that begins with its only "=" has no key
  // and is refused.
  const std::size_t at = line.rfind('=');
  if (at == std::string_view::npos || at == 0 || at + 1 == line.size()) return false;
  key = Trim(line.substr(0, at));
  value = Trim(line.substr(at + 1));
  return true;
}

// The two screen markers are tested first and so win over `toEnd`.
std::string DerivedEndMarker(std::string_view startMarker, bool toEnd) {
  if (startMarker == "0") return "SCREEN_SECTION";
  if (startMarker == "SCREEN_SECTION") return "SCREEN_SECTION_END";
  if (toEnd) return std::string(EndOfList);
  return StringReplaceAll(startMarker, "_START", "_END");
}

}  // namespace

void GetSection(TStringList& result, const TStringList& lines, std::string_view startMarker, bool keyMode,
                bool toEnd, std::string_view endMarker) {
  // `result` must not be the same list as `lines`, which would be emptied here before it is read.
  result.Clear();
  const std::string end = endMarker.empty() ? DerivedEndMarker(startMarker, toEnd) : std::string(endMarker);
  if (keyMode)
    ReadSectionValues(result, lines, startMarker, end);
  else
    ReadSectionLines(result, lines, startMarker, end);
}

void ReadSectionValues(TStringList& result, const TStringList& lines, std::string_view startMarker,
                       std::string_view endMarker) {
  const int start = FindMarker(lines, startMarker);
  const int end = FindMarker(lines, endMarker);
  if (start < 0 || end < 0) return;
  for (int i = start + 1; i < end; ++i) {
    if (const std::string nested = MarkerName(lines[i], "_START"); !nested.empty()) {
      int j = i + 1;
      while (j < end && !SameText(MarkerName(lines[j], "_END"), nested)) ++j;
      // A nested block without its end line swallows the rest of the outer block.
      i = j < end ? j + 1 : end;
      if (i >= end) break;
    }
    std::string key, value;
    if (SplitValueLine(lines[i], key, value)) result.Add(key + "=" + value);
  }
}

void ReadSectionLines(TStringList& result, const TStringList& lines, std::string_view startMarker,
                      std::string_view endMarker) {
  const int start = FindMarker(lines, startMarker);
  const int end = FindMarker(lines, endMarker);
  if (start < 0 || end < 0) return;
  for (int i = start + 1; i < end; ++i) result.Add(lines[i]);
}

std::string GetSectionValue(const TStringList& entries, std::string_view key) {
  for (int i = 0; i < entries.Count(); ++i) {
    const std::string& entry = entries[i];
    // Values never hold a "=" after the split above, so the last one is the separator even when
    // the key contains one.
    const std::size_t at = entry.rfind('=');
    if (at != std::string::npos && SameText(std::string_view(entry).substr(0, at), key))
      return entry.substr(at + 1);
  }
  return {};
}

std::string KeyLine(std::string_view key, std::size_t width, std::string_view value) {
  std::string line(key);
  // The comparison also keeps the unsigned subtraction from wrapping. With width 10, "ROTATION"
  // gets two blanks before "= ".
  line += key.size() < width ? std::string(width - key.size(), ' ') + "= " : std::string(" = ");
  return line.append(value);
}

void RemoveBlock(TStringList& lines, std::string_view startMarker, std::string_view endMarker) {
  const int start = FindMarker(lines, startMarker);
  const int end = FindMarker(lines, endMarker);
  // EndOfList resolves to Count(), which is no line to delete, so it is refused here.
  if (start < 0 || end < 0 || end < start || end >= lines.Count()) return;
  // Deleting from the back keeps the indexes of the lines still to go unchanged.
  for (int i = end; i >= start; --i) lines.Delete(i);
}

}  // namespace vel::designer
