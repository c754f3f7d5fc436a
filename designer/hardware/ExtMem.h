// TExtMem: the external-memory settings of a board.
#pragma once

#include <string>

#include "platform/StringList.h"

namespace vel::designer {

struct TExtMem {
  std::string Name;  // the memory's element name in the board file
  bool Selected = false;
  bool ResourcesInCode = true;   // false: resources come from the memory as a binary file
  bool JpegToBmp = true;         // JPEG pictures are stored as bitmaps
  bool FileSystem = true;        // the medium holds a file system
  TStringList DECL, INIT, READ;  // declarations, initialisation routine, read routine

  void Assign(const TExtMem& source) { *this = source; }
};

}  // namespace vel::designer
