/*
 * Puts the package browser into its tool page and carries package events between the main window,
 * the browser and the library manager. Messages arrive through the PackageMessage signal and go to
 * Route, which updates the browser and, where the packages have changed, the library manager too.
 * Requests from the library manager come the other way, through three callbacks that the
 * constructor sets and the destructor clears.
 */
#include "ide/shell/MainPackages.h"

#include <QDockWidget>

#include "ide/common/QtText.h"
#include "ide/packages/PackageMessages.h"
#include "ide/packages/SnaplingsView.h"
#include "ide/projects/LibraryManager.h"
#include "ide/shell/MainDocking.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/tools/ToolPageKeys.h"

namespace vel::ide {

TMainPackages::TMainPackages(TfrmMain& main) : FLibraries(main.Projects().LibraryManager()) {
  QDockWidget* page = main.Docking().Page("Parcelon Manager");
  FView = new TfrmSnaplingsView(main.ExeFolder(), "Velloran", page);
  page->setWidget(FView);
  HidePageOnEscape(*FView);
  page->setMinimumSize(350, 244);
  FView->SetProvider(&main.WendleProvider());
  // Passing this as the context object makes Qt drop the connection when this object is destroyed,
  // so Route is not entered afterwards.
  connect(&main, &TfrmMain::PackageMessage, this,
          [this](int message, qintptr wParam, qintptr lParam, const QString& text) {
            Route(message, wParam, lParam, text);
          });
  FLibraries.BackupPackages = [this] { FView->backupBtnClick(); };
  FLibraries.RestorePackages = [this] { FView->restoreBtnClick(); };
  // The library manager's uninstaller changed the lists on disk: the browser reads them again.
  FLibraries.PackageUninstalled = [this, &main] {
    main.CloseUninstalledExample();
    FView->PackagesLoaded(true);
  };
}

TMainPackages::~TMainPackages() {
  FLibraries.BackupPackages = nullptr;
  FLibraries.RestorePackages = nullptr;
  FLibraries.PackageUninstalled = nullptr;
}

void TMainPackages::Route(int message, qintptr wParam, qintptr lParam, const QString& text) {
  // An lParam of -1 means done, and any other value, 0 included, means not done. The wParam is a
  // package id for the install, uninstall and update messages, but the progress value for
  // WM_PACKAGE_PROGRESS.
  const bool done = lParam == -1;
  const int id = static_cast<int>(wParam);
  switch (message) {
    case WM_PACKAGE_INSTALLED:
      FView->PackageInstalled(id);
      FLibraries.PackagesChanged();
      break;
    case WM_PACKAGE_UNINSTALLED:
      FView->PackageUninstalled(id);
      FLibraries.PackagesChanged();
      break;
    case WM_PACKAGE_UPDATED:
      FView->PackageUpdated(id);
      FLibraries.PackagesChanged();
      break;
    case WM_PACKAGES_IDLE: FView->BackupFinished(done); break;
    case WM_PACKAGES_SYNC:
      // A restore that is not done leaves the library manager alone, while the browser hears of
      // either outcome.
      if (done) FLibraries.PackagesChanged();
      FView->RestoreFinished(done);
      break;
    case WM_PACKAGES_LOADED: FView->PackagesLoaded(done); break;
    case WM_PACKAGE_PROGRESS: FView->SetLoadingProgress(id); break;
    case WM_PACKAGE_STATUS: FView->SetLoadingText(text); break;
    case WM_PACKAGES_ERROR:
      FView->SetLibraryError(FromQ(text));
      break;
    default: break;
  }
}

}  // namespace vel::ide
