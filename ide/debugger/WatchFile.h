// The project's watch file (".wch"): the watched variables with their representation and
// expansion, every node of the tree depth first. Written as XML lines; read also in the older
// INI and binary forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel::ide {

struct TWatchFileItem {
  std::string Name;  // assembly name; "[3]", "[value]" or a member's name below the top
  int32_t ShowType = 0;
  bool Signed = false;
  bool Expanded = false;
  int32_t Index = -1;  // position in the variable list; -1 below the top
  std::vector<TWatchFileItem> Children;
};

// The XML lines with CR LF: `<WCH v="2">`, an `item` line per node, `</WCH>`.
std::string WatchFileText(const std::vector<TWatchFileItem>& items);
// Written through a temporary file; false when it could not be, the old file then whole.
bool SaveWatchFile(const std::string& fileName, const std::vector<TWatchFileItem>& items);
// Appends the file's items; false when it cannot be read or parsed (the items read so far stay).
bool ReadWatchFile(const std::string& fileName, std::vector<TWatchFileItem>& items);

// The error dialogs' texts.
inline constexpr std::string_view kWatchNotWritable = "File not accessible for writing.";
inline constexpr std::string_view kWatchNotReadable = "File not accessible for reading.";
inline constexpr std::string_view kWatchCheckPath = "Check the file name and path.";
std::string WatchNotWritableText(std::string_view fileName);  // "\"name\" is not accessible for writing"
std::string WatchNotReadableText(std::string_view fileName);  // "\"name\" could not be opened for reading."

}  // namespace vel::ide
