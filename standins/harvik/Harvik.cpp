// Harvik.so, the package library velloran loads from its folder: the entries over one
// THarvikLibrary, made at the first initDllCoreApp and gone when the library is unloaded.
#include <dlfcn.h>

#include "platform/FileNames.h"
#include "standins/harvik/HarvikLibrary.h"

namespace {

using vel::harvik::THarvikLibrary;

// Not a static object: the statics of the code it runs (file-name look-ups, Qt) are made after
// it and would go before it, under a job still running. StopLibrary ends it first.
THarvikLibrary*& Library() {
  static THarvikLibrary* library = nullptr;
  return library;
}

// Runs on unloading before the library's static objects are destroyed: the worker is joined
// while everything its job uses is still there.
__attribute__((destructor)) void StopLibrary() {
  delete Library();
  Library() = nullptr;
}

// The folder this library was loaded from, with its trailing "/".
std::string OwnFolder() {
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(&OwnFolder), &info) || !info.dli_fname) return "./";
  return vel::ExtractFilePath(vel::ExpandFileName(info.dli_fname));
}

THarvikLibrary& Get() {
  if (!Library()) Library() = new THarvikLibrary(OwnFolder());
  return *Library();
}

std::string Text(const char* text) { return text ? text : ""; }

}  // namespace

#define HARVIK_EXPORT extern "C" __attribute__((visibility("default")))

HARVIK_EXPORT void initDllCoreApp() { Get(); }
HARVIK_EXPORT void setErrorHandler(THarvikErrorHandler handler) { Get().Callbacks.Error = handler; }
HARVIK_EXPORT void onLoadPackagesFinished(THarvikResult callback) { Get().Callbacks.Loaded = callback; }
HARVIK_EXPORT void loadPackages(const char* language, const char* architecture) {
  Get().LoadPackages(Text(language), Text(architecture));
}

HARVIK_EXPORT int installPackage(int id) { return Get().InstallPackage(id); }
HARVIK_EXPORT int uninstallPackage(int id, const char* name) { return Get().UninstallPackage(id, Text(name)); }
HARVIK_EXPORT int updatePackage(int id, const char* name) { return Get().UpdatePackage(id, Text(name)); }
HARVIK_EXPORT int backupPackages(const char* fileName) { return Get().BackupPackages(Text(fileName)); }
HARVIK_EXPORT int restorePackages(const char* fileName) { return Get().RestorePackages(Text(fileName)); }

HARVIK_EXPORT void onDownloadPackageFinished(THarvikStep callback) { Get().Callbacks.Download = callback; }
HARVIK_EXPORT void onInstallPackageFinished(THarvikStep callback) { Get().Callbacks.Install = callback; }
HARVIK_EXPORT void onUnInstallPackageFinished(THarvikStep callback) { Get().Callbacks.Uninstall = callback; }
HARVIK_EXPORT void onUpdatePackageFinished(THarvikStep callback) { Get().Callbacks.Update = callback; }
HARVIK_EXPORT void onDownloadProgress(THarvikProgress callback) { Get().Callbacks.Progress = callback; }
HARVIK_EXPORT void onDownloadStatus(THarvikStatus callback) { Get().Callbacks.Status = callback; }
HARVIK_EXPORT void onBackupFinished(THarvikResult callback) { Get().Callbacks.Backup = callback; }
HARVIK_EXPORT void onRestoreFinished(THarvikResult callback) { Get().Callbacks.Restore = callback; }
HARVIK_EXPORT void onPackagePending(THarvikStep callback) { Get().Callbacks.Pending = callback; }
HARVIK_EXPORT void onPackageDownloading(THarvikStep callback) { Get().Callbacks.Downloading = callback; }
HARVIK_EXPORT void onPackageInstalling(THarvikStep callback) { Get().Callbacks.Installing = callback; }
HARVIK_EXPORT void onPackageUninstalling(THarvikStep callback) { Get().Callbacks.Uninstalling = callback; }
