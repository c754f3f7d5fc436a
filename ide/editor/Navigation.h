// Small records the editor shares with the main window: a place in a file for the navigation
// history, and a bookmark.
#pragma once

#include <cstdint>
#include <string>

#include "platform/StringList.h"

namespace vel::ide {

// One entry of the back and forward navigation stacks.
class TNavigationDesc final : public TObject {
 public:
  TNavigationDesc(std::string fileName, int32_t line, int32_t column)
      : FileName(std::move(fileName)), Line(line), Column(column) {}
  std::string FileName;
  int32_t Line = 0;
  int32_t Column = 0;
};

// One bookmark; each holder (the editor, the bookmarks window) owns its own copy.
class TBookMark final : public TObject {
 public:
  int32_t Number = -1;   // the editor control's mark 0..9; -1 when no number was free
  int32_t Line = 0;      // as the editor control counts lines
  std::string FileName;  // full path
  std::string Comment;
};

}  // namespace vel::ide
