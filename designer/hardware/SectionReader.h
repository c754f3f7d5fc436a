// The section syntax of the designer file's information block: blocks between a "NAME_START" and
// a "NAME_END" line, holding "key = value" lines, nested blocks or raw code lines.
#pragma once

#include <string>
#include <string_view>

namespace vel {
class TStringList;
}

namespace vel::designer {

// The end marker that means the end of the lines.
inline constexpr std::string_view EndOfList = "END_OF_LIST";

// Clears `result` and fills it from the block that begins at the start marker: its "key=value"
// entries in key mode, otherwise its raw lines. An empty end marker is derived from the start
// marker ("NAME_START" ends at "NAME_END"); `toEnd` makes the block run to the end of the lines.
void GetSection(TStringList& result, const TStringList& lines, std::string_view startMarker, bool keyMode,
                bool toEnd, std::string_view endMarker = {});
// Appends "key=value" for every value line of the block, key and value trimmed, nested blocks
// skipped. A value line splits at its last "=" that has a character after it.
void ReadSectionValues(TStringList& result, const TStringList& lines, std::string_view startMarker,
                       std::string_view endMarker);
// Appends every line strictly between the markers, unchanged.
void ReadSectionLines(TStringList& result, const TStringList& lines, std::string_view startMarker,
                      std::string_view endMarker);
// The value of the first "key=value" entry whose key equals `key` (without regard to case);
// empty when there is none.
std::string GetSectionValue(const TStringList& entries, std::string_view key);
// A value line as the writer aligns it: the key padded with blanks to `width`, "= " and the
// value; a key of `width` characters or more is followed by " = ".
std::string KeyLine(std::string_view key, std::size_t width, std::string_view value);
// Deletes the lines from the start to the end marker, both included, when both are found in
// that order.
void RemoveBlock(TStringList& lines, std::string_view startMarker, std::string_view endMarker);

}  // namespace vel::designer
