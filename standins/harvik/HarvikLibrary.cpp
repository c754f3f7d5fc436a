/*
 * Installs, updates, removes, backs up and restores packages, which are folders below the packages
 * folder together with a few list files. The public calls check their arguments and queue a job;
 * the job does the work on FWorker and reports through the callbacks. Load saves the repository's
 * index on disk, and FindPackage looks ids up in that copy, so an install or update needs an index
 * saved earlier. Install and Update share Stage, which downloads, checks and unpacks into a
 * temporary folder. New content is then renamed into place before the installed list is written,
 * and a failed write undoes the rename.
 */
#include "standins/harvik/HarvikLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "ide/network/Transfers.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/PackagesFolder.h"
#include "platform/Text.h"
#include "standins/harvik/HarvikArchive.h"
#include "standins/harvik/HarvikFetch.h"
#include "standins/harvik/HarvikFolders.h"
#include "standins/harvik/HarvikUninstall.h"

namespace vel::harvik {

namespace {

namespace fs = std::filesystem;

constexpr const char* RegistrySection = "Software\\Velloran\\Packages";

bool IsVpkg(const std::string& link) { return LowerCase(ExtractFileExt(link)) == ".vpkg"; }

}  // namespace

THarvikLibrary::THarvikLibrary(std::string programFolder) : FProgramFolder(std::move(programFolder)) {}

// Read from the file on each call, so a changed setting applies from the next transfer on.
std::string THarvikLibrary::Repository() const {
  return TIniFile(ResolvePathCase(FProgramFolder + "registry.ini")).ReadString(RegistrySection, "Repository", "");
}

std::string THarvikLibrary::CaFile() const {
  const std::string file = Trim(
      TIniFile(ResolvePathCase(FProgramFolder + "registry.ini")).ReadString(RegistrySection, "CAFile", ""));
  // A relative name is taken below the program folder, so "certs/ca.pem" becomes that folder
  // followed by "certs/ca.pem". An empty setting stays empty, which means no extra authority.
  return file.empty() || file.starts_with('/') ? file : FProgramFolder + file;
}

std::string THarvikLibrary::Packages() const { return PackagesFolder(FProgramFolder); }

// Ties each transfer to the worker: when it is stopping, the fetch gives up at its next look at
// the clock.
TFetchOptions THarvikLibrary::Transfer(std::function<void(int)> progress) const {
  return {
      .CaFile = CaFile(), .Stopped = [this] { return FWorker.Stopping(); }, .Progress = std::move(progress)};
}

void THarvikLibrary::Status(const std::string& text, int id) {
  // The pointer is loaded once, so the one tested is the one called even if another thread changes
  // it in between. The text is valid only during the call.
  if (THarvikStatus status = Callbacks.Status.load()) status(text.c_str(), id);
}

// The flag has two readings. Install, Update, Uninstall and Download get 0 at the start and 1 at
// the end; Installing, Uninstalling and Downloading get 1 while the work runs and 0 after it.
void THarvikLibrary::Step(const std::atomic<THarvikStep>& callback, bool done, int id) {
  if (THarvikStep step = callback.load()) step(done ? 1 : 0, id);
}

// Looks the id up in the index file Load saved, not in the repository. On false the caller's entry
// is left as it was.
bool THarvikLibrary::FindPackage(int id, TIndexEntry& entry) const {
  std::string text;
  std::vector<TIndexEntry> index;
  std::string architecture;
  {
    // Held just for the copy, so reading and parsing the index don't block LoadPackages.
    std::lock_guard lock(FLock);
    architecture = FArchitecture;
  }
  if (!ReadFileBytes(Packages() + IndexFile, text) || !ReadIndex(text, architecture, index)) return false;
  const TIndexEntry* found = FindEntry(index, id);
  if (!found) return false;
  // Copied out because the pointer leads into the local vector, which ends with this call.
  entry = *found;
  return true;
}

// ---- entries: check, queue, return

void THarvikLibrary::LoadPackages(std::string language, std::string architecture) {
  (void)language;
  {
    std::lock_guard lock(FLock);
    FArchitecture = architecture;
  }
  // The job carries its own copy of the architecture, so a later call that changes FArchitecture
  // doesn't alter a load already queued.
  FWorker.Queue([this, architecture] { Load(architecture); });
}

// 0 means queued, not installed; how it went comes through the callbacks. 1 is an id the saved
// index doesn't give, 2 a link that isn't a ".vpkg".
int THarvikLibrary::InstallPackage(int id) {
  TIndexEntry entry;
  if (!FindPackage(id, entry)) return 1;
  if (!IsVpkg(entry.Link)) return 2;
  // The entry is captured by value, so the job installs what was found now even if the index is
  // replaced before it runs.
  FWorker.Queue([this, entry] { Install(entry); });
  return 0;
}

int THarvikLibrary::UninstallPackage(int id, const std::string& name) {
  // The name becomes part of a path that gets deleted, so it is checked before anything is queued.
  if (!IsSafePackageName(name)) return 1;
  FWorker.Queue([this, id, name] { Uninstall(id, name); });
  return 0;
}

// The name is that of the installed folder and the id picks the new package. The folder keeps this
// name whatever the entry's own name is. Results are as for InstallPackage, with 1 also for an
// unsafe name.
int THarvikLibrary::UpdatePackage(int id, const std::string& name) {
  TIndexEntry entry;
  if (!IsSafePackageName(name) || !FindPackage(id, entry)) return 1;
  if (!IsVpkg(entry.Link)) return 2;
  FWorker.Queue([this, entry, name] { Update(entry, name); });
  return 0;
}

int THarvikLibrary::BackupPackages(const std::string& fileName) {
  if (fileName.empty()) return 1;
  FWorker.Queue([this, fileName] { Backup(fileName); });
  return 0;
}

int THarvikLibrary::RestorePackages(const std::string& fileName) {
  if (fileName.empty()) return 1;
  FWorker.Queue([this, fileName] { Restore(fileName); });
  return 0;
}

// ---- the work, on the worker

void THarvikLibrary::Load(const std::string& architecture) {
  const std::string packages = Packages();
  RemoveStaleTempFolders(packages);
  const TFetched fetched = Fetch(Repository(), "index.xml", MaxIndexSize, Transfer({}));
  std::vector<TIndexEntry> previous, index;
  std::string previousText, why = fetched.Error;
  bool ok = fetched.Ok && ReadIndex(fetched.Data, architecture, index);
  if (fetched.Ok && !ok) why = "The repository's index.xml is no package index";
  if (ok) {
    // The old index has to be read before the new one overwrites it, since StateText compares the
    // two. On a first run there is none and previous stays empty.
    if (ReadFileBytes(packages + IndexFile, previousText)) ReadIndex(previousText, architecture, previous);
    std::error_code error;
    fs::create_directories(packages + ListsFolder, error);
    // Entries whose folder has gone are dropped, so the two installed lists agree.
    std::vector<TInstalledEntry> installed = ReadInstalled(packages);
    std::erase_if(installed, [&](const TInstalledEntry& e) {
      return !IsSafePackageName(e.Name) || !DirectoryExists(packages + e.Name);
    });
    // The index last: until it is written the next synchronisation finds the same marks again.
    ok = WriteFileBytes(packages + StateFile, StateText(previous, index, installed)) &&
         WriteInstalled(packages, installed) && WriteFileBytes(packages + IndexFile, fetched.Data);
    if (!ok) why = "Cannot write the package lists: " + LastWriteError();
  }
  // Error comes before Loaded, and Loaded is called either way, so a caller waiting for the end of
  // the load gets it after a failure too.
  if (!ok)
    if (THarvikErrorHandler error = Callbacks.Error.load()) error(why.c_str());
  if (THarvikResult loaded = Callbacks.Loaded.load()) loaded(ok ? 1 : 0);
}

// Returns a staging folder with the unpacked files in "package", or "" after reporting the reason
// and clearing up. On success the folder belongs to the caller, who must remove it.
std::string THarvikLibrary::Stage(const TIndexEntry& entry) {
  const int id = entry.Id;
  // Both values are needed before the download: the size becomes the transfer's limit, and the
  // hash decides afterwards whether the archive is opened at all.
  if (entry.Size < 0 || entry.Size > MaxPackageSize || !net::IsSha256Text(entry.Sha256)) {
    Status("Package refused: the index gives no size and SHA-256 for " + entry.PackageName, id);
    return {};
  }
  const std::string staging = MakeTempFolder(Packages(), ".staging-");
  if (staging.empty()) {
    Status("Cannot make a staging folder", id);
    return {};
  }
  Step(Callbacks.Download, false, id);
  Step(Callbacks.Downloading, true, id);
  // Starts below 0 so that the first 0 is passed on. After that only a higher value is: 3, 3, 4 is
  // reported as 3, 4.
  int last = -1;
  const std::string archive = staging + "/package.vpkg";
  // Fed with the same chunks that go to the file, so the archive needn't be read again for its
  // hash.
  net::TDigest digest;
  TFetched fetched;
  {
    // The inner block closes the stream before ExtractArchive opens the file.
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    fetched = FetchInto(Repository(), entry.Link, entry.Size, Transfer([&](int position) {
                          if (position <= last) return;
                          last = position;
                          if (THarvikProgress progress = Callbacks.Progress.load()) progress(position, id);
                        }),
                        [&](std::string_view chunk) {
                          digest.Add(chunk);
                          out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                          return out ? std::string() : "Cannot write " + archive;
                        });
    // Bytes may still sit in the stream's buffer after the last chunk, so a full disk can show up
    // only here.
    if (fetched.Ok && !out.flush()) fetched = {.Ok = false, .Data = {}, .Error = "Cannot write " + archive};
  }
  // Size and hash are checked on a complete download and before any unpacking, so an archive that
  // doesn't match the index never reaches ExtractArchive.
  if (fetched.Ok)
    if (std::string why = digest.Refusal(entry.Size, entry.Sha256); !why.empty())
      fetched = {.Ok = false, .Data = {}, .Error = "Package refused: " + why};
  Status(fetched.Ok ? "Downloaded " + entry.PackageName : fetched.Error, id);
  Step(Callbacks.Downloading, false, id);
  Step(Callbacks.Download, true, id);
  if (!fetched.Ok) {
    RemoveTree(staging);
    return {};
  }
  std::error_code error;
  fs::create_directory(staging + "/package", error);
  // Made like any folder of the user's, by the umask (the staging folder itself is private).
  const std::string why = error ? "cannot make a folder" : ExtractArchive(archive, staging + "/package");
  if (!why.empty()) {
    RemoveTree(staging);
    Status("Package refused: " + why, id);
    return {};
  }
  return staging;
}

// Each outcome passes through the last line, so a caller that saw Install start also sees it end.
void THarvikLibrary::Install(const TIndexEntry& entry) {
  const int id = entry.Id;
  const std::string packages = Packages();
  Step(Callbacks.Install, false, id);
  Step(Callbacks.Pending, false, id);
  RemoveStaleTempFolders(packages);
  std::vector<TInstalledEntry> installed = ReadInstalled(packages);
  const std::string& name = entry.PackageName;
  // InstallPackage doesn't look at the name in the index, so it is checked here before it is
  // joined to a path.
  if (!IsSafePackageName(name)) {
    Status("Bad package name \"" + name + "\"", id);
  } else if (PathExists(packages + name)) {
    Status(name + " is already installed", id);
  } else if (const std::string staging = Stage(entry); !staging.empty()) {
    Step(Callbacks.Installing, true, id);
    // Changes the list in memory only; the file is written once the folder is in place.
    installed.push_back({.Id = id, .Version = entry.Version, .Name = name});
    // The staging folder lies inside the packages folder, so this is a rename and the package
    // appears whole or not at all.
    if (!MovePath(staging + "/package", packages + name)) {
      Status("Cannot install " + name, id);
    } else if (!WriteInstalled(packages, installed)) {
      // Without the list entry the folder would count as not installed yet block the next attempt,
      // so it is taken away again.
      RemoveTree(packages + name);
      Status("Cannot write the package lists", id);
    } else {
      Status("Installed " + name, id);
    }
    // Needed after success too: the downloaded archive is still in there.
    RemoveTree(staging);
    Step(Callbacks.Installing, false, id);
  }
  Step(Callbacks.Install, true, id);
}

void THarvikLibrary::Uninstall(int id, const std::string& name) {
  Step(Callbacks.Uninstall, false, id);
  Step(Callbacks.Pending, false, id);
  Step(Callbacks.Uninstalling, true, id);
  // Gives "" on success, else the reason, which goes out as the status text.
  const std::string why = RemovePackage(Packages(), name);
  Status(why.empty() ? "Uninstalled " + name : why, id);
  Step(Callbacks.Uninstalling, false, id);
  Step(Callbacks.Uninstall, true, id);
}

void THarvikLibrary::Update(const TIndexEntry& entry, const std::string& name) {
  const int id = entry.Id;
  const std::string packages = Packages();
  Step(Callbacks.Update, false, id);
  Step(Callbacks.Pending, false, id);
  std::vector<TInstalledEntry> installed = ReadInstalled(packages);
  // The iterator stays valid to the end because the list is changed in place and never grows or
  // shrinks here.
  const auto at = std::find_if(installed.begin(), installed.end(), [&](const TInstalledEntry& e) { return e.Name == name; });
  if (at == installed.end() || !DirectoryExists(packages + name)) {
    Status(name + " is not installed", id);
  } else if (const std::string staging = Stage(entry); !staging.empty()) {
    // The installed version is parked here during the exchange, so it can come back if a later
    // step fails.
    const std::string old = MakeTempFolder(packages, ".old-");
    // In memory only; on the failure paths before WriteInstalled the list on disk still names the
    // old version.
    at->Version = entry.Version;
    at->Id = id;
    if (old.empty() || !MovePath(packages + name, old + "/" + name)) {
      Status("Cannot update " + name, id);
    } else if (!MovePath(staging + "/package", packages + name)) {
      MovePath(old + "/" + name, packages + name);
      Status("Cannot update " + name, id);
    } else if (!WriteInstalled(packages, installed)) {
      // The new folder must go first, since a rename can't replace a folder that has something in
      // it.
      RemoveTree(packages + name);
      MovePath(old + "/" + name, packages + name);
      Status("Cannot write the package lists", id);
    } else {
      Status("Updated " + name, id);
    }
    RemoveTree(staging);
    // After a successful update this is what deletes the previous version. If no folder could be
    // made the name is empty and nothing happens.
    RemoveTree(old);
  }
  Step(Callbacks.Update, true, id);
}

void THarvikLibrary::Backup(const std::string& fileName) {
  const std::string packages = Packages();
  // Names are relative to the packages folder: the two list files, then each listed package with a
  // safe name. Folders that aren't in the installed list stay out of the backup.
  std::vector<std::string> entries{PackagesIniFile, InstalledFile};
  for (const TInstalledEntry& entry : ReadInstalled(packages))
    if (IsSafePackageName(entry.Name)) entries.push_back(entry.Name);
  // Without the installed file there is nothing to restore from later, so no archive is written.
  std::string why = PathExists(packages + InstalledFile) ? WriteArchive(packages, entries, fileName)
                                                     : std::string("No installed packages");
  if (!why.empty())
    if (THarvikErrorHandler error = Callbacks.Error.load()) error(why.c_str());
  if (THarvikResult backup = Callbacks.Backup.load()) backup(why.empty() ? 1 : 0);
}

// Works in stages: unpack and check, move the current set to the old folder, move the new set in.
// The first reason put into why turns the remaining stages into no-ops, and the rollback near the
// end acts on what was done up to then.
void THarvikLibrary::Restore(const std::string& fileName) {
  const std::string packages = Packages();
  std::string why;
  const std::string staging = MakeTempFolder(packages, ".staging-");
  std::vector<TInstalledEntry> restored;
  if (staging.empty() || !FileExists(fileName)) {
    why = "Cannot read " + fileName;
  } else if (why = ExtractArchive(fileName, staging); why.empty()) {
    restored = ReadInstalled(staging + "/");
    // The backup must hold both list files and, for each listed package, a folder with a safe
    // name. The names come from the archive and are joined to paths below, so this has to pass
    // before anything is moved.
    if (!PathExists(staging + "/" + PackagesIniFile) || !PathExists(staging + "/" + InstalledFile)) why = "Not a package backup";
    for (const TInstalledEntry& entry : restored)
      if (!IsSafePackageName(entry.Name) || !DirectoryExists(staging + "/" + entry.Name)) why = "Damaged package backup";
  }
  // The old set moves aside whole; on any failure it moves back.
  const std::string old = why.empty() ? MakeTempFolder(packages, ".old-") : std::string();
  if (why.empty() && old.empty()) why = "Cannot make a folder";
  std::vector<std::string> current{PackagesIniFile, InstalledFile};
  for (const TInstalledEntry& entry : ReadInstalled(packages))
    if (IsSafePackageName(entry.Name)) current.push_back(entry.Name);
  // Record the moves that succeeded, so the rollback touches those and no others.
  std::vector<std::string> moved, placed;
  if (why.empty()) {
    std::error_code error;
    // A rename doesn't create missing parents, so the lists folder is made on both sides first.
    fs::create_directories(old + "/" + ListsFolder, error);
    fs::create_directories(packages + ListsFolder, error);
  }
  for (const std::string& name : current) {
    if (!why.empty()) break;
    // A listed package or file that is already missing is no reason to fail.
    if (!PathExists(packages + name)) continue;
    if (!MovePath(packages + name, old + "/" + name)) why = "Cannot move " + name;
    else moved.push_back(name);
  }
  std::vector<std::string> incoming{PackagesIniFile, InstalledFile};
  for (const TInstalledEntry& entry : restored) incoming.push_back(entry.Name);
  for (const std::string& name : incoming) {
    if (!why.empty()) break;
    // Anything still at the path wasn't in the current set, such as an unlisted folder, and isn't
    // overwritten. A backup that lists A twice also stops here: the second A finds the first in
    // place, and the whole restore is undone.
    if (PathExists(packages + name) || !MovePath(staging + "/" + name, packages + name)) why = "Cannot restore " + name;
    else placed.push_back(name);
  }
  if (!why.empty()) {
    // The new items leave first to free their names; only then can the old ones return to the same
    // paths.
    for (const std::string& name : placed) MovePath(packages + name, staging + "/" + name);
    for (const std::string& name : moved) MovePath(old + "/" + name, packages + name);
    if (THarvikErrorHandler error = Callbacks.Error.load()) error(why.c_str());
  }
  RemoveTree(staging);
  RemoveTree(old);
  // Called on success and failure alike, after the temporary folders are removed.
  if (THarvikResult restore = Callbacks.Restore.load()) restore(why.empty() ? 1 : 0);
}

}  // namespace vel::harvik
