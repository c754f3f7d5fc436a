/*
 * Stores the breakpoint rows as XML and reads them back. Saving builds the whole document in
 * memory before handing it to SaveXmlFile. Loading checks each entry field by field and adds a row
 * only when all have been read, so a bad entry never leaves a half-filled row. Addresses are not
 * in the file: for listing rows they are looked up again in the listing, which is read at most
 * once per load.
 */
#include "ide/debugger/BreakPointFile.h"

#include <optional>
#include <pugixml.hpp>

#include "ide/debugger/BreakPoints.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/StringList.h"
#include "platform/Text.h"
#include "platform/XmlFiles.h"

namespace vel::ide {

TBreakpointSave SaveBreakpoints(const TBreakPoints& rows, const std::string& fileName) {
  if (fileName.empty()) return TBreakpointSave::NoFileName;
  if (!DirectoryExists(ExtractFilePath(fileName))) return TBreakpointSave::NotSaved;
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("BREAKS");
  for (const TBreakPoint& point : rows.List()) {
    // Advanced rows stand for a text and have no source line to return to.
    if (point.Type == 2) continue;
    pugi::xml_node bp = root.append_child("BP");
    bp.append_child("UnitName").text().set(point.FileName.c_str());
    bp.append_child("Line").text().set(std::to_string(point.Line).c_str());
    // ReadBoolean accepts these two words when the file is loaded.
    bp.append_child("Enabled").text().set(point.Enabled ? "True" : "False");
    bp.append_child("Type").text().set(std::to_string(point.Type).c_str());
  }
  return SaveXmlFile(document, fileName) ? TBreakpointSave::Saved : TBreakpointSave::NotSaved;
}

namespace {

// "True" and "False" in any case, or a number (0 false, any other true).
std::optional<bool> ReadBoolean(std::string_view text) {
  if (SameText(text, "True")) return true;
  if (SameText(text, "False")) return false;
  int32_t number = 0;
  if (TryStrToInt(text, number)) return number != 0;
  return std::nullopt;
}

// The listing, loaded at the first listing entry of a reading.
class TListingLines {
 public:
  explicit TListingLines(const std::string& fileName) : FFileName(fileName) {}

  // The address the line (from 1) starts with; none without the listing, past its end or when
  // the line's first token is no number.
  std::optional<int64_t> AddressOfLine(int64_t line) {
    if (!FLoaded) {
      // Set before the attempt, so a listing that cannot be loaded is not tried again for every
      // further entry.
      FLoaded = true;
      FExists = FLines.LoadFromFile(ResolvePathCase(FFileName));
    }
    if (!FExists || line > FLines.Count()) return std::nullopt;
    // Lines count from 1 and the list from 0. The caller has to rule out lines below 1, as only
    // the upper end is checked here.
    const std::string& text = FLines[static_cast<int>(line - 1)];
    // Without a blank or tab the whole line is the token. A line that begins with a blank yields
    // an empty token and so no address.
    const std::string token = Trim(text.substr(0, text.find_first_of(" \t")));
    int64_t address = 0;
    if (!TryStrToInt64(token, address)) return std::nullopt;
    return address;
  }

 private:
  std::string FFileName;
  TStringList FLines;
  bool FLoaded = false;
  bool FExists = false;
};

}  // namespace

TBreakpointLoad LoadBreakpoints(TBreakPoints& rows, const std::string& fileName,
                                const std::string& listingFileName) {
  TBreakpointLoad load;
  // The rows are emptied before the file is looked at, so a failed load also discards what was
  // there.
  rows.Clear();
  pugi::xml_document document;
  if (!FileExists(fileName) || !LoadXmlFile(ResolvePathCase(fileName), document) ||
      !document.document_element())
    return load;
  TListingLines listing(listingFileName);
  int index = 0;
  for (const pugi::xml_node entry : document.document_element().children()) {
    if (entry.type() != pugi::node_element) continue;
    // Counts every element, including those left out later, so the number in a damage message is
    // the entry's position in the file, from 1.
    ++index;
    const pugi::xml_node unitName = entry.child("UnitName"), line = entry.child("Line"),
                         enabled = entry.child("Enabled"), type = entry.child("Type");
    // Rows read before this entry stay, and nothing is noted in Damaged.
    if (!unitName || !line || !enabled || !type) break;
    auto damaged = [&](std::string_view element, const pugi::xml_node& node) {
      load.Damaged.push_back(Joined("entry ", std::to_string(index)) + ": " + std::string(element) + " \"" +
                             node.text().get() + "\"");
    };
    TBreakPoint point;
    point.FileName = unitName.text().get();
    int32_t lineNumber = 0, typeNumber = 0;
    if (!TryStrToInt(line.text().get(), lineNumber)) {
      damaged("Line", line);
      continue;
    }
    point.Line = lineNumber;
    const std::optional<bool> isEnabled = ReadBoolean(enabled.text().get());
    if (!isEnabled) {
      damaged("Enabled", enabled);
      continue;
    }
    point.Enabled = *isEnabled;
    // Only the low byte of the type counts: 257 is taken as 1, while 2 or -1 (low byte 255) is
    // damaged.
    if (!TryStrToInt(type.text().get(), typeNumber) || (typeNumber & 0xFF) > 1) {
      damaged("Type", type);
      continue;
    }
    point.Type = typeNumber & 0xFF;
    if (point.Type == 1) {
      if (point.Line < 1) {
        damaged("Line", line);
        continue;
      }
      const std::optional<int64_t> address = listing.AddressOfLine(point.Line);
      // A line without an address is dropped without a damage message, as the entry itself was
      // readable.
      if (!address) continue;
      point.Address = *address;
    }
    // Set whatever Add answers, so a duplicate counts as taken. If every entry was left out,
    // Result stays -1.
    load.Result = 0;
    rows.Add(point);
  }
  return load;
}

}  // namespace vel::ide
