/*
 * Converts bookmark rows to an XML document and back. Saving writes the rows in their present
 * order, and loading adds them through AddBookmark in file order, so the order survives a round
 * trip. Both report their outcome by value and leave any message to the caller.
 */
#include "ide/editor/BookmarkFile.h"

#include <pugixml.hpp>

#include "ide/editor/BookmarkList.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/XmlFiles.h"

namespace vel::ide {

TBookmarkSave SaveBookmarks(const TBookmarkList& rows, const std::string& fileName) {
  if (fileName.empty()) return TBookmarkSave::NoFileName;
  // Tested before the document is built, so a vanished project folder ends the save early.
  if (!DirectoryExists(ExtractFilePath(fileName))) return TBookmarkSave::NotSaved;
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("BOOKMARKS");
  for (int i = 0; i < rows.Count(); ++i) {
    const TBookMark& mark = rows.Row(i);
    pugi::xml_node bm = root.append_child("BM");
    bm.append_child("ID").text().set(std::to_string(mark.Number).c_str());
    bm.append_child("Line").text().set(std::to_string(mark.Line).c_str());
    bm.append_child("File").text().set(mark.FileName.c_str());
    bm.append_child("Comment").text().set(mark.Comment.c_str());
  }
  return SaveXmlFile(document, fileName) ? TBookmarkSave::Saved : TBookmarkSave::NotSaved;
}

TBookmarkLoad LoadBookmarks(TBookmarkList& rows, const std::string& fileName) {
  TBookmarkLoad load;
  rows.Clear();
  pugi::xml_document document;
  if (fileName.empty() || !FileExists(fileName) || !LoadXmlFile(ResolvePathCase(fileName), document) ||
      !document.document_element())
    return load;
  int index = 0;
  for (const pugi::xml_node entry : document.document_element().children()) {
    if (entry.type() != pugi::node_element) continue;
    // Counts damaged entries as well, so the number in a message is the entry's position among the
    // elements of the file.
    ++index;
    const pugi::xml_node id = entry.child("ID"), line = entry.child("Line"), file = entry.child("File"),
                         comment = entry.child("Comment");
    if (!id || !line || !file || !comment) break;
    int32_t number = 0, lineNumber = 0;
    const bool idReads = TryStrToInt(id.text().get(), number);
    if (!idReads || !TryStrToInt(line.text().get(), lineNumber)) {
      // ID is tested first, so an entry with two unreadable numbers is reported for its ID alone.
      // A second entry with the ID "x" gives: entry 2: ID "x".
      const pugi::xml_node& bad = idReads ? line : id;
      load.Damaged.push_back(Joined("entry ", std::to_string(index)) + ": " + (idReads ? "Line" : "ID") +
                             " \"" + bad.text().get() + "\"");
      continue;
    }
    // Set without regard to what AddBookmark returns, which is false for a duplicate.
    load.Result = 0;
    rows.AddBookmark(lineNumber, number, file.text().get(), comment.text().get());
  }
  return load;
}

}  // namespace vel::ide
