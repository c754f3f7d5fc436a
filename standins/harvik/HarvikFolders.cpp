/*
 * Makes, finds and removes the temporary folders that package changes are built in, and moves
 * trees by renaming. The process id in a folder's name links the two ends: MakeTempFolder writes
 * it, and RemoveStaleTempFolders reads it back to tell leftovers from folders in use.
 */
#include "standins/harvik/HarvikFolders.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/Text.h"

namespace vel::harvik {

namespace fs = std::filesystem;

std::string MakeTempFolder(const std::string& packages, const std::string& prefix) {
  std::error_code error;
  fs::create_directories(packages, error);
  // The packages path is joined as it is and must end with a slash. mkdtemp replaces the six X in
  // place, so the string needs to be writable.
  std::string pattern = packages + prefix + std::to_string(::getpid()) + "-XXXXXX";
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

void RemoveStaleTempFolders(const std::string& packages) {
  std::error_code error;
  for (fs::directory_iterator it(packages, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    for (const char* prefix : {".staging-", ".old-"}) {
      if (!name.starts_with(prefix)) continue;
      const std::string rest = name.substr(std::string_view(prefix).size());
      const std::size_t dash = rest.find('-');
      long pid = 0;
      // ".staging-4242-a1B2c3" leaves "4242-a1B2c3": the dash is at 4 and the digits must end
      // exactly there, giving process 4242. Other names are left alone.
      const auto [end, bad] = std::from_chars(rest.data(), rest.data() + std::min(dash, rest.size()), pid);
      if (bad == std::errc() && dash != std::string::npos && end == rest.data() + dash && ProcessGone(pid))
        RemoveTree(it->path().string());
    }
  }
}

void RemoveTree(const std::string& folder) {
  std::error_code error;
  if (!folder.empty()) fs::remove_all(folder, error);
}

bool MovePath(const std::string& from, const std::string& to) {
  std::error_code error;
  // A rename doesn't copy, so both paths must be on one file system.
  fs::rename(from, to, error);
  return !error;
}

bool PathExists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

}  // namespace vel::harvik
