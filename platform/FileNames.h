// File names with "/" as separator, compared without regard to case.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace vel {

class TStringList;

std::string ExtractFilePath(std::string_view name);  // up to and including the last "/"
std::string ExtractFileDir(std::string_view name);   // without the trailing "/" (kept for "/")
std::string ExtractFileName(std::string_view name);  // after the last "/"
std::string ExtractFileExt(std::string_view name);   // from the last "." of the file name, with "."
std::string ChangeFileExt(std::string_view name, std::string_view ext);  // ext with its "."
std::string ExtractBareFileName(std::string_view name);                  // file name up to its first "."
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);
// Absolute, with "." and ".." resolved lexically; relative names are taken from the working folder.
std::string ExpandFileName(std::string_view name);
// Path of `name` relative to the folder of `baseDir` (as the class library's ExtractRelativePath:
// the folder is ExtractFilePath(baseDir), so a folder is passed with its trailing "/").
std::string ExtractRelativePath(std::string_view baseDir, std::string_view name);

bool SameFileName(std::string_view a, std::string_view b);  // without regard to case
int CompareFileName(std::string_view a, std::string_view b);

// Resolves a path on the case-sensitive file system: each component is matched exactly first,
// then without regard to case. Returns the path as it exists, or `path` unchanged when some
// component has no match.
std::string ResolvePathCase(std::string_view path);
bool FileExists(std::string_view path);       // after ResolvePathCase; regular files only
// ResolvePathCase(path) when FileExists(path), else "": one look-up for both.
std::string ExistingFile(std::string_view path);
// ExistingFile(folder + name) of the first of `folders` (each ending in "/", "" for the working
// folder) that holds `name`; "" when none does. Inside a scope one index of the run answers for
// every folder of the list at once.
std::string FindInFolders(const TStringList& folders, std::string_view name);
bool DirectoryExists(std::string_view path);  // after ResolvePathCase
// stat(2) of the path after ResolvePathCase; false when it does not exist.
bool StatPath(std::string_view path, struct stat& status);

// While one exists (the outermost counts), the look-ups above list each folder once and answer
// every name in it from that listing: one stat per folder and per file whose status is asked,
// none per name tried. For one run of a program that changes files only through these helpers
// and WriteFileBytes, which keep the listings current.
class TFileLookupScope {
 public:
  TFileLookupScope();
  ~TFileLookupScope();
  TFileLookupScope(const TFileLookupScope&) = delete;
  TFileLookupScope& operator=(const TFileLookupScope&) = delete;

 private:
  bool FOwner = false;
};
// The file at `path` was written or removed (with `folders`, folders changed too): the run lists
// its folder (every folder) again.
void ForgetFileLookups(std::string_view path, bool folders = false);
bool ForceDirectories(std::string_view path);
bool DeleteFile(std::string_view path);
bool RenameFile(std::string_view from, std::string_view to);
bool CopyFile(std::string_view from, std::string_view to, bool failIfExists);
std::string GetCurrentDir();

}  // namespace vel
