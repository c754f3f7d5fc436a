#include "platform/FileNames.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/Text.h"

namespace fs = std::filesystem;

namespace vel {

namespace {

std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i <= path.size()) {
    const std::size_t slash = path.find('/', i);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    parts.emplace_back(path.substr(i, end - i));
    if (slash == std::string_view::npos) break;
    i = slash + 1;
  }
  return parts;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// A folder's entries, kept while the folder's inode and modification time stay the same. The
// kernel stamps folders with a coarse clock, so a listing read within a second of the folder's
// last change is not kept.
struct TFolderListing {
  ino_t Inode = 0;
  timespec Modified{};
  bool Settled = false;
  std::vector<std::string> Names;
};

bool StillValid(const TFolderListing& listing, const struct stat& st) {
  return listing.Settled && listing.Inode == st.st_ino && listing.Modified.tv_sec == st.st_mtim.tv_sec &&
         listing.Modified.tv_nsec == st.st_mtim.tv_nsec;
}

void ReadListing(const std::string& folder, TFolderListing& listing) {
  listing.Names.clear();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") listing.Names.emplace_back(name);
  }
  ::closedir(dir);
}

// The least of the listed names equal to `part` but for case; "" when there is none. A scan costs
// less than indexing a large folder for the few lookups a run makes in it.
std::string FindInListing(const TFolderListing& listing, std::string_view part) {
  const std::string* found = nullptr;
  for (const std::string& name : listing.Names)
    if (SameText(name, part) && (!found || name < *found)) found = &name;
  return found ? *found : std::string();
}

// The entry of `dir` ("" for the working folder) whose name equals `part` but for case; "" when
// there is none. One listing per folder serves every lookup until the folder changes.
std::string MatchInFolder(const std::string& dir, const std::string& part) {
  static std::mutex guard;
  static std::map<std::string, TFolderListing> listings;
  const std::string folder = dir.empty() ? "." : dir;
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  const std::lock_guard<std::mutex> lock(guard);
  TFolderListing& listing = listings[folder];
  if (!StillValid(listing, st)) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    ReadListing(folder, listing);
    listing.Inode = st.st_ino;
    listing.Modified = st.st_mtim;
    listing.Settled = now.tv_sec > st.st_mtim.tv_sec + 1;
  }
  return FindInListing(listing, part);
}

// Resolves the components of `path` while they exist; `resolved` gets the resolved prefix and
// the unresolved rest unchanged. True when every component was found.
bool ResolvePrefix(std::string_view path, std::string& resolved) {
  const bool absolute = !path.empty() && path[0] == '/';
  const std::vector<std::string> parts = SplitPath(absolute ? path.substr(1) : path);
  std::string dir = absolute ? "/" : "";
  bool found = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    const bool last = i + 1 == parts.size();
    std::string name = part;
    if (found && !part.empty() && part != "." && part != ".." && !Exists(dir + part)) {
      const std::string match = MatchInFolder(dir, part);
      found = !match.empty();
      if (found) name = match;
    }
    dir += name;
    if (!last) dir += '/';
  }
  resolved = dir;
  return found;
}

// A name to create: the folder resolved as far as it exists, the file name as given.
std::string TargetName(std::string_view name) {
  std::string folder;
  ResolvePrefix(ExtractFilePath(name), folder);
  return folder + ExtractFileName(name);
}

}  // namespace

std::string ExtractFilePath(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

std::string ExtractFileDir(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) return {};
  if (slash == 0 || name[slash - 1] == '/') return std::string(name.substr(0, slash + 1));
  return std::string(name.substr(0, slash));
}

std::string ExtractFileName(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::string ExtractFileExt(std::string_view name) {
  const std::size_t at = name.find_last_of("./");
  if (at == std::string_view::npos || name[at] != '.') return {};
  return std::string(name.substr(at));
}

std::string ChangeFileExt(std::string_view name, std::string_view ext) {
  const std::size_t at = name.find_last_of("./");
  const std::size_t cut = at == std::string_view::npos || name[at] != '.' ? name.size() : at;
  return std::string(name.substr(0, cut)) + std::string(ext);
}

std::string ExtractBareFileName(std::string_view name) {
  std::string file = ExtractFileName(name);
  const std::size_t dot = file.find('.');
  if (dot != std::string::npos) file.erase(dot);
  return file;
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  if (path.empty() || path.back() == '/') return std::string(path);
  return std::string(path) + '/';
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
  if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

std::string ExpandFileName(std::string_view name) {
  if (name.empty()) return {};
  std::string full =
      name[0] == '/' ? std::string(name) : IncludeTrailingPathDelimiter(GetCurrentDir()) + std::string(name);
  const bool trailing = full.back() == '/';
  std::vector<std::string> out;
  for (std::string& part : SplitPath(std::string_view(full).substr(1))) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(std::move(part));
  }
  std::string r;
  for (const std::string& part : out) r += "/" + part;
  if (r.empty()) return "/";
  if (trailing) r += '/';
  return r;
}

std::string ExtractRelativePath(std::string_view baseDir, std::string_view name) {
  const std::string basePath = ExtractFilePath(baseDir);
  const std::string destPath = ExtractFilePath(name);
  const bool baseAbsolute = !basePath.empty() && basePath[0] == '/';
  const bool destAbsolute = !destPath.empty() && destPath[0] == '/';
  if (baseAbsolute != destAbsolute) return std::string(name);
  std::vector<std::string> base = SplitPath(basePath);
  std::vector<std::string> dest = SplitPath(destPath);
  // Both end with "/" or are empty: drop the empty last part.
  base.pop_back();
  dest.pop_back();
  std::size_t common = 0;
  while (common < base.size() && common < dest.size() && SameFileName(base[common], dest[common])) ++common;
  std::string r;
  for (std::size_t i = common; i < base.size(); ++i) r += "../";
  for (std::size_t i = common; i < dest.size(); ++i) r += dest[i] + "/";
  return r + ExtractFileName(name);
}

bool SameFileName(std::string_view a, std::string_view b) {
  return SameText(a, b);
}

int CompareFileName(std::string_view a, std::string_view b) {
  return CompareText(a, b);
}

std::string ResolvePathCase(std::string_view path) {
  if (path.empty()) return {};
  const std::string whole(path);
  if (Exists(whole)) return whole;
  std::string resolved;
  return ResolvePrefix(path, resolved) ? resolved : whole;
}

bool FileExists(std::string_view path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(ResolvePathCase(path), ec);
}

bool DirectoryExists(std::string_view path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(ResolvePathCase(path), ec);
}

bool ForceDirectories(std::string_view path) {
  if (path.empty()) return false;
  std::string resolved;
  ResolvePrefix(ExcludeTrailingPathDelimiter(path), resolved);
  std::error_code ec;
  fs::create_directories(resolved, ec);
  return !ec && fs::is_directory(resolved, ec);
}

bool DeleteFile(std::string_view path) {
  if (path.empty()) return false;
  const std::string resolved = ResolvePathCase(path);
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(resolved, ec))) return false;
  return ::unlink(resolved.c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
  if (from.empty() || to.empty()) return false;
  const std::string source = ResolvePathCase(from);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(source, ec))) return false;
  const std::string existing = ResolvePathCase(to);
  std::string target = TargetName(to);
  if (fs::exists(fs::symlink_status(existing, ec))) {
    // Only a change of case may rename onto an existing name.
    if (!fs::equivalent(source, existing, ec)) return false;
  }
  fs::rename(source, target, ec);
  return !ec;
}

bool CopyFile(std::string_view from, std::string_view to, bool failIfExists) {
  if (from.empty() || to.empty()) return false;
  const std::string source = ResolvePathCase(from);
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) return false;
  std::string target = ResolvePathCase(to);
  if (fs::exists(target, ec)) {
    if (failIfExists || fs::equivalent(source, target, ec)) return false;
  } else {
    target = TargetName(to);
  }
  std::string bytes;
  if (!ReadFileBytes(source, bytes) || !WriteFileBytes(target, bytes)) return false;
  // The copy keeps the source's modification time and permissions.
  const auto time = fs::last_write_time(source, ec);
  if (!ec) fs::last_write_time(target, time, ec);
  const auto perms = fs::status(source, ec).permissions();
  if (!ec) fs::permissions(target, perms, ec);
  return true;
}

std::string GetCurrentDir() {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  return ec ? std::string() : cwd.string();
}

}  // namespace vel
