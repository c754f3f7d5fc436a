/*
 * Lists the files below a project folder together with the extensions that occur, and deletes
 * those listed files whose extension is chosen. The list may be out of date by the time of the
 * deletion, so each file is looked up again there. Extensions are compared without regard to case.
 */
#include "ide/projects/ProjectClean.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr std::string_view GeneratedExtensions[] = {".asm", ".dbg", ".lst", ".dct", ".cp", ".dlt", ".dic"};

bool ContainsText(const std::vector<std::string>& list, std::string_view text) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return SameText(s, text); });
}

void Walk(const std::string& folder, TFolderWalk& walk) {
  std::error_code error;
  std::vector<std::string> folders;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string full = folder + entry.path().filename().string();
    // A link to a folder is left out, so the walk cannot leave the project folder or run in a
    // circle. A link to a file, or to nothing, goes on and is listed as a file.
    if (entry.is_symlink(error) && entry.is_directory(error)) continue;
    if (entry.is_directory(error)) {
      folders.push_back(full + "/");
      continue;
    }
    const std::string extension = ExtractFileExt(full);
    if (!ContainsText(walk.Extensions, extension)) walk.Extensions.push_back(extension);
    walk.Files.push_back(full);
  }
  for (const std::string& sub : folders) Walk(sub, walk);
}

}  // namespace

TFolderWalk WalkProjectFolder(const std::string& folder) {
  TFolderWalk walk;
  Walk(IncludeTrailingPathDelimiter(folder), walk);
  return walk;
}

std::vector<std::string> DeleteFilesWithExtensions(const std::vector<std::string>& files,
                                                   const std::vector<std::string>& extensions,
                                                   const std::function<bool()>& stopped) {
  std::vector<std::string> deleted;
  for (const std::string& file : files) {
    // Asked before each file, so what is deleted by then stays in the result. The function must be
    // set, as calling an empty one throws.
    if (stopped()) break;
    std::error_code error;
    // exists follows a link and would take one without a target for a missing file; is_symlink
    // looks at the link itself, so such a link can be deleted too.
    if (!std::filesystem::is_symlink(file, error) && !std::filesystem::exists(file, error)) continue;
    if (!ContainsText(extensions, ExtractFileExt(file))) continue;
    // A file that cannot be removed is left out of the result, and the others still get their
    // turn.
    if (std::filesystem::remove(file, error) && !error) deleted.push_back(file);
  }
  return deleted;
}

bool IsGeneratedExtension(std::string_view extension) {
  return std::any_of(std::begin(GeneratedExtensions), std::end(GeneratedExtensions),
                     [&](std::string_view e) { return SameText(e, extension); });
}

}  // namespace vel::ide
