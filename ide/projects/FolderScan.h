// The project explorer's folder scan: a folder tree reduced to the folders that hold project
// files (".vrprj") somewhere below them. Plain data, filled on a worker thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vel::ide {

inline constexpr int32_t ExplorerFolderKind = 16;
inline constexpr int32_t ExplorerFileKind = 32;

struct TFileItem {
  std::string Caption;   // the file name
  std::string FileName;  // full name
};

struct TFolderDesc {
  std::string Caption;  // the folder name
  std::string Path;     // full path
  std::vector<std::unique_ptr<TFolderDesc>> Folders;
  std::vector<TFileItem> Files;
};

// Scans `root.Path` recursively in the order the file system gives; a sub-folder that ends with
// neither files nor sub-folders is dropped. Symbolic links to folders are not followed. The scan
// ends early once `stopped` says so.
void ScanFolder(TFolderDesc& root, const std::function<bool()>& stopped);
// Every project file below `folder`, sub-folders as they come.
std::vector<std::string> FindProjectFiles(const std::string& folder);

}  // namespace vel::ide
