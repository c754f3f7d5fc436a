/*
 * Writes the watch tree as XML and reads it back from XML, INI or binary content. ReadWatchFile
 * loads the whole file and picks the reader by its first characters; each reader appends to the
 * caller's list and does not clear it. Only the XML form carries children, through the recursive
 * pair WriteItem and ReadItem. The INI and binary readers produce flat lists.
 */
#include "ide/debugger/WatchFile.h"

#include <pugixml.hpp>

#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Names may hold what XML reserves; the reader undoes this.
std::string Escaped(std::string_view name) {
  // Works byte by byte, so the "&" of an inserted entity is not escaped a second time, and bytes
  // outside the four cases pass unchanged.
  std::string text;
  for (const char c : name) {
    switch (c) {
      case '&':
        text += "&amp;";
        break;
      case '<':
        text += "&lt;";
        break;
      case '>':
        text += "&gt;";
        break;
      case '"':
        text += "&quot;";
        break;
      default:
        text += c;
    }
  }
  return text;
}

const char* BoolText(bool value) {
  return value ? "True" : "False";
}

void WriteItem(const TWatchFileItem& item, std::string& text) {
  // An item without children closes itself with "/>"; otherwise the tag stays open for the nested
  // items and the closing line below.
  text += Joined("<item n=\"", Escaped(item.Name)) + "\" r=\"" + std::to_string(item.ShowType) + "\" s=\"" +
          BoolText(item.Signed) + "\" e=\"" + BoolText(item.Expanded) + "\" i=\"" +
          std::to_string(item.Index) + (item.Children.empty() ? "\"/>\r\n" : "\">\r\n");
  if (item.Children.empty()) return;
  for (const TWatchFileItem& child : item.Children) WriteItem(child, text);
  text += "</item>\r\n";
}

// Far beyond any watched type; a deeper file is damaged and refused before the stack runs out.
constexpr int32_t MaxItemDepth = 256;

// Fills the item from its attributes, then descends. A missing attribute takes the default given
// here, so an absent position reads as -1. Top items start at depth 1, which lets 256 levels
// through; the 257th fails the whole read.
bool ReadItem(const pugi::xml_node& node, int32_t depth, TWatchFileItem& item) {
  if (depth > MaxItemDepth) return false;
  item.Name = node.attribute("n").as_string();
  item.ShowType = node.attribute("r").as_int(0);
  item.Signed = node.attribute("s").as_bool(false);
  item.Expanded = node.attribute("e").as_bool(false);
  item.Index = node.attribute("i").as_int(-1);
  for (const pugi::xml_node& child : node.children("item")) {
    // The child is built in place and filled through the reference. That reference stays valid
    // during the call because this Children vector grows again only in the next round.
    if (!ReadItem(child, depth + 1, item.Children.emplace_back())) return false;
  }
  return true;
}

bool ReadXml(const std::string& bytes, std::vector<TWatchFileItem>& items) {
  pugi::xml_document document;
  // No DTD: nothing from outside is fetched or expanded.
  if (!document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default & ~pugi::parse_doctype))
    return false;
  const pugi::xml_node root = document.child("WCH");
  if (!root) return false;
  for (const pugi::xml_node& node : root.children("item")) {
    TWatchFileItem item;
    if (!ReadItem(node, 1, item)) return false;
    // A top item joins the list only after its whole subtree was read, so a failure leaves the
    // earlier items complete and adds no partial one.
    items.push_back(std::move(item));
  }
  return true;
}

void ReadIni(const std::string& bytes, std::vector<TWatchFileItem>& items) {
  TIniFile ini;
  ini.LoadFromText(bytes);
  constexpr std::string_view section = "frmWatchValues";
  // Items 1 to WatchCount, those whose Name the section holds.
  const int64_t count = ini.ReadInteger(section, "WatchCount", 0);
  for (auto& [k, name] : ini.ReadNumberedValues(section, "Name", count + 1)) {
    if (k == 0) continue;
    const std::string n = std::to_string(k);
    TWatchFileItem item;
    item.Name = std::move(name);
    item.ShowType = ini.ReadInteger(section, "ShowType" + n, 0);
    item.Signed = ini.ReadBool(section, "Signed" + n, false);
    item.Expanded = ini.ReadBool(section, "Expanded" + n, false);
    // This form is read without a position, so each item gets 0 rather than the default -1.
    item.Index = 0;
    items.push_back(std::move(item));
  }
}

// Lowest byte first: 01 02 00 00 gives 0x0201 = 513. The caller must have checked that four bytes
// remain. The cast to uint8_t keeps bytes from 0x80 up from being sign-extended into the higher
// bits.
uint32_t ReadU32(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (int k = 3; k >= 0; --k)
    value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(k)]);
  return value;
}

// Records after "WCH" up to the end of the file: name length, name, ShowType, Signed,
// Expanded, position hint. A record cut short ends the reading as a fault.
bool ReadBinary(const std::string& bytes, std::vector<TWatchFileItem>& items) {
  // Skips the three characters "WCH" that ReadWatchFile has already matched.
  std::size_t at = 3;
  while (at < bytes.size()) {
    // The position never passes the size, so this subtraction cannot wrap around.
    if (bytes.size() - at < 4) return false;
    const uint32_t length = ReadU32(bytes, at);
    at += 4;
    // Seven bytes follow the name: one each for ShowType, Signed and Expanded, four for the
    // position. A name of 5 bytes thus needs 12 more. Checking both together before any is read
    // keeps the indexing below within the buffer.
    if (bytes.size() - at < std::size_t{length} + 7) return false;
    TWatchFileItem item;
    item.Name = bytes.substr(at, length);
    at += length;
    item.ShowType = static_cast<uint8_t>(bytes[at]);
    item.Signed = bytes[at + 1] != 0;
    item.Expanded = bytes[at + 2] != 0;
    item.Index = static_cast<int32_t>(ReadU32(bytes, at + 3));
    at += 7;
    items.push_back(std::move(item));
  }
  return true;
}

}  // namespace

std::string WatchFileText(const std::vector<TWatchFileItem>& items) {
  std::string text = "<WCH v=\"2\">\r\n";
  for (const TWatchFileItem& item : items) WriteItem(item, text);
  return text + "</WCH>\r\n";
}

bool SaveWatchFile(const std::string& fileName, const std::vector<TWatchFileItem>& items) {
  return WriteFileBytes(fileName, WatchFileText(items));
}

bool ReadWatchFile(const std::string& fileName, std::vector<TWatchFileItem>& items) {
  std::string bytes;
  if (!ReadFileBytes(fileName, bytes)) return false;
  // The two signatures differ in their first character, so they cannot be confused. All other
  // content goes to the INI reader, which reports no failure, and the result is then true.
  if (bytes.starts_with("<WCH")) return ReadXml(bytes, items);
  if (bytes.starts_with("WCH")) return ReadBinary(bytes, items);
  ReadIni(bytes, items);
  return true;
}

std::string WatchNotWritableText(std::string_view fileName) {
  return Joined("\"", fileName) + "\" is not accessible for writing";
}

std::string WatchNotReadableText(std::string_view fileName) {
  return Joined("\"", fileName) + "\" could not be opened for reading.";
}

}  // namespace vel::ide
