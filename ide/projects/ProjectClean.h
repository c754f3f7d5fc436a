// The project clean-up's file work: the walk of a project folder and the deletion of the files
// of chosen extensions. Plain C++, run on the clean-up's worker thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vel::ide {

struct TFolderWalk {
  std::vector<std::string> Extensions;  // in the order first met, once each without regard to case
  std::vector<std::string> Files;       // full names: a folder's files, then its sub-folders
};

// Walks `folder` (with its trailing "/") depth first; symbolic links to folders are not followed.
TFolderWalk WalkProjectFolder(const std::string& folder);
// Deletes each listed file that still exists and has one of the extensions (without regard to
// case); returns the files deleted, in order. Stops early once `stopped` says so.
std::vector<std::string> DeleteFilesWithExtensions(const std::vector<std::string>& files,
                                                   const std::vector<std::string>& extensions,
                                                   const std::function<bool()>& stopped);
// The extensions ticked and shown bold at the start: files the compiler writes again on a
// rebuild. Bookmarks (".bmk") and breakpoints (".brk") are the user's and stay unticked.
bool IsGeneratedExtension(std::string_view extension);

}  // namespace vel::ide
