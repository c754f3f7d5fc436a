// The entries of a loaded package library that the package model calls, bound by name.
#pragma once

#include "ide/packages/HarvikExports.h"

class QLibrary;

namespace vel::ide {

struct THarvikBinding {
  THarvikInit initDllCoreApp = nullptr;
  THarvikSetErrorHandler setErrorHandler = nullptr;
  THarvikSetResult onLoadPackagesFinished = nullptr;
  THarvikLoadPackages loadPackages = nullptr;
  // Per package.
  THarvikInstall installPackage = nullptr;
  THarvikChange uninstallPackage = nullptr;
  THarvikChange updatePackage = nullptr;
  THarvikArchive backupPackages = nullptr;
  THarvikArchive restorePackages = nullptr;
  THarvikSetStep onDownloadPackageFinished = nullptr;
  THarvikSetStep onInstallPackageFinished = nullptr;
  THarvikSetStep onUnInstallPackageFinished = nullptr;
  THarvikSetStep onUpdatePackageFinished = nullptr;
  THarvikSetProgress onDownloadProgress = nullptr;
  THarvikSetStatus onDownloadStatus = nullptr;
  THarvikSetResult onBackupFinished = nullptr;
  THarvikSetResult onRestoreFinished = nullptr;
  THarvikSetStep onPackagePending = nullptr;
  THarvikSetStep onPackageDownloading = nullptr;
  THarvikSetStep onPackageInstalling = nullptr;
  THarvikSetStep onPackageUninstalling = nullptr;

  // Resolves every entry the library has; the missing ones stay null.
  static THarvikBinding Resolve(QLibrary& library);
  bool HasLoading() const;     // the four loading entries
  bool HasPackageOps() const;  // the seventeen a package needs
};

}  // namespace vel::ide
