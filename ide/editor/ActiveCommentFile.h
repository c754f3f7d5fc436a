// An active comment's XML file: its name (the root element and the file name), the linked URL,
// image and file, and the editor's events; and the "ac:" markers of a source line.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vel::ide {

inline constexpr std::string_view ActionOpenUrl = "OpenUrl";
inline constexpr std::string_view ActionOpenFile = "OpenFile";
inline constexpr std::string_view ActionPreviewImage = "PreviewImage";
inline constexpr std::string_view ActionNone = "None";

// An empty action or link, and "None", mean none.
inline bool IsNoAction(std::string_view value) {
  return value.empty() || value == ActionNone;
}

struct TActiveComment {
  using TRows = std::vector<std::pair<std::string, std::string>>;  // element name and text

  std::string Name;
  TRows Attributes;  // "Url", "Image", "File" and whatever else the file holds, in order
  TRows Events;      // "OnLeftClick", "OnRightClick", "OnDblClick", "OnMouseOver"

  // The text of a row; empty when there is none.
  std::string Value(const TRows& rows, std::string_view element) const;
  static void SetValue(TRows& rows, std::string_view element, std::string value);
};

// Every element empty.
TActiveComment EmptyActiveComment(std::string name);

// False when the file cannot be read or does not parse; no DTD or external entity is loaded.
bool IsValidXML(const std::string& path);
bool LoadActiveComment(const std::string& path, TActiveComment& comment);
// One element a line, tab-indented, values escaped, no declaration.
std::string FormatActiveComment(const TActiveComment& comment);
// Through a temporary file; false when it could not be written.
bool SaveActiveComment(const TActiveComment& comment, const std::string& path);

// "ac:" + name as a whole token of the line: "ac:motor" is not found in "ac:motor2".
std::size_t FindActiveCommentMarker(std::string_view line, std::string_view name);
bool HasActiveCommentMarker(std::string_view line, std::string_view name);
// The line without its first "//ac:" + name, then without its first "'ac:" + name.
std::string RemoveActiveCommentMarker(std::string line, std::string_view name);

}  // namespace vel::ide
