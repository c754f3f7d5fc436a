/*
 * Moves an active comment between an XML file and two ordered lists of element and text pairs, and
 * locates its marker in source lines. Loading copies the children of the two section elements into
 * rows, and formatting writes the rows back in the same order, so elements the editor has no
 * special handling for are kept too. Saving is that formatting plus a file write. The marker
 * functions work on plain text and share no state with the XML side; both the test and the removal
 * rest on the same token search.
 */
#include "ide/editor/ActiveCommentFile.h"

#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

#include "ide/common/XmlFiles.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr std::string_view AttributesElement = "Attributes";
constexpr std::string_view EventsElement = "Events";

// Plain ASCII ranges, so a byte of a multi-byte UTF-8 character counts as a token boundary.
bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

void ReadRows(const pugi::xml_node& parent, TActiveComment::TRows& rows) {
  // Comments and other non-element nodes are skipped. A missing section arrives as a null node
  // without children and leaves the rows empty.
  for (const pugi::xml_node& child : parent.children())
    if (child.type() == pugi::node_element) rows.emplace_back(child.name(), child.text().get());
}

void WriteRows(pugi::xml_node parent, const TActiveComment::TRows& rows) {
  for (const auto& [element, text] : rows) {
    pugi::xml_node child = parent.append_child(element.c_str());
    if (!text.empty()) child.text().set(text.c_str());
  }
}

}  // namespace

std::string TActiveComment::Value(const TRows& rows, std::string_view element) const {
  const auto row = std::ranges::find_if(rows, [&](const auto& r) { return r.first == element; });
  return row != rows.end() ? row->second : std::string();
}

void TActiveComment::SetValue(TRows& rows, std::string_view element, std::string value) {
  // The first row of that name is the one changed when an element occurs twice.
  const auto row = std::ranges::find_if(rows, [&](const auto& r) { return r.first == element; });
  if (row != rows.end())
    row->second = std::move(value);
  else
    rows.emplace_back(std::string(element), std::move(value));
}

TActiveComment EmptyActiveComment(std::string name) {
  TActiveComment comment;
  comment.Name = std::move(name);
  for (const char* element : {"Url", "Image", "File"}) comment.Attributes.emplace_back(element, "");
  for (const char* element : {"OnLeftClick", "OnRightClick", "OnDblClick", "OnMouseOver"})
    comment.Events.emplace_back(element, "");
  return comment;
}

bool IsValidXML(const std::string& path) {
  pugi::xml_document document;
  return LoadXmlFile(path, document);
}

bool LoadActiveComment(const std::string& path, TActiveComment& comment) {
  pugi::xml_document document;
  if (!LoadXmlFile(path, document)) return false;
  const pugi::xml_node root = document.document_element();
  if (root.empty()) return false;
  // Reset only after the file has parsed, so a failed load leaves the caller's comment as it was.
  comment = TActiveComment{};
  comment.Name = root.name();
  ReadRows(root.child(std::string(AttributesElement).c_str()), comment.Attributes);
  ReadRows(root.child(std::string(EventsElement).c_str()), comment.Events);
  return true;
}

std::string FormatActiveComment(const TActiveComment& comment) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child(comment.Name.c_str());
  WriteRows(root.append_child(std::string(AttributesElement).c_str()), comment.Attributes);
  WriteRows(root.append_child(std::string(EventsElement).c_str()), comment.Events);
  std::ostringstream text;
  // Empty elements are written as a pair of tags, as in <Url></Url>, not as a self-closing tag.
  document.save(text, "\t",
                pugi::format_indent | pugi::format_no_declaration | pugi::format_no_empty_element_tags,
                pugi::encoding_utf8);
  return text.str();
}

bool SaveActiveComment(const TActiveComment& comment, const std::string& path) {
  return WriteFileBytes(path, FormatActiveComment(comment));
}

std::size_t FindActiveCommentMarker(std::string_view line, std::string_view name) {
  const std::string marker = Joined("ac:", name);
  for (std::size_t at = line.find(marker); at != std::string_view::npos; at = line.find(marker, at + 1)) {
    const std::size_t end = at + marker.size();
    // For "motor" in "//ac:motor2 ac:motor" the hit at 2 ends before "2" and is rejected; the
    // search goes on from 3 and returns 12, where the token ends with the line.
    const bool startsToken = at == 0 || !IsNameCharacter(line[at - 1]);
    const bool endsToken = end == line.size() || !IsNameCharacter(line[end]);
    if (startsToken && endsToken) return at;
  }
  return std::string_view::npos;
}

bool HasActiveCommentMarker(std::string_view line, std::string_view name) {
  return FindActiveCommentMarker(line, name) != std::string_view::npos;
}

std::string RemoveActiveCommentMarker(std::string line, std::string_view name) {
  for (char lead : {'/', '\''}) {
    std::size_t from = 0;
    for (;;) {
      const std::size_t at = FindActiveCommentMarker(std::string_view(line).substr(from), name);
      if (at == std::string::npos) break;
      const std::size_t marker = from + at;
      const std::size_t leadLength = lead == '/' ? 2 : 1;
      const bool led = marker >= leadLength &&
                       line.compare(marker - leadLength, leadLength, std::string(leadLength, lead)) == 0;
      if (led) {
        // The 3 is the length of "ac:". In "x; //ac:motor" the marker is at 5, so 2 + 3 + 5 = 10
        // characters go from 3 on and "x; " remains.
        line.erase(marker - leadLength, leadLength + 3 + name.size());
        break;
      }
      // A marker without this lead stays in the line, and the search resumes just behind its first
      // character.
      from = marker + 1;
    }
  }
  return line;
}

}  // namespace vel::ide
