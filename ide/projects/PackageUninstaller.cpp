// Uninstalling the package of the selected node through the package uninstaller, a process of
// its own whose end comes back as an event.
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <utility>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/projects/LibraryManager.h"
#include "ide/projects/LibraryTree.h"
#include "ide/projects/PackageUninstall.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Wraps a name or path for the texts of the dialogs. Quotes inside it are not escaped, so the
// result is for reading and not for a command line.
std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  (quoted += text) += '"';
  return quoted;
}

}  // namespace

// Checks the selection, asks, starts the process and returns while it runs; UninstallFinished does
// the rest. A set FUninstaller means that an uninstall is under way, and a second request is then
// dropped without a message.
void TfrmLibraryManager::UninstallPackage() {
  const TLibManagerNode* node = SelectedNode();
  if (node == nullptr || FUninstaller != nullptr) return;
  const std::string package = node->Caption();
  if (package == RootCaption) {
    Dialogs().ShowError("Cannot remove system package.", "System package cannot be uninstalled.",
                        "Only user packages can be uninstalled.");
    return;
  }
  if (!IsSafePackageName(package)) {
    Dialogs().ShowError("Cannot remove package.", "The name " + Quoted(package) + " does not name a package.",
                        "A package name holds no \"/\", \"\\\" and no \"..\".");
    return;
  }
  // Closing the project group is held off from the question until the uninstall ends. Whoever adds
  // a way out below must enable it again, as the branch for a refusal or a missing program does
  // here and UninstallFinished does for a started process.
  if (EnableCloseProjectGroup) EnableCloseProjectGroup(false);
  const int answer = Dialogs().AskAddRemove(
      "Uninstall package?", "Are you sure you want to uninstall " + Quoted(package) + "?",
      "You are about to uninstall the package " + Quoted(package) +
          ". All files and folders (including your changes) contained in the package will be removed from "
          "disk. You can recover the original package by installing it again using the Package Manager, "
          "provided that you have the .vrpkg file available.");
  const std::string program = UninstallerProgram(FProgramFolder);
  const bool present = FileExists(program);
  if (answer == mrYes && !present)
    Dialogs().ShowError("Cannot uninstall package.",
                        "The package uninstaller " + Quoted(program) + " is missing.",
                        "Nothing was changed.");
  if (answer != mrYes || !present) {
    if (EnableCloseProjectGroup) EnableCloseProjectGroup(true);
    return;
  }

  // Kept in a member because the selection may be another one by the time the process ends.
  FUninstallPackage = package;
  FUninstaller = new QProcess(this);
  FUninstaller->setWorkingDirectory(ToQ(ResolvePathCase(UninstallerFolder(FProgramFolder))));
  connect(FUninstaller, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
    UninstallFinished(status == QProcess::NormalExit, exitCode);
  });
  // A process that cannot be started emits errorOccurred but never finished; without this the
  // loading panel would stay up and the project group could not be closed. Other errors are passed
  // over, since a crash is followed by finished.
  connect(FUninstaller, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) UninstallFinished(false, -1);
  });
  QStringList arguments;
  for (const std::string& argument : UninstallerArguments(package, FProgramFolder))
    arguments << ToQ(argument);
  // The panel goes up before the start, because a failure may be reported from within start
  // itself. In the other order the panel would come back after UninstallFinished had hidden it.
  SetLoading("Uninstalling package " + package);
  FUninstaller->start(ToQ(program), arguments);
}

// The package leaves the installed-packages list only when the uninstaller succeeded.
void TfrmLibraryManager::UninstallFinished(bool exitedNormally, int exitCode) {
  if (FUninstaller == nullptr) return;
  // Emptying the member first makes a further signal of the same process return above and lets a
  // new uninstall begin.
  QProcess* uninstaller = std::exchange(FUninstaller, nullptr);
  // Deleted later and not at once, since this runs inside a signal of the process and its error
  // output is still read below.
  uninstaller->deleteLater();
  const std::string package = std::exchange(FUninstallPackage, {});
  // Success takes both a normal exit and code 0. A failed start arrives as false and -1 and is
  // worded as "did not run to its end".
  if (!exitedNormally || exitCode != 0) {
    const std::string how =
        exitedNormally ? "ended with code " + std::to_string(exitCode) : "did not run to its end";
    // What the uninstaller said on its error output tells the user why.
    const std::string said = Trim(FromQ(QString::fromLocal8Bit(uninstaller->readAllStandardError())));
    Dialogs().ShowError("Package not uninstalled.", "The uninstaller of " + Quoted(package) + " " + how + ".",
                        said.empty() ? "The package stays installed." : said + "\nThe package stays installed.");
  } else {
    if (!RemoveInstalledPackage(FProgramFolder, package))
      Dialogs().ShowError("Package list not updated.",
                          "The package " + Quoted(package) + " was uninstalled, but " +
                              Quoted(InstalledPackagesFile(FProgramFolder)) + " could not be written.",
                          "");
    if (PackageUninstalled) PackageUninstalled();
  }
  // Done after a failure as well, since an uninstaller that stopped half way may already have
  // changed the packages.
  PackagesChanged();
  SetLoading("");
  if (EnableCloseProjectGroup) EnableCloseProjectGroup(true);
}

// An empty text hides the panel and stops its progress bar.
void TfrmLibraryManager::SetLoading(const std::string& text) {
  // A range of 0 to 0 makes Qt show a busy bar without a percentage; 0 to 1 is an ordinary range,
  // which ends the movement.
  FLoadingProgress->setRange(0, text.empty() ? 1 : 0);
  FLoadingLabel->setText(ToQ(text));
  FLoadingPanel->setVisible(!text.empty());
}

}  // namespace vel::ide
