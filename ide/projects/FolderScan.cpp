/*
 * Walks folders recursively for files with the project extension, collecting them in a pruned tree
 * or in a flat list. Linked folders are not entered, so links cannot send either walk round in
 * circles, and a folder that cannot be opened adds nothing.
 */
#include "ide/projects/FolderScan.h"

#include <filesystem>
#include <system_error>

#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr std::string_view ProjectExtension = ".vrprj";

bool IsFolder(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  // is_directory() follows links and is true for a link to a folder, hence the second test.
  return entry.is_directory(error) && !entry.is_symlink(error);
}

}  // namespace

void ScanFolder(TFolderDesc& root, const std::function<bool()>& stopped) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(root.Path, error)) {
    if (stopped()) return;
    const std::string name = entry.path().filename().string();
    const std::string full = IncludeTrailingPathDelimiter(root.Path) + name;
    if (IsFolder(entry)) {
      auto folder = std::make_unique<TFolderDesc>();
      folder->Caption = name;
      folder->Path = full;
      ScanFolder(*folder, stopped);
      // Decided after the recursion, so empty levels vanish from the bottom up: if a/b/c holds no
      // project, c is dropped, then b, then a. After a stop, what was already found is still
      // attached.
      if (!folder->Folders.empty() || !folder->Files.empty()) root.Folders.push_back(std::move(folder));
    } else if (SameText(ExtractFileExt(name), ProjectExtension)) {
      root.Files.push_back({name, full});
    }
  }
}

std::vector<std::string> FindProjectFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string full = IncludeTrailingPathDelimiter(folder) + entry.path().filename().string();
    if (IsFolder(entry)) {
      for (std::string& f : FindProjectFiles(full)) files.push_back(std::move(f));
    } else if (SameText(ExtractFileExt(full), ProjectExtension)) {
      files.push_back(full);
    }
  }
  return files;
}

}  // namespace vel::ide
