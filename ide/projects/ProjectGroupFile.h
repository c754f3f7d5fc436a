// The project group file (".vrgroup"): the projects open together and the active one, as an
// INI file. Section PROJECTS holds Count and Project0 .. Project<Count-1>, each relative to the
// group file's folder; section ActiveProject holds Index. Other keys of the file are kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vel::ide {

struct TProjectGroup {
  // Full names by entry number, up to the last entry present; empty for an empty or missing key.
  std::vector<std::string> Projects;
  int32_t ActiveIndex = -1;  // -1 when the file has no Index
};

// False when the file cannot be written; an older file is then left as it was.
bool WriteProjectGroup(const std::string& groupFile, const std::vector<std::string>& projectFiles,
                       int32_t activeIndex);
// False when the file exists but cannot be read.
bool ReadProjectGroup(const std::string& groupFile, TProjectGroup& group);

}  // namespace vel::ide
