/*
 * Chooses the folder for packages by testing which place can be written, and checks package names
 * before they serve as a path segment.
 */
#include "platform/PackagesFolder.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/FileNames.h"

namespace vel {

namespace {

bool Writable(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

}  // namespace

std::string UserDataFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return IncludeTrailingPathDelimiter(data);
  const char* home = std::getenv("HOME");
  return IncludeTrailingPathDelimiter(std::string(home ? home : "") + "/.local/share");
}

std::string PackagesFolder(std::string_view programFolder) {
  const std::string beside = ResolvePathCase(std::string(programFolder) + "Packages");
  // While the folder does not exist yet, the program folder decides, since "Packages" would have
  // to be created in it.
  const bool besideWritable = DirectoryExists(beside) ? Writable(beside) : Writable(std::string(programFolder));
  if (besideWritable) return beside + "/";
  return UserDataFolder() + "velloran/Packages/";
}

bool IsSafePackageName(std::string_view package) {
  return !package.empty() && package.find_first_of("/\\") == std::string_view::npos &&
         package.find("..") == std::string_view::npos;
}

}  // namespace vel
