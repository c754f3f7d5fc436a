/*
 * Keeps the library names of a build and classifies folder paths. SetLibraries replaces the names,
 * and LoadLibraries then returns how many of them were not made current, which here is the whole
 * list. The two path functions share no state with the class and work on the text alone, without
 * looking at the disk.
 */
#include "compiler/frontend/Processor.h"

#include <array>

#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

void TProcessor::SetLibraries(const TStringList* first, const TStringList* second) {
  // The old names go before the arguments are read, so neither argument may be this object's own
  // LibraryNames().
  FLibraryNames.Clear();
  if (first) FLibraryNames.AddStrings(*first);
  if (second) FLibraryNames.AddStrings(*second);
}

int32_t TProcessor::LoadLibraries() {
  // No compiled library can be read yet, so none of the named libraries is made current.
  FLoadedLibraries.Clear();
  return FLibraryNames.Count();
}

bool IsRelativePath(std::string_view path) {
  if (path.empty() || path[0] == '$' || path[0] == '/' || path[0] == '~') return false;
  // "C:/x" is absolute, while "C:" is too short for the test and counts as relative.
  return path.size() < 3 || !SameText(path.substr(1, 2), ":/");
}

bool IsCustomSearchPath(std::string_view folder, std::string_view projectFolder, std::string_view programFolder) {
  static constexpr std::array<std::string_view, 25> StandardFolders{{
      "Defs/",        "Uses/",        "Uses/P16/",    "Uses/P16_Enh/", "Uses/P18/",    "Uses/ATMEL/",
      "Uses/SILABS/", "Uses/LTE64KW/", "Uses/GT64KW/", "Uses/MCHP M0/", "Uses/NXP M0/", "Uses/TI M0/",
      "Uses/ST M0/",  "Uses/MCHP M3/", "Uses/NXP M3/", "Uses/TI M3/",   "Uses/ST M3/",  "Uses/MCHP M4/",
      "Uses/NXP M4/", "Uses/TI M4/",  "Uses/ST M4/",  "Uses/MCHP M7/", "Uses/NXP M7/", "Uses/TI M7/",
      "Uses/ST M7/",
  }};
  // With the slash added, "Uses" and "Uses/" compare alike, and an empty folder becomes "/".
  const std::string path = std::string(folder) + (folder.ends_with('/') ? "" : "/");
  if (path == "/" || path == "./") return false;
  if (path == std::string(projectFolder) + (projectFolder.ends_with('/') ? "" : "/")) return false;
  for (std::string_view standard : StandardFolders)
    if (SameText(path, std::string(programFolder) + std::string(standard))) return false;
  return true;
}

}  // namespace vel
