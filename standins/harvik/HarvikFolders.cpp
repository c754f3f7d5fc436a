#include "standins/harvik/HarvikFolders.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace vel::harvik {

namespace fs = std::filesystem;

std::string MakeTempFolder(const std::string& packages, const std::string& prefix) {
  std::error_code error;
  fs::create_directories(packages, error);
  std::string pattern = packages + prefix + "XXXXXX";
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

void RemoveTree(const std::string& folder) {
  std::error_code error;
  if (!folder.empty()) fs::remove_all(folder, error);
}

bool MovePath(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::rename(from, to, error);
  return !error;
}

bool PathExists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

}  // namespace vel::harvik
