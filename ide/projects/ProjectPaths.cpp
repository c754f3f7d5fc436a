/*
 * Keeps a project's search paths in step with its device and looks files up along them. The device
 * name picks one of three library folders; AddFamilyLibraryPath drops the other two and adds the
 * chosen one. Lookups go through the search paths before the header paths.
 */
#include "ide/projects/ProjectPaths.h"

#include <array>

#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr std::array<std::string_view, 3> FamilyFolders{"Uses/P16/", "Uses/P16_Enh/", "Uses/P18/"};

bool FindIn(const TStringList& folders, std::string& name) {
  for (int i = 0; i < folders.Count(); ++i) {
    const std::string candidate = IncludeTrailingPathDelimiter(folders[i]) + name;
    if (FileExists(candidate)) {
      name = ResolvePathCase(candidate);
      return true;
    }
  }
  return false;
}

}  // namespace

// Only the prefix decides between the branches, in either case of letters: "P18F4520" gives
// "Uses/P18/", and so does an empty name.
std::string FamilyLibraryFolder(std::string_view deviceName) {
  const std::string lower = LowerCase(deviceName);
  if (lower.starts_with("p16") || lower.starts_with("p12") || lower.starts_with("p10"))
    return std::string(IsPic16Enhanced(UpperCase(deviceName)) ? FamilyFolders[1] : FamilyFolders[0]);
  return std::string(FamilyFolders[2]);
}

void AddFamilyLibraryPath(TProject& project, std::string_view programFolder) {
  // Joined as is, so `programFolder` must end with its delimiter.
  const std::string family = std::string(programFolder) + FamilyLibraryFolder(project.DeviceName);
  TStringList& paths = project.SearchPaths;
  for (std::string_view folder : FamilyFolders) {
    const std::string other = std::string(programFolder) + std::string(folder);
    if (SameFileName(other, family)) continue;
    // Runs backwards, so a deletion does not shift entries still to be visited.
    for (int i = paths.Count() - 1; i >= 0; --i)
      if (SameFileName(paths[i], other)) paths.Delete(i);
  }
  // Position 1 leaves the first path its precedence in lookups; an empty list has only position 0.
  if (paths.IndexOf(family) < 0) paths.Insert(paths.Count() == 0 ? 0 : 1, family);
}

void AddSearchPath(TProject& project, std::string_view folder) {
  if (project.SearchPaths.IndexOf(folder) < 0) project.SearchPaths.Add(std::string(folder));
}

bool FindFileInSearchPaths(const TProject& project, std::string& name) {
  if (FindIn(project.SearchPaths, name) || FindIn(project.HeaderPaths, name)) return true;
  name.clear();
  return false;
}

}  // namespace vel::ide
