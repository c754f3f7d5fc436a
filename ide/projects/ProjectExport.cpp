/*
 * Copies a project's folder to another place and strips the copy of its own search and header
 * paths. Export works in fixed stages: it refuses a destination inside the project, copies the
 * tree, edits the copied file as an INI, then loads that file as a TProject and saves it. The
 * first failing stage ends the export with its error.
 */
#include "ide/projects/ProjectExport.h"

#include <filesystem>
#include <system_error>

#include "compiler/frontend/project/Project.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

namespace fs = std::filesystem;

void ClearPaths(TIniFile& ini, const char* section) {
  ini.EraseSection(section);
  ini.WriteInteger(section, "Count", 0);
}

// The trailing delimiter makes the prefix test compare whole folder names: "/work/app2/" does not
// start with "/work/app/". The weak form also takes a destination that does not exist yet.
std::string CanonicalFolder(const std::string& folder) {
  std::error_code error;
  const fs::path path = fs::weakly_canonical(fs::path(ExpandFileName(folder)), error);
  return IncludeTrailingPathDelimiter(error ? ExpandFileName(folder) : path.string());
}

}  // namespace

std::string TProjectExport::CopiedProjectFile(const std::string& projectFile,
                                              const std::string& destination) {
  return IncludeTrailingPathDelimiter(destination) + ExtractFileName(projectFile);
}

bool TProjectExport::IsInsideProjectFolder(const std::string& projectFile, const std::string& destination) {
  const std::string project = CanonicalFolder(ExtractFilePath(ExpandFileName(projectFile)));
  return StartsText(project, CanonicalFolder(destination));
}

TExportError TProjectExport::Export(const std::string& projectFile, const std::string& destination) const {
  // Tested before anything is created, since a recursive copy into its own source would meet the
  // files it is writing.
  if (IsInsideProjectFolder(projectFile, destination)) return TExportError::InsideProject;
  std::error_code error;
  fs::create_directories(destination, error);
  if (!error)
    // Links are copied as links: nothing they lead to outside the project is copied or followed.
    fs::copy(ExtractFilePath(ExpandFileName(projectFile)), destination,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks,
             error);
  if (error) return TExportError::CopyFailed;

  const std::string copied = CopiedProjectFile(projectFile, destination);
  if (!FileExists(copied)) return TExportError::CopyUnreadable;
  TIniFile ini(copied);
  // Both sections are emptied on disk before the load below, so the TProject does not read the old
  // paths.
  ClearPaths(ini, "SEARCH_PATH");
  ClearPaths(ini, "HEADER_PATH");
  if (!ini.UpdateFile()) return TExportError::CopyFailed;

  TProject copy;
  if (copy.LoadFromFile(copied) == nullptr) return TExportError::CopyUnreadable;
  for (int i = 0; i < copy.Headers.Count(); ++i) {
    const int index = copy.HeaderPaths.IndexOf(ExtractFilePath(copy.Headers[i]));
    if (index >= 0) copy.HeaderPaths.Delete(index);
  }
  const bool saved = SaveProject ? SaveProject(copy) : copy.SaveToFile(copy.ProjectFileName);
  return saved ? TExportError::None : TExportError::CopyFailed;
}

}  // namespace vel::ide
