/*
 * Looks up the package library's exported functions by name and keeps them as typed pointers in
 * one struct. Resolve fills the struct without reporting failures; HasLoading and HasPackageOps
 * then tell whether a whole group of entries was found. A caller has to test the group it needs
 * before calling through its pointers, because a missing entry is a null pointer.
 */
#include "ide/packages/HarvikBinding.h"

#include <QLibrary>

namespace vel::ide {

namespace {

template <typename T>
void Bind(QLibrary& library, const char* name, T& entry) {
  // QLibrary::resolve loads the library first if needed and returns null when the load or the
  // lookup fails. The cast checks nothing: a field type that differs from the library's real
  // signature still compiles, but the call is then undefined.
  entry = reinterpret_cast<T>(library.resolve(name));
}

}  // namespace

THarvikBinding THarvikBinding::Resolve(QLibrary& library) {
  THarvikBinding b;
  Bind(library, "initDllCoreApp", b.initDllCoreApp);
  Bind(library, "setErrorHandler", b.setErrorHandler);
  Bind(library, "onLoadPackagesFinished", b.onLoadPackagesFinished);
  Bind(library, "loadPackages", b.loadPackages);
  Bind(library, "installPackage", b.installPackage);
  Bind(library, "uninstallPackage", b.uninstallPackage);
  Bind(library, "updatePackage", b.updatePackage);
  Bind(library, "backupPackages", b.backupPackages);
  Bind(library, "restorePackages", b.restorePackages);
  Bind(library, "onDownloadPackageFinished", b.onDownloadPackageFinished);
  Bind(library, "onInstallPackageFinished", b.onInstallPackageFinished);
  Bind(library, "onUnInstallPackageFinished", b.onUnInstallPackageFinished);
  Bind(library, "onUpdatePackageFinished", b.onUpdatePackageFinished);
  Bind(library, "onDownloadProgress", b.onDownloadProgress);
  Bind(library, "onDownloadStatus", b.onDownloadStatus);
  Bind(library, "onBackupFinished", b.onBackupFinished);
  Bind(library, "onRestoreFinished", b.onRestoreFinished);
  Bind(library, "onPackagePending", b.onPackagePending);
  Bind(library, "onPackageDownloading", b.onPackageDownloading);
  Bind(library, "onPackageInstalling", b.onPackageInstalling);
  Bind(library, "onPackageUninstalling", b.onPackageUninstalling);
  return b;
}

bool THarvikBinding::HasLoading() const {
  return initDllCoreApp && setErrorHandler && onLoadPackagesFinished && loadPackages;
}

// One null pointer fails the whole group, so a new entry needs a line here as well as in Resolve.
bool THarvikBinding::HasPackageOps() const {
  return installPackage && uninstallPackage && updatePackage && backupPackages && restorePackages &&
         onDownloadPackageFinished && onInstallPackageFinished && onUnInstallPackageFinished &&
         onUpdatePackageFinished && onDownloadProgress && onDownloadStatus && onBackupFinished &&
         onRestoreFinished && onPackagePending && onPackageDownloading && onPackageInstalling &&
         onPackageUninstalling;
}

}  // namespace vel::ide
