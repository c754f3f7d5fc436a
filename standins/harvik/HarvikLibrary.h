// The package library behind the entries of Harvik.so: the callbacks the caller registered, the
// packages folder beside the program, and the worker that runs every operation. The entries
// only check their arguments and queue the work; each callback runs on the worker.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "ide/packages/HarvikExports.h"
#include "standins/harvik/HarvikFetch.h"
#include "standins/harvik/HarvikLists.h"
#include "standins/harvik/HarvikWorker.h"

namespace vel::harvik {

struct THarvikCallbacks {
  std::atomic<THarvikErrorHandler> Error = nullptr;
  std::atomic<THarvikResult> Loaded = nullptr, Backup = nullptr, Restore = nullptr;
  std::atomic<THarvikStep> Download = nullptr, Install = nullptr, Uninstall = nullptr, Update = nullptr,
                           Pending = nullptr, Downloading = nullptr, Installing = nullptr, Uninstalling = nullptr;
  std::atomic<THarvikProgress> Progress = nullptr;
  std::atomic<THarvikStatus> Status = nullptr;
};

class THarvikLibrary {
 public:
  // `programFolder` with its trailing "/": registry.ini there names the repository.
  explicit THarvikLibrary(std::string programFolder);

  THarvikCallbacks Callbacks;

  void LoadPackages(std::string language, std::string architecture);
  int InstallPackage(int id);
  int UninstallPackage(int id, const std::string& name);
  int UpdatePackage(int id, const std::string& name);
  int BackupPackages(const std::string& fileName);
  int RestorePackages(const std::string& fileName);

 private:
  std::string Repository() const;
  // An extra authority for an https repository (key CAFile beside Repository), or "".
  std::string CaFile() const;
  std::string Packages() const;
  // The options of a transfer that the worker's end stops; `progress` may be empty.
  TFetchOptions Transfer(std::function<void(int)> progress) const;
  // The id's entry of the index the last synchronisation wrote; false when there is none.
  bool FindPackage(int id, TIndexEntry& entry) const;

  void Load(const std::string& architecture);
  void Install(const TIndexEntry& entry);
  void Uninstall(int id, const std::string& name);
  void Update(const TIndexEntry& entry, const std::string& name);
  void Backup(const std::string& fileName);
  void Restore(const std::string& fileName);

  // Downloads the entry's archive into a new staging folder, checks its size and SHA-256 against
  // the index and extracts it into the folder's "package": the staging folder, or "" after
  // telling the status callback why.
  std::string Stage(const TIndexEntry& entry);
  void Status(const std::string& text, int id);
  void Step(const std::atomic<THarvikStep>& callback, bool done, int id);

  std::string FProgramFolder;
  mutable std::mutex FLock;
  std::string FArchitecture = "pic";
  THarvikWorker FWorker;  // last: joined before the rest goes
};

}  // namespace vel::harvik
