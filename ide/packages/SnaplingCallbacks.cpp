/*
 * Turns the library's C callbacks into window messages. Steps of a single package and error texts
 * go through Send, which holds the library's thread until the window has handled them; the loaded,
 * backup and restore results are posted and return at once.
 */
#include "ide/packages/SnaplingCallbacks.h"

#include <QDebug>

#include "ide/packages/PackageMessages.h"

namespace vel::ide::SnaplingCallbacks {

namespace {

// The details page tests for exactly -1, so every non-zero value is mapped to it: 1 gives -1, 0
// stays 0.
qintptr Flag(int value) { return value ? -1 : 0; }

void ToDetails(int message, int id, qintptr value) { TPackageMessenger::Send(TPackageWindow::Details, message, id, value); }
void ToMain(int message, qintptr wParam, qintptr value) { TPackageMessenger::Send(TPackageWindow::Main, message, wParam, value); }

}  // namespace

// The arguments swap places: the id travels as WParam and the position as LParam.
void DownloadProgress(int position, int id) { ToDetails(WM_DOWNLOAD_PROGRESS, id, position); }

void DownloadStatus(const char* text, int id) {
  TPackageMessenger::Send(TPackageWindow::Details, WM_DOWNLOAD_STATUS, id, 0, text ? text : "");
}

void DownloadFinished(int done, int id) { ToDetails(WM_DOWNLOAD_FINISHED, id, Flag(done)); }

// The details page comes first: each Send waits, so the page has dealt with its step before the
// main window hears of the change.
void InstallFinished(int done, int id) {
  ToDetails(WM_INSTALL_FINISHED, id, Flag(done));
  ToMain(WM_PACKAGES_CHANGED, 0, Flag(done));
  ToMain(WM_PACKAGE_INSTALLED, id, Flag(done));
}

void UninstallFinished(int done, int id) {
  ToDetails(WM_UNINSTALL_FINISHED, id, Flag(done));
  ToMain(WM_PACKAGES_CHANGED, 0, Flag(done));
  ToMain(WM_PACKAGE_UNINSTALLED, id, Flag(done));
}

void UpdateFinished(int done, int id) {
  ToDetails(WM_UPDATE_FINISHED, id, Flag(done));
  ToMain(WM_PACKAGE_UPDATED, id, Flag(done));
}

void Pending(int on, int id) { ToDetails(WM_PACKAGE_PENDING, id, Flag(on)); }

void PackagesLoaded(int ok) { TPackageMessenger::Post(TPackageWindow::Main, WM_PACKAGES_LOADED, 0, Flag(ok)); }
void BackupFinished(int ok) { TPackageMessenger::Post(TPackageWindow::Main, WM_PACKAGES_IDLE, 0, Flag(ok)); }
void RestoreFinished(int ok) { TPackageMessenger::Post(TPackageWindow::Main, WM_PACKAGES_SYNC, 0, Flag(ok)); }

void Error(const char* text) {
  qDebug().noquote() << (text ? text : "");
  // A std::string cannot be built from a null pointer, so a missing text is sent as an empty one.
  TPackageMessenger::Send(TPackageWindow::Main, WM_PACKAGES_ERROR, 0, 0, text ? text : "");
}

}  // namespace vel::ide::SnaplingCallbacks
