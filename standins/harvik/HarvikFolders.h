// Folder moves of the package library: staging folders inside the packages folder, whole trees
// moved aside and back, removed without a word on failure.
#pragma once

#include <string>

namespace vel::harvik {

// A new empty folder "<prefix><pid>-XXXXXX" inside the packages folder, or "".
std::string MakeTempFolder(const std::string& packages, const std::string& prefix);
// Removes the folders MakeTempFolder made with one of the prefixes whose process is gone (a
// killed install or update leaves them).
void RemoveStaleTempFolders(const std::string& packages);
void RemoveTree(const std::string& folder);
bool MovePath(const std::string& from, const std::string& to);
// True for anything at the path, a dangling link included.
bool PathExists(const std::string& path);

}  // namespace vel::harvik
