// The project's bookmark file (the project file name with ".bmk"): an XML document with the root
// BOOKMARKS and one BM per row, each holding ID, Line, File (the full path) and Comment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel::ide {

class TBookmarkList;

// The message box shown when the file's folder is gone.
inline constexpr std::string_view kBookmarksNotSavedCaption = "Bookmarks not saved";
inline constexpr std::string_view kBookmarksNotSavedText =
    "Could not save bookmarks. Project directory renamed or does not exists.";

enum class TBookmarkSave { Saved, NoFileName, NotSaved };

// Writes the rows through a temporary file. Nothing is written without a file name or when the
// file's folder does not exist or cannot take it (NotSaved: the caller shows the message box).
TBookmarkSave SaveBookmarks(const TBookmarkList& rows, const std::string& fileName);

struct TBookmarkLoad {
  int32_t Result = -1;               // 0 once an entry was taken, duplicates included
  std::vector<std::string> Damaged;  // entries left out for a number that does not read
};

// Empties the rows, then reads the file's entries in order; a missing file, or one that is no
// XML document, leaves them empty. An entry without one of its four elements ends the reading;
// one whose ID or Line is no integer is left out and named in Damaged. A file and line listed
// already (the file compared exactly) are not listed again.
TBookmarkLoad LoadBookmarks(TBookmarkList& rows, const std::string& fileName);

}  // namespace vel::ide
